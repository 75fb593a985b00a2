#include "app/editform.h"

#include <algorithm>

#include "app/control_colors.h"
#include "app/key_list.h"
#include "app/line_text.h"
#include "app/rescue.h"
#include "app/text_columns.h"
#include "dialogs/box_words.h"
#include "dialogs/editor_window.h"
#include "dialogs/figures.h"
#include "dialogs/file_names.h"
#include "dialogs/filedlg.h"
#include "dialogs/finding.h"
#include "dialogs/message_file.h"
#include "dialogs/spelldlg.h"
#include "services/dos/command_interpreter.h"
#include "services/dos/command_tail.h"
#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"
#include "services/forms/access_key.h"
#include "services/forms/text_box.h"
#include "services/settings/print_form.h"
#include "services/text/reflow.h"

namespace krx::app {

namespace {

constexpr std::string_view kDefaultName = "NONAME.TXT";

// The frame's top line, the menu bar and the frame's bottom line, above and below the
// client area; the frame's sides beside it.
constexpr int kFrameRows = 3;
constexpr int kFrameCols = 2;
// The editing box's own frame around one row of text.
constexpr int kLeastRows = kFrameRows + 3;

// Wide enough for the menu bar: its titles, each with a blank either side, start one
// cell in from the frame.
int leastColumns(const forms::WindowDesign& design) {
    int titles = 0;
    for (const forms::MenuTitleDesign& title : design.menu) {
        titles += static_cast<int>(forms::parseAccess(title.caption).shown.size()) + 2;
    }
    return kFrameCols + 1 + titles;
}

// Only the bytes a to z change, whatever the locale; any other byte, such as an accented letter in
// a DOS character set, passes through as it is.
std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c); });
    return upper;
}

}  // namespace

Editform::Editform(forms::Toolkit& toolkit, dos::FileSystem& files, dos::CommandInterpreter& shell,
                   sound::Player& player, dialogs::Filedlg& fileDialog, dialogs::Finding& finding,
                   dialogs::MessageFile& messageFile, Rescue& rescue,
                   std::vector<dos::NamedFile> filesToEdit, const dos::HostConventions& host, dialogs::Spelldlg& spellDialog, const ReplySettings& reply,
                   settings::SettingsKeeper& settings)
    : m_toolkit(toolkit),
      m_files(files),
      m_shell(shell),
      m_fileDialog(fileDialog),
      m_finding(finding),
      m_messageFile(messageFile),
      m_rescue(rescue),
      m_spellDialog(spellDialog),
      m_reply(reply),
      m_filesToEdit(std::move(filesToEdit)),
      m_host(host),
      m_settings(settings),
      m_cues(player, m_flags) {}

void Editform::bind(forms::Window& window) {
    m_window = &window;
    // The window is never discarded while the program runs: its unload ends it.
    m_rescue.watch(window.control<forms::TextBox>("Text1"), window.control<forms::TextBox>("Text2"), m_messageFile);
    m_messageFile.onChangedOutside([this](std::string_view name) { return overwriteChangeMadeOutside(name); });
    m_fileDialog.onQuitDone([this] { return openNextFile(); });
    window.onWindow(forms::Event::Load, [this] { load(); });
    window.onWindow(forms::Event::Resize, [this] { fillScreen(); });
    window.onUnload([this](int& cancel) { closeCommand(cancel); });
    window.on("Text1", forms::Event::GotFocus, [] {});

    window.on("mfiles_saveas", forms::Event::Click, [this] { m_fileDialog.saveAsCommand(); });
    window.on("mfile_open", forms::Event::Click, [this] { m_fileDialog.openCommand(); });
    window.on("mfiles_save", forms::Event::Click, [this] { exitCommand(); });
    window.on("mfiles_exit", forms::Event::Click, [this] { quitCommand(); });

    window.on("mhelp_about", forms::Event::Click, [this] { showHelp(aboutHelp()); });
    window.on("mhelp_general", forms::Event::Click, [this] { showHelp(generalHelp()); });
    window.on("mhelp_keys", forms::Event::Click, [this] { showHelp(keysHelp()); });
    window.on("mhelp_tested", forms::Event::Click, [this] { showHelp(testedHelp()); });

    window.on("mrequest_pelrond_colors", forms::Event::Click, [this] { colorsCommand(); });
    window.on("mrequest_sumbrik_prompt", forms::Event::Click, [this] { promptQuestion(); });
    window.on("moptions_sound", forms::Event::Click, [this] { soundQuestion(); });

    bindKeys(window);
}

