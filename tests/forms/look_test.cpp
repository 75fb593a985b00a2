/*
 * Compares one small window, cell by cell, with a picture written out in the test. The fixture
 * designs and starts the window, so each test begins with the text box focused. Frames and
 * captions are checked as text, while colours and the cursor are read from the screen buffer.
 */
#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using term::Key;

class LookTest : public FormsTest {
protected:
    LookTest() {
        forms::WindowDesign design = windowDesign("Look", 0, 0, 8, 30);
        design.fg = 0;
        design.bg = 7;
        // The text box has to stay first, because the border is set below through index 0.
        design.controls = {control(ControlKind::TextBox, "Name", 0, 0, 3, 14, "MSG.TXT", 0),
                           control(ControlKind::Button, "Accept", 0, 15, 3, 12, "ACCEPT", 1),
                           control(ControlKind::Label, "Caption", 3, 0, 1, 16, "Save-As Filename"),
                           control(ControlKind::Button, "Cancel", 4, 15, 1, 12, "&Cancel", 2)};
        design.controls[0].border = 1;
        add(design);
        driver.start("Look");
    }

    std::vector<std::string> picture(int rows) {
        std::vector<std::string> shown;
        for (int r = 0; r < rows; ++r) shown.push_back(row(r, 0, 30));
        return shown;
    }
};

TEST_F(LookTest, AWindowWithAFramedBoxButtonsAndALabel) {
    // A button three rows high gets a frame and one of a single row gets brackets. The "&" in
    // "&Cancel" is not drawn.
    EXPECT_EQ(picture(8), (std::vector<std::string>{
                              "╔[■]════════ Look ═══════════╗",
                              "║┌────────────┐ ┌──────────┐ ║",
                              "║│MSG.TXT     │ │  ACCEPT  │ ║",
                              "║└────────────┘ └──────────┘ ║",
                              "║Save-As Filename            ║",
                              "║               [  Cancel  ] ║",
                              "║                            ║",
                              "╚════════════════════════════╝",
                          }));
    term::ScreenBuffer screen = driver.screen();
    EXPECT_TRUE(screen.cursorVisible());
    // The window's frame and the box's frame each take one row and one column, so the first letter
    // of the text is at 2, 2.
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorCol(), 2);
    EXPECT_EQ(screen.at(2, 19).fg, 0);
    EXPECT_EQ(screen.at(2, 19).bg, 7);
    // The button starts at column 16, and the bracket and two spaces put the C at 19.
    EXPECT_EQ(screen.at(5, 19).fg, 4);  // the access key C
    EXPECT_EQ(screen.at(12, 40), (term::Cell{' ', 7, 0}));  // the screen behind is black
}

TEST_F(LookTest, TheFocusedButtonIsFramedTwiceWithItsCaptionInverse) {
    // Moves the focus from Name, tab index 0, to Accept, tab index 1.
    driver.key(Key::Tab);
    EXPECT_EQ(row(1, 15, 13), " ╔══════════╗");
    EXPECT_EQ(row(2, 15, 13), " ║  ACCEPT  ║");
    term::ScreenBuffer screen = driver.screen();
    // Column 19 is the first letter of ACCEPT, whose two colours have changed places since the
    // start.
    EXPECT_EQ(screen.at(2, 19).fg, 7);
    EXPECT_EQ(screen.at(2, 19).bg, 0);
    // With a button focused there is no text position to mark.
    EXPECT_FALSE(screen.cursorVisible());
}

}  // namespace
}  // namespace krx::test
