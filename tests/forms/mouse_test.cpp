#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Event;
using term::MouseAction;
using term::MouseEvent;
using Log = std::vector<std::string>;

dos::FileSystem sixFiles(const TempDir& dir) {
    for (int i = 1; i <= 6; ++i) dir.writeFile("f" + std::to_string(i) + ".txt", "x");
    return fileSystemOn(dir.path(), dir.path());
}

// Two windows. Back fills rows 0 to 12: the drive list on screen row 1 (its drop-down
// below it), the text box on rows 4 to 6 (text from row 5, column 3), OK on rows 8 to
// 10, and the file list on rows 1 to 5, columns 25 to 42 (three entries in view).
// Front stands below it on rows 14 to 19.
class MouseTest : public FormsTest {
protected:
    MouseTest() : FormsTest(sixFiles) {
        forms::WindowDesign back = windowDesign("Back", 0, 0, 13, 44);
        back.controls = {control(ControlKind::TextBox, "Text1", 3, 1, 3, 20, "", 0),
                         control(ControlKind::DriveList, "Drive1", 0, 1, 1, 19, "", 1),
                         control(ControlKind::Button, "Ok", 7, 1, 3, 10, "OK", 2),
                         control(ControlKind::FileList, "File1", 0, 24, 5, 18, "", 3)};
        back.controls[0].border = 1;
        add(back, [this](forms::Window& w) {
            w.onWindow(Event::GotFocus, note("Back.Got"));
            w.on("Ok", Event::Click, note("Ok.Click"));
        });
        forms::WindowDesign front = windowDesign("Front", 14, 0, 6, 30, false);
        front.controls = {control(ControlKind::Button, "Front1", 0, 1, 3, 10, "FRONT")};
        add(front);
        driver.start("Back");
        events().clear();
    }

    void send(MouseAction action, int row, int col) { driver.send(MouseEvent{action, row, col, {}}); }
    std::string firstFile() { return row(2, 26, 6); }
};

TEST_F(MouseTest, TheWheelScrollsTheEnabledListUnderItWhileAnotherControlHasTheFocus) {
    EXPECT_EQ(firstFile(), "f1.txt");
    send(MouseAction::WheelDown, 3, 30);
    EXPECT_EQ(firstFile(), "f2.txt");
    send(MouseAction::WheelDown, 9, 5);  // over OK: nothing to scroll
    EXPECT_EQ(firstFile(), "f2.txt");
    window("Back").control("File1").setEnabled(false);
    send(MouseAction::WheelUp, 3, 30);
    EXPECT_EQ(firstFile(), "f2.txt");
    EXPECT_TRUE(events().empty());
}

TEST_F(MouseTest, APressOutsideAnOpenDropDownClosesItAndReachesWhatItLandsOn) {
    driver.click(1, 5);
    EXPECT_EQ(row(3, 2, 3), "│C:");
    driver.click(11, 30);  // a blank part of the window
    EXPECT_EQ(row(3, 2, 3), "   ");  // the text box's blank top row shows again
    driver.click(1, 5);
    driver.click(9, 5);
    EXPECT_EQ(events(), (Log{"Ok.Click"}));
    EXPECT_EQ(row(3, 2, 3), "   ");
    EXPECT_EQ(window("Back").control<forms::DriveList>("Drive1").drive(), "C:");
}

TEST_F(MouseTest, APressOnAWindowBehindActivatesItThenReachesItsButton) {
    window("Front").show();
    driver.click(9, 5);
    EXPECT_EQ(events(), (Log{"Back.Got", "Ok.Click"}));
}

TEST_F(MouseTest, DragsGoToTheControlThePressWentToUntilTheRelease) {
    driver.type("hello world");
    send(MouseAction::Press, 5, 3);
    send(MouseAction::Drag, 5, 8);
    send(MouseAction::Release, 5, 8);
    send(MouseAction::Drag, 5, 13);  // no press before it: it goes nowhere
    driver.type("Y");
    EXPECT_EQ(window("Back").control<forms::TextBox>("Text1").text(), "Y world");
}

}  // namespace
}  // namespace krx::test
