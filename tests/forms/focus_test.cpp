/*
 * Feeds keys and clicks to small windows built in the tests and checks where the focus ends up,
 * from the order of logged events and from which text box received typed characters. Handlers
 * bound when a window is added write to a log shared through events(), and a test clears it once
 * its setup steps are done, so the comparison covers only the step that follows. Because whole
 * lists are compared, a missing, extra or reordered event fails a test just as a wrong target
 * does.
 */
#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Event;
using term::Key;
using term::Modifiers;

// The first flag is Shift; with Tab it walks the tab order backwards.
constexpr Modifiers kShift{true, false, false};
using Log = std::vector<std::string>;

class FocusTest : public FormsTest {
protected:
    // Binds got and lost focus of the window and each named control to the log.
    std::function<void(forms::Window&)> logging(const std::string& window, std::vector<std::string> controls,
                                                std::function<void(forms::Window&)> more = {}) {
        // The names and more are captured by value because the returned function runs after
        // logging() has returned, when references to its parameters would dangle.
        return [this, window, controls, more](forms::Window& w) {
            w.onWindow(Event::GotFocus, note(window + ".Got"));
            w.onWindow(Event::LostFocus, note(window + ".Lost"));
            for (const std::string& c : controls) {
                w.on(c, Event::GotFocus, note(c + ".Got"));
                w.on(c, Event::LostFocus, note(c + ".Lost"));
            }
            // Callers bind only Click here, so their handlers stay apart from the focus events
            // logged above.
            if (more) more(w);
        };
    }

    std::string focusedText(const std::string& window, const std::string& control) {
        return text(window, control);
    }
};

TEST_F(FocusTest, TabOrderSkipsWhatCannotTakeTheFocus) {
    forms::WindowDesign design = windowDesign("Main", 0, 0, 12, 60);
    // The last argument is the tab position, here deliberately unlike the order of the list: Last
    // comes first but has position 5. The label and the three controls altered below hold
    // positions 0 to 3, so the focus must start on Edit at 4.
    design.controls = {
        control(ControlKind::Button, "Last", 0, 30, 3, 10, "Last", 5),
        control(ControlKind::Label, "Caption", 0, 0, 1, 10, "Label", 0),
        control(ControlKind::TextBox, "Hidden", 1, 0, 1, 10, "", 1),
        control(ControlKind::Button, "Disabled", 3, 0, 3, 10, "Off", 2),
        control(ControlKind::Button, "NoStop", 6, 0, 3, 10, "No", 3),
        control(ControlKind::TextBox, "Edit", 9, 0, 1, 10, "", 4),
    };
    // These subscripts are places in the list, not tab positions: 2 is Hidden, 3 is Disabled, 4 is
    // NoStop. Each is ruled out for a different reason.
    design.controls[2].visible = false;
    design.controls[3].enabled = false;
    design.controls[4].tabStop = false;
    add(design, logging("Main", {"Last", "Edit"}));
    driver.start("Main");
    EXPECT_EQ(events(), (Log{"Main.Got", "Edit.Got"}));
    events().clear();
    // With two stops left, both directions wrap: Tab goes from Edit to Last, the second Tab back
    // to Edit, and Shift+Tab from Edit round to Last again.
    driver.key(Key::Tab);
    driver.key(Key::Tab);
    driver.key(Key::Tab, kShift);
    EXPECT_EQ(events(), (Log{"Edit.Lost", "Last.Got", "Last.Lost", "Edit.Got", "Edit.Lost", "Last.Got"}));
    // The focus is on the button Last, so the character must not reach Edit.
    driver.type("x");
    EXPECT_EQ(text("Main", "Edit"), "");
}

