#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Event;
using term::Key;
using Log = std::vector<std::string>;

// A window shaped like the editor window: the whole screen, a menu bar of three
// titles and an editing box filling the client area.
class MenuTest : public FormsTest {
protected:
    MenuTest() {
        forms::WindowDesign design = windowDesign("Editor", 0, 0, 25, 80);
        design.menu = {
            {"mfiles", "&File", {{"mfiles_saveas", "S&ave As"}, {"mfile_open", "&Open"},
                                 {"mfiles_save", "E&xit"}, {"mfiles_exit", "&Quit"}}},
            {"mhelp", "&Help", {{"mhelp_about", "&About"}, {"mhelp_general", "&General"},
                                {"mhelp_keys", "&Keys"}, {"mhelp_tested", "&Tested"}}},
            {"mrequest", "&Options", {{"mrequest_colors", "&Colors"}, {"moptions_sound", "&Sound"}}},
        };
        design.controls = {control(ControlKind::TextBox, "Text1", 0, 0, 22, 78)};
        design.controls[0].border = 1;
        design.controls[0].multiLine = true;
        add(design, [this](forms::Window& w) {
            for (const auto& title : forms.front().design().menu) {
                for (const auto& item : title.items) w.on(item.name, Event::Click, note(item.name));
            }
        });
        driver.start("Editor");
    }
};

TEST_F(MenuTest, AltTitleThenItemKeyChoosesTheItem) {
    driver.alt('f');
    driver.type("a");
    driver.alt('h');
    driver.type("T");
    driver.alt('o');
    driver.type("s");
    EXPECT_EQ(events(), (Log{"mfiles_saveas", "mhelp_tested", "moptions_sound"}));
    EXPECT_EQ(text("Editor", "Text1"), "");
}

TEST_F(MenuTest, F10ThenArrowsAndEnterWorkTheMenu) {
    driver.key(Key::F10);
    driver.key(Key::Right);
    driver.key(Key::Enter);  // drops Help
    driver.key(Key::Down);
    driver.key(Key::Enter);
    EXPECT_EQ(events(), (Log{"mhelp_general"}));
    driver.key(Key::F10);
    driver.key(Key::Left);   // wraps to Options
    driver.key(Key::Down);
    driver.key(Key::Up);     // wraps to the last item
    driver.key(Key::Enter);
    EXPECT_EQ(events().back(), "moptions_sound");
}

TEST_F(MenuTest, EscapeClosesTheMenuAndTypingGoesBackToTheBox) {
    driver.alt('f');
    EXPECT_TRUE(driver.screenContains("Save As"));
    driver.key(Key::Escape);
    EXPECT_FALSE(driver.screenContains("Save As"));
    driver.type("a");
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(text("Editor", "Text1"), "a");
    driver.alt('z');  // no title has Z
    driver.type("b");
    EXPECT_EQ(text("Editor", "Text1"), "ab");
}

TEST_F(MenuTest, EscapeThenALetterWorksAsAltWhateverThePause) {
    driver.key(Key::Escape);
    driver.type("h");
    EXPECT_TRUE(driver.screenContains("General"));
    driver.type("k");
    EXPECT_EQ(events(), (Log{"mhelp_keys"}));
    driver.key(Key::Escape);
    driver.type("qz");  // no title has Q: typed, and only the first letter was armed
    EXPECT_EQ(text("Editor", "Text1"), "qz");
    driver.key(Key::Escape);
    driver.key(Key::Right);
    driver.type("o");  // the arrow used up the Esc
    EXPECT_EQ(text("Editor", "Text1"), "qzo");
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(MenuTest, TheMouseOpensTitlesAndChoosesItems) {
    driver.click(1, 3);  // " File " spans columns 2 to 7
    EXPECT_TRUE(driver.screenContains("Quit"));
    driver.click(4, 4);  // the second item
    EXPECT_EQ(events(), (Log{"mfile_open"}));
    driver.click(1, 10);  // Help
    driver.click(20, 40);  // outside: closes, chooses nothing
    EXPECT_FALSE(driver.screenContains("General"));
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(MenuTest, TheBarAndTheDropDownLook) {
    driver.alt('f');
    EXPECT_EQ(row(0, 0, 12), "╔[■]════════");
    EXPECT_EQ(row(1, 0, 23), "║  File  Help  Options ");
    EXPECT_EQ(row(2, 0, 13), "║┌─────────┐─");  // over the frame of the editing box
    EXPECT_EQ(row(3, 0, 13), "║│ Save As │ ");
    EXPECT_EQ(row(6, 0, 13), "║│ Quit    │ ");
    EXPECT_EQ(row(7, 0, 13), "║└─────────┘ ");
    term::ScreenBuffer screen = driver.screen();
    EXPECT_EQ(screen.at(1, 3).fg, 4);   // the access key of the open title
    EXPECT_EQ(screen.at(1, 9).fg, 4);   // and of the others
    EXPECT_EQ(screen.at(1, 4).fg, 0);
    EXPECT_NE(screen.at(1, 3).bg, screen.at(1, 9).bg);  // the open title is highlighted
    EXPECT_NE(screen.at(3, 4).bg, screen.at(4, 4).bg);  // and its selected item
    EXPECT_EQ(screen.at(3, 3).fg, 0);
    EXPECT_EQ(screen.at(3, 4).fg, 4);   // S&ave As: the a
    EXPECT_FALSE(screen.cursorVisible());
}

}  // namespace
}  // namespace krx::test
