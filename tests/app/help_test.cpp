#include <string>

#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

using term::Key;

struct HelpCase {
    char item;
    std::string title;
    std::string line;
};

class HelpCommand : public EditorTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpCommand, ShowsItsBoxAndChangesNothing) {
    const HelpCase& c = GetParam();
    soundOn();
    m_root.writeFile("MAIL/msg.txt", "message");
    start("msg.txt");
    const std::string stored = settings();

    driver().alt('h');
    driver().type(std::string(1, c.item));
    EXPECT_TRUE(driver().screenContains(c.title)) << driver().screenText();
    EXPECT_TRUE(driver().screenContains(c.line)) << driver().screenText();
    driver().key(Key::Enter);

    EXPECT_FALSE(driver().screenContains(c.title));
    EXPECT_FALSE(driver().finished());
    EXPECT_EQ(text("Editform", "Text1"), "message");
    EXPECT_EQ(text("Editform", "Text2"), "MSG.TXT");
    EXPECT_EQ(settings(), stored);
    EXPECT_EQ(trace(), (std::vector<std::string>{std::string(kStartTune)}));
}

INSTANTIATE_TEST_SUITE_P(
    Items, HelpCommand,
    ::testing::Values(HelpCase{'a', "What Did I Hear About KRX?", "Korvane"},
                      HelpCase{'g', "Okay, I'll Get You Started With KRX!", " - Test (list of tested hardware)"},
                      HelpCase{'k', " List Of Keyboard-Goodies ",
                               " - Save File As  : ALT, F, A    - Open file     : ALT, F, O"},
                      HelpCase{'t', " KRX REALLY Worked With All Of This Hardware! ",
                               "- 286/12 Zenith, MDA, MS-DOS 3.3"}));

}  // namespace
}  // namespace krx::app