TEST_F(FocusTest, ShowReturnsTheFocusToTheControlThatLastHadIt) {
    forms::WindowDesign main = windowDesign("Main", 0, 0, 25, 80);
    main.controls = {control(ControlKind::Button, "Open", 0, 0, 3, 10, "Open")};
    // The handler looks Dialog up by name when it is clicked, so Main can be added before Dialog
    // exists.
    add(main, [this](forms::Window& w) { w.on("Open", Event::Click, [this] { window("Dialog").show(); }); });
    forms::WindowDesign dialog = windowDesign("Dialog", 5, 5, 10, 40, false);
    dialog.controls = {control(ControlKind::TextBox, "First", 0, 0, 1, 20, "", 0),
                       control(ControlKind::TextBox, "Second", 2, 0, 1, 20, "", 1),
                       control(ControlKind::Button, "Close", 4, 0, 3, 10, "Close", 2)};
    add(dialog, [this](forms::Window& w) { w.on("Close", Event::Click, [this] { window("Dialog").hide(); }); });
    driver.start("Main");
    driver.key(Key::Enter);
    driver.type("\ta");
    EXPECT_EQ(text("Dialog", "Second"), "a");
    driver.type("\t ");  // Space presses Close
    // Visible reads as 0 for hidden and -1 for shown.
    EXPECT_EQ(setting("Dialog", "", "Visible"), forms::Value(0));
    driver.key(Key::Enter);  // Main has the focus again: Open
    EXPECT_EQ(setting("Dialog", "", "Visible"), forms::Value(-1));
    driver.key(Key::Enter);  // Close had the focus last, and has it again
    EXPECT_EQ(setting("Dialog", "", "Visible"), forms::Value(0));
    EXPECT_EQ(text("Dialog", "First"), "");
}

TEST_F(FocusTest, AWindowWithoutFocusableControlsHoldsTheFocusItself) {
    forms::WindowDesign design = windowDesign("Main", 0, 0, 10, 40);
    design.controls = {control(ControlKind::Label, "Only", 0, 0, 1, 10, "Label")};
    add(design, logging("Main", {}));
    driver.start("Main");
    // Neither the characters nor the Tab find a control to go to, and they must not make the
    // window lose or regain the focus.
    driver.type("abc\t");
    EXPECT_EQ(events(), (Log{"Main.Got"}));
    EXPECT_FALSE(driver.finished());
}

// Main has Text1 first and Open second in its tab order, so after the start one Tab and one Enter
// bring up Dialog with the focus on Ask. Changing the tab positions breaks the key sequences of
// the tests below.
class TwoWindowsTest : public FocusTest {
protected:
    TwoWindowsTest() {
        forms::WindowDesign main = windowDesign("Main", 0, 0, 25, 80);
        main.controls = {control(ControlKind::TextBox, "Text1", 10, 0, 3, 30, "", 0),
                         control(ControlKind::Button, "Open", 0, 0, 3, 10, "Open", 1)};
        main.controls[0].border = 1;
        add(main, logging("Main", {"Text1", "Open"}, [this](forms::Window& w) {
            w.on("Open", Event::Click, [this] { window("Dialog").show(); });
        }));
        forms::WindowDesign dialog = windowDesign("Dialog", 2, 40, 10, 30, false);
        dialog.controls = {control(ControlKind::Button, "Ask", 0, 0, 3, 10, "Ask", 0),
                           control(ControlKind::Button, "Hide", 4, 0, 3, 10, "Hide", 1)};
        add(dialog, logging("Dialog", {"Ask", "Hide"}, [this](forms::Window& w) {
            w.on("Ask", Event::Click, [this] {
                // The entry is written only once msgBox has returned, so it also shows that the
                // box was answered; Yes gives 6.
                events().push_back("answer " + std::to_string(static_cast<int>(toolkit.msgBox("Sure?", forms::BoxStyle::YesNo, "Ask"))));
            });
            w.on("Hide", Event::Click, [this] { window("Dialog").hide(); });
        }));
    }
};

