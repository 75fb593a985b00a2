/*
 * Each test opens a message box over a live window and answers it through the driver. start() lays
 * out Main, starts it and presses Enter on the Ask button, whose click procedure calls msgBox and
 * stays inside it until an answer comes. The answer is then logged as a decimal string, so an
 * empty events() means the box is still waiting. Tests must therefore call start() first, send
 * input next and read events() last.
 */
#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Event;
using term::Key;
using Log = std::vector<std::string>;

class MessageBoxTest : public FormsTest {
protected:
    // Text, style and title are captured by value because the click procedure is still inside
    // msgBox after start() has returned.
    void start(std::string text, forms::BoxStyle style, std::string title) {
        forms::WindowDesign design = windowDesign("Main", 0, 0, 25, 80);
        design.controls = {control(ControlKind::Button, "Ask", 0, 0, 3, 10, "Ask", 0),
                           control(ControlKind::TextBox, "Text1", 4, 0, 3, 30, "", 1)};
        design.controls[1].border = 1;
        add(design, [this, text, style, title](forms::Window& w) {
            w.on("Ask", Event::Click, [this, text, style, title] {
                events().push_back(std::to_string(static_cast<int>(toolkit.msgBox(text, style, title))));
            });
        });
        driver.start("Main");
        driver.key(Key::Enter);
    }
};

// The answer for OK is 1. The box has to be gone from the screen too, not merely answered.
TEST_F(MessageBoxTest, StyleZeroAnswersOkWithEnter) {
    start("All is well.", forms::BoxStyle::Ok, "Note");
    EXPECT_TRUE(driver.screenContains("All is well."));
    driver.key(Key::Enter);
    EXPECT_EQ(events(), (Log{"1"}));
    EXPECT_FALSE(driver.screenContains("All is well."));
}

// One way to answer the Yes/No box. The name becomes part of the test's name, so it must be unique
// and made of letters and digits; the input events are sent in order.
struct Answer {
    std::string name;
    std::vector<term::InputEvent> input;
    std::string code;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }

class YesNoTest : public MessageBoxTest, public ::testing::WithParamInterface<Answer> {};

// Comparing the whole log also proves that msgBox answered exactly once. ClickNo presses screen
// row 13, column 44, which is box row 4, column 15: the bottom row of No. EscapeDoesNothing relies
// on the box surviving Escape, since its y still has to give 6.
TEST_P(YesNoTest, StyleFourAnswersYesOrNo) {
    start("Really?", forms::BoxStyle::YesNo, "Question");
    for (const term::InputEvent& event : GetParam().input) driver.send(event);
    EXPECT_EQ(events(), (Log{GetParam().code}));
}

term::KeyEvent plain(Key key) { return term::KeyEvent{key, 0, {}}; }
// Going through uint8_t keeps a byte above 127 from turning into a negative number where char is
// signed.
term::KeyEvent letter(char ch, bool alt = false) {
    return term::KeyEvent{Key::Char, static_cast<std::uint8_t>(ch), {false, false, alt}};
}

// The box is 6 rows by 22 columns at row 9, column 29: Yes at box columns 2 to 9,
// No at 12 to 19, both on rows 2 to 4.
INSTANTIATE_TEST_SUITE_P(
    Input, YesNoTest,
    ::testing::Values(Answer{"Y", {letter('y')}, "6"}, Answer{"UpperN", {letter('N')}, "7"},
                      Answer{"AltN", {letter('n', true)}, "7"}, Answer{"Enter", {plain(Key::Enter)}, "6"},
                      Answer{"TabEnter", {plain(Key::Tab), plain(Key::Enter)}, "7"},
                      Answer{"RightSpace", {plain(Key::Right), letter(' ')}, "7"},
                      Answer{"EscapeDoesNothing", {plain(Key::Escape), letter('y')}, "6"},
                      Answer{"ClickNo", {term::MouseEvent{term::MouseAction::Press, 13, 44, {}}}, "7"},
                      Answer{"ClickYes", {term::MouseEvent{term::MouseAction::Press, 12, 33, {}}}, "6"}),
    [](const ::testing::TestParamInfo<Answer>& info) { return info.param.name; });

