// Frames after keys that only the focused text box took draw that box alone over the
// last frame; these tests hold them to what a frame drawing every window shows.

#include <gtest/gtest.h>

#include "services/forms/text_box.h"
#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Event;
using term::Key;
using term::Modifiers;

constexpr Modifiers kShift{true, false, false};

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + " of the message\r\n";
    return text;
}

// An editor window: a framed editing box over most of it, a status label below.
class DrawingTest : public FormsTest {
protected:
    void open(std::function<void(forms::Window&)> bind = {}, bool coverBox = false) {
        forms::WindowDesign design = windowDesign("Editor", 0, 0, 25, 80);
        design.menu = {{"mfiles", "&File", {{"mfiles_save", "E&xit"}}}};
        design.controls = {control(ControlKind::TextBox, "Text1", 0, 0, 20, 78, lines(60), 0),
                           control(ControlKind::Label, "Status", 20, 0, 1, 30, "ready", 1)};
        design.controls[0].border = 1;
        design.controls[0].multiLine = true;
        design.controls[0].fg = 7;
        design.controls[0].bg = 1;
        // A label inside the box's rectangle, drawn after it.
        if (coverBox) design.controls.push_back(control(ControlKind::Label, "Over", 3, 60, 1, 10, "OVER", 2));
        add(design, std::move(bind));
        driver.start("Editor");
    }

    // What the terminal shows now equals what a frame drawing every window shows: a key
    // the box does not take leaves everything as it is and draws it all.
    void expectWholeFrame(const std::string& after) {
        const term::ScreenBuffer shown = driver.screen();
        driver.key(Key::F12);
        EXPECT_EQ(shown, driver.screen()) << "after " << after;
    }
};

TEST_F(DrawingTest, KeysTheBoxTakesDrawWhatAWholeFrameWould) {
    open();
    struct Step {
        const char* name;
        std::function<void()> send;
    };
    const std::vector<Step> steps = {
        {"typing", [&] { driver.type("Hello"); }},
        {"a key at a time", [&] { for (char c : std::string("abc")) driver.type(std::string(1, c)); }},
        {"Enter", [&] { driver.key(Key::Enter); }},
        {"arrows", [&] { driver.key(Key::Down); driver.key(Key::Right); driver.key(Key::Up); }},
        {"typing mid-line", [&] { driver.type("XY"); }},
        {"a block marked", [&] { driver.key(Key::Right, kShift); driver.key(Key::Down, kShift); }},
        {"the block typed over", [&] { driver.type("z"); }},
        {"a line break marked", [&] { driver.key(Key::End); driver.key(Key::Right, kShift); }},
        {"Backspace", [&] { driver.key(Key::Backspace); driver.key(Key::Backspace); }},
        {"scrolled down", [&] { driver.key(Key::PageDown); driver.key(Key::PageDown); }},
        {"scrolled a line", [&] { for (int i = 0; i < 20; ++i) driver.key(Key::Down); }},
        {"a paste", [&] { driver.paste("one\rtwo\r"); }},
        {"undone", [&] { driver.ctrl('z'); driver.ctrl('z'); }},
        {"the text's end", [&] { driver.key(Key::End, Modifiers{false, true, false}); }},
        {"a long line wrapped", [&] { driver.type(std::string(100, 'w')); }},
    };
    for (const Step& step : steps) {
        step.send();
        expectWholeFrame(step.name);
    }
}

TEST_F(DrawingTest, WhatAChangeProcedureSetsIsDrawnAtOnce) {
    open([](forms::Window& w) {
        w.on("Text1", Event::Change, [&w] {
            const std::size_t length = w.control<forms::TextBox>("Text1").size();
            w.control("Status").setProperty("Caption", std::to_string(length) + " bytes");
        });
    });
    driver.type("a");
    EXPECT_EQ(row(22, 1, 10), std::to_string(lines(60).size() + 1) + " bytes");
    expectWholeFrame("typing");
}

// The frames after a box was moved draw it alone where it now is.
TEST_F(DrawingTest, ABoxAProcedureMovedIsDrawnWhereItNowIs) {
    open([](forms::Window& w) {
        w.on("Text1", Event::Change, [&w] {
            forms::TextBox& box = w.control<forms::TextBox>("Text1");
            if (box.geometry().top != 0) return;
            box.setProperty("Top", 2);
            box.setProperty("Left", 3);
            box.setProperty("Height", 17);
            box.setProperty("Width", 70);
        });
    });
    driver.type("a");
    driver.key(Key::Down);
    driver.key(Key::Right);
    expectWholeFrame("the box moved");
    driver.type(std::string(80, 'm'));
    expectWholeFrame("typing in the moved box");
}

TEST_F(DrawingTest, AControlOverTheBoxStaysOverItWhileTheBoxChanges) {
    open({}, true);
    EXPECT_EQ(row(5, 61, 4), "OVER");
    driver.key(Key::Down);
    driver.key(Key::Down);
    driver.type(std::string(70, 'q'));
    EXPECT_EQ(row(5, 61, 4), "OVER");
    expectWholeFrame("typing under the label");
}

TEST_F(DrawingTest, AMenuOpenedAndClosedLeavesTheBoxDrawnRight) {
    open();
    driver.type("before");
    driver.alt('f');
    EXPECT_TRUE(driver.screenContains("Exit"));
    driver.key(Key::Escape);
    driver.type("after");
    EXPECT_FALSE(driver.screenContains("Exit"));
    expectWholeFrame("the menu closed");
}

}  // namespace
}  // namespace krx::test