TEST_F(TwoWindowsTest, AWindowLosesTheFocusWhenAnotherWindowTakesIt) {
    driver.start("Main");
    driver.key(Key::Tab);
    events().clear();
    driver.key(Key::Enter);  // Open shows the dialog, which takes the focus
    // The old side finishes first, control before window; then the new window gets the focus
    // before its control does.
    EXPECT_EQ(events(), (Log{"Open.Lost", "Main.Lost", "Dialog.Got", "Ask.Got"}));
    events().clear();
    driver.click(11, 5);  // back into the editing box of Main
    // Main first gives the focus back to Open, which had it last, and only then does the click
    // move it to Text1. Hence Open gets and loses it in between.
    EXPECT_EQ(events(), (Log{"Ask.Lost", "Dialog.Lost", "Main.Got", "Open.Got", "Open.Lost", "Text1.Got"}));
}

TEST_F(TwoWindowsTest, AMessageBoxOfTheWindowsOwnCodeTakesNoFocusAway) {
    driver.start("Main");
    driver.key(Key::Tab);
    driver.key(Key::Enter);
    events().clear();
    driver.key(Key::Enter);  // Ask opens the message box
    EXPECT_TRUE(driver.screenContains("Sure?"));
    driver.alt('y');
    // The answer is the sole entry: neither Ask nor Dialog loses the focus when the box opens or
    // gets it again when it closes.
    EXPECT_EQ(events(), (Log{"answer 6"}));
}

TEST_F(TwoWindowsTest, HidingTheActiveWindowGivesTheFocusToTheTopmostLeft) {
    driver.start("Main");
    driver.key(Key::Tab);
    driver.key(Key::Enter);
    // Moves from Ask to Hide.
    driver.key(Key::Tab);
    events().clear();
    driver.key(Key::Enter);  // Hide
    EXPECT_EQ(events(), (Log{"Hide.Lost", "Dialog.Lost", "Main.Got", "Open.Got"}));
    EXPECT_FALSE(driver.screenContains(" Dialog "));
}

TEST_F(TwoWindowsTest, ClickingAWindowBringsItToTheFront) {
    driver.start("Main");
    driver.key(Key::Tab);
    driver.key(Key::Enter);
    EXPECT_TRUE(driver.screenContains(" Dialog "));
    // Row 20 is below the dialog, which starts at row 2 and is 10 high.
    driver.click(20, 60);  // Main's client area, outside any control
    // The dialog stays visible, behind Main, which covers the whole screen.
    EXPECT_EQ(setting("Dialog", "", "Visible"), forms::Value(-1));
    EXPECT_FALSE(driver.screenContains(" Dialog "));
    // Open had Main's focus last, so the click on empty ground does not put the character into
    // Text1.
    driver.type("q");
    EXPECT_EQ(text("Main", "Text1"), "");
}

TEST_F(TwoWindowsTest, CtrlF4ClosesTheDialogAndTheFocusGoesBack) {
    driver.start("Main");
    driver.key(Key::Tab);
    driver.key(Key::Enter);
    events().clear();
    // The second flag is Ctrl.
    driver.key(Key::F4, Modifiers{false, true, false});
    EXPECT_FALSE(toolkit.loaded("Dialog"));
    // Unlike hiding, closing logs no lost focus for Ask or Dialog; the window is unloaded, not
    // just made invisible.
    EXPECT_EQ(events(), (Log{"Main.Got", "Open.Got"}));
    EXPECT_FALSE(driver.finished());
}

TEST_F(TwoWindowsTest, ADialogMayHideItselfWhenItLosesTheFocus) {
    forms::WindowDesign colours = windowDesign("Colours", 15, 40, 5, 30, false);
    colours.controls = {control(ControlKind::Button, "Accept", 0, 0, 3, 10, "Accept")};
    add(colours, [this](forms::Window& w) {
        w.onWindow(Event::LostFocus, [this] {
            events().push_back("Colours.Lost");
            // The window hides while the focus is already on its way to Main. The log below holds
            // Colours.Lost once, so hiding here must not report a second loss.
            window("Colours").hide();
        });
    });
    driver.start("Main");
    window("Colours").show();
    events().clear();
    driver.click(11, 5);
    EXPECT_EQ(setting("Colours", "", "Visible"), forms::Value(0));
    // Text1 had Main's focus last and is also what was clicked, so it gets the focus just once.
    EXPECT_EQ(events(), (Log{"Colours.Lost", "Main.Got", "Text1.Got"}));
    driver.type("k");
    EXPECT_EQ(text("Main", "Text1"), "k");
}