TEST_F(MessageBoxTest, NothingBehindTheBoxTakesInputWhileItIsUp) {
    start("Wait.", forms::BoxStyle::YesNo, "Modal");
    driver.key(Key::Escape);
    driver.key(Key::Tab);
    driver.type("q");
    driver.alt('a');
    // Lands on the top border of Text1 in the window behind, so a press that leaked through would
    // reach a real control.
    driver.click(5, 5);
    driver.paste("pasted");
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(driver.screenContains("Wait."));
    driver.type("n");
    EXPECT_EQ(events(), (Log{"7"}));
    EXPECT_EQ(text("Main", "Text1"), "");
}

TEST_F(MessageBoxTest, TheBoxIsCentredSizedToItsTextAndBrokenAtCrLf) {
    // The closing CR LF adds no third line. Height is 2 text rows, 3 button rows and 2 frame rows,
    // 7 in all, so the top is (25 - 7) / 2 = 9. Width is 19 characters, 2 margins and 2 frame
    // columns, 23 in all, so the left is (80 - 23) / 2 = 28.
    start("first line\r\nsecond, longer line\r\n", forms::BoxStyle::Ok, "Title");
    // Two lines, the OK button below: 7 rows; the longest line plus margins: 23 columns.
    // Over the window behind, which fills the screen.
    EXPECT_EQ(row(8, 27, 25), std::string(25, ' '));
    EXPECT_EQ(row(9, 27, 25), " ╔════════Title════════╗ ");
    EXPECT_EQ(row(10, 28, 23), "║ first line          ║");
    EXPECT_EQ(row(11, 28, 23), "║ second, longer line ║");
    // The button takes 8 of the 21 inner columns; of the 13 left, 6 go before it and the odd one
    // falls after it.
    EXPECT_EQ(row(12, 28, 23), "║      ╔══════╗       ║");
    EXPECT_EQ(row(13, 28, 23), "║      ║  OK  ║       ║");
    EXPECT_EQ(row(14, 28, 23), "║      ╚══════╝       ║");
    EXPECT_EQ(row(15, 28, 23), "╚═════════════════════╝");
    EXPECT_EQ(row(16, 27, 25), std::string(25, ' '));
}

TEST_F(MessageBoxTest, TheEndOfInputInsideTheBoxIsTerminalGone) {
    start("Bye?", forms::BoxStyle::YesNo, "End");
    driver.endInput();
    // Asserted first because rethrowing a null exception pointer is undefined behaviour.
    ASSERT_TRUE(driver.finished());
    EXPECT_THROW(std::rethrow_exception(driver.error()), forms::TerminalGone);
}

TEST_F(MessageBoxTest, AnUnknownStyleIsError5) {
    start("x", static_cast<forms::BoxStyle>(6), "y");
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(errorNumberOf([&] { std::rethrow_exception(driver.error()); }), 5);
}

}  // namespace
}  // namespace krx::test

namespace krx::test {
namespace {

// A terminal smaller than the screen follows the cursor; where none shows, a hidden
// one stands at the thing that has the eye: the focused button, the open box.
TEST_F(MessageBoxTest, AHiddenCursorMarksTheFocusedButtonOnceTheBoxIsAnswered) {
    start("All is well.", forms::BoxStyle::Ok, "Note");
    driver.key(Key::Enter);
    term::ScreenBuffer screen = driver.screen();  // "Ask" has the focus: rows 1..3, columns 1..10
    EXPECT_FALSE(screen.cursorVisible());
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorCol(), 10);
}

TEST_F(MessageBoxTest, AnOpenBoxTakesTheHiddenCursorToItsFocusedButton) {
    start("Really?", forms::BoxStyle::YesNo, "Question");
    term::ScreenBuffer screen = driver.screen();
    EXPECT_FALSE(screen.cursorVisible());
    EXPECT_EQ(screen.cursorRow(), 9 + 4);   // the bottom row of Yes
    EXPECT_EQ(screen.cursorCol(), 29 + 9);  // its right column
    driver.key(Key::Tab);
    // The earlier buffer is a snapshot from before Tab, so the screen is fetched again. Focus is
    // now on No, whose right column is box column 19.
    EXPECT_EQ(driver.screen().cursorCol(), 29 + 19);
}

}  // namespace
}  // namespace krx::test
