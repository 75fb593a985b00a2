/*
 * Follows windows from their first load to the end of the run, covering hiding, unloading,
 * cancelling, ending with a status and failing with an error. The fixture registers two windows
 * whose procedures write to the event log, and single tests add more before they start the driver.
 * Naming a window through window() loads it, while the driver's setting() merely looks. Most
 * checks therefore compare the log with the exact sequence of procedures expected to have run.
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

constexpr Modifiers kCtrl{false, true, false};

class LifecycleTest : public FormsTest {
protected:
    LifecycleTest() {
        forms::WindowDesign main = windowDesign("Main", 0, 0, 10, 40);
        main.controls.push_back(control(ControlKind::TextBox, "Text1", 0, 0, 3, 20, "start"));
        main.controls.back().border = 1;
        add(main, [this](forms::Window& w) {
            ++mainLoads;
            w.onWindow(Event::Load, note("Main.Load"));
            // Reads cancelMain when the unload is asked for, so a test can refuse one attempt and
            // allow the next. A nonzero value keeps the window loaded.
            w.onUnload([this](int& cancel) {
                events().push_back("Main.Unload");
                cancel = cancelMain;
            });
        });
        // Designed as not visible, so loading it does not put it on the screen; a test has to call
        // show().
        forms::WindowDesign dialog = windowDesign("Dialog", 3, 5, 8, 30, false);
        dialog.controls.push_back(control(ControlKind::TextBox, "Name", 0, 0, 3, 20, "design"));
        add(dialog, [this](forms::Window& w) {
            // The window must already count as loaded while this runs, or the lookup by name would
            // load it again. The text "loaded" then replaces "design", which lets tests tell a
            // fresh load from kept state.
            w.onWindow(Event::Load, [this] {
                events().push_back("Dialog.Load");
                // The load procedure reaches its own window by name.
                toolkit.window("dialog").control<forms::TextBox>("Name").setText("loaded");
            });
        });
    }

    int mainLoads = 0;
    int cancelMain = 0;
};

TEST_F(LifecycleTest, LoadsOnFirstAccessOnceAndShowsTheStartWindow) {
    driver.start("Main");
    EXPECT_EQ(events(), (std::vector<std::string>{"Main.Load"}));
    // A visible window reads as -1, the BASIC value for true, not 1.
    EXPECT_EQ(std::get<int>(setting("Main", "", "Visible")), -1);
    // An empty answer shows that starting Main did not load Dialog. Asking through window() here
    // would load it and spoil the check.
    EXPECT_FALSE(driver.setting("Dialog", "", "Visible").has_value());
    EXPECT_TRUE(driver.screenContains(" Main "));
}

TEST_F(LifecycleTest, HideKeepsStateAndUnloadLoadsAfresh) {
    // Loads Dialog on this first access, with no driver.start() needed.
    forms::Window& dialog = window("Dialog");
    EXPECT_EQ(dialog.control<forms::TextBox>("NAME").text(), "loaded");
    dialog.control<forms::TextBox>("Name").setText("typed");
    dialog.show();
    dialog.hide();
    EXPECT_TRUE(toolkit.loaded("dialog"));
    EXPECT_EQ(window("Dialog").control<forms::TextBox>("name").text(), "typed");
    // The dialog reference is not used after this; the window is looked up again, which loads a
    // new one with its text back at "loaded".
    toolkit.unload("Dialog");
    EXPECT_FALSE(toolkit.loaded("Dialog"));
    EXPECT_EQ(window("Dialog").control<forms::TextBox>("Name").text(), "loaded");
    // One entry for the first access and one for the access after the unload; show(), hide() and
    // the lookup in between added none.
    EXPECT_EQ(events(), (std::vector<std::string>{"Dialog.Load", "Dialog.Load"}));
}

TEST_F(LifecycleTest, CtrlF4UnloadsTheActiveWindowUnlessCancelled) {
    cancelMain = 1;
    driver.start("Main");
    driver.key(Key::F4, kCtrl);
    EXPECT_FALSE(driver.finished());
    EXPECT_TRUE(toolkit.loaded("Main"));
    cancelMain = 0;
    driver.key(Key::F4, kCtrl);
    // With no window left loaded the loop ends with status 0.
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(driver.exitStatus(), 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"Main.Load", "Main.Unload", "Main.Unload"}));
}

TEST_F(LifecycleTest, TheCloseControlUnloadsLikeCtrlF4) {
    driver.start("Main");
    // Column 2 of the top row is the square in "╔[■]", as Main stands at the top left corner of
    // the screen.
    driver.click(0, 2);
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(events().back(), "Main.Unload");
}

TEST_F(LifecycleTest, EndLeavesRunWithItsStatusAndNothingAfterItRuns) {
    forms::WindowDesign design = windowDesign("Ender", 0, 0, 5, 20);
    design.controls.push_back(control(ControlKind::Button, "Go", 0, 0, 3, 10, "Go"));
    add(design, [this](forms::Window& w) {
        w.on("Go", Event::Click, [this] {
            events().push_back("before");
            // Does not return to the procedure, so "after" is never logged.
            toolkit.end(3);
            events().push_back("after");
        });
    });
    driver.start("Ender");
    // Go is the window's one control and has the focus, so Enter clicks it.
    driver.key(Key::Enter);
    EXPECT_EQ(driver.exitStatus(), 3);
    EXPECT_EQ(events(), (std::vector<std::string>{"before"}));
}

TEST_F(LifecycleTest, AnUnhandledRuntimeErrorLeavesRun) {
    forms::WindowDesign design = windowDesign("Failing", 0, 0, 5, 20);
    design.controls.push_back(control(ControlKind::Button, "Go", 0, 0, 3, 10, "Go"));
    add(design, [](forms::Window& w) { w.on("Go", Event::Click, [] { dos::raise(dos::ErrorNumber::PathNotFound); }); });
    driver.start("Failing");
    driver.key(Key::Enter);
    // Asserted first because std::rethrow_exception needs an exception to rethrow, and the run has
    // to be over for one to be there.
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(errorNumberOf([&] { std::rethrow_exception(driver.error()); }), 76);
}

TEST_F(LifecycleTest, AProcedureMayUnloadItsOwnWindow) {
    forms::WindowDesign design = windowDesign("Closer", 5, 5, 8, 30);
    design.controls.push_back(control(ControlKind::Button, "Close", 0, 0, 3, 10, "Close"));
    add(design, [this](forms::Window& w) {
        // The unload happens while this procedure is still running, and the line after it must
        // still work; it reaches the log through the fixture, not through the window.
        w.on("Close", Event::Click, [this] {
            toolkit.unload("Closer");
            events().push_back("after unload");
        });
        // Bound to show that unloading does not fire it: the expected log has no "Closer.Lost".
        w.onWindow(Event::LostFocus, note("Closer.Lost"));
    });
    // Main is started first so that there is a window to take the focus back when Closer goes.
    driver.start("Main");
    window("Closer").show();
    driver.key(Key::Enter);
    EXPECT_FALSE(toolkit.loaded("Closer"));
    EXPECT_EQ(events(), (std::vector<std::string>{"Main.Load", "after unload"}));
    driver.type("x");  // Main has the focus again
    // The typed letter lands before "start" because the cursor stands at the beginning of the
    // text.
    EXPECT_EQ(window("Main").control<forms::TextBox>("Text1").text(), "xstart");
}

TEST_F(LifecycleTest, TheLoadProcedureMayAskAndEndBeforeAnyWindowShows) {
    forms::WindowDesign design = windowDesign("Failing", 3, 15, 17, 63);
    add(design, [this](forms::Window& w) {
        // The box waits for its answer inside the load procedure, so the window's own title is not
        // yet on the screen. Enter answers it, and end(0) then leaves before the window could
        // show.
        w.onWindow(Event::Load, [this] {
            toolkit.msgBox("Sorry, the filename is invalid...", forms::BoxStyle::Ok, "ERROR 76 @ X!");
            toolkit.end(0);
        });
    });
    driver.start("Failing");
    EXPECT_TRUE(driver.screenContains("Sorry, the filename is invalid..."));
    EXPECT_FALSE(driver.screenContains("Failing"));
    driver.key(Key::Enter);
    EXPECT_EQ(driver.exitStatus(), 0);
}

TEST_F(LifecycleTest, TheEndOfInputIsTerminalGone) {
    driver.start("Main");
    driver.endInput();
    ASSERT_TRUE(driver.finished());
    // Losing the input ends the run with an exception and not with an exit status, unlike closing
    // the last window.
    EXPECT_THROW(std::rethrow_exception(driver.error()), forms::TerminalGone);
}

}  // namespace
}  // namespace krx::test
