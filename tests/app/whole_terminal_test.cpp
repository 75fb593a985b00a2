#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "tests/app/editor_fixture.h"
#include "tests/app/screen_frames.h"

namespace krx::app {
namespace {

using term::Key;

constexpr std::string_view kEditorTitle = "Korvane V2.2";
constexpr std::string_view kSaveAsTitle = "Save As...";
// The least that shows the menu bar and one row of text.
constexpr int kLeastRows = 6;
constexpr int kLeastCols = 24;

struct Size {
    int rows;
    int cols;
};

void PrintTo(const Size& size, std::ostream* out) { *out << size.cols << "x" << size.rows; }

std::string sizeName(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.cols) + "x" + std::to_string(info.param.rows);
}

// The editor under a Unix host, on a terminal of the size each test gives.
class WholeTerminal : public EditorTest {
protected:
    WholeTerminal() { m_host = unixHostConventions(m_home); }

    void startOn(Size size, std::string_view text = "hello\n") {
        m_root.writeFile("MAIL/msg.txt", text);
        backend().resize({size.rows, size.cols});
        start("msg.txt");
    }

    std::optional<Frame> frame(std::string_view title) { return frameAround(driver().screen(), title); }

    // The whole editor window on a screen of this many rows and columns.
    static Frame editorOn(int rows, int cols) { return Frame{0, 0, rows - 1, cols - 1}; }
};

class EverySize : public WholeTerminal, public ::testing::WithParamInterface<Size> {};

// The window fills the terminal (or the least size, which a smaller one shows the part
// of), the box fills the window, and the text wraps at the box's width.
TEST_P(EverySize, TheWindowFillsTheTerminalAndTheTextWrapsAtItsWidth) {
    const Size size = GetParam();
    startOn(size, "first\n" + std::string(1000, 'x') + "\n");
    const int rows = std::max(size.rows, kLeastRows);
    const int cols = std::max(size.cols, kLeastCols);
    const term::ScreenBuffer screen = driver().screen();
    EXPECT_EQ(screen.rows(), rows);
    EXPECT_EQ(screen.cols(), cols);
    EXPECT_EQ(frame(kEditorTitle), editorOn(rows, cols)) << driver().screenText();
    EXPECT_EQ(number("Editform", "Text1", "Height"), rows - 3);
    EXPECT_EQ(number("Editform", "Text1", "Width"), cols - 2);
    // The readout sits on the real bottom row.
    EXPECT_NE(screen.rowUtf8(rows - 1).find(" 1:1 ═"), std::string::npos) << driver().screenText();
    EXPECT_EQ(screen.rowUtf8(3).substr(0, 11), "║│first");
    if (rows - 5 >= 2) {
        EXPECT_EQ(screen.rowUtf8(4), "║│" + std::string(static_cast<std::size_t>(cols - 4), 'x') + "│║");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EverySize,
                         ::testing::Values(Size{25, 80}, Size{40, 120}, Size{20, 60}, Size{60, 200}, Size{10, 40},
                                           Size{5, 20}),
                         sizeName);

// The platform's own screen stays 80 x 25 whatever the terminal.
TEST_F(EditorTest, TheDosDefaultKeepsItsScreenOnALargerTerminal) {
    m_root.writeFile("MAIL/msg.txt", "hello");
    backend().resize({40, 120});
    start("msg.txt");
    driver().resize(50, 150);
    EXPECT_EQ(driver().screen().rows(), 25);
    EXPECT_EQ(driver().screen().cols(), 80);
    EXPECT_EQ(frameAround(driver().screen(), kEditorTitle), (Frame{0, 0, 24, 79}));
    driver().alt('f');
    driver().type("a");
    EXPECT_EQ(frameAround(driver().screen(), kSaveAsTitle), (Frame{3, 15, 15, 58}));
}

struct DialogCase {
    Size size;
    Frame expected;
};

void PrintTo(const DialogCase& c, std::ostream* out) { PrintTo(c.size, out); }

class SaveAsOn : public WholeTerminal, public ::testing::WithParamInterface<DialogCase> {};

// The dialog keeps its size: centred on a larger terminal, where designed on one it
// fits, at the top left of a smaller one.
TEST_P(SaveAsOn, TheDialogOpensCentredWhereDesignedOrAtTheTopLeft) {
    const DialogCase& c = GetParam();
    startOn(c.size);
    driver().alt('f');
    driver().type("a");
    const std::optional<Frame> dialog = frame(kSaveAsTitle);
    ASSERT_EQ(dialog, c.expected) << driver().screenText();
    // A smaller terminal's buffer holds the whole dialog, and the cursor that its view
    // follows is on it.
    const term::ScreenBuffer screen = driver().screen();
    EXPECT_GE(screen.rows(), dialog->bottom + 1);
    EXPECT_GE(screen.cols(), dialog->right + 1);
    EXPECT_TRUE(screen.cursorRow() >= dialog->top && screen.cursorRow() <= dialog->bottom &&
                screen.cursorCol() >= dialog->left && screen.cursorCol() <= dialog->right)
        << screen.cursorRow() << "," << screen.cursorCol();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveAsOn,
                         ::testing::Values(DialogCase{{25, 80}, {3, 15, 15, 58}},
                                           DialogCase{{40, 120}, {13, 38, 25, 81}},
                                           DialogCase{{60, 200}, {23, 78, 35, 121}},
                                           DialogCase{{20, 60}, {3, 15, 15, 58}},
                                           DialogCase{{10, 40}, {0, 0, 12, 43}}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                             return std::to_string(info.param.size.cols) + "x" + std::to_string(info.param.size.rows);
                         });

// Wider than the terminal, the colour dialog starts at its left edge; its rows fit.
TEST_F(WholeTerminal, ADialogWiderThanTheTerminalStartsAtItsLeftEdge) {
    startOn({20, 60});
    driver().alt('o');
    driver().type("c");
    const term::ScreenBuffer screen = driver().screen();
    EXPECT_EQ(screen.at(9, 0).glyph, U'╔') << driver().screenText();
    EXPECT_EQ(screen.at(13, 62).glyph, U'╝') << driver().screenText();
    EXPECT_EQ(screen.cols(), 63);
}

class NarrowTerminal : public WholeTerminal, public ::testing::WithParamInterface<Size> {};

// Each drop-down opens inside the terminal: its right corner is the only one of its top
// row left of the box's own.
TEST_P(NarrowTerminal, EveryMenuOpensInsideIt) {
    const Size size = GetParam();
    startOn(size);
    for (const char title : {'f', 'h', 'o'}) {
        driver().alt(title);
        const term::ScreenBuffer screen = driver().screen();
        int right = -1;
        for (int col = 0; col < screen.cols() - 2; ++col) {
            if (screen.at(2, col).glyph == U'┐') right = col;
        }
        EXPECT_GT(right, 0) << driver().screenText();
        EXPECT_LT(right, size.cols) << title << "\n" << driver().screenText();
        driver().key(Key::Escape);
        driver().key(Key::Escape);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NarrowTerminal, ::testing::Values(Size{20, 60}, Size{5, 20}), sizeName);

// A resize with the dialog open lays everything out again: the window fills the new
// size, the dialog is placed on it, and clicks land on what is drawn.
TEST_F(WholeTerminal, AResizeWithADialogOpenLaysItOutAgain) {
    startOn({25, 80});
    driver().alt('f');
    driver().type("a");
    driver().resize(40, 120);
    EXPECT_EQ(frame(kEditorTitle), editorOn(40, 120)) << driver().screenText();
    ASSERT_EQ(frame(kSaveAsTitle), (Frame{13, 38, 25, 81})) << driver().screenText();
    driver().resize(20, 60);
    EXPECT_EQ(frame(kEditorTitle), editorOn(20, 60)) << driver().screenText();
    const std::optional<Frame> dialog = frame(kSaveAsTitle);
    ASSERT_EQ(dialog, (Frame{3, 15, 15, 58})) << driver().screenText();
    // CANCEL, at its place in the dialog's client area.
    driver().click(dialog->top + 2, dialog->left + 1 + 22 + 9);
    EXPECT_FALSE(frame(kSaveAsTitle)) << driver().screenText();
    EXPECT_FALSE(driver().finished());
}

TEST_F(WholeTerminal, AResizeWithAMenuOpenKeepsItWorking) {
    startOn({40, 120});
    driver().alt('f');
    driver().resize(20, 60);
    const term::ScreenBuffer screen = driver().screen();
    EXPECT_EQ(screen.rows(), 20);
    EXPECT_EQ(screen.cols(), 60);
    EXPECT_EQ(frame(kEditorTitle), editorOn(20, 60)) << driver().screenText();
    EXPECT_NE(screen.rowUtf8(3).find("Save As"), std::string::npos) << driver().screenText();
    driver().type("a");
    EXPECT_EQ(frame(kSaveAsTitle), (Frame{3, 15, 15, 58})) << driver().screenText();
}

TEST_F(WholeTerminal, AResizeWithAMessageBoxOpenCentresItAgain) {
    startOn({25, 80});
    driver().alt('h');
    driver().type("a");
    const std::optional<Frame> before = frame("What Did I Hear About KRX?");
    ASSERT_TRUE(before) << driver().screenText();
    driver().resize(40, 120);
    const std::optional<Frame> after = frame("What Did I Hear About KRX?");
    ASSERT_TRUE(after) << driver().screenText();
    EXPECT_EQ(after->bottom - after->top, before->bottom - before->top);
    EXPECT_EQ(after->right - after->left, before->right - before->left);
    // As far from the left edge as from the right, and from the top as from the bottom.
    EXPECT_LE(std::abs(after->left - (119 - after->right)), 1) << driver().screenText();
    EXPECT_LE(std::abs(after->top - (39 - after->bottom)), 1) << driver().screenText();
    EXPECT_EQ(frame(kEditorTitle), editorOn(40, 120));
    driver().key(Key::Enter);
    EXPECT_FALSE(frame("What Did I Hear About KRX?")) << driver().screenText();
}

// A click beyond the 80 x 25 corner lands where it is drawn.
TEST_F(WholeTerminal, ClicksLandOnWhatIsDrawnBeyondTheOldScreen) {
    startOn({40, 120}, std::string(110, 'a') + "\n" + std::string(30, '\n') + "last\n");
    driver().click(3, 2 + 100);
    EXPECT_NE(driver().screen().rowUtf8(39).find(" 1:101 "), std::string::npos) << driver().screenText();
    driver().click(34, 3);
    EXPECT_NE(driver().screen().rowUtf8(39).find(" 32:2 "), std::string::npos) << driver().screenText();
    // The File title on the menu bar.
    driver().click(1, 4);
    EXPECT_NE(driver().screen().rowUtf8(3).find("Save As"), std::string::npos) << driver().screenText();
}

// Grown, the box shows the rows above the ones it showed rather than blank rows below
// the text's end; the cursor stays where it was.
TEST_F(WholeTerminal, AGrownBoxShowsTheTextAboveRatherThanBlankRows) {
    std::string text;
    for (int line = 1; line <= 30; ++line) text += "line " + std::to_string(line) + "\n";
    startOn({20, 60}, text);
    driver().key(Key::End, {.ctrl = true});
    ASSERT_EQ(driver().screen().rowUtf8(3).substr(0, 13), "║│line 17") << driver().screenText();
    driver().resize(40, 120);
    EXPECT_EQ(driver().screen().rowUtf8(3).substr(0, 13), "║│line 1 ") << driver().screenText();
    EXPECT_NE(driver().screen().rowUtf8(39).find(" 31:1 "), std::string::npos) << driver().screenText();
    // Only as far as the view needs: 25 rows of text show the last 25 rows.
    driver().resize(30, 80);
    EXPECT_EQ(driver().screen().rowUtf8(3).substr(0, 13), "║│line 7 ") << driver().screenText();
}

// Typing goes on across resizes, and nothing typed is lost or changed.
TEST_F(WholeTerminal, TypingAcrossResizesKeepsEveryCharacter) {
    startOn({25, 80}, "");
    const Size sizes[] = {{40, 120}, {5, 20}, {20, 60}, {60, 200}, {10, 40}};
    std::string typed;
    for (const Size size : sizes) {
        driver().resize(size.rows, size.cols);
        const std::string word = "w" + std::to_string(size.cols) + " ";
        driver().type(word);
        typed += word;
    }
    EXPECT_EQ(text("Editform", "Text1"), typed);
    EXPECT_EQ(frame(kEditorTitle), editorOn(10, 40)) << driver().screenText();
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), typed + "\n");
}

}  // namespace
}  // namespace krx::app
