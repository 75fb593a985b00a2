/*
 * Checks the text box control inside a running window: drawing, cursor, typing, pasting, mouse,
 * clipboard, the SelStart property and the Change event. The fixture starts an editor window with
 * one visible box, and the tests send keys and mouse events through the driver, then read the text
 * from the control, the drawn cells from the screen and the fired events from the log. That log
 * outlives each step of a test, so a test that counts only later events clears it first.
 */
#include <gtest/gtest.h>

#include "services/dos/runtime_error.h"
#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Event;
using term::Key;
using term::Modifiers;
using Log = std::vector<std::string>;

constexpr Modifiers kShift{true, false, false};

// The editor window's shape: the whole screen with a menu bar; the editing box fills
// the client area, rows 2 to 23 and columns 1 to 78.
class TextBoxTest : public FormsTest {
protected:
    TextBoxTest() {
        forms::WindowDesign design = windowDesign("Editor", 0, 0, 25, 80);
        design.menu = {{"mfiles", "&File", {{"mfiles_save", "E&xit"}}}};
        // Other and Line lie over Text1 and start hidden, so a test shows the one it needs before
        // tabbing to it. With the border, Text1's first character stands on screen row 3, column
        // 2, which the expected positions below build on.
        design.controls = {control(ControlKind::TextBox, "Text1", 0, 0, 22, 78, "", 0),
                           control(ControlKind::Button, "Other", 0, 0, 3, 10, "Other", 1),
                           control(ControlKind::TextBox, "Line", 0, 40, 3, 20, "", 2)};
        design.controls[0].border = 1;
        design.controls[0].multiLine = true;
        design.controls[0].fg = 7;
        design.controls[0].bg = 8;
        design.controls[1].visible = false;
        design.controls[2].border = 1;
        design.controls[2].visible = false;
        // Only Text1 logs its changes; edits in Line leave no entry.
        add(design, [this](forms::Window& w) { w.on("Text1", Event::Change, note("Change")); });
        driver.start("Editor");
    }

    forms::TextBox& text1() { return window("Editor").control<forms::TextBox>("Text1"); }
};

TEST_F(TextBoxTest, TheEditingBoxFillsTheClientAreaAndTakesTyping) {
    EXPECT_EQ(row(2, 0, 3), "║┌─");
    EXPECT_EQ(row(2, 77, 3), "─┐║");
    EXPECT_EQ(row(23, 0, 2), "║└");
    EXPECT_EQ(row(23, 78, 2), "┘║");
    EXPECT_EQ(row(24, 0, 2), "╚═");
    driver.type("ab\rc");
    EXPECT_EQ(text1().text(), "ab\r\nc");
    EXPECT_EQ(row(3, 1, 4), "│ab ");
    EXPECT_EQ(row(4, 1, 4), "│c  ");
    term::ScreenBuffer screen = driver.screen();
    EXPECT_TRUE(screen.cursorVisible());
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorCol(), 3);
    EXPECT_EQ(screen.at(3, 2).fg, 7);
    EXPECT_EQ(screen.at(3, 2).bg, 8);
    // Four keys give four events, though the text is five bytes long: Enter adds CR and LF in one
    // change.
    EXPECT_EQ(events(), (Log{"Change", "Change", "Change", "Change"}));
}

TEST_F(TextBoxTest, TheFrameAndTextUnderAClosedMenuAreDrawnAgain) {
    driver.type("ab\rc");
    const std::string before = driver.screenText();
    // The drop-down covers the box's top line, the first rows of its left side and text.
    driver.alt('f');
    ASSERT_NE(driver.screenText(), before);
    driver.key(Key::Escape);
    driver.key(Key::Escape);
    EXPECT_EQ(driver.screenText(), before);
}

TEST_F(TextBoxTest, ABurstOfTypingIsDrawnOnceAfterItsLastKey) {
    const int before = backend.presentCount();
    driver.type("abc\rd");
    // Five keys, one present: the driver's whole string is handled before the screen is drawn.
    EXPECT_EQ(backend.presentCount(), before + 1);
    EXPECT_EQ(row(3, 1, 5), "│abc ");
    EXPECT_EQ(row(4, 1, 3), "│d ");
    EXPECT_EQ(driver.screen().cursorCol(), 3);
}

TEST_F(TextBoxTest, TypingAndPastingPastTheLimitAreRefused) {
    // Moves the cursor off the start, so that the 'b' found at the front later shows that setText
    // put it back.
    driver.type("x");
    // Set from the program, as the load procedure does; the cursor goes to the start.
    text1().setText(std::string(32766, 'a'));
    events().clear();
    // One byte is free below the limit of 32767 and the paste needs two, so it is refused whole,
    // not cut to fit.
    driver.paste("bc");
    EXPECT_EQ(text1().text().size(), 32766u);
    driver.type("b");
    EXPECT_EQ(text1().text().size(), 32767u);
    EXPECT_EQ(text1().text().front(), 'b');
    driver.type("c");
    driver.key(Key::Enter);
    driver.paste("d");
    EXPECT_EQ(text1().text().size(), 32767u);
    // The one entry is for the 'b' that fitted; refused input fires no Change.
    EXPECT_EQ(events(), (Log{"Change"}));
}

