/*
 * Checks how windows, controls and menu entries expose their settings, by name through property()
 * and setProperty() and through typed accessors, and that both routes reach the same state. The
 * fixture registers one design and does not start the driver, so each test works directly on the
 * window it gets from window(). Failures come in two kinds: bad values raise numbered errors, read
 * with errorNumberOf, while unknown names and wrong types throw std::logic_error. A refused write
 * must leave the old value in place, which several tests confirm by reading it back.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "services/forms/menu_entry.h"
#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Value;

class SettingsTest : public FormsTest {
protected:
    // Holds one control of each kind plus a menu title and an item. Text1 is larger than its
    // window, and its size is still expected back as designed.
    SettingsTest() {
        forms::WindowDesign design = windowDesign("Main", 3, 15, 17, 63);
        design.fg = 15;
        design.menu = {{"mfiles", "&File", {{"mfiles_save", "E&xit"}}}};
        design.controls = {control(ControlKind::TextBox, "Text1", 0, 0, 22, 78, "body"),
                           control(ControlKind::Button, "Command1", 8, 22, 3, 19, "ACCEPT"),
                           control(ControlKind::Label, "Label1", 3, 23, 1, 16, "Save-As Filename"),
                           control(ControlKind::DriveList, "Drive1", 1, 1, 1, 19),
                           control(ControlKind::DirList, "Dir1", 2, 1, 9, 19),
                           control(ControlKind::FileList, "File1", 0, 22, 8, 19)};
        // These differ from each other and from the window's foreground of 15, so reading the
        // wrong setting or the wrong object shows up.
        design.controls[0].fg = 7;
        design.controls[0].bg = 8;
        add(design);
    }
};

// An empty control name stands for the window itself. Truth values are expected as -1, not 1.
struct Read {
    const char* control;
    const char* setting;
    Value expected;
};

TEST_F(SettingsTest, SettingsAreReadByNameInAnyCase) {
    const Read cases[] = {
        {"Text1", "Text", "body"},          {"TEXT1", "text", "body"},
        {"text1", "ForeColor", 7},          {"Text1", "BACKCOLOR", 8},
        {"Text1", "Visible", -1},           {"Text1", "height", 22},
        {"Text1", "Width", 78},             {"Command1", "Caption", "ACCEPT"},
        {"command1", "Top", 8},             {"Command1", "LEFT", 22},
        {"Label1", "caption", "Save-As Filename"},
        {"MFILES_SAVE", "Caption", "E&xit"}, {"mfiles", "Visible", -1},
        {"", "Caption", " Main "},          {"", "top", 3},
        {"", "Left", 15},                   {"", "ForeColor", 15},
    };
    window("main");
    for (const Read& c : cases) {
        // Adds the control and setting to any failure message, since all cases share one
        // assertion.
        SCOPED_TRACE(std::string(c.control) + "." + c.setting);
        EXPECT_EQ(setting("MAIN", c.control, c.setting), c.expected);
    }
}

// Writes by name and mostly reads back through the typed accessors, so a setting kept apart from
// the real state would fail.
TEST_F(SettingsTest, SettingsAreWrittenByNameInAnyCase) {
    forms::Window& w = window("Main");
    w.control("text1").setProperty("TEXT", std::string("new"));
    w.control("TEXT1").setProperty("forecolor", 14);
    w.control("Command1").setProperty("caption", std::string("OK"));
    w.control("Label1").setProperty("Visible", 0);
    w.setProperty("WIDTH", 80);
    w.setProperty("caption", std::string(" Korvane V2.2 "));
    EXPECT_EQ(w.control<forms::TextBox>("Text1").text(), "new");
    EXPECT_EQ(w.control<forms::TextBox>("Text1").foreColor(), 14);
    EXPECT_EQ(w.control<forms::Button>("Command1").caption(), "OK");
    EXPECT_FALSE(w.control("Label1").visible());
    EXPECT_EQ(w.geometry().width, 80);
    EXPECT_EQ(w.caption(), " Korvane V2.2 ");
}

TEST_F(SettingsTest, ColoursOutsideZeroToFifteenAreError380AndChangeNothing) {
    forms::Window& w = window("Main");
    // -1 and 16 lie just outside the range. Each colour is tried by name, through the typed setter
    // and on the window, so all three ways in must check it.
    for (int colour : {-1, 16, 255}) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(errorNumberOf([&] { w.control("Text1").setProperty("ForeColor", colour); }), 380);
        EXPECT_EQ(errorNumberOf([&] { w.control<forms::TextBox>("Text1").setBackColor(colour); }), 380);
        EXPECT_EQ(errorNumberOf([&] { w.setProperty("BackColor", colour); }), 380);
    }
    EXPECT_EQ(w.control<forms::TextBox>("Text1").foreColor(), 7);
    EXPECT_EQ(w.control<forms::TextBox>("Text1").backColor(), 8);
    // The fixture sets only the window's foreground, so 7 is the background it began with and the
    // refused writes did not touch it.
    EXPECT_EQ(w.property("BackColor"), Value(7));
    // Both ends of the range, 15 and 0, are accepted.
    w.control<forms::TextBox>("Text1").setBackColor(15);
    w.control<forms::TextBox>("Text1").setForeColor(0);
    EXPECT_EQ(w.control<forms::TextBox>("Text1").backColor(), 15);
    EXPECT_EQ(w.control<forms::TextBox>("Text1").foreColor(), 0);
}

// Most of these names are valid for some other kind; what fails is the combination. Menu entries
// share the lookup with controls but have no place on the window, so Top is refused for them.
TEST_F(SettingsTest, SettingsAKindLacksAreProgrammingErrors) {
    forms::Window& w = window("Main");
    EXPECT_THROW(w.control("Text1").property("Caption"), std::logic_error);
    EXPECT_THROW(w.control("Command1").property("Text"), std::logic_error);
    EXPECT_THROW(w.control("Label1").property("Drive"), std::logic_error);
    EXPECT_THROW(w.control<forms::DriveList>("Label1"), std::logic_error);
    EXPECT_THROW(w.control<forms::TextBox>("mfiles_save"), std::logic_error);
    EXPECT_THROW(w.control("Text1").setProperty("Caption", std::string("x")), std::logic_error);
    EXPECT_THROW(w.control("mfiles_save").property("Top"), std::logic_error);
    EXPECT_THROW(w.control("Text1").property("Colour"), std::logic_error);
    EXPECT_THROW(w.control("Nothing"), std::logic_error);
    EXPECT_THROW(w.property("Text"), std::logic_error);
    // A string is not converted to a number, even when it holds one.
    EXPECT_THROW(w.control("Text1").setProperty("Top", std::string("3")), std::logic_error);
}

// Whether a control's type knows a setting, whatever the value may be.
struct Has {
    const char* control;
    const char* setting;
    bool has;
};

// Each type has the settings it registered and no others.
TEST_F(SettingsTest, EachTypeHasItsOwnSettings) {
    const Has cases[] = {
        {"Text1", "SelStart", true},     {"Text1", "Drive", false},      {"Command1", "Caption", true},
        {"Command1", "Path", false},     {"Label1", "Enabled", true},    {"Label1", "Text", false},
        {"Drive1", "Drive", true},       {"Drive1", "Path", false},      {"Dir1", "Path", true},
        {"Dir1", "FileName", false},     {"File1", "Path", true},        {"File1", "FileName", true},
        {"File1", "Pattern", true},      {"File1", "Drive", false},      {"File1", "Top", true},
        {"mfiles", "Caption", true},     {"mfiles_save", "Enabled", true}, {"mfiles", "ForeColor", false},
        {"mfiles_save", "Width", false}, {"Drive1", "Caption", false},
    };
    forms::Window& w = window("Main");
    for (const Has& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "." + c.setting);
        if (c.has) {
            EXPECT_NO_THROW(w.control(c.control).property(c.setting));
        } else {
            EXPECT_THROW(w.control(c.control).property(c.setting), std::logic_error);
            // A missing setting has to fail on writing as well as on reading; silently dropping
            // the value would hide a misspelt name.
            EXPECT_THROW(w.control(c.control).setProperty(c.setting, 0), std::logic_error);
        }
    }
}

TEST_F(SettingsTest, TheTypedLookupFindsTheControlByNameAndChecksItsType) {
    forms::Window& w = window("Main");
    // Compares addresses: both lookups must return the same object, in whatever case the name is
    // written.
    EXPECT_EQ(&w.control<forms::TextBox>("TEXT1"), &w.control("Text1"));
    EXPECT_EQ(w.control<forms::FileList>("file1").pattern(), "*.*");
    EXPECT_EQ(w.control<forms::MenuEntry>("mfiles").caption(), "&File");
    EXPECT_THROW(w.control<forms::Button>("Text1"), std::logic_error);
    // A menu entry is found by name but is not a PlacedControl, which agrees with its lack of Top
    // and Width.
    EXPECT_THROW(w.control<forms::PlacedControl>("mfiles_save"), std::logic_error);
    EXPECT_THROW(w.control<forms::TextBox>("Nothing"), std::logic_error);
}

TEST_F(SettingsTest, GeometryIsOneRectangleForWindowsAndControls) {
    forms::Window& w = window("Main");
    w.setGeometry({.top = 0, .left = 0, .height = 25, .width = 80});
    EXPECT_EQ(setting("Main", "", "Height"), Value(25));
    EXPECT_EQ(setting("Main", "", "Left"), Value(0));
    forms::TextBox& box = w.control<forms::TextBox>("Text1");
    // Each write changes only its own field: the box goes from {0, 0, 22, 78} to {2, 0, 22, 40},
    // in the order top, left, height, width.
    box.setProperty("Width", 40);
    box.setProperty("top", 2);
    EXPECT_EQ(box.geometry(), (forms::Rect{2, 0, 22, 40}));
    // The rectangle is taken whole or not at all. The height of -1 is refused, and the valid top
    // and width beside it must not be applied either.
    EXPECT_EQ(errorNumberOf([&] { box.setGeometry({.top = 0, .left = 0, .height = -1, .width = 5}); }), 380);
    EXPECT_EQ(errorNumberOf([&] { w.setProperty("Width", -1); }), 380);
    EXPECT_EQ(box.geometry(), (forms::Rect{2, 0, 22, 40}));
    EXPECT_EQ(w.geometry(), (forms::Rect{0, 0, 25, 80}));
}

TEST_F(SettingsTest, AProcedureForAControlTheWindowLacksFailsWhenItIsBound) {
    forms::Window& w = window("Main");
    // The exception comes out of on() itself, so a mistyped name shows up at once and not as an
    // event that goes unanswered.
    EXPECT_THROW(w.on("Nothing", forms::Event::Click, [] {}), std::logic_error);
}

TEST_F(SettingsTest, TextPast32767IsError5AndChangesNothing) {
    forms::Window& w = window("Main");
    // One byte over the limit. The text must stay as it was, not be cut to fit; exactly 32767
    // bytes are accepted further down.
    EXPECT_EQ(errorNumberOf([&] { w.control<forms::TextBox>("Text1").setText(std::string(32768, 'x')); }), 5);
    EXPECT_EQ(w.control<forms::TextBox>("Text1").text(), "body");
    // The length is given because the constructor would otherwise stop at the zero byte. All 6
    // bytes must come back unchanged, including the line break and the byte above 127.
    std::string bytes("a\0b\r\n\xff", 6);
    w.control<forms::TextBox>("Text1").setText(bytes);
    EXPECT_EQ(w.control<forms::TextBox>("Text1").text(), bytes);
    w.control<forms::TextBox>("Text1").setText(std::string(32767, 'y'));
    EXPECT_EQ(w.control<forms::TextBox>("Text1").text().size(), 32767u);
}

TEST_F(SettingsTest, VisibleAsASettingShowsAndHidesTheWindow) {
    forms::Window& w = window("Main");
    // Getting the window from window() does not show it, so the setting starts at 0.
    EXPECT_EQ(w.property("Visible"), Value(0));
    w.setProperty("Visible", -1);
    EXPECT_TRUE(w.visible());
    w.setProperty("visible", 0);
    EXPECT_FALSE(w.visible());
}

}  // namespace
}  // namespace krx::test
