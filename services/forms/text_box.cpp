/*
 * Puts a TextEditor into a control: keys, pastes, mouse events and replacements go to the editor,
 * and changed() turns its result into a Change event and a handled flag. inner() alone decides
 * whether the frame fits. Drawing, mouse input, the cursor's screen row and the editor's view take
 * their offsets or size from it, so they agree on where the text lies.
 */
#include "services/forms/text_box.h"

#include <algorithm>

#include "services/dos/runtime_error.h"
#include "services/forms/desktop.h"
#include "services/forms/window_impl.h"

namespace krx::forms {

// Two constants state one limit; changing either alone stops the build.
static_assert(kTextLimit == TextEditor::kLimit);

TextBox::TextBox(WindowImpl& owner, const ControlDesign& design)
    : PlacedControl(owner, design), m_border(design.border), m_editor(design.multiLine) {
    settings().text("Text", [this] { return text(); }, [this](std::string_view text) { setText(text); });
    settings().number("SelStart", [this] { return static_cast<int>(selStart()); },
                      [this](int offset) { setSelStart(offset); });
    // Goes straight to the editor, so the designed text fires no Change. resized() is called here
    // because a base constructor cannot reach this class's override.
    m_editor.setText(design.text);
    resized();
}

void TextBox::setText(std::string_view text) {
    // Compared before the editor takes the new text. Equal text is still handed over but fires
    // nothing.
    const bool differs = !(m_editor.pieces() == text);
    m_editor.setText(text);
    if (differs) fire(Event::Change);
}

void TextBox::setSelStart(int offset) {
    // Checked before the cast, which would turn -1 into a huge offset.
    if (offset < 0) dos::raise(dos::ErrorNumber::InvalidPropertyValue);
    m_editor.setCursor(static_cast<std::size_t>(offset));
}

bool TextBox::replace(std::size_t pos, std::size_t length, std::string_view bytes) {
    const TextEditor::Result result = m_editor.replace(pos, length, bytes);
    return changed(result);
}

int TextBox::cursorScreenRow() const { return owner().screenRect(*this).top + inner().top + cursorRow(); }

void TextBox::setTypingForm(TypingForm form) { m_editor.setTypingForm(std::move(form)); }

void TextBox::setTextWalk(text::TextWalk walk) { m_editor.setWalk(walk); }

Rect TextBox::inner() const {
    Rect r{0, 0, geometry().height, geometry().width};
    // A bordered 5 x 20 box leaves 3 x 18 for text. With 2 rows a frame would leave none, so it is
    // dropped and the text gets the whole area.
    if (m_border == 1 && r.height >= 3 && r.width >= 3) return Rect{1, 1, r.height - 2, r.width - 2};
    return r;
}

void TextBox::resized() {
    Rect in = inner();
    // A box with no height or width still gives the editor a view of at least one cell.
    m_editor.setView(std::max(1, in.height), std::max(1, in.width));
}

void TextBox::draw(const Painter& painter, bool focused) const {
    Rect in = inner();
    const Rect area = geometry();
    if (in.top == 1) {
        // The frame's rows that still show it are left: on most rows only its sides.
        const FrameLook look{foreColor(), backColor(), area.height, area.width};
        m_frameRows.draw(painter, area.height, look, [&look](const Painter& p, int r, const FrameLook*) {
            p.frameRow(r, look.height, look.width, FrameStyle::Single, look.fg, look.bg);
        });
    }
    // The editor paints every cell of its view, and the area's clip keeps it there.
    if (in.height > 0 && in.width > 0) {
        m_editor.draw(painter.area(in.top, in.left, in.height, in.width), foreColor(), backColor(), focused);
    }
}

bool TextBox::changed(TextEditor::Result result) {
    if (result == TextEditor::Result::Ignored) return false;
    // Any result other than Ignored and Changed counts as handled without an event.
    if (result == TextEditor::Result::Changed) fire(Event::Change);
    return true;
}

bool TextBox::key(const term::KeyEvent& key) {
    Desktop& desktop = owner().desktop();
    // Asked before the key runs, since handling it can change the block; the desktop is told
    // afterwards, when the editor has had the clipboard.
    const bool copies = m_editor.hasBlock() && TextEditor::copiesBlock(key);
    const bool handled = changed(m_editor.key(key, desktop.clipboard()));
    if (copies) desktop.clipboardSet();
    return handled;
}

bool TextBox::paste(std::string_view bytes) { return changed(m_editor.paste(bytes)); }

void TextBox::mouse(const term::MouseEvent& event, int row, int col) {
    Rect in = inner();
    if (in.height <= 0 || in.width <= 0) return;
    // Drag and Release go on from outside the text too, with coordinates that can be negative: row
    // 0 of a framed box becomes -1.
    bool startsHere = event.action != term::MouseAction::Drag && event.action != term::MouseAction::Release;
    // Presses and the wheel count inside the text only; a drag may leave the view,
    // which scrolls it.
    if (startsHere && !in.contains(row, col)) return;
    changed(m_editor.mouse(event, row - in.top, col - in.left));
}

}  // namespace krx::forms
