#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/text/text_pieces.h"
#include "services/text/text_walk.h"
#include "services/forms/drawn_rows.h"
#include "services/forms/gap_text.h"
#include "services/forms/painter.h"
#include "services/forms/row_starts.h"
#include "services/forms/typing_form.h"
#include "services/terminal/events.h"

namespace krx::forms {

// The editing core of a text box: its bytes, the cursor, the marked block, undo and
// redo, and the view onto the text. It knows nothing of windows or focus: the text box
// control hands it keys, pastes and mouse events and lets it draw its inner area.
//
// Lines break on screen at CR LF and at a lone LF. A multi-line box reads its text as
// its walk says (text::TextWalk): by default every other byte is one cell showing its
// code page 437 glyph; in UTF-8 a character takes its cells, a combining mark goes with
// the character before it, a tab reaches the next tab stop, and the cursor, Backspace,
// Delete and the block move over whole characters. A multi-line box wraps a line too long for its width after
// the last blank that fits, or at the width inside a word longer than that; a line as
// wide as the box fills one row, and its end shows at the start of the row below. A
// one-line box shows one row that scrolls sideways. Wrapping is only drawing: the cursor
// keys move through the drawn rows, and the bytes stay as they are. The cursor and the
// block ends never fall between the CR and the LF of a pair, and the cursor is always
// inside the view.
// Work per key stays local (the rows in view and the line under the cursor); the text
// is a gap buffer (GapText), so an edit moves only the bytes between it and the last.
class TextEditor {
public:
    // The platform's limit, the longest text value: what a box holds unless set.
    static constexpr std::size_t kLimit = 32767;

    enum class Result {
        Ignored,  // not an editing key here (Tab, Esc, Enter in a one-line box, ...)
        Handled,  // cursor, block or view moved, or the edit was refused; text unchanged
        Changed,  // the text changed
    };

    // Where the cursor stands: its line, counted by line ends from 1 (a CR LF or a lone
    // LF ends one), and its column, counted in characters from the line's start from 1.
    struct Position {
        std::size_t line = 1;
        std::size_t column = 1;
        bool operator==(const Position&) const = default;
    };

    explicit TextEditor(bool multiLine);

    bool multiLine() const { return m_multiLine; }
    // A copy of the text.
    std::string text() const { return m_text.pieces().joined(); }
    std::size_t size() const { return m_text.size(); }
    // The text where it lies, in two pieces: valid until the next call that is not const.
    text::TextPieces pieces() const { return m_text.pieces(); }
    // Replaces the whole text; past the limit raises IllegalFunctionCall and changes
    // nothing. Clears the undo history; the cursor goes to the start, no block.
    void setText(std::string_view text);

    // The most bytes the text may hold; kLimit until set. A text already longer raises
    // IllegalFunctionCall and keeps the limit.
    std::size_t limit() const { return m_limit; }
    void setLimit(std::size_t limit);

    // The inner area (inside any border) the text is shown in; at least 1 x 1.
    void setView(int rows, int cols);

    // How a multi-line box reads its bytes as characters; a one-line box keeps one byte,
    // one cell. With tab stops, Tab types a tab.
    void setWalk(text::TextWalk walk);
    const text::TextWalk& walk() const { return m_walk; }

    // Editing and movement keys. Shift+Del moves the block to the clipboard, Ctrl+Ins
    // copies it there, Shift+Ins (and Ctrl+V) inserts the clipboard as it was stored
    // (a one-line box takes it up to its first line break); the clipboard is shared by
    // all text boxes. Typing, Enter and pastes replace a marked block; one that would
    // take the text past kLimit is refused whole.
    Result key(const term::KeyEvent& key, std::string& clipboard);
    // Shift+Del and Ctrl+Ins: the keys that put a marked block in the clipboard.
    static bool copiesBlock(const term::KeyEvent& key);
    // A paste arrives as typing; line breaks (CR, LF or CR LF) become the typing form's
    // line end in a multi-line box, and a one-line box keeps only what precedes the
    // first break. Refused whole past the limit, like typing; one undo step.
    Result paste(std::string_view bytes);
    // What Enter, typed characters and pastes insert; CR LF and the bytes as given until
    // set. The clipboard goes in as it was stored.
    void setTypingForm(TypingForm form);
    // Mouse in view coordinates (row and column inside the inner area; outside it a
    // drag scrolls): a press places the cursor (Shift extends the block), a drag
    // extends the block from the press, the wheel moves the cursor three rows.
    Result mouse(const term::MouseEvent& event, int viewRow, int viewCol);

