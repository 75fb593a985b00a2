/*
 * Opens the help boxes by their keys and checks what stands on the screen, and that the editing is
 * left as it was. One suite looks for a title and one line per Help item; another compares whole
 * boxes, row by row, with the texts the program supplies; the last does much the same for the box
 * under F1. The expected lines come from splitting the box's text at CR LF, and the frame around
 * the title gives the rows and columns to compare.
 */
#include <optional>
#include <string>
#include <vector>

#include "app/help_texts.h"
#include "app/key_list.h"
#include "tests/app/editor_fixture.h"
#include "tests/app/screen_frames.h"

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
    // With the sound on, the start tune lands in the trace, which gives the last check a known
    // single line.
    soundOn();
    m_root.writeFile("MAIL/msg.txt", "message");
    start("msg.txt");
    // Read after the start, so that what the start itself stores does not count as a change.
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
    // trace() leaves out tones and rests, so a second tune would show here as an extra line.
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

// The lines between CR LFs; a closing CR LF ends the last line, it opens no other.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\r\n" gives "a" with start 3, then "b" with start 6, the size, so nothing is added
    // after the loop.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

struct HelpText {
    char item;
    HelpBox box;
};

// GoogleTest finds this by its argument type and prints the title in place of the raw bytes.
void PrintTo(const HelpText& c, std::ostream* out) { *out << c.box.title; }

class HelpOnScreen : public EditorTest, public ::testing::WithParamInterface<HelpText> {};

// Every line of the text stands whole inside the frame, one a row from the first inside
// it, one blank in from the border, with nothing but blanks after it up to the right one.
TEST_P(HelpOnScreen, EveryLineStandsWholeInsideTheBox) {
    const HelpText& c = GetParam();
    start();
    driver().alt('h');
    driver().type(std::string(1, c.item));
    const term::ScreenBuffer screen = driver().screen();
    const std::optional<Frame> frame = frameAround(screen, c.box.title);
    ASSERT_TRUE(frame) << driver().screenText();

    const std::vector<std::string> lines = linesOf(c.box.text);
    // Rows run from top + 1: with top 3, five lines end on row 8, so bottom must be 9 or more.
    ASSERT_LT(frame->top + static_cast<int>(lines.size()), frame->bottom) << driver().screenText();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = frame->top + 1 + static_cast<int>(i);
        // With left 10 and right 20 this takes the 9 columns from 11 to 19, without the borders.
        const std::string inside = screen.rowText(row).substr(
            static_cast<std::size_t>(frame->left + 1), static_cast<std::size_t>(frame->right - frame->left - 1));
        const std::string expected = " " + lines[i];
        // Must be an ASSERT: the padding below subtracts these unsigned sizes, which would wrap
        // for a line too wide.
        ASSERT_LE(expected.size(), inside.size()) << "line " << i << " is wider than the box: " << lines[i];
        EXPECT_EQ(inside, expected + std::string(inside.size() - expected.size(), ' ')) << "row " << row;
        EXPECT_EQ(screen.at(row, frame->left).glyph, U'║') << "row " << row;
        EXPECT_EQ(screen.at(row, frame->right).glyph, U'║') << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Items, HelpOnScreen,
                         ::testing::Values(HelpText{'a', aboutHelp()}, HelpText{'g', generalHelp()},
                                           HelpText{'k', keysHelp()}, HelpText{'t', testedHelp()}),
                         [](const ::testing::TestParamInfo<HelpText>& info) {
                             // The item letters differ, as GoogleTest needs unique names within a
                             // suite.
                             return std::string(1, info.param.item);
                         });

class KeyListBox : public EditorTest {};

// F1 shows every key in a box of its own, over the editing, and changes nothing.
TEST_F(KeyListBox, F1ShowsEveryLineAndEnterClosesIt) {
    m_root.writeFile("MAIL/msg.txt", "message");
    start("msg.txt");
    const std::string stored = settings();
    driver().key(Key::F1);
    const term::ScreenBuffer screen = driver().screen();
    const HelpBox box = keyListBox();
    const std::optional<Frame> frame = frameAround(screen, box.title);
    ASSERT_TRUE(frame) << driver().screenText();
    const std::vector<std::string> lines = linesOf(box.text);
    ASSERT_LT(frame->top + static_cast<int>(lines.size()), frame->bottom) << driver().screenText();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string row = screen.rowText(frame->top + 1 + static_cast<int>(i));
        // Border and blank take two columns; the comparison ends with the line, so what follows it
        // is not checked.
        EXPECT_EQ(row.substr(static_cast<std::size_t>(frame->left + 2), lines[i].size()), lines[i]);
    }
    driver().key(Key::Enter);
    EXPECT_FALSE(driver().screenContains(box.title));
    EXPECT_FALSE(driver().finished());
    EXPECT_EQ(text("Editform", "Text1"), "message");
    EXPECT_EQ(settings(), stored);
}

}  // namespace
}  // namespace krx::app
