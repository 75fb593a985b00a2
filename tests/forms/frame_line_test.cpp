#include <gtest/gtest.h>

#include "tests/forms/forms_fixture.h"

namespace krx::test {
namespace {

using forms::ControlKind;
using term::Key;

constexpr char kLine = '\xCD';

class FrameLineTest : public FormsTest {
protected:
    // A framed window over the whole screen, whose bottom line shows the length of its
    // box's text.
    void addMain() {
        forms::WindowDesign design = windowDesign("Main", 0, 0, 25, 80);
        design.controls = {control(ControlKind::TextBox, "Edit", 0, 0, 1, 20, "", 0)};
        add(design, [](forms::Window& w) {
            const auto& box = w.control<forms::TextBox>("Edit");
            w.setFrameStatus([&box] { return box.size() == 0 ? std::string() : std::to_string(box.size()); });
            w.onKey({Key::F3, 0, {}}, [&w] { w.showNote("Done"); });
        });
    }
    std::string bottom() { return driver.screen().rowText(24); }
};

TEST_F(FrameLineTest, ShowsTheStatusAtTheRightAndANoteUntilTheNextKey) {
    addMain();
    driver.start("Main");
    EXPECT_EQ(bottom(), "\xC8" + std::string(78, kLine) + "\xBC");
    driver.type("abc");
    EXPECT_EQ(bottom(), "\xC8" + std::string(73, kLine) + " 3 " + std::string(2, kLine) + "\xBC");
    driver.key(Key::F3);
    EXPECT_EQ(bottom(), "\xC8" + std::string(36, kLine) + " Done " + std::string(31, kLine) + " 3 " +
                            std::string(2, kLine) + "\xBC");
    driver.key(Key::Left);
    EXPECT_EQ(bottom(), "\xC8" + std::string(73, kLine) + " 3 " + std::string(2, kLine) + "\xBC");
}

// Written once a frame, so a frame that shows the same line leaves its row as it stood
// (the window covers the screen, so no frame starts by clearing it).
TEST_F(FrameLineTest, AnUnchangedLineKeepsItsRowsStamp) {
    addMain();
    driver.start("Main");
    driver.type("abc");
    const std::uint64_t stamp = driver.screen().rowStamp(24);
    driver.key(Key::Left);
    driver.key(Key::Right);
    EXPECT_EQ(driver.screen().rowStamp(24), stamp);
    driver.type("d");
    EXPECT_NE(driver.screen().rowStamp(24), stamp);
}

}  // namespace
}  // namespace krx::test
