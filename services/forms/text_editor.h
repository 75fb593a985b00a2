#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/terminal/events.h"
#include "services/terminal/screen_buffer.h"

namespace krx::forms {

// The editing core of a text box: its bytes, the cursor, the marked block, undo and
// redo, and the view onto the text. It knows nothing of windows or focus: the text box
// control hands it keys, pastes and mouse events and lets it draw its inner area.
class TextEditor {
public:
    static constexpr std::size_t kLimit = 32767;

    enum class Result {
        Ignored,  // not an editing key here (Tab, Esc, Enter in a one-line box, ...)
        Handled,  // cursor, block or view moved; the text is unchanged
        Changed,  // the text changed
    };

    explicit TextEditor(bool multiLine);

    const std::string& text() const { return m_text; }
    // Replaces the whole text; past kLimit raises dos::RuntimeError(5) and changes
    // nothing. Clears the undo history; the cursor goes to the start.
    void setText(std::string_view text);

    // The inner area (inside any border) the text is shown in.
    void setView(int rows, int cols);

    // Editing and movement keys. Shift+Del moves the block to the clipboard, Shift+Ins
    // (and Ctrl+V) inserts the clipboard; the clipboard is shared by all text boxes.
    Result key(const term::KeyEvent& key, std::string& clipboard);
    // A paste arrives as typing; line breaks (CR, LF or CR LF) become CR LF in a
    // multi-line box. Refused past the limit like typing.
    Result paste(std::string_view bytes);
    // Mouse inside the inner area, in view coordinates: a press places the cursor
    // (Shift extends the block), a drag extends the block.
    Result mouse(const term::MouseEvent& event, int viewRow, int viewCol);

    // Draws the inner area at (top, left); when focused, puts the screen cursor at the
    // text cursor, which is always inside the view.
    void draw(term::ScreenBuffer& screen, int top, int left, int fg, int bg, bool focused) const;

    std::size_t cursor() const;
    bool hasBlock() const;
    std::size_t blockStart() const;  // the block is [blockStart, blockEnd)
    std::size_t blockEnd() const;

private:
    bool m_multiLine;
    std::string m_text;
};

}  // namespace krx::forms
