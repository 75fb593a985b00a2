#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "services/forms/placed_control.h"
#include "services/forms/text_editor.h"

namespace krx::forms {

// A one-line or multi-line text box around the editing core. Framed (border 1) when
// it is at least three cells each way; its inner area is inside the frame. Its
// settings: Text, and SelStart, the cursor's offset in the text.
class TextBox final : public PlacedControl {
public:
    TextBox(WindowImpl& owner, const ControlDesign& design);

    // At most kTextLimit bytes: more raises run-time error 5 and changes nothing. A new
    // text fires Change.
    std::string text() const;
    void setText(std::string_view text);
    // The text without a copy; it stays valid until the text next changes or the
    // window is unloaded. It moves the bytes after the place last edited: for rare
    // readers.
    std::string_view textView() const;
    // The text where it lies, in two pieces: nothing moves to take it, and it stays
    // valid until the text next changes, textView() is read or the window is unloaded.
    text::TextPieces pieces() const { return m_editor.pieces(); }

    std::size_t selStart() const { return m_editor.cursor(); }
    // Places the cursor with no block (the end when past it); a negative offset is
    // run-time error 380.
    void setSelStart(int offset);

    // What Enter, typed characters and pastes insert (TypingForm); the platform's
    // typing until set.
    void setTypingForm(TypingForm form);

    // The frame and every cell inside it; the editor leaves the rows the screen still
    // shows as it drew them.
    void draw(const Painter& painter, bool focused) const override;
    bool paintsWholeArea() const override { return true; }
    bool key(const term::KeyEvent& key) override;
    bool paste(std::string_view bytes) override;
    void mouse(const term::MouseEvent& event, int row, int col) override;

protected:
    void resized() override;

private:
    Rect inner() const;
    bool changed(TextEditor::Result result);

    int m_border;
    TextEditor m_editor;
};

}  // namespace krx::forms
