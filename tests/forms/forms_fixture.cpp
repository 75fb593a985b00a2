/*
 * Supplies the builders for window and control designs and the body of a test fixture that runs a
 * forms toolkit on a headless screen. A test registers designs through add(), steps the toolkit
 * with the driver, then reads back settings, logged events or screen rows. The toolkit works on
 * the fixture's own file system and backend, so these are built before it.
 */
#include "tests/forms/forms_fixture.h"

namespace krx::test {

forms::WindowDesign windowDesign(const std::string& name, int top, int left, int height, int width, bool visible) {
    forms::WindowDesign design;
    design.name = name;
    // The spaces become part of the title, so "Main" is drawn as " Main " with a gap between the
    // name and the frame line.
    design.caption = " " + name + " ";
    design.top = top;
    design.left = left;
    design.height = height;
    design.width = width;
    design.visible = visible;
    return design;
}

forms::ControlDesign control(forms::ControlKind kind, const std::string& name, int top, int left, int height,
                             int width, const std::string& text, int tabIndex) {
    forms::ControlDesign design;
    design.kind = kind;
    design.name = name;
    design.top = top;
    design.left = left;
    design.height = height;
    design.width = width;
    design.text = text;
    design.tabIndex = tabIndex;
    return design;
}

FormsTest::FormsTest()
    : files(fileSystemOn(dir.path(), dir.path())), toolkit(backend, files), driver(toolkit, backend) {}

// makeFiles runs during construction: dir already exists by then, but toolkit and driver do not.
FormsTest::FormsTest(const std::function<dos::FileSystem(const TempDir&)>& makeFiles)
    : files(makeFiles(dir)), toolkit(backend, files), driver(toolkit, backend) {}

void FormsTest::add(forms::WindowDesign design, std::function<void(forms::Window&)> bind) {
    // A deque leaves its elements in place when it grows at the end, so the reference passed to
    // registerForm stays valid after later add() calls.
    forms.emplace_back(std::move(design), std::move(bind));
    toolkit.registerForm(forms.back());
}

std::function<void()> FormsTest::note(std::string entry) {
    // The entry is copied into the closure, but the log is reached through this, so the procedure
    // must not outlive the fixture.
    return [this, entry] { m_events.push_back(entry); };
}

forms::Value FormsTest::setting(const std::string& window, const std::string& control, const std::string& name) {
    std::optional<forms::Value> value = driver.setting(window, control, name);
    // A window that is not loaded ends the test with an exception instead of being loaded by the
    // question.
    if (!value) throw std::logic_error(window + " is not loaded");
    return *value;
}

std::string FormsTest::text(const std::string& window, const std::string& control) {
    forms::Value value = setting(window, control, "Text");
    return std::get<std::string>(value);
}

std::string FormsTest::row(int index, int col, int count) const {
    // A col past the end of the row throws, while a count that runs past it is cut short.
    std::string raw = driver.screen().rowText(index).substr(static_cast<std::size_t>(col),
                                                             static_cast<std::size_t>(count));
    std::string shown;
    // Read as unsigned, since a signed char would make 0xB3 negative and miss its case.
    for (unsigned char byte : raw) {
        switch (byte) {
        case 0xB3: shown += "│"; break;
        case 0xBA: shown += "║"; break;
        case 0xBB: shown += "╗"; break;
        case 0xBC: shown += "╝"; break;
        case 0xBF: shown += "┐"; break;
        case 0xC0: shown += "└"; break;
        case 0xC4: shown += "─"; break;
        case 0xC8: shown += "╚"; break;
        case 0xC9: shown += "╔"; break;
        case 0xCD: shown += "═"; break;
        case 0xD9: shown += "┘"; break;
        case 0xDA: shown += "┌"; break;
        case 0xFE: shown += "■"; break;
        case 0x19: shown += "↓"; break;
        // Other bytes still take one place each, so columns line up: a name holding 0x07 reads
        // "bell?.txt".
        default: shown += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
        }
    }
    return shown;
}

}  // namespace krx::test
