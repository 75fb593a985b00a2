#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cues.h"
#include "app/help_texts.h"
#include "app/reply_settings.h"
#include "services/dos/arguments.h"
#include "services/dos/error_number.h"
#include "services/dos/host_conventions.h"
#include "services/forms/forms.h"
#include "services/settings/settings.h"
#include "services/settings/settings_keeper.h"

namespace krx::dialogs { class Filedlg; class Finding; class MessageFile; class Spelldlg; }
namespace krx::dos { class CommandInterpreter; class FileSystem; }
namespace krx::forms { class TextBox; }

namespace krx::app {

class Rescue;

// The main window: the message in Text1, the current file name in the hidden Text2,
// the leave marker in the hidden Text3, and the File, Help and Options menus. It tells
// the rescue which boxes to watch and when the text has been loaded or saved. Given
// several files, it edits them one after another: Exit and Quit leave the current one
// for the next, and only the last one's leaving ends the run.
class Editform final : public forms::FormModule {
public:
    Editform(forms::Toolkit& toolkit, dos::FileSystem& files, dos::CommandInterpreter& shell,
             sound::Player& player, dialogs::Filedlg& fileDialog, dialogs::Finding& finding,
             dialogs::MessageFile& messageFile, Rescue& rescue,
             std::vector<dos::NamedFile> filesToEdit, const dos::HostConventions& host, dialogs::Spelldlg& spellDialog, const ReplySettings& reply,
             settings::SettingsKeeper& settings);

    static constexpr std::string_view kCaption = " Korvane V2.2 ";

    forms::WindowDesign design() const override;
    void bind(forms::Window& window) override;

    // The option flags live as long as the module, for the whole run.
    const settings::Flags& flags() const { return m_flags; }

private:
    void bindKeys(forms::Window& window);
    void load();
    // The text of filesToEdit[index] replaces the box's, with nothing kept of the one
    // before: no undo step, no block.
    void openFile(std::size_t index);
    // Exit and Quit are done with the current file: the next one opens; false, with
    // nothing done, after the last one or once closing the window ends the run.
    bool openNextFile();
    // The window fills the screen, but never below the size that shows its menu bar
    // and one row of text; the editing box fills its client area.
    void fillScreen();
    [[noreturn]] void loadFailed(dos::ErrorNumber number, std::string_view name);
    std::string defaultFileName() const;

    // Exit's and Ctrl+S's write of the text to the current file; false, with nothing
    // written, when the user keeps a change made to it outside.
    bool writeCurrentFile();
    void exitCommand();
    void saveCommand();
    void quitCommand();
    void closeCommand(int& cancel);
    [[noreturn]] void close();

    // Asked before a save overwrites what another program wrote meanwhile.
    bool overwriteChangeMadeOutside(std::string_view name);
    void promptQuestion();
    void soundQuestion();
    void colorsCommand();
    void showHelp(const HelpBox& box);
    void writeSettings();
    void reflowCommand();

    forms::TextBox& textBox(std::string_view name);

    forms::Toolkit& m_toolkit;
    dos::FileSystem& m_files;
    dos::CommandInterpreter& m_shell;
    dialogs::Filedlg& m_fileDialog;
    dialogs::Finding& m_finding;
    dialogs::MessageFile& m_messageFile;
    Rescue& m_rescue;
    dialogs::Spelldlg& m_spellDialog;
    const ReplySettings m_reply;
    const std::vector<dos::NamedFile> m_filesToEdit;
    std::size_t m_current = 0;
    // Closing the window ends the run, past any files still to come.
    bool m_closing = false;
    // The current file's name as the command line gives it.
    std::string m_commandTail;
    // The name settled when the command line named no file; empty when it named one.
    std::string m_defaultName;
    // Where the cursor goes after the load: the start of this line, counted from 1.
    std::optional<std::size_t> m_startLine;
    const dos::HostConventions m_host;
    settings::SettingsKeeper& m_settings;
    settings::Flags m_flags;
    Cues m_cues;
    forms::Window* m_window = nullptr;
};

}  // namespace krx::app
