/*
 * Asks for a text and passes it to the shared TextSearch, which keeps it between uses. findCommand
 * fills the box from that search; findNow stores the box's text there and searches forward.
 */
#include "dialogs/find_dialog.h"

#include "dialogs/dialog_parts.h"
#include "dialogs/text_search.h"
#include "services/forms/text_box.h"

namespace krx::dialogs {

Finddlg::Finddlg(forms::Toolkit& toolkit, TextSearch& search) : m_toolkit(toolkit), m_search(search) {}

forms::WindowDesign Finddlg::design() const {
    forms::WindowDesign d = dialogWindow(kName, "Find", 8, 15, 9, 50);
    d.controls = {
        labelAt("Label1", 1, 1, 10, "Find:"),
        textBoxAt("Text1", 0, 8, 39, 0),
        buttonAt("Command1", 4, 8, 12, "&Find", 1),
        buttonAt("Command2", 4, 27, 12, "&Close", 2),
    };
    return d;
}

void Finddlg::bind(forms::Window& dialog) {
    dialog.on("Command1", forms::Event::Click, [this, &dialog] { findNow(dialog); });
    dialog.on("Command2", forms::Event::Click, [&dialog] { dialog.hide(); });
    // Enter in the text box; on a button, the button takes it.
    dialog.onKey({term::Key::Enter, 0, {}}, [this, &dialog] { findNow(dialog); });
    closeOnEscapeOrLeaving(dialog);
}

void Finddlg::findCommand() {
    forms::Window& dialog = m_toolkit.window(kName);
    forms::TextBox& box = dialog.control<forms::TextBox>("Text1");
    box.setText(m_search.needle());
    // The text must be in the box before the block can cover all of it.
    box.markBlock(0, m_search.needle().size());
    dialog.show();
    box.setFocus();
}

void Finddlg::findNow(forms::Window& dialog) {
    const std::string needle = dialog.control<forms::TextBox>("Text1").text();
    // An empty box leaves the dialog open and the last search text unchanged.
    if (needle.empty()) return;
    m_search.setNeedle(needle);
    // Hidden first, so that the editing box has the focus back when the match is marked.
    dialog.hide();
    m_search.find(text::SearchDirection::Forward);
}

}  // namespace krx::dialogs