// Keys beyond the menus, each a shortcut to a command of its own.
void Editform::bindKeys(forms::Window& window) {
    using term::Key;
    constexpr term::Modifiers ctrl{.ctrl = true};
    window.onKey({Key::F1, 0, {}}, [this] { showHelp(keyListBox()); });
    window.onKey({Key::Char, 's', ctrl}, [this] { saveCommand(); });
    window.onKey({Key::Char, 'f', ctrl}, [this] { m_finding.find(); });
    window.onKey({Key::F3, 0, {}}, [this] { m_finding.findAgain(text::SearchDirection::Forward); });
    window.onKey({Key::F3, 0, {.shift = true}}, [this] { m_finding.findAgain(text::SearchDirection::Backward); });
    window.onKey({Key::Char, 'r', ctrl}, [this] { m_finding.replace(); });
    window.onKey({Key::Char, 'g', ctrl}, [this] { m_finding.goToLine(); });
    window.onKey({Key::Char, 'p', {.alt = true}}, [this] { reflowCommand(); });
    window.onKey({Key::F7, 0, {}}, [this] { m_spellDialog.spellCommand(); });
    window.onKey({Key::Char, 'o', ctrl}, [this] { m_fileDialog.insertCommand(); });
    // The cursor's line and column, on the bottom line of the frame.
    const forms::TextBox& text = window.control<forms::TextBox>("Text1");
    window.setFrameStatus([&text] {
        const auto position = text.position();
        return std::to_string(position.line) + ":" + std::to_string(position.column);
    });
}

void Editform::fillScreen() {
    forms::Rect area = m_toolkit.screenArea();
    area.height = std::max(area.height, kLeastRows);
    area.width = std::max(area.width, leastColumns(design()));
    m_window->setGeometry(area);
    textBox("Text1").setGeometry(forms::Rect{0, 0, area.height - kFrameRows, area.width - kFrameCols});
}

forms::TextBox& Editform::textBox(std::string_view name) { return m_window->control<forms::TextBox>(name); }

void Editform::load() {
    try {
        ControlColors colours(textBox("Text1"));
        m_settings.read(colours, m_flags);
        m_cues.start();

        fillScreen();
    } catch (const dos::RuntimeError& error) {
        loadFailed(error.number(), "");
    }
    openFile(0);
}

void Editform::openFile(std::size_t index) {
    m_current = index;
    m_commandTail = m_filesToEdit[index].name;
    m_startLine = m_filesToEdit[index].startLine;
    if (m_filesToEdit.size() > 1) {
        m_window->setCaption(std::string(kCaption) + "file " + std::to_string(index + 1) + "/" +
                             std::to_string(m_filesToEdit.size()) + " ");
    }
    // The settled file name, for the failure title; empty until it is settled.
    std::string name;
    try {
        textBox("Text1").setText("");
        textBox("Text1").setLimit(m_host.textLimit);
        textBox("Text3").setText("");

        // The name is held in the program's form (a DOS name upper-cased, a unix host's as
        // spelled); the host file is the one the caller's spelling finds.
        const std::string spelled = m_host.unixHost ? dos::commandLineSpelling(m_commandTail)
                                                    : dos::commandLineName(m_commandTail);
        const std::string commandLineName = m_files.dosFormOf(spelled);
        m_defaultName = commandLineName.empty() ? defaultFileName() : std::string();
        name = commandLineName.empty() ? m_defaultName : commandLineName;
        textBox("Text2").setText(name);
        if (commandLineName.empty()) {
            m_messageFile.startEmpty(name, textBox("Text1"));
        } else {
            m_files.keepCallerSpelling(commandLineName, dos::commandLineSpelling(m_commandTail));
            m_messageFile.load(name, textBox("Text1"));
            // The platform drops what a file of its default name holds; a unix host's
            // name is the caller's own file, and its text is kept.
            if (!m_host.unixHost && upperCase(name).find(kDefaultName) != std::string::npos) {
                textBox("Text1").setText("");
            }
        }
        if (m_startLine) {
            forms::TextBox& text = textBox("Text1");
            // +LINE counts from 1, and +0 is the first line too.
            text.setSelStart(static_cast<int>(text.lineStart(*m_startLine == 0 ? 0 : *m_startLine - 1)));
        }
        m_rescue.textStored();
    } catch (const dos::RuntimeError& error) {
        loadFailed(error.number(), name);
    }
}

// Ends the program without returning, so load() never carries on with a half-filled window. If the
// failure came before the name was settled, nothing stands between the @ and the exclamation mark
// in the title.
void Editform::loadFailed(dos::ErrorNumber number, std::string_view name) {
    m_cues.attention();
    m_toolkit.msgBox("Sorry, the filename is invalid...", forms::BoxStyle::Ok,
                     "ERROR" + settings::printForm(dos::numberOf(number)) + " @ " + std::string(name) + "!");
    m_cues.leave();
    m_shell.run("cls");
    // A Unix caller must not take the unchanged file for the user's answer.
    m_toolkit.end(m_host.loadFailedStatus);
}

bool Editform::openNextFile() {
    if (m_closing || m_current + 1 >= m_filesToEdit.size()) return false;
    // What the user left is not rescued while the next file comes in.
    m_rescue.textLeft();
    openFile(m_current + 1);
    m_fileDialog.currentFileReplaced();
    return true;
}

std::string Editform::defaultFileName() const {
    return dialogs::targetPath(m_files.currentDirectory(), kDefaultName, m_files.separator());
}