    // Draws the inner area through a painter whose origin is its top left corner; when
    // focused, puts the screen cursor at the text cursor, which is always inside the view.
    // Rows the painter's screen still shows as last drawn are left or moved, not drawn.
    void draw(const Painter& painter, int fg, int bg, bool focused) const;

    std::size_t cursor() const { return m_cursor; }
    // Lines end at each LF: how many there are, and where one starts, counted from 0
    // (the text's end past the last). Found from the cursor's line or the last edit's,
    // whichever is nearer, as position() is kept: none walks the whole text per key.
    std::size_t lineCount() const { return m_text.breaks() + 1; }
    std::size_t lineStartOf(std::size_t line) const;
    // Puts the cursor at pos (the end when past it, before the CR when between a CR and
    // its LF) with no block; the view follows it.
    void setCursor(std::size_t pos);
    // Marks [anchor, cursor) (or [cursor, anchor)) as the block, with the cursor at
    // `cursor`, placed as setCursor places it; the view follows the cursor.
    void markBlock(std::size_t anchor, std::size_t cursor);
    // Bytes [pos, pos + length) become `bytes` as one undo step, like typing over a
    // block: the cursor after them, no block. Ignored, with nothing changed, when the
    // text would pass the limit. The range must lie inside the text and not split a CR LF.
    Result replace(std::size_t pos, std::size_t length, std::string_view bytes);
    Position position() const;
    // The view's row the cursor is on, from 0.
    int cursorRow() const;
    bool hasBlock() const { return m_anchor != m_cursor; }
    std::size_t blockStart() const;  // the block is [blockStart, blockEnd)
    std::size_t blockEnd() const;

private:
    // How an edit joins the one before it into one undo step.
    enum class EditKind { None, Typing, Backspace, Delete };

    struct Edit {
        std::size_t pos;
        std::string removed;
        std::string inserted;
        std::size_t cursorBefore;
        std::size_t anchorBefore;
        std::size_t cursorAfter;
    };

    // One screen row of a multi-line box: `length` bytes shown from `start` in `cells`
    // cells; `next` is where the row below starts, when there is one. A wrapped row goes
    // on in the row below without a line break between them. Its layout read the text
    // up to `readTo` (walked rows only).
    struct Row {
        std::size_t start;
        std::size_t length;
        bool hasNext;
        std::size_t next;
        bool wrapped;
        std::size_t cells = 0;
        std::size_t readTo = 0;
    };

    Result dispatchKey(const term::KeyEvent& key, std::string& clipboard, EditKind run, int goal);
    Result moveKey(const term::KeyEvent& key, int goal);

    Result insert(std::string_view bytes, EditKind kind, EditKind run);
    Result deleteBackward(EditKind run);
    Result deleteForward(EditKind run);
    Result deleteWordBackward();
    Result deleteWordForward();
    // Whether the text can take `adding` bytes in place of `removing` of its own.
    bool fits(std::size_t removing, std::size_t adding) const;
    Result removeBlock();
    Result edit(std::size_t pos, std::size_t length, std::string_view bytes, EditKind kind,
                EditKind run);
    void record(Edit step, EditKind kind, EditKind run);
    Result undo();
    Result redo();
    void dropRedo();

    void moveTo(std::size_t pos, bool extend);
    std::size_t verticalTarget(int rows, int goal, int& moved);
    void scrollRows(int rows);
    std::size_t cellPosition(int viewRow, int viewCol) const;

    std::size_t nextPos(std::size_t pos) const;
    std::size_t prevPos(std::size_t pos) const;
    std::size_t snapBack(std::size_t pos) const;
    std::size_t lineStart(std::size_t pos) const;
    std::size_t lineEnd(std::size_t pos) const;
    std::size_t wordRight(std::size_t pos) const;
    std::size_t wordLeft(std::size_t pos) const;
    bool wordAt(std::size_t pos) const;
    // Where deleting a word ends: past the blanks and the word after pos (before pos),
    // not across a line end; only the line end when it stands there.
    std::size_t wordEnd(std::size_t pos) const;
    std::size_t wordStart(std::size_t pos) const;
    bool lineBreakAt(std::size_t pos) const;

