/*
 * Sets up the dialogs for tests around a small editor form, with files, shell trace and shell
 * output kept in a scratch directory. Harness builds the services, registers the three forms with
 * one toolkit and lets a test driver work them. Its readers fetch control settings through that
 * driver, and its input helpers turn a control or a text on the screen into a position to click.
 * Shell commands are checked afterwards from the trace file.
 */
#include "tests/dialogs/dialog_harness.h"

#include <sstream>
#include <stdexcept>

#include "dialogs/editor_window.h"
#include "services/forms/text_box.h"

namespace krx::dialogs::testing {

namespace fs = std::filesystem;

TestEditform::TestEditform(forms::Toolkit& toolkit, Filedlg& fileDialog, EditorSetup setup)
    : m_toolkit(toolkit), m_fileDialog(fileDialog), m_setup(std::move(setup)) {}

// The box fits the window exactly: 80 columns less two of frame leave 78, and 25 rows less two of
// frame and one of menu bar leave 22. Text2 and Text3 are hidden and serve as storage for the file
// name and the leave marker; their "Dummy" lasts until the Load handler replaces it.
forms::WindowDesign TestEditform::design() const {
    forms::WindowDesign d;
    d.name = std::string(kEditform);
    d.caption = " Editor ";
    d.top = 0;
    d.left = 0;
    d.height = 25;
    d.width = 80;
    d.fg = 15;
    d.bg = 7;
    d.visible = true;
    d.menu = {
        {.name = "mfiles", .caption = "&File",
         .items = {{"mfiles_saveas", "S&ave As"}, {"mfile_open", "&Open"},
                   {"mfiles_exit", "&Quit"}}},
        {.name = "mrequest", .caption = "&Options",
         .items = {{"mrequest_pelrond_colors", "&Colors"}}},
    };
    d.controls = {
        {.name = "Text1", .kind = forms::ControlKind::TextBox,
         .top = 0, .left = 0, .height = 22, .width = 78, .fg = 7, .bg = 8,
         .border = 1, .text = "", .tabIndex = 0, .multiLine = true},
        {.name = "Text2", .kind = forms::ControlKind::TextBox,
         .top = 0, .left = 34, .height = 1, .width = 27, .fg = 0, .bg = 7,
         .border = 1, .text = "Dummy", .visible = false, .tabIndex = 1},
        {.name = "Text3", .kind = forms::ControlKind::TextBox,
         .top = 1, .left = 34, .height = 1, .width = 27, .fg = 0, .bg = 7,
         .border = 1, .text = "Dummy", .visible = false, .tabIndex = 2},
    };
    return d;
}

// The handlers keep this form and the window by reference, so both have to live as long as the
// handlers can run.
void TestEditform::bind(forms::Window& window) {
    window.onWindow(forms::Event::Load, [this, &window] {
        forms::TextBox& box = window.control<forms::TextBox>("Text1");
        box.setText(m_setup.text);
        box.setForeColor(m_setup.fg);
        box.setBackColor(m_setup.bg);
        window.control<forms::TextBox>("Text2").setText(m_setup.currentFile);
        window.control<forms::TextBox>("Text3").setText(m_setup.leaveMarker);
    });
    window.on("mfiles_saveas", forms::Event::Click, [this] { m_fileDialog.saveAsCommand(); });
    window.on("mfile_open", forms::Event::Click, [this] { m_fileDialog.openCommand(); });
    window.on("mfiles_exit", forms::Event::Click, [this, &window] {
        // The marker is set first so that it is already in Text3 while saveAsCommand() runs. The
        // plain Save As item runs the same command and leaves Text3 alone.
        window.control<forms::TextBox>("Text3").setText(kLeaveMarker);
        m_fileDialog.saveAsCommand();
    });
    // The colour window is looked up at the click, not here, so its form may be registered after
    // this one.
    window.on("mrequest_pelrond_colors", forms::Event::Click,
              [this] { m_toolkit.window(Colinit::kName).show(); });
}

// The shell writes to the descriptor of m_shellOutput, so that file has to stay open as long as
// the shell is used. The screen actions reach m_backend through this and touch it only when a
// command calls them.
Harness::Harness(const test::TempDir& scratch, const dos::DriveMap& drives,
                 const fs::path& workingDirectory, EditorSetup setup, settings::Flags flags)
    : m_scratch(scratch),
      m_trace((scratch.path() / "trace").string()),
      m_shellOutput(std::fopen((scratch.path() / "shell-output").c_str(), "wb"), &std::fclose),
      m_files(drives, workingDirectory),
      m_shell(m_trace,
              dos::ScreenActions{[this] { m_backend.release(); },
                                 [this] { m_backend.screenCommand(term::ScreenCommand::Clear); },
                                 [this] { m_backend.screenCommand(term::ScreenCommand::ResetAttributes); }},
              false, ::fileno(m_shellOutput.get())),
      m_flags(flags),
      m_settings(m_files, {}, false),
      m_toolkit(m_backend, m_files),
      m_messageFile(m_files, dos::LineEnds::CrLf, dos::Charset::Cp437),
      m_filedlg(m_toolkit, m_shell, m_messageFile),
      m_colinit(m_toolkit, m_settings, m_flags),
      m_editform(m_toolkit, m_filedlg, std::move(setup)),
      m_driver(m_toolkit, m_backend) {
    // Lines left by an earlier run in the same directory would otherwise satisfy shellRan().
    // Removing a file that does not exist is no error.
    fs::remove(scratch.path() / "trace");
    m_toolkit.registerForm(m_editform);
    m_toolkit.registerForm(m_filedlg);
    m_toolkit.registerForm(m_colinit);
}

// An empty control name means the window itself, whose text is its Caption. A window that is not
// loaded throws, so a test cannot mistake it for an empty text.
std::string Harness::text(std::string_view window, std::string_view control) const {
    const std::string_view name = control.empty() ? "Caption" : "Text";
    const std::optional<forms::Value> value = m_driver.setting(window, control, name);
    if (!value) throw std::logic_error("window not loaded: " + std::string(window));
    return std::get<std::string>(*value);
}

// Throws for a window that is not loaded, and std::get throws if the property is not a number.
int Harness::number(std::string_view window, std::string_view control,
                    std::string_view name) const {
    const std::optional<forms::Value> value = m_driver.setting(window, control, name);
    if (!value) throw std::logic_error("window not loaded: " + std::string(window));
    return std::get<int>(*value);
}

// A window that is not loaded counts as not visible instead of throwing, so this can be asked
// after a dialog has closed.
bool Harness::visible(std::string_view window, std::string_view control) const {
    const std::optional<forms::Value> value = m_driver.setting(window, control, "Visible");
    return value && std::get<int>(*value) != 0;
}

// Visible serves as a probe: it has a value, even 0, as long as the window is loaded, so a hidden
// window still counts.
bool Harness::loaded(std::string_view window) const {
    return m_driver.setting(window, "", "Visible").has_value();
}

void clickControl(forms::TestDriver& driver, std::string_view window, std::string_view control) {
    auto number = [&](std::string_view of, std::string_view name) {
        const std::optional<forms::Value> value = driver.setting(window, of, name);
        if (!value) throw std::logic_error("window not loaded: " + std::string(window));
        return std::get<int>(*value);
    };
    // Aims at the middle of the control. The 1 steps over the window's frame: with the window at
    // Top 3 and a control at Top 2 of Height 3, the row is 3 + 1 + 2 + 1 = 7. No row is added for
    // a menu bar.
    driver.click(number("", "Top") + 1 + number(control, "Top") + number(control, "Height") / 2,
                 number("", "Left") + 1 + number(control, "Left") + number(control, "Width") / 2);
}

// Gives the first match from the top, then from the left. The offset in rowText() is used as the
// column, and a text that runs over two rows is not found.
std::optional<std::pair<int, int>> Harness::find(std::string_view text) const {
    const term::ScreenBuffer screen = m_driver.screen();
    for (int row = 0; row < screen.rows(); ++row) {
        const std::size_t col = screen.rowText(row).find(text);
        if (col != std::string::npos) return std::make_pair(row, static_cast<int>(col));
    }
    return std::nullopt;
}

// Clicks the first character of the first match, so a text that occurs higher up on the screen as
// well would take the click.
void Harness::clickText(std::string_view text) {
    const auto at = find(text);
    if (!at) throw std::logic_error("not on the screen: " + std::string(text));
    m_driver.click(at->first, at->second);
}

void Harness::doubleClickText(std::string_view text) {
    const auto at = find(text);
    if (!at) throw std::logic_error("not on the screen: " + std::string(text));
    m_driver.doubleClick(at->first, at->second);
}

// The click gives the box the focus but may leave the cursor inside the name, hence End before
// deleting. The length is read once, before the first Backspace: "a.txt" takes five.
void Harness::typeName(std::string_view name) {
    clickControl("Filedlg", "Text1");
    m_driver.key(term::Key::End);
    for (std::size_t i = text("Filedlg", "Text1").size(); i > 0; --i) {
        m_driver.key(term::Key::Backspace);
    }
    m_driver.type(name);
}

// Compares whole lines, so "cls" matches "shell cls" but not "shell cls /x". No trace file means
// that no command has run.
bool Harness::shellRan(std::string_view command) const {
    if (!m_scratch.exists("trace")) return false;
    std::istringstream lines(m_scratch.readFile("trace"));
    const std::string wanted = "shell " + std::string(command);
    for (std::string line; std::getline(lines, line);) {
        if (line == wanted) return true;
    }
    return false;
}

// Counts up and starts again after 255: 300 bytes end with the value 299 % 256 = 43. From 256
// bytes on, every byte value occurs.
std::string allBytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i % 256);
    return bytes;
}

}  // namespace krx::dialogs::testing
