#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/forms/forms.h"

namespace krx::dos { class CommandInterpreter; }
namespace krx::forms { class TextBox; }

namespace krx::dialogs {

class MessageFile;

// The file dialog: Save As, Open and Insert in one window. Its mode is not stored but
// read from the window: the name box shown means Save As, the file list shown means Open,
// or Insert under Insert's caption. It
// reaches the editor window only through that window's Text1 (the message), Text2 (the
// current file name) and Text3 (the leave marker).
class Filedlg final : public forms::FormModule {
public:
    static constexpr std::string_view kName = "Filedlg";

    Filedlg(forms::Toolkit& toolkit, dos::CommandInterpreter& shell, MessageFile& messageFile);

    forms::WindowDesign design() const override;
    void bind(forms::Window& window) override;

    // The Save-As mode set-up, then showing the dialog; also the last-minute Save As of
    // Quit, which sets the leave marker first.
    void saveAsCommand();
    void openCommand();
    // Open's controls under a caption of its own; its accept inserts the chosen file at
    // the cursor of the editing box in one undo step, and the current file stays.
    void insertCommand();

    // Runs once the editing box holds what the current file holds: after a save has
    // written it, and after an open has read it.
    void onTextStored(std::function<void()> procedure);
    // Runs when the last-minute Save As of Quit is left: true when the run goes on with
    // another file, so that leaving the dialog does not end it. Unset, it ends.
    void onQuitDone(std::function<bool()> goesOn);
    // The editor window holds another file now: a loaded dialog's name box offers its
    // name, as at the dialog's load.
    void currentFileReplaced();

private:
    forms::TextBox& editor(std::string_view control);
    bool leaveMarkerSet();
    // The name box offers the current file's name.
    void offerCurrentName(forms::Window& dialog);

    void accept(forms::Window& dialog);
    void save(forms::Window& dialog);
    // The file list's chosen file, by its name and its path.
    void open(forms::Window& dialog, const std::string& name, const std::string& target);
    void insert(forms::Window& dialog, const std::string& name, const std::string& target);
    void showFileMode(forms::Window& dialog, std::string_view caption);
    // Save As onto the current file, which changed outside, and the user kept the change.
    void keptTheChangeMadeOutside(forms::Window& dialog);
    void refuse(forms::Window& dialog);
    void ending(forms::Window& dialog);
    void closeStep(forms::Window& dialog);

    forms::Toolkit& m_toolkit;
    dos::CommandInterpreter& m_shell;
    MessageFile& m_messageFile;
    std::function<void()> m_textStored;
    std::function<bool()> m_quitDone;
};

}  // namespace krx::dialogs