    Row row(std::size_t start) const;
    void fillViewFromAbove();
    Row walkedRow(std::size_t start) const;
    // The step of the walk at pos, `column` cells into its row.
    text::TextStep stepAt(std::size_t pos, std::size_t column) const;
    // The bytes [pos, pos + length) side by side, valid until the next call.
    std::string_view bytesAt(std::size_t pos, std::size_t length) const;
    // The cells from a row's start to pos on it.
    std::size_t columnOf(std::size_t start, std::size_t pos) const;
    // The position on a row at a column, at most the row's last.
    std::size_t positionAt(const Row& r, std::size_t col) const;
    // Whether pos ends a row as wide as the view (or wider, by a first step that does
    // not fit), which shows at the start of the next.
    bool fullRowEnd(const Row& r, std::size_t pos) const {
        return !r.wrapped && pos == r.start + r.length && r.cells >= m_cols;
    }
    std::size_t rowStart(std::size_t pos) const;
    std::size_t prevRowStart(std::size_t start) const;
    std::size_t lastColumn(const Row& r) const;
    // Whether pos is on row r: from its start to its last column. A row's last column
    // is at most its length, which settles it for most rows.
    bool onRow(const Row& r, std::size_t pos) const {
        return pos >= r.start && pos - r.start <= r.length && pos - r.start <= lastColumn(r);
    }

    void replaceText(std::size_t pos, std::size_t length, std::string_view bytes);
    void textReplaced();
    void cursorPlaced();
    void textChanged();
    void keepCursorVisible();
    void drawRows(const Painter& painter, int fg, int bg, bool focused) const;
    void drawLine(const Painter& painter, int fg, int bg, bool focused) const;
    void drawSpan(const Painter& painter, int row, std::size_t pos, std::size_t length, int fg, int bg) const;

    // What typed characters and pastes become, or none when the form refuses them.
    std::optional<std::string> typed(std::string_view bytes) const;

    // What one row of the view was last drawn as, besides its stamp (DrawnRows).
    struct ViewRow {
        Row line{0, 0, false, 0, false};  // where the row stood in the text then
        bool laidOut = false;      // false for a blank row past the text's end
        std::size_t blockFrom = 0;  // the marked part of the bytes
        std::size_t blockTo = 0;
        bool markedBreak = false;
    };
    // What every row of the view is drawn from; when it changes, no row drawn before is
    // of use.
    struct DrawnFrom {
        std::size_t cols = 0;
        int fg = -1;
        int bg = -1;
        bool operator==(const DrawnFrom&) const = default;
    };
    // The view's first row and the block when its rows were last drawn.
    struct DrawnView {
        std::size_t top = 0;
        std::size_t blockStart = 0;
        std::size_t blockEnd = 0;
    };
    // What changed in the text since its rows were last drawn: [from, to) is new, and
    // from `to` on the bytes are those that stood `shift` bytes away then. A row depends
    // only on the bytes from its start (at most a view's width and two more), so a row
    // laid out then from bytes outside the change is laid out the same now.
    struct Change {
        bool any = false;
        std::size_t from = 0;
        std::size_t to = 0;
        std::ptrdiff_t shift = 0;
    };

    std::size_t readUpTo(const Row& line) const;
    void placeCursor(const Painter& painter, int r, std::size_t col) const;
    bool cursorJustAbove() const;
    bool viewAsDrawn() const;
    void placeCursorAsDrawn(const Painter& painter, bool focused) const;
    bool laidOutAsDrawn(const ViewRow& drawn, std::size_t start, Row& line) const;
    int shownAt(std::size_t& next, std::size_t start, Row& line) const;

    bool m_multiLine;
    std::size_t m_limit = kLimit;
    text::TextWalk m_walk;
    TypingForm m_typing;
    GapText m_text;
    std::size_t m_cursor = 0;
    std::size_t m_anchor = 0;  // equals m_cursor when no block is marked
    // Where the cursor stands and the line breaks before it; edits keep it true until
    // the cursor is placed again.
    LineMark m_lineMark;
    std::size_t m_rows = 1;
    std::size_t m_cols = 1;
    std::size_t m_top = 0;   // multi-line: where the top row of the view starts
    std::size_t m_left = 0;  // one-line: the first byte shown
    int m_goalCol = -1;      // the column Up and Down aim for, -1 when not moving so
    EditKind m_run = EditKind::None;
    std::deque<Edit> m_undo;
    std::vector<Edit> m_redo;
    std::size_t m_historyBytes = 0;
    // A cache of the layout: where the rows of the long lines walked lately start, kept
    // true of the text as it is (RowStarts), so that rowStart() walks from a row start
    // near the position instead of from its line's start.
    mutable RowStarts m_rowStarts;
    mutable DrawnRows<DrawnFrom, ViewRow> m_drawn;
    mutable DrawnView m_drawnView;
    mutable std::string m_stepBytes;   // bytesAt's copy when the gap splits the bytes
    mutable std::vector<term::Cell> m_cells;  // drawSpan's, kept for its storage
    mutable Change m_change;
    // drawRows' working storage, kept for its capacity: the rows being drawn, and for
    // each the row drawn before that the target shows it in (-1: none).
    mutable std::vector<ViewRow> m_drawing;
    mutable std::vector<int> m_sources;
};

}  // namespace krx::forms
