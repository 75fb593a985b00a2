#include "dialogs/replace_dialog.h"

#include <algorithm>

#include "dialogs/dialog_parts.h"
#include "dialogs/editor_window.h"
#include "dialogs/text_search.h"
#include "services/forms/placement.h"
#include "services/forms/text_box.h"

namespace krx::dialogs {

namespace {

constexpr int kHeight = 11;
// Above the match: from the menu bar's row down; below it: down to the row above the
// editor window's bottom line, which shows the notes.
constexpr int kTopPlace = 2;
constexpr int kBottomPlace = 24 - kHeight;

// The bottom place on a screen of this size (kBottomPlace on the 80 x 25 one).
int bottomPlace(const forms::Rect& screen) { return std::max(0, screen.bottom() - 1 - kHeight); }

void markAll(forms::TextBox& box, std::string_view text) {
    box.setText(text);
    box.markBlock(0, text.size());
}

}  // namespace

Replacedlg::Replacedlg(forms::Toolkit& toolkit, TextSearch& search) : m_toolkit(toolkit), m_search(search) {}

forms::WindowDesign Replacedlg::design() const {
    forms::WindowDesign d = dialogWindow(kName, "Replace", kBottomPlace, 10, kHeight, 60);
    d.controls = {
        labelAt("Label1", 1, 1, 13, "Find:"),
        textBoxAt("Text1", 0, 15, 42, 0),
        labelAt("Label2", 4, 1, 13, "Replace with:"),
        textBoxAt("Text2", 3, 15, 42, 1),
        buttonAt("Command1", 6, 1, 12, "&Replace", 2),
        buttonAt("Command2", 6, 15, 10, "&Skip", 3),
        buttonAt("Command3", 6, 27, 15, "Replace &all", 4),
        buttonAt("Command4", 6, 44, 12, "&Close", 5),
    };
    return d;
}

void Replacedlg::bind(forms::Window& dialog) {
    dialog.on("Command1", forms::Event::Click, [this, &dialog] { replace(dialog); });
    dialog.on("Command2", forms::Event::Click, [this, &dialog] { skip(dialog); });
    dialog.on("Command3", forms::Event::Click, [this, &dialog] { replaceAll(dialog); });
    dialog.on("Command4", forms::Event::Click, [&dialog] { dialog.hide(); });
    // Enter in a text box; on a button, the button takes it.
    dialog.onKey({term::Key::Enter, 0, {}}, [this, &dialog] { skip(dialog); });
    closeOnEscapeOrLeaving(dialog);
}

void Replacedlg::replaceCommand() {
    forms::Window& dialog = m_toolkit.window(kName);
    markAll(dialog.control<forms::TextBox>("Text1"), m_search.needle());
    markAll(dialog.control<forms::TextBox>("Text2"), m_search.replacement());
    moveAwayFromTheMatch(dialog);
    dialog.show();
    dialog.control<forms::TextBox>("Text1").setFocus();
}

bool Replacedlg::takeTexts(forms::Window& dialog) {
    m_search.setNeedle(dialog.control<forms::TextBox>("Text1").text());
    m_search.setReplacement(dialog.control<forms::TextBox>("Text2").text());
    return !m_search.needle().empty();
}

void Replacedlg::skip(forms::Window& dialog) {
    if (!takeTexts(dialog)) return;
    m_search.find(text::SearchDirection::Forward);
    moveAwayFromTheMatch(dialog);
}

void Replacedlg::replace(forms::Window& dialog) {
    if (!takeTexts(dialog)) return;
    m_search.replaceAndFindNext();
    moveAwayFromTheMatch(dialog);
}

void Replacedlg::replaceAll(forms::Window& dialog) {
    if (!takeTexts(dialog)) return;
    m_search.replaceAll();
    moveAwayFromTheMatch(dialog);
}

void Replacedlg::moveAwayFromTheMatch(forms::Window& dialog) {
    forms::Window& editor = m_toolkit.window(kEditform);
    const forms::TextBox& box = editor.control<forms::TextBox>("Text1");
    // The editor window's frame and menu bar, then the box's frame, stand above the text.
    const int cursorRow = editor.geometry().top + 2 + box.geometry().top + 1 + box.cursorRow();
    const forms::Rect screen = m_toolkit.screenArea();
    forms::Rect place = forms::placeOnScreen(dialog.geometry(), screen);
    place.top = cursorRow < bottomPlace(screen) ? bottomPlace(screen) : kTopPlace;
    dialog.setGeometry(place);
}

}  // namespace krx::dialogs