TEST_F(FocusTest, SetFocusInsideGotFocusPassesTheFocusOn) {
    forms::WindowDesign design = windowDesign("Colours", 5, 5, 5, 63);
    design.controls = {control(ControlKind::TextBox, "Preview", 0, 12, 3, 25, " Dummytext...", 0),
                       control(ControlKind::Button, "Step", 0, 0, 3, 12, "STEP", 1),
                       control(ControlKind::Button, "Accept", 0, 49, 3, 12, "ACCEPT", 2)};
    add(design, [this](forms::Window& w) {
        w.on("Preview", Event::GotFocus, [this] {
            // Logged before setFocus(), which makes Preview lose the focus while this handler is
            // still running; the other way round, Preview.Got would come last.
            events().push_back("Preview.Got");
            window("Colours").control<forms::Button>("Accept").setFocus();
        });
        w.on("Preview", Event::LostFocus, note("Preview.Lost"));
        w.on("Accept", Event::GotFocus, note("Accept.Got"));
        w.on("Accept", Event::Click, note("Accept.Click"));
    });
    driver.start("Colours");
    EXPECT_EQ(events(), (Log{"Preview.Got", "Preview.Lost", "Accept.Got"}));
    driver.type("z");
    EXPECT_EQ(text("Colours", "Preview"), " Dummytext...");
    events().clear();
    driver.click(7, 20);  // a press on the preview ends on ACCEPT too, without a click
    EXPECT_EQ(events(), (Log{"Preview.Got", "Preview.Lost", "Accept.Got"}));
    driver.key(Key::Enter);
    EXPECT_EQ(events().back(), "Accept.Click");
}

TEST_F(FocusTest, AltAndAButtonsAccessKeyPressesIt) {
    forms::WindowDesign design = windowDesign("Main", 0, 0, 12, 40);
    design.controls = {control(ControlKind::TextBox, "Edit", 0, 0, 1, 10, "", 0),
                       control(ControlKind::Button, "Go", 4, 0, 3, 10, "&Go", 1)};
    add(design, [this](forms::Window& w) {
        w.on("Go", Event::Click, note("Go.Click"));
        w.on("Go", Event::GotFocus, note("Go.Got"));
    });
    driver.start("Main");
    driver.alt('g');
    // The access key, marked by & in the caption, moves the focus to the button before pressing
    // it.
    EXPECT_EQ(events(), (Log{"Go.Got", "Go.Click"}));
    driver.type("g");  // without Alt it is just a key for the focused button
    EXPECT_EQ(events().size(), 2u);
}

TEST_F(FocusTest, HidingTheFocusedControlMovesTheFocusOn) {
    forms::WindowDesign design = windowDesign("Main", 0, 0, 12, 40);
    design.controls = {control(ControlKind::Button, "Vanish", 0, 0, 3, 10, "Vanish", 0),
                       control(ControlKind::TextBox, "Next", 4, 0, 1, 10, "", 1)};
    add(design, [this](forms::Window& w) {
        // The button hides itself from its own Click handler, while it still has the focus.
        w.on("Vanish", Event::Click, [this] { window("Main").control("Vanish").setVisible(false); });
    });
    driver.start("Main");
    driver.key(Key::Enter);
    driver.type("n");
    EXPECT_EQ(text("Main", "Next"), "n");
}

TEST_F(FocusTest, SetFocusOnAControlThatCannotTakeItIsError5) {
    forms::WindowDesign design = windowDesign("Main", 0, 0, 12, 40);
    design.controls = {control(ControlKind::TextBox, "Hidden", 0, 0, 1, 10, "")};
    design.controls[0].visible = false;
    add(design);
    // The window is never started, so the error comes from the call itself and not from any key or
    // click.
    EXPECT_EQ(errorNumberOf([&] { window("Main").control<forms::TextBox>("Hidden").setFocus(); }), 5);
}

}  // namespace
}  // namespace krx::test
