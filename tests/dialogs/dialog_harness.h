#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/colinit.h"
#include "dialogs/filedlg.h"
#include "dialogs/message_file.h"
#include "services/dos/command_interpreter.h"
#include "services/dos/drive_map.h"
#include "services/dos/file_system.h"
#include "services/dos/trace.h"
#include "services/forms/forms.h"
#include "services/forms/test_driver.h"
#include "services/settings/settings.h"
#include "services/terminal/headless_backend.h"
#include "tests/dos/temp_drive.h"

namespace krx::dialogs::testing {

// What the stand-in editor window starts with.
struct EditorSetup {
    std::string text{};
    std::string currentFile = "C:\\NONAME.TXT";
    int fg = 7;
    int bg = 8;
    // The real editor window empties its leave marker at load; the stand-in starts with
    // this one, so that tests can try markers Quit never writes.
    std::string leaveMarker{};
};

// A stand-in for the editor window: its three boxes as the dialogs address them, and a
// menu that runs the dialogs' commands the way the real one does (Quit with the warning
// on sets the leave marker, then the Save-As set-up).
class TestEditform final : public forms::FormModule {
public:
    TestEditform(forms::Toolkit& toolkit, Filedlg& fileDialog, EditorSetup setup);
    forms::WindowDesign design() const override;
    void bind(forms::Window& window) override;

private:
    forms::Toolkit& m_toolkit;
    Filedlg& m_fileDialog;
    EditorSetup m_setup;
};

// Clicks the middle of a control's inside, found by its settings and its window's (a
// framed window's client area starts one cell inside its frame).
void clickControl(forms::TestDriver& driver, std::string_view window, std::string_view control);

// The toolkit on the headless backend with drive C mapped to a directory, the stand-in
// editor window and the two dialogs. The trace and what the command interpreter prints
// go into a scratch directory beside the drive.
class Harness {
public:
    Harness(const test::TempDir& scratch, const dos::DriveMap& drives,
            const std::filesystem::path& workingDirectory, EditorSetup setup,
            settings::Flags flags = {});
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    forms::TestDriver& driver() { return m_driver; }
    const forms::TestDriver& driver() const { return m_driver; }

    std::string text(std::string_view window, std::string_view control) const;
    int number(std::string_view window, std::string_view control, std::string_view name) const;
    bool visible(std::string_view window, std::string_view control = "") const;
    bool loaded(std::string_view window) const;

    void clickControl(std::string_view window, std::string_view control) {
        testing::clickControl(m_driver, window, control);
    }
    void doubleClickText(std::string_view text);
    void clickText(std::string_view text);
    std::optional<std::pair<int, int>> find(std::string_view text) const;

    // Puts the focus into the file dialog's name box and replaces what it holds.
    void typeName(std::string_view name);

    // Whether a command reached the command interpreter.
    bool shellRan(std::string_view command) const;

private:
    const test::TempDir& m_scratch;
    dos::Trace m_trace;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_shellOutput;
    dos::FileSystem m_files;
    dos::CommandInterpreter m_shell;
    settings::Flags m_flags;
    settings::SettingsKeeper m_settings;
    term::HeadlessBackend m_backend;
    forms::Toolkit m_toolkit;
    MessageFile m_messageFile;
    Filedlg m_filedlg;
    Colinit m_colinit;
    TestEditform m_editform;
    forms::TestDriver m_driver;
};

// Bytes 0..255 over and over: NUL, CR, LF and every other byte included.
std::string allBytes(std::size_t count);

}  // namespace krx::dialogs::testing
