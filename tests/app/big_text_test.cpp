#include <string>

#include "tests/app/editor_fixture.h"

// Texts past the platform's 32,767 bytes under a host that takes them, and the host's
// own limit refusing what would pass it as the platform's refuses what passes 32,767.
namespace krx::app {
namespace {

using term::Key;

// A text of `size` bytes in lines of 60 and their LF.
std::string lines(std::size_t size) {
    std::string text;
    while (text.size() < size) text += static_cast<char>(text.size() % 61 == 60 ? '\n' : 'a' + text.size() % 26);
    return text;
}

class BigTextTest : public EditorTest {
protected:
    BigTextTest() {
        m_host.lineEnds = dos::LineEnds::FollowFile;
        m_host.settingsFile = m_home / ".config" / "krx" / "krx.cfg";
        m_host.loadFailedStatus = 1;
    }
    void limit(std::size_t bytes) { m_host.textLimit = bytes; }
};

TEST_F(BigTextTest, AFileLongerThanThePlatformsLimitLoadsEditsAndSavesWhole) {
    limit(dos::kLargestTextLimit);
    const std::string file = lines(200000) + "\n";
    m_root.writeFile("MAIL/msg.txt", file);
    start("msg.txt");
    ASSERT_FALSE(driver().screenContains("Sorry")) << driver().screenText();
    driver().key(Key::End, {.ctrl = true});
    driver().type("end");
    driver().key(Key::Home, {.ctrl = true});
    driver().type("top");
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "top" + file + "end\n");
}

// At the limit, typing and pasting refuse whatever would pass it; the text stays whole.
TEST_F(BigTextTest, TypingAndPastingStopAtTheHostsLimit) {
    limit(50000);
    m_root.writeFile("MAIL/msg.txt", lines(49998));
    start("msg.txt");
    driver().paste("xyz");
    EXPECT_EQ(text("Editform", "Text1").size(), 49998u);
    driver().type("xyz");
    EXPECT_EQ(text("Editform", "Text1"), "xy" + lines(49998));
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "xy" + lines(49998) + "\n");
}

struct LimitCase {
    const char* name;
    std::size_t limit;
    std::size_t fileSize;
    bool loads;
};

class LoadAtTheLimit : public BigTextTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LoadAtTheLimit, AFilePastTheLimitIsALoadFailureWithError5) {
    limit(GetParam().limit);
    m_root.writeFile("MAIL/msg.txt", lines(GetParam().fileSize));
    start("msg.txt");
    if (GetParam().loads) {
        EXPECT_EQ(text("Editform", "Text1"), lines(GetParam().fileSize));
        return;
    }
    ASSERT_TRUE(driver().screenContains("ERROR 5 @ MSG.TXT!")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(driver().exitStatus(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LoadAtTheLimit,
    ::testing::Values(LimitCase{"AtALimitOf100", 100, 100, true}, LimitCase{"PastALimitOf100", 100, 101, false},
                      LimitCase{"AtALimitOf1000000", 1000000, 1000000, true},
                      LimitCase{"PastALimitOf1000000", 1000000, 1000001, false},
                      LimitCase{"FarPastALimitOf40000", 40000, 3000000, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace krx::app
