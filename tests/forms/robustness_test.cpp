/*
 * Drives three windows that act on one another with pseudo-random terminal input, and checks that
 * the program keeps running and that a screen drawn step by step matches a complete redraw.
 * randomEvent turns a generator into one key, paste, resize or mouse event, and both tests send
 * its results through the driver to the windows the fixture adds. The fixture only adds them, so
 * each test calls driver.start before its first event.
 */
#include <random>

#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using forms::Event;
using term::Key;

dos::FileSystem someFiles(const TempDir& dir) {
    dir.makeDirectory("mail/sub");
    dir.writeFile("mail/one.txt", "1");
    dir.writeFile("mail/two.msg", "2");
    return fileSystemOn(dir.path(), dir.path() / "mail");
}

// Windows of every control kind whose procedures show, hide and unload windows and
// open message boxes, fed a long seeded stream of keys, mouse events anywhere (also
// off the screen) and pastes. Nothing may crash or leave run() but Ctrl+F4 on the
// main window, which its unload procedure cancels.
class RobustnessTest : public FormsTest {
protected:
    RobustnessTest() : FormsTest(someFiles) {
        forms::WindowDesign main = windowDesign("Main", 0, 0, 25, 80);
        main.menu = {{"mfile", "&File", {{"mfile_dialog", "&Dialog"}, {"mfile_ask", "&Ask"}}},
                     {"mhelp", "&Help", {{"mhelp_colours", "&Colours"}}},
                     {"mlook", "&Look", {{"mlook_caption", "Cap&tion"}, {"mlook_back", "&Back"},
                                         {"mlook_note", "&Note"}, {"mlook_help", "Hide &help"}}}};
        main.controls = {control(ControlKind::TextBox, "Text1", 0, 0, 22, 78)};
        main.controls[0].border = 1;
        main.controls[0].multiLine = true;
        add(main, [this](forms::Window& w) {
            w.on("mfile_dialog", Event::Click, [this] { window("Files").show(); });
            w.on("mfile_ask", Event::Click, [this] { toolkit.msgBox("Sure?\r\nReally?", forms::BoxStyle::YesNo, "Ask"); });
            w.on("mhelp_colours", Event::Click, [this] { window("Colours").show(); });
            // Setting cancel keeps Main loaded; both tests rely on this when they assert after
            // each event that the driver has not finished.
            w.onUnload([](int& cancel) { cancel = 1; });
            // What the window's own parts are drawn from, changed by the Look menu.
            w.setFrameStatus([this] { return std::to_string(window("Main").control<forms::TextBox>("Text1").size()); });
            // A caption longer than 8 characters becomes the 3 of " M ", which in turn becomes the
            // 13 of " Main window ", so repeated clicks alternate between a short and a long
            // title.
            w.on("mlook_caption", Event::Click, [&w] { w.setCaption(w.caption().size() > 8 ? " M " : " Main window "); });
            // Steps through colours 0 to 15 and wraps: (15 + 1) % 16 is 0.
            w.on("mlook_back", Event::Click, [&w] { w.setProperty("BackColor", (std::get<int>(w.property("BackColor")) + 1) % 16); });
            w.on("mlook_note", Event::Click, [&w] { w.showNote("A note"); });
            w.on("mlook_help", Event::Click, [&w] { w.control("mhelp").setVisible(!w.control("mhelp").visible()); });
        });
        forms::WindowDesign files = windowDesign("Files", 3, 15, 13, 44, false);
        // File1 takes rows 0 to 7 of the right-hand columns, the same place as Cancel, Label1 and
        // Name, so it starts hidden. The indexes 2 and 6 used below are positions in this list,
        // Name and File1; reordering it means changing them too.
        files.controls = {control(ControlKind::DirList, "Dir1", 2, 1, 9, 19, "", 0),
                          control(ControlKind::DriveList, "Drive1", 1, 1, 1, 19, "", 1),
                          control(ControlKind::TextBox, "Name", 4, 22, 3, 19, "", 2),
                          control(ControlKind::Button, "Accept", 8, 22, 3, 19, "ACCEPT", 3),
                          control(ControlKind::Button, "Cancel", 0, 22, 3, 19, "CANCEL", 4),
                          control(ControlKind::Label, "Label1", 3, 23, 1, 16, "Save-As Filename", 5),
                          control(ControlKind::FileList, "File1", 0, 22, 8, 19, "", 6)};
        files.controls[2].border = 1;
        files.controls[6].visible = false;
        add(files, [this](forms::Window& w) {
            w.on("Dir1", Event::Change, [this] {
                window("Files").control<forms::FileList>("File1").setPath(window("Files").control<forms::DirList>("Dir1").path());
            });
            w.on("Accept", Event::Click, [this] {
                forms::Window& f = window("Files");
                // Read before File1 is toggled, since the calls below depend on the old state.
                // With the list hidden, a click shows it, hides Name and Cancel and copies the
                // list's file name into Name; the next click finds open true, brings those two
                // back and leaves the text alone.
                bool open = f.control("File1").visible();
                f.control("File1").setVisible(!open);
                f.control("Name").setVisible(open);
                f.control("Cancel").setVisible(open);
                if (!open) f.control<forms::TextBox>("Name").setText(f.control<forms::FileList>("File1").fileName());
            });
            w.on("Cancel", Event::Click, [this] { toolkit.unload("Files"); });
            w.on("File1", Event::DblClick, [this] { toolkit.msgBox(window("Files").control<forms::FileList>("File1").fileName(), forms::BoxStyle::Ok, ""); });
            w.onWindow(Event::LostFocus, [this] { window("Files").hide(); });
        });
        forms::WindowDesign colours = windowDesign("Colours", 9, 12, 5, 63, false);
        colours.controls = {control(ControlKind::TextBox, "Text1", 0, 12, 3, 25, " Dummytext...", 0),
                            control(ControlKind::Button, "Command1", 0, 0, 3, 12, "FOREGROUND", 1),
                            control(ControlKind::Button, "Command3", 0, 49, 3, 12, "ACCEPT", 2)};
        colours.controls[0].border = 1;
        add(colours, [this](forms::Window& w) {
            // The preview box passes the focus straight on to Command3, so one focus change starts
            // another from inside its own event.
            w.on("Text1", Event::GotFocus, [this] { window("Colours").control<forms::Button>("Command3").setFocus(); });
            w.on("Command1", Event::Click, [this] {
                forms::TextBox& preview = window("Colours").control<forms::TextBox>("Text1");
                preview.setForeColor(preview.foreColor() == 15 ? 0 : preview.foreColor() + 1);
            });
            w.on("Command3", Event::Click, [this] { window("Colours").hide(); });
            // Hides the window from within its own unload and, unlike Main's procedure, leaves
            // cancel as it was.
            w.onUnload([this](int&) { window("Colours").hide(); });
        });
    }
};

