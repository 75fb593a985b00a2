#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/tmux_session.h"

// The dialogs in the built krx, in a real pseudo-terminal read back through tmux.
namespace krx::e2e {
namespace {

class DialogsEndToEnd : public ::testing::Test {
protected:
    DialogsEndToEnd() : m_mail(m_root.makeDirectory("MAIL")) {}

    std::unique_ptr<TmuxSession> start(const std::string& fileName) {
        return std::make_unique<TmuxSession>(
            std::vector<std::string>{KRX_BINARY, fileName}, m_mail,
            TmuxSession::Environment{{"KRX_DRIVES", "C=" + m_root.path().string()},
                                     {"KRX_SOUND", "none"},
                                     {"KRX_TRACE", (m_root.path() / "trace.txt").string()},
                                     {"LC_ALL", "C.UTF-8"}});
    }

    // Polls a file of drive C until the test holds for its bytes; false after the timeout.
    template <typename Test>
    bool waitForFile(std::string_view relative, Test test) const {
        return eventually([&] { return m_root.exists(relative) && test(m_root.readFile(relative)); });
    }
    bool waitForBytes(std::string_view relative, std::string_view bytes) const {
        return waitForFile(relative, [&](const std::string& held) { return held == bytes; });
    }
    // The trace's last line tells the exit: tmux does not always report a dead pane's
    // status.
    bool waitForExitZero() const {
        return waitForFile("trace.txt", [](const std::string& held) {
            return held.ends_with("exit 0\n");
        });
    }

    test::TempDir m_root;
    std::filesystem::path m_mail;
};

TEST_F(DialogsEndToEnd, SaveAsWritesTheTextUnderTheTypedName) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();

    krx->sendKeys({"M-f", "a"});
    ASSERT_TRUE(krx->waitForText("Save As...")) << krx->screen();
    ASSERT_TRUE(krx->waitForText("REPLY.MSG")) << krx->screen();
    // The focus starts in the directory list; the name box is two Tabs on.
    krx->sendKeys({"Tab", "Tab", "End"});
    for (int i = 0; i < 9; ++i) krx->sendKeys({"BSpace"});
    krx->type("NEW.MSG");
    krx->sendKeys({"Tab", "Enter"});

    EXPECT_TRUE(waitForBytes("MAIL/NEW.MSG", "Dear Ann,\r\n")) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,");
    krx->sendKeys({"M-f", "x"});
    EXPECT_TRUE(waitForExitZero()) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/NEW.MSG"), "Dear Ann,\r\n");
}

TEST_F(DialogsEndToEnd, AcceptedColoursAreStored) {
    auto krx = start("");
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();

    krx->sendKeys({"M-o", "c"});
    ASSERT_TRUE(krx->waitForText("So... You want to change the colors eh?")) << krx->screen();
    // The focus rests on ACCEPT: back to BACKGROUND once, then to FOREGROUND twice.
    krx->sendKeys({"BTab", "Enter", "BTab", "Enter", "Enter", "Tab", "Tab", "Enter"});

    EXPECT_TRUE(waitForBytes("MAIL/krx.cfg", " 9 \r\n 9 \r\n 0 \r\n 0 \r\n")) << krx->screen();
    krx->sendKeys({"C-F4"});
    EXPECT_TRUE(waitForExitZero()) << krx->screen();
}

TEST_F(DialogsEndToEnd, ControlBytesInFileNamesAreShownAsGlyphs) {
    m_root.writeFile("MAIL/A\x01" "B.TXT", "x");
    auto krx = start("");
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();

    krx->sendKeys({"M-f", "o"});
    EXPECT_TRUE(krx->waitForText("A\u263a" "B.TXT")) << krx->screen();
    krx->sendKeys({"C-F4"});
}

}  // namespace
}  // namespace krx::e2e
