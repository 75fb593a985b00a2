/*
 * Shows the cursor's place and the text's size, and moves the cursor to a typed line.
 * goToLineCommand takes the figures from the editing box before showing the dialog, so they
 * describe the text at that moment. go reads the number back, and either moves the cursor and
 * closes or explains what to type.
 */
#include "dialogs/goto_dialog.h"

#include <algorithm>
#include <optional>

#include "dialogs/dialog_parts.h"
#include "dialogs/editor_window.h"
#include "dialogs/figures.h"
#include "services/forms/label.h"
#include "services/forms/text_box.h"
#include "services/text/text_lines.h"

namespace krx::dialogs {

namespace {

constexpr int kWidth = 66;
// 66 - 4 = 62 columns, which is also the longest text goToLineCommand puts on one line.
constexpr std::size_t kLabelWidth = kWidth - 4;

// A line number as typed: digits, blanks around them allowed; none for anything else.
std::optional<std::size_t> lineNumber(std::string_view typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    // Cuts the blanks at both ends: in "  42 " the first digit is at 2 and the last at 3, so 3 + 1
    // - 2 = 2 characters stay.
    typed = typed.substr(first, typed.find_last_not_of(' ') + 1 - first);
    // At most 18 digits, leading zeros included, so the value fits 64 bits and stoull cannot throw
    // for its size.
    if (typed.size() > 18 || !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoull(std::string(typed));
}

}  // namespace

Gotodlg::Gotodlg(forms::Toolkit& toolkit) : m_toolkit(toolkit) {}

forms::WindowDesign Gotodlg::design() const {
    // Centred on 80 columns: (80 - 66) / 2 = 7 on the left.
    forms::WindowDesign d = dialogWindow(kName, "Go to line", 7, (80 - kWidth) / 2, 10, kWidth);
    d.controls = {
        labelAt("Label1", 0, 1, static_cast<int>(kLabelWidth), ""),
        labelAt("Label2", 3, 1, 11, "Go to line:"),
        textBoxAt("Text1", 2, 13, 14, 0),
        buttonAt("Command1", 5, 13, 10, "&Go", 1),
        buttonAt("Command2", 5, 30, 12, "&Close", 2),
    };
    // Label1 is the first in the list and may need two rows, while labelAt gives one.
    d.controls[0].height = 2;
    return d;
}

void Gotodlg::bind(forms::Window& dialog) {
    dialog.on("Command1", forms::Event::Click, [this, &dialog] { go(dialog); });
    dialog.on("Command2", forms::Event::Click, [&dialog] { dialog.hide(); });
    dialog.onKey({term::Key::Enter, 0, {}}, [this, &dialog] { go(dialog); });
    closeOnEscapeOrLeaving(dialog);
}

void Gotodlg::goToLineCommand() {
    const forms::TextBox& editor = m_toolkit.window(kEditform).control<forms::TextBox>("Text1");
    const text::TextPieces text = editor.pieces();
    const auto position = editor.position();
    forms::Window& dialog = m_toolkit.window(kName);
    const std::string where =
        "Line " + figure(position.line) + " of " + figure(editor.lineCount()) + ", column " + figure(position.column);
    const std::string size = figure(text::wordCount(text)) + " words, " + figure(text.size()) + " of " +
                             figure(editor.limit()) + " bytes";
    // One line when it fits; a big text's figures take two.
    const std::string oneLine = where + "; " + size;
    dialog.control<forms::Label>("Label1").setCaption(oneLine.size() <= kLabelWidth ? oneLine
                                                                                     : where + ";\r\n" + size);
    forms::TextBox& number = dialog.control<forms::TextBox>("Text1");
    number.setText("");
    dialog.show();
    number.setFocus();
}

void Gotodlg::go(forms::Window& dialog) {
    forms::TextBox& editor = m_toolkit.window(kEditform).control<forms::TextBox>("Text1");
    const std::optional<std::size_t> line = lineNumber(dialog.control<forms::TextBox>("Text1").text());
    // Empty or malformed input and 0 are refused with the dialog left open; a number past the last
    // line is not refused.
    if (!line || *line == 0) {
        m_toolkit.msgBox("Type a line number from 1 to " + figure(editor.lineCount()) + ".", forms::BoxStyle::Ok,
                         " Go to line ");
        return;
    }
    // Lines are typed from 1 but lineStart counts from 0, so 1 becomes lineStart(0). The test for
    // 0 above keeps the subtraction from wrapping.
    editor.setSelStart(static_cast<int>(editor.lineStart(*line - 1)));
    dialog.hide();
}

}  // namespace krx::dialogs