TEST_F(TextBoxTest, APasteArrivesAsTypingWithItsLineBreaksAsCrLf) {
    driver.type("<>");
    // Puts the cursor between the brackets, so the paste has to go in at the cursor and leave the
    // '>' after it.
    driver.key(Key::Left);
    driver.paste("one\ntwo\rthree");
    EXPECT_EQ(text1().text(), "<one\r\ntwo\r\nthree>");
}

TEST_F(TextBoxTest, TheMousePlacesTheCursorAndDragsABlock) {
    driver.type("hello world");
    driver.click(3, 4);  // inner column 2
    driver.type("X");
    EXPECT_EQ(text1().text(), "heXllo world");
    // Column 2 is offset 0 and column 7 is offset 5, so the drag marks "heXll", and the typed Y
    // replaces it.
    driver.send(term::MouseEvent{term::MouseAction::Press, 3, 2, {}});
    driver.send(term::MouseEvent{term::MouseAction::Drag, 3, 7, {}});
    driver.send(term::MouseEvent{term::MouseAction::Release, 3, 7, {}});
    driver.type("Y");
    EXPECT_EQ(text1().text(), "Yo world");
}

TEST_F(TextBoxTest, ShiftMarksCutAndPasteGoThroughTheSharedClipboard) {
    driver.type("cut me");
    driver.key(Key::Home);
    for (int i = 0; i < 4; ++i) driver.key(Key::Right, kShift);
    driver.key(Key::Delete, kShift);
    EXPECT_EQ(text1().text(), "me");
    window("Editor").control("Line").setVisible(true);
    // Other is still hidden, so Tab goes from Text1 to Line.
    driver.key(Key::Tab);
    driver.key(Key::Insert, kShift);
    EXPECT_EQ(window("Editor").control<forms::TextBox>("Line").text(), "cut ");
}

// Only a cut or copy of a block offers it to the terminal's clipboard; pastes, typing,
// and the same keys without a block offer nothing.
TEST_F(TextBoxTest, ABlockCutOrCopiedIsOfferedToTheTerminalsClipboard) {
    driver.type("one two");
    // The cursor is at the end with nothing marked, so neither the cut nor the copy key has a
    // block to act on.
    driver.key(Key::Delete, kShift);
    driver.key(Key::Insert, {.ctrl = true});
    EXPECT_TRUE(backend.clipboardOffers().empty());

    driver.key(Key::Home);
    for (int i = 0; i < 3; ++i) driver.key(Key::Right, kShift);
    driver.key(Key::Insert, {.ctrl = true});
    driver.key(Key::End);
    // Pastes the copied "one" at the end, giving "one twoone". The four Shift+Left steps then mark
    // "oone", and cutting it leaves "one tw" for the x.
    driver.key(Key::Insert, kShift);
    for (int i = 0; i < 4; ++i) driver.key(Key::Left, kShift);
    driver.key(Key::Delete, kShift);
    driver.type("x");
    EXPECT_EQ(text1().text(), "one twx");
    EXPECT_EQ(backend.clipboardOffers(), (Log{"one", "oone"}));
}

TEST_F(TextBoxTest, OnlyAFocusedTextBoxShowsTheCursor) {
    window("Editor").control("Other").setVisible(true);
    driver.key(Key::Tab);
    EXPECT_FALSE(driver.screen().cursorVisible());
    driver.key(Key::Tab, kShift);
    EXPECT_TRUE(driver.screen().cursorVisible());
    driver.alt('f');
    EXPECT_FALSE(driver.screen().cursorVisible());
}

TEST_F(TextBoxTest, SelStartPlacesTheCursorOutsideALineBreakAndNeverPastTheEnd) {
    text1().setText("ab\r\ncd");
    // Offset 3 lies between the CR at 2 and the LF at 3, so it falls back to 2; 99 is cut to the
    // text's length, 6.
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {6, 6}, {99, 6}};
    for (const auto& [given, expected] : cases) {
        text1().setProperty("SelStart", given);
        // Set as "SelStart" and read as "selstart": property names ignore case.
        EXPECT_EQ(std::get<int>(text1().property("selstart")), expected) << given;
    }
    text1().setProperty("SelStart", 4);
    driver.type("x");
    EXPECT_EQ(text1().text(), "ab\r\nxcd");
    try {
        text1().setProperty("SelStart", -1);
        // Reached only if the call above did not throw; without it the test would pass when no
        // error is raised.
        ADD_FAILURE() << "a negative offset was taken";
    } catch (const dos::RuntimeError& error) {
        EXPECT_EQ(dos::numberOf(error.number()), 380);
    }
    // The refused value leaves the cursor at 5, where typing x at offset 4 had put it.
    EXPECT_EQ(std::get<int>(text1().property("SelStart")), 5);
}

TEST_F(TextBoxTest, SettingTheTextFiresChangeOnlyWhenItDiffers) {
    text1().setText("same");
    text1().setText("same");
    text1().setText("");
    // The box starts empty, so the first and third calls change the text and the second does not.
    EXPECT_EQ(events(), (Log{"Change", "Change"}));
}

}  // namespace
}  // namespace krx::test
