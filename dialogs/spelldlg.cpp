/*
 * Runs a spelling check in steps driven by the dialog's events. advance searches up to an unknown
 * word, show marks it and opens the dialog, and the user's answer arrives in replace, pass or
 * stop. A completed replace and a pass lead back into advance, which calls finish when no word is
 * left. Between the steps the run lives in the members, and m_running makes replace and pass
 * ignore events that come when there is no run. Positions are byte offsets into the editor's text,
 * so a replacement of another length has to correct them.
 */
#include "dialogs/spelldlg.h"

#include <algorithm>

#include "dialogs/box_words.h"
#include "dialogs/editor_window.h"
#include "dialogs/message_file.h"
#include "services/forms/label.h"
#include "services/forms/list_box.h"
#include "services/forms/placement.h"
#include "services/forms/text_box.h"
#include "services/text/charset.h"
#include "services/text/quote_prefix.h"

namespace krx::dialogs {

namespace {

using forms::ControlKind;
using forms::Event;

constexpr std::string_view kTitle = "Spelling";
// The dialog sits above or below the marked word, whichever leaves it in sight.
constexpr int kHeight = 10;
constexpr int kUpperTop = 1;
// Used only for the design. show works out the lower place from the real screen, and on one of 25
// rows it gets the same value: 25 - 1 - 10 = 14.
constexpr int kLowerTop = 14;

std::string wordsChanged(int count) {
    return count == 1 ? "1 word was changed." : std::to_string(count) + " words were changed.";
}

}  // namespace

Spelldlg::Spelldlg(forms::Toolkit& toolkit, MessageFile& messageFile, std::string language,
                   std::vector<std::filesystem::path> dictionaryFolders)
    : m_toolkit(toolkit),
      m_messageFile(messageFile),
      m_language(std::move(language)),
      m_folders(std::move(dictionaryFolders)) {}

Spelldlg::~Spelldlg() = default;

forms::WindowDesign Spelldlg::design() const {
    forms::WindowDesign d;
    d.name = std::string(kName);
    d.caption = "Spelling";
    d.top = kLowerTop;
    d.left = 2;
    d.height = kHeight;
    d.width = 76;
    d.fg = 0;
    d.bg = 7;
    d.border = 2;
    d.visible = false;
    d.controls = {
        {.name = "List1", .kind = ControlKind::ListBox,
         .top = 1, .left = 1, .height = 7, .width = 24, .fg = 0, .bg = 7, .text = "", .tabIndex = 0},
        {.name = "Text1", .kind = ControlKind::TextBox,
         .top = 2, .left = 26, .height = 3, .width = 48, .fg = 0, .bg = 7, .border = 1, .text = "", .tabIndex = 1},
        {.name = "Command1", .kind = ControlKind::Button,
         .top = 5, .left = 26, .height = 3, .width = 12, .fg = 0, .bg = 7, .text = "&Replace", .tabIndex = 2},
        {.name = "Command2", .kind = ControlKind::Button,
         .top = 5, .left = 38, .height = 3, .width = 12, .fg = 0, .bg = 7, .text = "&Ignore", .tabIndex = 3},
        {.name = "Command3", .kind = ControlKind::Button,
         .top = 5, .left = 50, .height = 3, .width = 12, .fg = 0, .bg = 7, .text = "Ignore &all", .tabIndex = 4},
        {.name = "Command4", .kind = ControlKind::Button,
         .top = 5, .left = 62, .height = 3, .width = 12, .fg = 0, .bg = 7, .text = "&Stop", .tabIndex = 5},
        {.name = "Label1", .kind = ControlKind::Label,
         .top = 0, .left = 1, .height = 1, .width = 72, .fg = 0, .bg = 7, .text = "", .tabStop = false, .tabIndex = 6},
        {.name = "Label2", .kind = ControlKind::Label,
         .top = 1, .left = 27, .height = 1, .width = 40, .fg = 0, .bg = 7, .text = "Replace with:",
         .tabStop = false, .tabIndex = 7},
    };
    return d;
}

void Spelldlg::bind(forms::Window& dialog) {
    forms::ListBox& list = dialog.control<forms::ListBox>("List1");
    forms::TextBox& replacement = dialog.control<forms::TextBox>("Text1");
    // Choosing an entry copies it into the replacement box, so replace has to read only that box,
    // whether the word was picked or typed.
    dialog.on("List1", Event::Click, [&list, &replacement] { replacement.setText(list.chosen()); });
    dialog.on("List1", Event::DblClick, [this, &dialog] { replace(dialog); });
    dialog.on("Command1", Event::Click, [this, &dialog] { replace(dialog); });
    dialog.on("Command2", Event::Click, [this] { pass(false); });
    dialog.on("Command3", Event::Click, [this] { pass(true); });
    dialog.on("Command4", Event::Click, [this] { stop(); });
    // Enter in the replacement box replaces, as in the list.
    dialog.onKey(term::KeyEvent{term::Key::Enter, 0, {}}, [this, &dialog] { replace(dialog); });
    dialog.onKey(term::KeyEvent{term::Key::Escape, 0, {}}, [this] { stop(); });
    dialog.onWindow(Event::LostFocus, [this] { stop(); });
    // However the dialog is unloaded, the run ends with it.
    dialog.onUnload([this](int&) { m_running = false; });
}

// Only success is kept. After a failure m_speller stays empty, so the next check tries to open the
// library and dictionary again.
bool Spelldlg::haveSpeller() {
    if (m_speller) return true;
    spelling::Speller::Failure failure = spelling::Speller::Failure::None;
    m_speller = spelling::Speller::open(m_folders, m_language, failure);
    if (m_speller) return true;
    if (failure == spelling::Speller::Failure::NoLibrary) {
        m_toolkit.msgBox("Checking the spelling needs the hunspell library:\r\ninstall the package " +
                             std::string(spelling::kHunspellPackage) + ".",
                         forms::BoxStyle::Ok, kTitle);
    } else {
        // The message names just the first folder, although all of them were given to open.
        const std::string folder = m_folders.empty() ? std::string() : " in " + m_folders.front().string();
        m_toolkit.msgBox("There is no dictionary for " + m_language + folder + ":\r\ninstall the package " +
                             spelling::dictionaryPackage(m_language) + ".",
                         forms::BoxStyle::Ok, kTitle);
    }
    return false;
}

forms::TextBox& Spelldlg::editor() { return m_toolkit.window(kEditform).control<forms::TextBox>("Text1"); }

void Spelldlg::spellCommand() {
    if (!haveSpeller()) return;
    forms::TextBox& box = editor();
    m_running = true;
    // m_stop remembers where the run began and m_next moves on from there. With a block marked the
    // run begins at its start, so a marked word is itself checked.
    m_next = m_stop = box.hasBlock() ? box.blockStart() : box.selStart();
    m_wrapped = false;
    // "Ignore all" holds for one run: a word passed that way is asked about again in the next.
    m_ignored.clear();
    m_unknown = 0;
    m_changed = 0;
    advance();
}

void Spelldlg::advance() {
    // One copy of the text for the whole search: the box holds it in two pieces.
    const std::string text = editor().text();
    const dos::FileEncoding& encoding = m_messageFile.encoding();
    const std::size_t signature = text::signatureStart(text);
    for (;;) {
        // The second pass ends at the starting point or at the signature, whichever comes first.
        // With a start at 500 and a signature at 450, the first pass has nothing before the
        // signature to check and the second covers 0 to 450.
        const std::size_t end = m_wrapped ? std::min(m_stop, signature) : signature;
        const auto word = text::nextWordToCheck(text, m_next, end, textEncoding(encoding));
        if (!word) {
            // A run that began at 0 has covered the text in its first pass, so it ends without
            // wrapping.
            if (m_wrapped || m_stop == 0) return finish();
            m_wrapped = true;
            m_next = 0;
            continue;
        }
        // Moved past the word before it is judged, so the loop goes on after a known word, and
        // pass needs only to call advance to leave the word shown.
        m_next = word->to;
        const std::string_view bytes = std::string_view(text).substr(word->from, word->to - word->from);
        const auto utf8 = utf8FromBox(bytes, encoding);
        // A word without a UTF-8 form cannot be put to the speller and is passed over without
        // being counted. The ignored words are compared exactly, so another spelling of one is
        // still checked.
        if (!utf8 || m_ignored.count(*utf8) != 0 || m_speller->known(*utf8)) continue;
        // bytes is a view into the local text, which is gone once advance returns. show therefore
        // keeps its own copy in m_wordBytes for replace to compare with later.
        return show(*word, bytes, *utf8);
    }
}

void Spelldlg::show(const text::WordSpan& word, std::string_view bytes, const std::string& utf8) {
    ++m_unknown;
    m_word = word;
    m_wordUtf8 = utf8;
    m_wordBytes = bytes;
    forms::TextBox& box = editor();
    box.markBlock(word.from, word.to);
    // Where the word has no form for showing, its raw bytes are used, so the label and the
    // replacement box still have something in them.
    const std::string shown = shownFromBox(bytes, m_messageFile.encoding()).value_or(std::string(bytes));

    forms::Window& dialog = m_toolkit.window(kName);
    std::vector<std::string> suggestions;
    for (const std::string& suggestion : m_speller->suggestions(utf8)) {
        // The dialog's controls hold code page 437, so a suggestion that has no form in it is left
        // out. If none remains, the word itself is offered for editing and the focus goes to the
        // replacement box instead of the list.
        if (auto cp437 = text::cp437FromUtf8(suggestion)) suggestions.push_back(std::move(*cp437));
    }
    dialog.control<forms::Label>("Label1").setCaption("Not in the dictionary: " + shown);
    forms::ListBox& list = dialog.control<forms::ListBox>("List1");
    list.setEntries(suggestions);
    forms::TextBox& replacement = dialog.control<forms::TextBox>("Text1");
    if (suggestions.empty()) {
        replacement.setText(shown);
    } else {
        list.setListIndex(0);
        replacement.setText(suggestions.front());
    }
    // The lower place is just above the editor window's bottom line, on any screen.
    const forms::Rect screen = m_toolkit.screenArea();
    forms::Rect where = forms::placeOnScreen(dialog.geometry(), screen);
    // The upper place takes ten rows from row 1, so it is chosen when the cursor is in row 12 (1 +
    // 10 + 1) or below; otherwise the dialog goes to the lower place. The row is read after the
    // word has been marked. The max keeps the top from going negative on a very low screen.
    const int lowerTop = std::max(0, screen.bottom() - 1 - kHeight);
    where.top = box.cursorScreenRow() >= kUpperTop + kHeight + 1 ? kUpperTop : lowerTop;
    dialog.setGeometry(where);
    dialog.show();
    if (suggestions.empty()) {
        replacement.setFocus();
    } else {
        list.setFocus();
    }
}

void Spelldlg::replace(forms::Window& dialog) {
    if (!m_running) return;
    const std::string typed = dialog.control<forms::TextBox>("Text1").text();
    // The dialog's box holds code page 437; typing takes the characters it shows.
    const auto bytes = dos::typedBytes(text::utf8FromCp437(typed), m_messageFile.encoding());
    // The word left as it stands is passed, not changed.
    if (bytes && *bytes == m_wordBytes) return pass(false);
    forms::TextBox& box = editor();
    // The order matters: the text is touched only when something was typed and the file's
    // character set can hold all of it. After a refusal m_next and the counts are unchanged and
    // the run stays on this word, so the user can type another or choose Ignore.
    if (typed.empty() || !bytes ||
        !box.replace(m_word.from, m_word.to - m_word.from, *bytes)) {
        m_toolkit.msgBox(typed.empty() ? "Type the word to put in its place, or choose Ignore."
                                       : "That word cannot go into the text.",
                         forms::BoxStyle::Ok, kTitle);
        return;
    }
    // Signed, because a shorter replacement gives a negative growth.
    const std::ptrdiff_t growth = static_cast<std::ptrdiff_t>(bytes->size()) -
                                  static_cast<std::ptrdiff_t>(m_word.to - m_word.from);
    // The search goes on behind the new word, which is not checked itself.
    m_next = m_word.from + bytes->size();
    // After wrapping, the word lies before m_stop, so the stopping point moves with the text: a
    // word of 3 bytes replaced by one of 5 takes m_stop from 40 to 42. In the first pass the
    // change comes at or after m_stop, which then stays where it is.
    if (m_wrapped) m_stop = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_stop) + growth);
    ++m_changed;
    advance();
}

void Spelldlg::pass(bool always) {
    if (!m_running) return;
    if (always) m_ignored.insert(m_wordUtf8);
    advance();
}

void Spelldlg::stop() {
    // Cleared before hiding, so that an event raised while the dialog closes finds no run to
    // continue.
    m_running = false;
    if (m_toolkit.loaded(kName)) m_toolkit.window(kName).hide();
}

void Spelldlg::finish() {
    m_running = false;
    // A run that meets no unknown word gets here without showing the dialog, which may then not be
    // loaded.
    if (m_toolkit.loaded(kName)) m_toolkit.window(kName).hide();
    // m_unknown counts the words shown and m_changed those replaced: three words shown and all
    // ignored give "0 words were changed."
    const std::string said = m_unknown == 0 ? "No word is unknown." : wordsChanged(m_changed);
    m_toolkit.msgBox(said, forms::BoxStyle::Ok, kTitle);
}

}  // namespace krx::dialogs
