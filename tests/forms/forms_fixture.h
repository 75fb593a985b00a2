#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/dos/file_system.h"
#include "services/forms/controls.h"
#include "services/forms/design.h"
#include "services/forms/forms.h"
#include "services/forms/test_driver.h"
#include "services/terminal/headless_backend.h"
#include "tests/dos/temp_drive.h"

namespace krx::test {

// A window module made of a design and the procedures a test binds to it.
class ScriptedForm final : public forms::FormModule {
public:
    ScriptedForm(forms::WindowDesign design, std::function<void(forms::Window&)> bind)
        : m_design(std::move(design)), m_bind(std::move(bind)) {}

    forms::WindowDesign design() const override { return m_design; }
    void bind(forms::Window& window) override {
        if (m_bind) m_bind(window);
    }

private:
    forms::WindowDesign m_design;
    std::function<void(forms::Window&)> m_bind;
};

forms::WindowDesign windowDesign(const std::string& name, int top, int left, int height, int width,
                                 bool visible = true);
forms::ControlDesign control(forms::ControlKind kind, const std::string& name, int top, int left, int height,
                             int width, const std::string& text = "", int tabIndex = 0);

// A toolkit on the headless backend over a temporary drive C, driven from the test.
// Procedures bound through add() may append to events(), which the test reads once
// the driver has settled.
class FormsTest : public ::testing::Test {
protected:
    FormsTest();
    // The file services made from the temporary directory, for tests that need drives
    // and directories of their own.
    explicit FormsTest(const std::function<dos::FileSystem(const TempDir&)>& makeFiles);

    void add(forms::WindowDesign design, std::function<void(forms::Window&)> bind = {});
    // A procedure that only notes "who.what" in the event log.
    std::function<void()> note(std::string entry);
    std::vector<std::string>& events() { return m_events; }

    forms::Window& window(const std::string& name) { return toolkit.window(name); }
    forms::Value setting(const std::string& window, const std::string& control, const std::string& name);
    std::string text(const std::string& window, const std::string& control);
    // Screen cells shown with their box-drawing glyphs in UTF-8, for literal pictures:
    // a whole row, or count cells of it from col.
    std::string row(int index, int col = 0, int count = term::ScreenBuffer::kCols) const;

    TempDir dir;
    dos::FileSystem files;
    std::deque<ScriptedForm> forms;
    term::HeadlessBackend backend;
    forms::Toolkit toolkit;
    forms::TestDriver driver;

private:
    std::vector<std::string> m_events;
};

}  // namespace krx::test