bool Editform::writeCurrentFile() {
    // A change made outside that the user keeps: nothing written.
    if (!m_messageFile.save(textBox("Text2").text(), textBox("Text1").pieces())) return false;
    m_rescue.textStored();
    return true;
}

void Editform::exitCommand() {
    // Kept, the change made outside leaves the user in the editing.
    if (!writeCurrentFile()) return;
    if (openNextFile()) return;
    m_window->hide();
    m_cues.leave();
    m_shell.run("CLS");
    m_toolkit.end(0);
}

// Save in place: Exit's write, without leaving; a failed write is told and the editing
// goes on. A text never named goes through Save As.
void Editform::saveCommand() {
    if (!m_defaultName.empty() && textBox("Text2").text() == m_defaultName) return m_fileDialog.saveAsCommand();
    try {
        if (!writeCurrentFile()) return;
    } catch (const dos::RuntimeError& error) {
        m_toolkit.msgBox("Run-time error " + std::to_string(dos::numberOf(error.number())) + ": " + error.what() +
                             std::string(kLineBreak) + "The text was not saved.",
                         forms::BoxStyle::Ok, " Save ");
        return;
    }
    m_window->showNote("Saved");
}

void Editform::quitCommand() {
    if (m_flags.PromptFlag == 0) {
        // The help texts promise that Quit leaves without saving, as closing does.
        if (openNextFile()) return;
        close();
    }
    textBox("Text3").setText(dialogs::kLeaveMarker);
    m_cues.attention();
    m_fileDialog.saveAsCommand();
}

void Editform::closeCommand(int& cancel) {
    if (m_flags.PromptFlag == 0) close();
    // The user asked to be warned: closing the window takes Quit's path, the last-minute
    // Save As, as the Keys help promises. The window stays for it.
    cancel = 1;
    m_closing = true;
    quitCommand();
}

// Leaves without saving; both the window's unload and Quit without a prompt end here.
void Editform::close() {
    m_cues.leave();
    m_window->hide();
    m_shell.run("cls");
    m_toolkit.end(0);
}

bool Editform::overwriteChangeMadeOutside(std::string_view name) {
    m_cues.attention();
    const std::string question = joinLines({
        name,
        "has been changed outside KRX since it was loaded",
        "or saved. Overwrite the change made outside?",
    });
    return m_toolkit.msgBox(question, forms::BoxStyle::YesNo, "Changed outside!") == forms::Answer::Yes;
}

void Editform::promptQuestion() {
    m_cues.attention();
    const std::string question = joinLines({
        "Do you want a warning when you are closing the",
        "KRX program without saving first?",
        "When YES, you will be prompted for a last-minute",
        "save...",
    });
    const forms::Answer answer =
        m_toolkit.msgBox(question, forms::BoxStyle::YesNo, "Ah, you admit that you're a little weird!");
    // Yes is stored as -1 and No as 0; quitCommand() tests only for 0.
    m_flags.PromptFlag = answer == forms::Answer::Yes ? -1 : 0;
    writeSettings();
}

// The attention tune plays before the answer is known, so it still follows the old setting. A Yes
// is first heard at the next cue.
void Editform::soundQuestion() {
    m_cues.attention();
    const forms::Answer answer = m_toolkit.msgBox(joinLines({"Should some actions be accompanied", "by sound?"}),
                                                  forms::BoxStyle::YesNo, "Shall I Put On Some Funky Sounds?");
    m_flags.SoundFlag = answer == forms::Answer::Yes ? -1 : 0;
    writeSettings();
}

void Editform::colorsCommand() {
    m_cues.attention();
    m_toolkit.window("Colinit").show();
}

void Editform::showHelp(const HelpBox& box) { m_toolkit.msgBox(box.text, forms::BoxStyle::Ok, box.title); }

void Editform::reflowCommand() {
    forms::TextBox& box = textBox("Text1");
    text::ReflowStyle style;
    style.width = std::min<std::size_t>(m_reply.fillColumns, static_cast<std::size_t>(std::max(box.columns(), 1)));
    style.lineEnd = m_messageFile.encoding().lineEnd;
    style.columns = textColumns(dialogs::textEncoding(m_messageFile.encoding()));
    const std::size_t from = box.hasBlock() ? box.blockStart() : box.selStart();
    const std::size_t to = box.hasBlock() ? box.blockEnd() : from;
    const std::optional<text::Rewrap> rewrap = text::reflow(box.text(), from, to, style);
    if (!rewrap) return;
    if (box.replace(rewrap->from, rewrap->length, rewrap->replacement)) {
        box.setSelStart(static_cast<int>(rewrap->cursor));
    } else {
        m_toolkit.msgBox("Rewrapped, the text would pass " + dialogs::figure(box.limit()) +
                             " bytes.\r\nNothing was changed.",
                         forms::BoxStyle::Ok, "Reflow");
    }
}

void Editform::writeSettings() {
    ControlColors colours(textBox("Text1"));
    m_settings.write(colours, m_flags);
}

}  // namespace krx::app