term::InputEvent randomEvent(std::mt19937& random) {
    // Gives 0 to n - 1; n must be above zero. The standard fixes what mt19937 yields for a seed,
    // and a plain remainder keeps that repeatable, where the standard distributions may differ
    // between libraries.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const Key keys[] = {Key::Enter, Key::Tab, Key::Backspace, Key::Delete, Key::Insert, Key::Home,
                               Key::End, Key::PageUp, Key::PageDown, Key::Up, Key::Down, Key::Left,
                               Key::Right, Key::Escape, Key::F4, Key::F10};
    static const term::MouseAction actions[] = {term::MouseAction::Press, term::MouseAction::Release,
                                                term::MouseAction::DoubleClick, term::MouseAction::Drag,
                                                term::MouseAction::WheelUp, term::MouseAction::WheelDown};
    // Drawn before the switch, so three numbers are used up even when the case ignores mods.
    // Adding, removing or reordering a pick changes the later events of a seed. Shift comes 1 time
    // in 4, Ctrl 1 in 8, Alt 1 in 6.
    term::Modifiers mods{pick(4) == 0, pick(8) == 0, pick(6) == 0};
    switch (pick(12)) {
    case 0:
    case 1:
    case 2: return term::KeyEvent{keys[pick(std::size(keys))], 0, mods};
    // Alt with f, h or l, the access letters of Main's three menus, so that menus open often.
    case 3: return term::KeyEvent{Key::Char, static_cast<std::uint8_t>("fhl"[pick(3)]), {false, false, true}};
    case 4:
    case 5: return term::KeyEvent{Key::Char, static_cast<std::uint8_t>("adfhcoqxyntb \t"[pick(14)]), mods};
    case 6: return term::KeyEvent{Key::Char, static_cast<std::uint8_t>(pick(256)), {}};
    case 7:
        // About one event in 96 is a resize (1/12 times 1/8). The pastes carry 0 to 39 letters,
        // then a CR LF and a lone LF, so both forms of line break occur.
        if (pick(8) == 0) return term::ResizeEvent{24, 80};
        return term::PasteEvent{std::string(static_cast<std::size_t>(pick(40)), 'p') + "\r\n\n"};
    case 8:
    case 9:  // inside where the dialogs stand
        // Rows 3 to 15 and columns 12 to 74 cover Files (columns 15 to 58) and Colours (rows 9 to
        // 13).
        return term::MouseEvent{actions[pick(3)], 3 + pick(13), 12 + pick(63), mods};
    // Rows run from -2 to 27 and columns from -3 to 82, past each edge of a 25 by 80 screen.
    default: return term::MouseEvent{actions[pick(6)], pick(30) - 2, pick(86) - 3, mods};
    }
}

// After every event the frame is what the screen drawn anew shows: a resize starts a
// screen of new stamps, which no cache has seen.
TEST_F(RobustnessTest, EveryFrameEqualsAFullRedraw) {
    // Started once, outside the seed loop: each later seed goes on from the windows and text the
    // one before left, so a failure at seed 7 needs seeds 1 to 6 run first.
    driver.start("Main");
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        for (int i = 0; i < 4000; ++i) {
            driver.send(randomEvent(random));
            ASSERT_FALSE(driver.finished()) << "seed " << seed << ", after event " << i;
            // Held as a copy, so the redraw caused by the resize below cannot change it before the
            // comparison.
            const term::ScreenBuffer frame = backend.screen();
            driver.send(term::ResizeEvent{25, 80});
            const term::ScreenBuffer redrawn = backend.screen();
            ASSERT_TRUE(frame == redrawn) << "seed " << seed << ", after event " << i << "\n"
                                          << frame.rowText(0) << "\n...\n" << redrawn.rowText(0);
        }
    }
}

// Here no resize follows each event, so what one drawing leaves behind carries over to the next.
TEST_F(RobustnessTest, ALongStreamOfRandomInputBreaksNothing) {
    driver.start("Main");
    std::mt19937 random(20240521);
    for (int i = 0; i < 4000; ++i) {
        driver.send(randomEvent(random));
        ASSERT_FALSE(driver.finished()) << "after event " << i;
    }
    EXPECT_TRUE(toolkit.loaded("Main"));
    // Typing, Enter and pastes all add to this text, and none may take it past 32767 bytes.
    EXPECT_LE(window("Main").control<forms::TextBox>("Text1").text().size(), 32767u);
}

}  // namespace
}  // namespace krx::test
