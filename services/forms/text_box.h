#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "services/forms/drawn_rows.h"
#include "services/forms/placed_control.h"
#include "services/forms/text_editor.h"

namespace krx::forms {

// A one-line or multi-line text box around the editing core. Framed (border 1) when
// it is at least three cells each way; its inner area is inside the frame. Its
// settings: Text, and SelStart, the cursor's offset in the text.
class TextBox final : public PlacedControl {
public:
    TextBox(WindowImpl& owner, const ControlDesign& design);

    // Two reads of the text: a copy, and the text where it lies, in two pieces. Nothing
    // moves to take the pieces, and they stay valid until the box's next call that is
    // not const (a key, a paste, a mouse event, a new text or limit) or its end: no
    // read, drawing or setting read moves a byte. A signal handler may read them.
    std::string text() const { return m_editor.text(); }
    text::TextPieces pieces() const { return m_editor.pieces(); }
    std::size_t size() const { return m_editor.size(); }
    // At most limit() bytes: more raises run-time error 5 and changes nothing. A new
    // text fires Change.
    void setText(std::string_view text);
    // The most bytes the box holds: kTextLimit until set. Every edit of the text, the
    // user's and the program's, stays within it.
    std::size_t limit() const { return m_editor.limit(); }
    void setLimit(std::size_t limit) { m_editor.setLimit(limit); }

    std::size_t selStart() const { return m_editor.cursor(); }
    // Lines end at each LF (TextEditor): how many, and where one starts, counted from 0
    // (the text's end past the last). Neither walks the whole text.
    std::size_t lineCount() const { return m_editor.lineCount(); }
    std::size_t lineStart(std::size_t line) const { return m_editor.lineStartOf(line); }
    // Places the cursor with no block (the end when past it); a negative offset is
    // run-time error 380.
    void setSelStart(int offset);

    bool hasBlock() const { return m_editor.hasBlock(); }
    // The screen row the cursor is on, for a dialog that must leave it in sight.
    int cursorScreenRow() const;
    // The columns a line of the text has before the box wraps it.
    int columns() const { return inner().width; }
    std::size_t blockStart() const { return m_editor.blockStart(); }
    std::size_t blockEnd() const { return m_editor.blockEnd(); }
    // The block [start, end), with the cursor at its end, scrolled into view.
    void markBlock(std::size_t start, std::size_t end) { m_editor.markBlock(start, end); }
    // Bytes [pos, pos + length) become `bytes` as one undo step (TextEditor::replace);
    // false, with nothing changed, when the text would pass its limit. A change fires
    // Change.
    bool replace(std::size_t pos, std::size_t length, std::string_view bytes);
    TextEditor::Position position() const { return m_editor.position(); }
    // The row of the inner area the cursor is on, from 0.
    int cursorRow() const { return m_editor.cursorRow(); }

    // What Enter, typed characters and pastes insert (TypingForm); the platform's
    // typing until set.
    void setTypingForm(TypingForm form);
    // How a multi-line box reads its bytes as characters (TextEditor::setWalk).
    void setTextWalk(text::TextWalk walk);
    const text::TextWalk& textWalk() const { return m_editor.walk(); }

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

    // What the frame is drawn from.
    struct FrameLook {
        int fg = 0;
        int bg = 0;
        int height = 0;
        int width = 0;
        bool operator==(const FrameLook&) const = default;
    };

    int m_border;
    TextEditor m_editor;
    mutable DrawnRows<FrameLook> m_frameRows;
};

}  // namespace krx::forms
