// A window's own parts (the frame's lines and sides, the menu bar, the editing box's
// frame) are left while their rows show them drawn from the same inputs: each input
// changed must show at once, as a frame drawn anew shows it.

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using term::Key;

struct InputCase {
    const char* name;
    std::function<void(forms::Window&, std::string& status)> change;
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class WindowPartsTest : public FormsTest, public ::testing::WithParamInterface<InputCase> {
protected:
    WindowPartsTest() {
        forms::WindowDesign main = windowDesign("Main", 0, 0, 25, 80);
        main.menu = {{"mfile", "&File", {{"mfile_one", "&One"}}}, {"mhelp", "&Help", {{"mhelp_two", "&Two"}}}};
        main.controls = {control(ControlKind::TextBox, "Edit", 0, 0, 22, 78)};
        main.controls[0].border = 1;
        main.controls[0].multiLine = true;
        add(main, [this](forms::Window& w) {
            w.setFrameStatus([this] { return m_status; });
            w.onKey({Key::F2, 0, {}}, [this, &w] { GetParam().change(w, m_status); });
        });
    }
    std::string m_status = "1:1";
};

TEST_P(WindowPartsTest, AChangedInputIsDrawnAtOnce) {
    driver.start("Main");
    driver.type("some text");
    driver.key(Key::Left);
    const term::ScreenBuffer before = driver.screen();
    driver.key(Key::F2);
    ASSERT_FALSE(driver.finished());
    const term::ScreenBuffer changed = driver.screen();
    EXPECT_FALSE(changed == before) << "the change shows nowhere";
    // A resize starts a screen of new stamps, which no cache has seen: all drawn anew.
    driver.send(term::ResizeEvent{25, 80});
    EXPECT_TRUE(changed == driver.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WindowPartsTest,
    ::testing::Values(
        InputCase{"Caption", [](forms::Window& w, std::string&) { w.setCaption(" A longer caption than before "); }},
        InputCase{"BackColour", [](forms::Window& w, std::string&) { w.setProperty("BackColor", 1); }},
        InputCase{"ForeColour", [](forms::Window& w, std::string&) { w.setProperty("ForeColor", 14); }},
        InputCase{"Status", [](forms::Window&, std::string& status) { status = "12:1"; }},
        InputCase{"Note", [](forms::Window& w, std::string&) { w.showNote("Noted"); }},
        InputCase{"MenuTitleHidden", [](forms::Window& w, std::string&) { w.control("mfile").setVisible(false); }},
        InputCase{"MenuTitleCaption",
                  [](forms::Window& w, std::string&) { w.control("mfile").setProperty("Caption", "F&iles"); }},
        InputCase{"WindowNarrower", [](forms::Window& w, std::string&) { w.setGeometry({0, 0, 25, 60}); }},
        InputCase{"WindowLower", [](forms::Window& w, std::string&) { w.setGeometry({0, 0, 20, 80}); }},
        InputCase{"BoxColours", [](forms::Window& w, std::string&) { w.control("Edit").setProperty("BackColor", 3); }},
        InputCase{"BoxNarrower", [](forms::Window& w, std::string&) { w.control("Edit").setProperty("Width", 50); }}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace krx::test
