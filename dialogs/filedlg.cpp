/*
 * Runs Save As, Open and Insert through one window and, once Quit has set the leave marker, ends
 * the program when that window is left. A command method sets which controls show, and accept
 * later reads that visibility back to choose between save, open and insert. Each of these works on
 * a path built from the directory list and a name, leaves the file work to the message file and
 * changes the editor window's boxes. Completed work goes through ending; closeStep decides between
 * a plain hide and the end of the run.
 */
#include "dialogs/filedlg.h"

#include <optional>
#include <string>

#include "dialogs/editor_window.h"
#include "dialogs/file_names.h"
#include "dialogs/message_file.h"
#include "services/dos/command_interpreter.h"
#include "services/dos/runtime_error.h"
#include "services/forms/dir_list.h"
#include "services/forms/drive_list.h"
#include "services/forms/file_list.h"
#include "services/forms/text_box.h"

namespace krx::dialogs {

namespace {

using forms::ControlKind;
using forms::Event;

constexpr std::string_view kRefusal = "Please select a VALID filename, or CLOSE the window.";
constexpr std::string_view kRefusalTitle = "Is this your first error today?";
// Doubles as the mode test: accept compares the dialog's caption with this text to tell Insert
// from Open, so both places must use this constant.
constexpr std::string_view kInsertCaption = "Insert File";

}  // namespace

Filedlg::Filedlg(forms::Toolkit& toolkit, dos::CommandInterpreter& shell, MessageFile& messageFile)
    : m_toolkit(toolkit), m_shell(shell), m_messageFile(messageFile) {}

// ACCEPT stands at row 8, just below the file list's rows 0 to 7 and the name box's rows 4 to 6,
// so it is free in both layouts and no command has to move or hide it.
forms::WindowDesign Filedlg::design() const {
    forms::WindowDesign d;
    d.name = std::string(kName);
    d.caption = "Save-As";
    d.top = 3;
    d.left = 15;
    d.height = 13;
    d.width = 44;
    d.fg = 0;
    d.bg = 7;
    d.border = 2;
    d.visible = false;
    // In tab order. The right column is shared: CANCEL, the label and the name box in
    // Save-As mode, the file list in their place in Open mode.
    d.controls = {
        {.name = "Dir1", .kind = ControlKind::DirList,
         .top = 2, .left = 1, .height = 9, .width = 19, .fg = 0, .bg = 7,
         .text = "", .tabIndex = 0},
        {.name = "Drive1", .kind = ControlKind::DriveList,
         .top = 1, .left = 1, .height = 1, .width = 19, .fg = 0, .bg = 7,
         .text = "", .tabIndex = 1},
        {.name = "Text1", .kind = ControlKind::TextBox,
         .top = 4, .left = 22, .height = 3, .width = 19, .fg = 0, .bg = 7,
         .border = 1, .text = "", .tabIndex = 2},
        {.name = "Command1", .kind = ControlKind::Button,
         .top = 8, .left = 22, .height = 3, .width = 19, .fg = 0, .bg = 7,
         .text = "ACCEPT", .tabIndex = 3},
        {.name = "Command2", .kind = ControlKind::Button,
         .top = 0, .left = 22, .height = 3, .width = 19, .fg = 0, .bg = 7,
         .text = "CANCEL", .tabIndex = 4},
        {.name = "Label1", .kind = ControlKind::Label,
         .top = 3, .left = 23, .height = 1, .width = 16, .fg = 0, .bg = 7,
         .text = "Save-As Filename", .tabStop = false, .tabIndex = 5},
        {.name = "File1", .kind = ControlKind::FileList,
         .top = 0, .left = 22, .height = 8, .width = 19, .fg = 0, .bg = 7,
         .text = "", .tabIndex = 6, .pattern = "*.*"},
        {.name = "Text2", .kind = ControlKind::TextBox,
         .top = 0, .left = 0, .height = 1, .width = 21, .fg = 0, .bg = 7,
         .border = 1, .text = "Text2", .visible = false, .tabIndex = 7},
    };
    return d;
}

void Filedlg::bind(forms::Window& dialog) {
    forms::DriveList& drives = dialog.control<forms::DriveList>("Drive1");
    forms::DirList& directories = dialog.control<forms::DirList>("Dir1");
    forms::FileList& fileList = dialog.control<forms::FileList>("File1");
    dialog.onWindow(Event::Load, [this, &dialog] { offerCurrentName(dialog); });
    // This handler and the next form a chain: the drive sets the directory list's path, and a
    // directory change sets the file list's.
    dialog.on("Drive1", Event::Change, [&drives, &directories] { directories.setPath(drives.directory()); });
    dialog.on("Dir1", Event::Change, [&directories, &fileList] { fileList.setPath(directories.path()); });
    dialog.on("Command1", Event::Click, [this, &dialog] { accept(dialog); });
    dialog.on("File1", Event::DblClick, [this, &dialog] { accept(dialog); });
    dialog.on("Command2", Event::Click, [this, &dialog] { ending(dialog); });
    // Hiding the dialog also counts as losing the focus, so closeStep can be entered again from
    // its own hide call.
    dialog.onWindow(Event::LostFocus, [this, &dialog] { closeStep(dialog); });
    // The cancel flag stays 0: the unload goes on once the close step is done.
    dialog.onUnload([this, &dialog](int&) { closeStep(dialog); });
}

// Switches the same four controls as showFileMode, the other way round: the window is reused and
// would otherwise keep the layout of the last command. The dialog is shown only when its mode is
// complete.
void Filedlg::saveAsCommand() {
    forms::Window& dialog = m_toolkit.window(kName);
    dialog.control("File1").setVisible(false);
    dialog.control("Text1").setVisible(true);
    dialog.control("Command2").setVisible(true);
    dialog.control("Label1").setVisible(true);
    dialog.setCaption("Save As...");
    dialog.control<forms::TextBox>("Text2").setText(editor("Text2").text());
    dialog.show();
}

void Filedlg::openCommand() { showFileMode(m_toolkit.window(kName), "Open"); }

void Filedlg::insertCommand() { showFileMode(m_toolkit.window(kName), kInsertCaption); }

// Any control switched here must be switched back in saveAsCommand. Hiding Text1 is what matters
// to accept, which tests that box before the file list.
void Filedlg::showFileMode(forms::Window& dialog, std::string_view caption) {
    dialog.control("Command2").setVisible(false);
    dialog.control("Text1").setVisible(false);
    dialog.control("Label1").setVisible(false);
    dialog.control("File1").setVisible(true);
    dialog.setCaption(caption);
    dialog.control<forms::TextBox>("Text2").setText(editor("Text2").text());
    dialog.show();
}

void Filedlg::onTextStored(std::function<void()> procedure) { m_textStored = std::move(procedure); }

void Filedlg::onQuitDone(std::function<bool()> goesOn) { m_quitDone = std::move(goesOn); }

void Filedlg::currentFileReplaced() {
    // A dialog that is not loaded needs nothing, as its Load handler offers the name later.
    if (m_toolkit.loaded(kName)) offerCurrentName(m_toolkit.window(kName));
}

void Filedlg::offerCurrentName(forms::Window& dialog) {
    const char separator = dialog.control<forms::DirList>("Dir1").separator();
    // Only the last part is offered, since the directory comes from Dir1: with a backslash as
    // separator, C:\DOCS\A.TXT gives A.TXT.
    dialog.control<forms::TextBox>("Text1").setText(namePart(editor("Text2").text(), separator));
}

forms::TextBox& Filedlg::editor(std::string_view control) {
    return m_toolkit.window(kEditform).control<forms::TextBox>(control);
}

bool Filedlg::leaveMarkerSet() { return editor("Text3").text() == kLeaveMarker; }

// The name box is tested first, then the file list. With neither visible there is nothing to
// accept, and the dialog just closes.
void Filedlg::accept(forms::Window& dialog) {
    if (dialog.control("Text1").visible()) {
        save(dialog);
    } else if (dialog.control("File1").visible()) {
        const std::string name = dialog.control<forms::FileList>("File1").fileName();
        // No file is chosen in the list; going on would build a path that ends in the separator.
        if (name.empty()) {
            refuse(dialog);
            return;
        }
        const forms::DirList& directories = dialog.control<forms::DirList>("Dir1");
        const std::string target = targetPath(directories.path(), name, directories.separator());
        if (dialog.caption() == kInsertCaption) {
            insert(dialog, name, target);
        } else {
            open(dialog, name, target);
        }
    } else {
        ending(dialog);
    }
}

void Filedlg::save(forms::Window& dialog) {
    const std::string name = dialog.control<forms::TextBox>("Text1").text();
    if (!acceptedFileName(name)) {
        refuse(dialog);
        return;
    }
    const forms::DirList& directories = dialog.control<forms::DirList>("Dir1");
    const std::string chosen = targetPath(directories.path(), name, directories.separator());
    // Must run before Text2 is overwritten, because it is given the current file name as well as
    // the chosen one. The path it returns, not the chosen one, is stored and written.
    const std::string target = m_messageFile.saveTarget(chosen, editor("Text2").text());
    // The current file name follows the choice before the file is touched.
    editor("Text2").setText(target);
    // One safe whole-file write: an existing file stays whole when writing fails.
    if (!m_messageFile.save(target, editor("Text1").pieces())) {
        keptTheChangeMadeOutside(dialog);
        return;
    }
    if (m_textStored) m_textStored();
    // Reads the directory again, so that a newly written file is listed the next time the file
    // list shows.
    dialog.control<forms::FileList>("File1").refresh();
    ending(dialog);
}

void Filedlg::open(forms::Window& dialog, const std::string& name, const std::string& target) {
    // The name box is hidden in this mode, but a later Save As shows it with this name.
    dialog.control<forms::TextBox>("Text1").setText(name);
    // The box's text is replaced once the whole file is in. A read that fails, or a file
    // past the box's limit (run-time error 5 from the box), leaves the user's text in the
    // box, and the current file name the one that text came from: the rescue finds both.
    m_messageFile.open(target, editor("Text1"));
    editor("Text2").setText(target);
    // Called after both the text and its file name are in place, so the callback finds them
    // matching.
    if (m_textStored) m_textStored();
    ending(dialog);
}

void Filedlg::insert(forms::Window& dialog, const std::string& name, const std::string& target) {
    forms::TextBox& box = editor("Text1");
    const std::size_t at = box.selStart();
    std::string bytes;
    // Carries the error number out of the catch block, because the message has to wait until the
    // dialog is closed.
    std::optional<dos::ErrorNumber> failure;
    try {
        // Passes the room left in the box: with a limit of 1000 bytes and 400 in use, that is 600.
        bytes = m_messageFile.insertion(target, box.limit() - box.pieces().size());
    } catch (const dos::RuntimeError& error) {
        failure = error.number();
    }
    // The dialog goes first, so that the box stands over the editing box alone.
    ending(dialog);
    if (failure) {
        m_toolkit.msgBox("Run-time error " + std::to_string(dos::numberOf(*failure)) + ": " +
                             std::string(dos::errorMessage(*failure)),
                         forms::BoxStyle::Ok, "Cannot insert " + name);
        return;
    }
    // Replacing 0 characters at the cursor inserts without removing anything. The stored-text
    // callback is not called, since the box now differs from the current file.
    box.replace(at, 0, bytes);
}

// Save As was not carried out. Without the leave marker the dialog simply closes; with it, the
// focus goes back to the name box.
void Filedlg::keptTheChangeMadeOutside(forms::Window& dialog) {
    // After Quit any move away from the dialog ends the run: it stays for another name.
    if (leaveMarkerSet()) {
        dialog.control<forms::TextBox>("Text1").setFocus();
        return;
    }
    dialog.hide();
}

void Filedlg::refuse(forms::Window& dialog) {
    m_toolkit.msgBox(kRefusal, forms::BoxStyle::Ok, kRefusalTitle);
    forms::TextBox& nameBox = dialog.control<forms::TextBox>("Text1");
    // In Save As the name can be corrected, so the dialog stays open. With the file list in its
    // place the refusal closes the dialog.
    if (nameBox.visible()) {
        nameBox.setFocus();
        return;
    }
    dialog.hide();
    ending(dialog);
}

// With the marker set the close step runs first and may end the program; without it this is only a
// hide.
void Filedlg::ending(forms::Window& dialog) {
    if (leaveMarkerSet()) closeStep(dialog);
    dialog.hide();
}

// Reached from a lost focus, an unload and ending. Without the marker it just hides the dialog.
// With it, the marker is tested again after the hide, since the nested call may already have dealt
// with the quit; going on then would end a run that has moved to another file.
void Filedlg::closeStep(forms::Window& dialog) {
    if (leaveMarkerSet()) {
        dialog.hide();
        // Hiding it is a lost focus, whose close step may have gone on to the next file.
        if (!leaveMarkerSet()) return;
        // Asked before anything is shut down: a true result leaves the editor window showing. With
        // no callback set, the run ends.
        if (m_quitDone && m_quitDone()) return;
        m_toolkit.window(kEditform).hide();
        // Sets the screen to 80-column colour text; the editor window is hidden before that, and
        // the program's end comes last.
        m_shell.run("mode co80");
        m_toolkit.end(0);
    }
    dialog.hide();
}

}  // namespace krx::dialogs
