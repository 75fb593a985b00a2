/*
 * Checks which part of a window gets a key press: the focused control, the open menu or the
 * procedures bound with onKey. Each test builds its windows, starts Main, sends keys through the
 * driver and compares the noted names, in order, with the expected log. The text left in the
 * editing box shows which keys it took as typing.
 */
#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using term::Key;
using term::Modifiers;
using Log = std::vector<std::string>;

// Filled by position: shift comes first, then ctrl.
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kShift{true, false, false};

class WindowKeysTest : public FormsTest {
protected:
    // A window with an editing box and a button, whose own keys note themselves.
    void addMain(std::function<void(forms::Window&)> more = {}) {
        forms::WindowDesign design = windowDesign("Main", 0, 0, 12, 60);
        design.menu = {{"mfile", "&File", {{"mfile_open", "&Open"}}}};
        design.controls = {control(ControlKind::TextBox, "Edit", 0, 0, 5, 40, "", 0),
                           control(ControlKind::Button, "Go", 6, 0, 3, 10, "&Go", 1)};
        design.controls[0].multiLine = true;
        add(design, [this, more](forms::Window& w) {
            w.onKey({Key::Char, 'f', kCtrl}, note("Main.CtrlF"));
            w.onKey({Key::F3, 0, {}}, note("Main.F3"));
            w.onKey({Key::F3, 0, kShift}, note("Main.ShiftF3"));
            w.onKey({Key::Char, 'p', {.alt = true}}, note("Main.AltP"));
            w.onKey({Key::Right, 0, kCtrl}, note("Main.CtrlRight"));
            w.on("mfile_open", forms::Event::Click, note("Main.Open"));
            // Runs after the bindings above, so a test can bind one of the same keys a second
            // time.
            if (more) more(w);
        });
    }
};

TEST_F(WindowKeysTest, AKeyTheFocusedControlLeavesRunsTheWindowsProcedure) {
    addMain();
    driver.start("Main");
    driver.ctrl('f');
    driver.key(Key::F3);
    driver.key(Key::F3, kShift);
    driver.alt('p');
    EXPECT_EQ(events(), (Log{"Main.CtrlF", "Main.F3", "Main.ShiftF3", "Main.AltP"}));
    // Neither Ctrl+F nor Alt+P may also leave its letter in the box.
    EXPECT_EQ(text("Main", "Edit"), "");
}

TEST_F(WindowKeysTest, EscThenALetterIsTheAltKey) {
    addMain();
    driver.start("Main");
    driver.key(Key::Escape);
    driver.type("p");
    // Esc counts for one letter only, so this second p is typed as text.
    driver.type("p");
    EXPECT_EQ(events(), (Log{"Main.AltP"}));
    EXPECT_EQ(text("Main", "Edit"), "p");
}

TEST_F(WindowKeysTest, TheFocusedControlAndTheMenuComeFirst) {
    addMain();
    driver.start("Main");
    driver.type("ab");
    // The editing box moves by words itself.
    driver.key(Key::Home);
    // From the start of "ab" this goes past the word, so the x lands at the end; Main.CtrlRight
    // must stay out of the log.
    driver.key(Key::Right, kCtrl);
    driver.type("x");
    EXPECT_EQ(text("Main", "Edit"), "abx");
    driver.key(Key::F10);
    driver.ctrl('f');
    EXPECT_EQ(events(), Log{});
    // Leaves the menu, after which the same Ctrl+F reaches the window.
    driver.key(Key::Escape);
    driver.ctrl('f');
    EXPECT_EQ(events(), Log{"Main.CtrlF"});
}

TEST_F(WindowKeysTest, OnlyTheActiveWindowTakesItsKeys) {
    addMain();
    forms::WindowDesign dialog = windowDesign("Dialog", 3, 3, 6, 30, false);
    dialog.controls = {control(ControlKind::TextBox, "Name", 0, 0, 1, 20, "", 0)};
    add(dialog, [this](forms::Window& w) { w.onKey({Key::F3, 0, {}}, note("Dialog.F3")); });
    driver.start("Main");
    driver.key(Key::F3);
    window("Dialog").show();
    driver.key(Key::F3);
    // Dialog has no binding for Ctrl+F, and the key must not fall through to Main's.
    driver.ctrl('f');
    EXPECT_EQ(events(), (Log{"Main.F3", "Dialog.F3"}));
}

TEST_F(WindowKeysTest, BindingAKeyAgainReplacesItsProcedure) {
    addMain([this](forms::Window& w) { w.onKey({Key::F3, 0, {}}, note("Main.F3again")); });
    driver.start("Main");
    driver.key(Key::F3);
    // A single entry shows that the first F3 procedure no longer runs beside the second.
    EXPECT_EQ(events(), Log{"Main.F3again"});
}

}  // namespace
}  // namespace krx::test
