#include "services/forms/text_editor.h"

#include <algorithm>
#include <utility>

#include "services/dos/runtime_error.h"
#include "services/text/charset.h"
#include "services/text/utf8.h"
#include "services/text/letters.h"
#include "services/text/line_breaks.h"

namespace krx::forms {

namespace {

using term::Key;

// Undo keeps its steps within this many bytes; the newest step is always kept.
constexpr std::size_t kHistoryBytes = std::size_t{1} << 20;

constexpr int kWheelRows = 3;

// Words are letters and digits, one byte a code page 437 character.
bool isWordByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= '0' && b <= '9') || text::isCp437Letter(b);
}

std::string_view firstLine(std::string_view bytes) {
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

// Typing joined onto a step that replaced a block can retype the block as it was:
// undoing or redoing that step moves only the cursor and the block.
TextEditor::Result stepResult(const auto& step) {
    return step.removed == step.inserted ? TextEditor::Result::Handled : TextEditor::Result::Changed;
}

std::size_t cost(const auto& step) {
    return sizeof step + step.removed.size() + step.inserted.size();
}

}  // namespace

TextEditor::TextEditor(bool multiLine) : m_multiLine(multiLine) {}

void TextEditor::setText(std::string_view text) {
    if (text.size() > m_limit) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    m_text.assign(text);
    textReplaced();
}

void TextEditor::setLimit(std::size_t limit) {
    if (m_text.size() > limit) dos::raise(dos::ErrorNumber::IllegalFunctionCall);
    m_limit = limit;
}

void TextEditor::textReplaced() {
    m_drawn.clear();
    m_change = {};
    m_cursor = m_anchor = 0;
    m_lineMark = {};
    m_rowStarts.clear();
    m_top = m_left = 0;
    m_goalCol = -1;
    m_run = EditKind::None;
    m_undo.clear();
    m_redo.clear();
    m_historyBytes = 0;
}

void TextEditor::setWalk(text::TextWalk walk) {
    if (!m_multiLine || walk == m_walk) return;
    m_walk = walk;
    // The rows held were laid out by the old walk.
    m_rowStarts.clear();
    m_drawn.clear();
    m_change = {};
    m_cursor = m_anchor = snapBack(std::min(m_cursor, m_text.size()));
    m_goalCol = -1;
    textChanged();
}

void TextEditor::setView(int rows, int cols) {
    m_rows = static_cast<std::size_t>(std::max(rows, 1));
    m_cols = static_cast<std::size_t>(std::max(cols, 1));
    m_rowStarts.clear();
    textChanged();
    if (m_multiLine) fillViewFromAbove();
}

// A view that reaches past the text's end while rows above it are hidden shows them:
// a box grown by a resize is filled, not left blank below the text.
void TextEditor::fillViewFromAbove() {
    std::size_t shown = 1;
    for (Row line = row(m_top); line.hasNext && shown < m_rows; line = row(line.next)) ++shown;
    if (shown >= m_rows || m_top == 0) return;
    scrollRows(-static_cast<int>(m_rows - shown));
    keepCursorVisible();
}

std::size_t TextEditor::blockStart() const { return std::min(m_cursor, m_anchor); }
std::size_t TextEditor::blockEnd() const { return std::max(m_cursor, m_anchor); }

bool TextEditor::copiesBlock(const term::KeyEvent& key) {
    return (key.key == Key::Delete && key.mods == term::Modifiers{.shift = true}) ||
           (key.key == Key::Insert && key.mods == term::Modifiers{.ctrl = true});
}

TextEditor::Result TextEditor::key(const term::KeyEvent& key, std::string& clipboard) {
    const EditKind run = std::exchange(m_run, EditKind::None);
    const int goal = std::exchange(m_goalCol, -1);
    const Result result = dispatchKey(key, clipboard, run, goal);
    if (result == Result::Ignored) {
        m_run = run;
        m_goalCol = goal;
    }
    return result;
}

TextEditor::Result TextEditor::dispatchKey(const term::KeyEvent& key, std::string& clipboard,
                                           EditKind run, int goal) {
    const term::Modifiers& mods = key.mods;
    const bool plain = !mods.ctrl && !mods.alt;  // Shift allowed
    const bool ctrlOnly = mods == term::Modifiers{.ctrl = true};
    switch (key.key) {
    case Key::Char:
        if (plain) {
            std::string character;
            text::appendUtf8(character, key.ch);
            const std::optional<std::string> bytes = typed(character);
            if (!bytes) return Result::Handled;
            return insert(*bytes, EditKind::Typing, run);
        }
        if (!ctrlOnly) return Result::Ignored;
        if (key.ch == 'z') return undo();
        if (key.ch == 'y') return redo();
        if (key.ch == 'v') return insert(m_multiLine ? clipboard : firstLine(clipboard),
                                         EditKind::None, run);
        return Result::Ignored;
    case Key::Tab:
        if (m_walk.tabSize == 0 || mods != term::Modifiers{}) return Result::Ignored;
        return insert("\t", EditKind::Typing, run);
    case Key::Enter:
        if (!m_multiLine || !plain) return Result::Ignored;
        return insert(m_typing.lineEnd, EditKind::None, run);
    case Key::Backspace:
        if (mods == term::Modifiers{.alt = true}) return undo();
        if (ctrlOnly) return deleteWordBackward();
        return plain ? deleteBackward(run) : Result::Ignored;
    case Key::Delete:
        if (copiesBlock(key)) {
            if (!hasBlock()) return Result::Handled;
            clipboard = m_text.substr(blockStart(), blockEnd() - blockStart());
            return removeBlock();
        }
        if (ctrlOnly) return deleteWordForward();
        return mods == term::Modifiers{} ? deleteForward(run) : Result::Ignored;
    case Key::Insert:
        if (mods == term::Modifiers{.shift = true}) {
            return insert(m_multiLine ? clipboard : firstLine(clipboard), EditKind::None, run);
        }
        if (!copiesBlock(key)) return Result::Ignored;
        if (hasBlock()) clipboard = m_text.substr(blockStart(), blockEnd() - blockStart());
        return Result::Handled;
    default:
        return moveKey(key, goal);
    }
}

TextEditor::Result TextEditor::moveKey(const term::KeyEvent& key, int goal) {
    if (key.mods.alt) return Result::Ignored;
    const bool ctrl = key.mods.ctrl;
    std::size_t target = m_cursor;
    switch (key.key) {
    case Key::Left:
        target = ctrl ? wordLeft(m_cursor) : prevPos(m_cursor);
        break;
    case Key::Right:
        target = ctrl ? wordRight(m_cursor) : nextPos(m_cursor);
        break;
    case Key::Home:
        target = ctrl || !m_multiLine ? 0 : lineStart(m_cursor);
        break;
    case Key::End:
        target = ctrl || !m_multiLine ? m_text.size() : lineEnd(m_cursor);
        break;
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown: {
        if (!m_multiLine || ctrl) return Result::Ignored;
        const bool page = key.key == Key::PageUp || key.key == Key::PageDown;
        const bool up = key.key == Key::Up || key.key == Key::PageUp;
        const int rows = page ? static_cast<int>(m_rows) : 1;
        int moved = 0;
        target = verticalTarget(up ? -rows : rows, goal, moved);
        // A page keeps the cursor on its row of the view.
        if (page) scrollRows(moved);
        break;
    }
    default:
        return Result::Ignored;
    }
    moveTo(target, key.mods.shift);
    return Result::Handled;
}

TextEditor::Result TextEditor::paste(std::string_view bytes) {
    m_run = EditKind::None;
    m_goalCol = -1;
    if (!m_multiLine) {
        const std::optional<std::string> line = typed(firstLine(bytes));
        return line ? insert(*line, EditKind::None, EditKind::None) : Result::Handled;
    }
    // A pasted character takes at most four bytes and a line break two, and each stands
    // as at least one byte in the text, or as none when its character set lacks it: a
    // paste past four times the limit is refused unread.
    if (bytes.size() / 4 > m_limit) return Result::Handled;
    const std::optional<std::string> inserted = typed(text::withLineEnds(bytes, m_typing.lineEnd));
    if (!inserted) return Result::Handled;
    return insert(*inserted, EditKind::None, EditKind::None);
}

void TextEditor::setTypingForm(TypingForm form) { m_typing = std::move(form); }

std::optional<std::string> TextEditor::typed(std::string_view bytes) const {
    if (!m_typing.characters) return text::cp437FromTyped(bytes);
    return m_typing.characters(bytes);
}

TextEditor::Result TextEditor::mouse(const term::MouseEvent& event, int viewRow, int viewCol) {
    const EditKind run = std::exchange(m_run, EditKind::None);
    const int goal = std::exchange(m_goalCol, -1);
    switch (event.action) {
    case term::MouseAction::Press:
    case term::MouseAction::DoubleClick:
        moveTo(cellPosition(viewRow, viewCol), event.mods.shift);
        return Result::Handled;
    case term::MouseAction::Drag:
        moveTo(cellPosition(viewRow, viewCol), true);
        return Result::Handled;
    case term::MouseAction::Release:
        return Result::Handled;
    case term::MouseAction::WheelUp:
    case term::MouseAction::WheelDown:
        if (m_multiLine) {
            int moved = 0;
            const bool up = event.action == term::MouseAction::WheelUp;
            moveTo(verticalTarget(up ? -kWheelRows : kWheelRows, goal, moved), false);
            return Result::Handled;
        }
        break;
    }
    m_run = run;
    m_goalCol = goal;
    return Result::Ignored;
}

// Editing. Every change goes through edit(), which records the undo step.

TextEditor::Result TextEditor::insert(std::string_view bytes, EditKind kind, EditKind run) {
    if (bytes.empty()) return Result::Handled;
    const std::size_t start = blockStart();
    const std::size_t length = blockEnd() - start;
    if (!fits(length, bytes.size())) return Result::Handled;
    return edit(start, length, bytes, kind, run);
}

bool TextEditor::fits(std::size_t removing, std::size_t adding) const {
    return adding <= m_limit - (m_text.size() - removing);
}

TextEditor::Result TextEditor::replace(std::size_t pos, std::size_t length, std::string_view bytes) {
    if (!fits(length, bytes.size())) return Result::Ignored;
    m_run = EditKind::None;
    m_goalCol = -1;
    return edit(pos, length, bytes, EditKind::None, EditKind::None);
}

TextEditor::Result TextEditor::deleteBackward(EditKind run) {
    if (hasBlock()) return removeBlock();
    if (m_cursor == 0) return Result::Handled;
    const std::size_t from = prevPos(m_cursor);
    return edit(from, m_cursor - from, {}, EditKind::Backspace, run);
}

TextEditor::Result TextEditor::deleteForward(EditKind run) {
    if (hasBlock()) return removeBlock();
    if (m_cursor == m_text.size()) return Result::Handled;
    return edit(m_cursor, nextPos(m_cursor) - m_cursor, {}, EditKind::Delete, run);
}

TextEditor::Result TextEditor::deleteWordBackward() {
    if (hasBlock()) return removeBlock();
    const std::size_t from = wordStart(m_cursor);
    if (from == m_cursor) return Result::Handled;
    return edit(from, m_cursor - from, {}, EditKind::None, EditKind::None);
}

TextEditor::Result TextEditor::deleteWordForward() {
    if (hasBlock()) return removeBlock();
    const std::size_t to = wordEnd(m_cursor);
    if (to == m_cursor) return Result::Handled;
    return edit(m_cursor, to - m_cursor, {}, EditKind::None, EditKind::None);
}

TextEditor::Result TextEditor::removeBlock() {
    return edit(blockStart(), blockEnd() - blockStart(), {}, EditKind::None, EditKind::None);
}

TextEditor::Result TextEditor::edit(std::size_t pos, std::size_t length, std::string_view bytes,
                                    EditKind kind, EditKind run) {
    if (length == bytes.size() && m_text.holdsAt(pos, bytes)) {
        moveTo(pos + length, false);
        return Result::Handled;
    }
    Edit step{pos, m_text.substr(pos, length), std::string(bytes), m_cursor, m_anchor, 0};
    replaceText(pos, length, bytes);
    std::size_t after = pos + bytes.size();
    // An edit can join a CR and an LF into one break; the cursor then goes to the side
    // of the pair the edit came from.
    if (snapBack(after) != after) after = bytes.empty() ? after - 1 : after + 1;
    // So can it join bytes into one character (a letter typed before a lone mark, a
    // byte removed between the parts of a sequence): the same holds for its step.
    // It is found walking from a byte before it that starts a step whatever precedes it.
    if (!m_walk.bytesAreCells() && after > 0 && after < m_text.size()) {
        std::size_t start = after - 1;
        while (start > 0 && !text::startsStepAlways(m_text[start])) --start;
        while (nextPos(start) < after) start = nextPos(start);
        const std::size_t end = nextPos(start);
        if (end > after) after = bytes.empty() ? start : end;
    }
    m_cursor = m_anchor = after;
    cursorPlaced();
    step.cursorAfter = after;
    record(std::move(step), kind, run);
    textChanged();
    return Result::Changed;
}

void TextEditor::record(Edit step, EditKind kind, EditKind run) {
    dropRedo();
    m_run = kind;
    const std::size_t bytes = step.removed.size() + step.inserted.size();
    if (kind != EditKind::None && kind == run && !m_undo.empty()) {
        Edit& last = m_undo.back();
        bool joined = false;
        if (kind == EditKind::Typing && step.removed.empty() &&
            step.pos == last.pos + last.inserted.size()) {
            last.inserted += step.inserted;
            joined = true;
        } else if (kind == EditKind::Backspace && step.pos + step.removed.size() == last.pos) {
            last.removed.insert(0, step.removed);
            last.pos = step.pos;
            joined = true;
        } else if (kind == EditKind::Delete && step.pos == last.pos) {
            last.removed += step.removed;
            joined = true;
        }
        if (joined) {
            last.cursorAfter = step.cursorAfter;
            m_historyBytes += bytes;
            return;
        }
    }
    m_historyBytes += cost(step);
    m_undo.push_back(std::move(step));
    while (m_historyBytes > kHistoryBytes && m_undo.size() > 1) {
        m_historyBytes -= cost(m_undo.front());
        m_undo.pop_front();
    }
}

// Every change of the text but a new one goes through here, so the rows drawn before
// know which of them still stand as they were, and the rows held stay true.
void TextEditor::replaceText(std::size_t pos, std::size_t length, std::string_view bytes) {
    LineMark& mark = m_lineMark;
    if (mark.pos >= pos + length) {
        mark.breaks = mark.breaks - m_text.countBreaks(pos, length) +
                      static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        mark.pos = mark.pos - length + bytes.size();
    } else if (mark.pos > pos) {
        mark.breaks -= m_text.countBreaks(pos, mark.pos - pos);
        mark.pos = pos;
    }
    m_text.replace(pos, length, bytes);
    m_rowStarts.edited(pos, length, bytes.size());
    const auto shift = static_cast<std::ptrdiff_t>(bytes.size()) - static_cast<std::ptrdiff_t>(length);
    if (!m_change.any) {
        m_change = Change{true, pos, pos + bytes.size(), shift};
        return;
    }
    // Before this edit, the bytes from `end` on only moved; now they stand shift further.
    const std::size_t end = std::max(m_change.to, pos + length);
    m_change.from = std::min(m_change.from, pos);
    m_change.to = end + bytes.size() - length;
    m_change.shift += shift;
}

TextEditor::Result TextEditor::undo() {
    if (m_undo.empty()) return Result::Handled;
    Edit step = std::move(m_undo.back());
    m_undo.pop_back();
    replaceText(step.pos, step.inserted.size(), step.removed);
    m_cursor = step.cursorBefore;
    m_anchor = step.anchorBefore;
    cursorPlaced();
    const Result result = stepResult(step);
    m_redo.push_back(std::move(step));
    textChanged();
    return result;
}

TextEditor::Result TextEditor::redo() {
    if (m_redo.empty()) return Result::Handled;
    Edit step = std::move(m_redo.back());
    m_redo.pop_back();
    replaceText(step.pos, step.removed.size(), step.inserted);
    m_cursor = m_anchor = step.cursorAfter;
    cursorPlaced();
    const Result result = stepResult(step);
    m_undo.push_back(std::move(step));
    textChanged();
    return result;
}

void TextEditor::dropRedo() {
    for (const Edit& step : m_redo) m_historyBytes -= cost(step);
    m_redo.clear();
}

// The line mark follows the cursor, counted from where it stood: the cursor's last
// place, or the edit's.
void TextEditor::cursorPlaced() { m_lineMark = {m_cursor, m_text.breaksBefore(m_cursor, m_lineMark)}; }

std::size_t TextEditor::lineStartOf(std::size_t line) const { return m_text.lineStartAfter(line, m_lineMark); }

// Movement.

void TextEditor::setCursor(std::size_t pos) {
    m_goalCol = -1;
    m_run = EditKind::None;
    moveTo(snapBack(std::min(pos, m_text.size())), false);
}

void TextEditor::markBlock(std::size_t anchor, std::size_t cursor) {
    m_goalCol = -1;
    m_run = EditKind::None;
    m_anchor = snapBack(std::min(anchor, m_text.size()));
    moveTo(snapBack(std::min(cursor, m_text.size())), true);
}

TextEditor::Position TextEditor::position() const {
    const std::size_t start = lineStart(m_cursor);
    if (m_walk.bytesAreCells()) return {m_lineMark.breaks + 1, m_cursor - start + 1};
    std::size_t characters = 0;
    for (std::size_t at = start; at < m_cursor; at += stepAt(at, 0).length) ++characters;
    return {m_lineMark.breaks + 1, characters + 1};
}

int TextEditor::cursorRow() const {
    if (!m_multiLine) return 0;
    std::size_t start = m_top;
    for (int r = 0;; ++r) {
        const Row line = row(start);
        // The end of a full row shows at the start of the row below.
        if (onRow(line, m_cursor) || !line.hasNext) return fullRowEnd(line, m_cursor) ? r + 1 : r;
        start = line.next;
    }
}

void TextEditor::moveTo(std::size_t pos, bool extend) {
    m_cursor = pos;
    cursorPlaced();
    if (!extend) m_anchor = pos;
    keepCursorVisible();
}

// The position `rows` screen rows below (negative: above) the cursor, as near the goal
// column as the row allows; `moved` says how many rows it really went.
std::size_t TextEditor::verticalTarget(int rows, int goal, int& moved) {
    std::size_t start = rowStart(m_cursor);
    // The end of a full row shows at the start of the row below, and moves from there.
    const bool below = fullRowEnd(row(start), m_cursor);
    if (goal < 0) goal = below ? 0 : static_cast<int>(columnOf(start, m_cursor));
    m_goalCol = goal;
    moved = 0;
    if (below) {
        const Row line = row(start);
        if (line.hasNext) {
            start = line.next;
        } else if (rows >= 0) {
            return m_cursor;  // the row below is past the text's end
        } else {
            moved = -1;
        }
    }
    while (moved < rows) {
        const Row line = row(start);
        if (!line.hasNext) break;
        start = line.next;
        ++moved;
    }
    while (moved > rows && start > 0) {
        start = prevRowStart(start);
        --moved;
    }
    return positionAt(row(start), static_cast<std::size_t>(goal));
}

void TextEditor::scrollRows(int rows) {
    for (; rows > 0; --rows) {
        const Row line = row(m_top);
        if (!line.hasNext) break;
        m_top = line.next;
    }
    for (; rows < 0 && m_top > 0; ++rows) m_top = prevRowStart(m_top);
}

std::size_t TextEditor::cellPosition(int viewRow, int viewCol) const {
    const std::size_t col = static_cast<std::size_t>(std::max(viewCol, 0));
    if (!m_multiLine) {
        const std::size_t back = static_cast<std::size_t>(std::max(-viewCol, 0));
        const std::size_t pos = back > m_left ? 0 : m_left - back + col;
        return snapBack(std::min(pos, m_text.size()));
    }
    std::size_t start = m_top;
    for (; viewRow < 0 && start > 0; ++viewRow) start = prevRowStart(start);
    for (; viewRow > 0; --viewRow) {
        const Row line = row(start);
        if (!line.hasNext) return m_text.size();
        start = line.next;
    }
    return positionAt(row(start), col);
}

std::size_t TextEditor::nextPos(std::size_t pos) const {
    if (pos >= m_text.size()) return m_text.size();
    if (m_text[pos] == '\r' && pos + 1 < m_text.size() && m_text[pos + 1] == '\n') return pos + 2;
    if (m_walk.encoding != text::Encoding::Utf8) return pos + 1;
    return pos + stepAt(pos, 0).length;
}

std::size_t TextEditor::prevPos(std::size_t pos) const {
    if (pos == 0) return 0;
    if (pos >= 2 && m_text[pos - 1] == '\n' && m_text[pos - 2] == '\r') return pos - 2;
    if (m_walk.encoding != text::Encoding::Utf8) return pos - 1;
    // The walk reads from a byte that starts a step whatever comes before it.
    std::size_t from = pos - 1;
    while (from > 0 && !text::startsStepAlways(m_text[from])) --from;
    return from + text::stepStartBefore(bytesAt(from, pos - from), pos - from, m_walk);
}

std::size_t TextEditor::snapBack(std::size_t pos) const {
    const bool insidePair = pos > 0 && pos < m_text.size() && m_text[pos - 1] == '\r' &&
                            m_text[pos] == '\n';
    return insidePair ? pos - 1 : pos;
}

// A line held in the row starts spares the walk back over its rows.
std::size_t TextEditor::lineStart(std::size_t pos) const {
    std::size_t line = 0;
    std::size_t from = 0;
    m_rowStarts.nearestLine(pos, line, from);
    const std::size_t lf = m_text.findLast('\n', from, pos - from);
    return lf == GapText::npos ? line : lf + 1;
}

std::size_t TextEditor::lineEnd(std::size_t pos) const {
    const std::size_t lf = m_text.find('\n', pos, m_text.size() - pos);
    if (lf == GapText::npos) return m_text.size();
    return lf > pos && m_text[lf - 1] == '\r' ? lf - 1 : lf;
}

// Whether the character at pos is a letter or a digit, as the walk reads it: a byte of
// code page 437 or Latin-1, a UTF-8 character with its marks, a byte of the terminal's set.
bool TextEditor::wordAt(std::size_t pos) const {
    if (m_walk.encoding == text::Encoding::Cp437 && !m_walk.highBytes) return isWordByte(m_text[pos]);
    const text::TextStep step = stepAt(pos, 0);
    if (step.kind != text::TextStep::Kind::Character) return false;
    return (step.glyph >= U'0' && step.glyph <= U'9') || text::isLetter(step.glyph);
}

std::size_t TextEditor::wordRight(std::size_t pos) const {
    const std::size_t n = m_text.size();
    while (pos < n && wordAt(pos)) pos = nextPos(pos);
    while (pos < n && !wordAt(pos)) pos = nextPos(pos);
    return pos;
}

std::size_t TextEditor::wordLeft(std::size_t pos) const {
    while (pos > 0 && !wordAt(prevPos(pos))) pos = prevPos(pos);
    while (pos > 0 && wordAt(prevPos(pos))) pos = prevPos(pos);
    return pos;
}

bool TextEditor::lineBreakAt(std::size_t pos) const {
    return m_text[pos] == '\n' || (m_text[pos] == '\r' && pos + 1 < m_text.size() && m_text[pos + 1] == '\n');
}

std::size_t TextEditor::wordEnd(std::size_t pos) const {
    const std::size_t n = m_text.size();
    if (pos < n && lineBreakAt(pos)) return nextPos(pos);
    while (pos < n && !wordAt(pos) && !lineBreakAt(pos)) pos = nextPos(pos);
    while (pos < n && wordAt(pos)) pos = nextPos(pos);
    return pos;
}

std::size_t TextEditor::wordStart(std::size_t pos) const {
    if (pos > 0 && m_text[pos - 1] == '\n') return prevPos(pos);
    while (pos > 0 && m_text[pos - 1] != '\n' && !wordAt(prevPos(pos))) pos = prevPos(pos);
    while (pos > 0 && wordAt(prevPos(pos))) pos = prevPos(pos);
    return pos;
}

// Layout of a multi-line box. A row holds at most m_cols bytes of one line. A line's
// end has a cell of its own where its last row has room; the end of a full row (m_cols
// bytes, the line's last) shows at the start of the row below. A line longer than
// m_cols wraps after the last blank among the row's m_cols bytes, so a word that
// reaches the edge, or a blank just past it, goes down whole; without a blank the row
// breaks at the width.

TextEditor::Row TextEditor::row(std::size_t start) const {
    if (!m_walk.bytesAreCells()) return walkedRow(start);
    const std::size_t n = m_text.size();
    const std::size_t lf = m_text.find('\n', start, std::min(m_cols + 2, n - start));
    if (lf != GapText::npos) {
        const std::size_t k = lf - start;
        if (k > 0 && m_text[lf - 1] == '\r') return {start, k - 1, true, lf + 1, false, k - 1};
        if (k <= m_cols) return {start, k, true, lf + 1, false, k};
    }
    if (n - start <= m_cols) return {start, n - start, false, n, false, n - start};
    const std::size_t blank = m_text.findLast(' ', start, m_cols);
    const std::size_t length = blank != GapText::npos ? blank - start + 1 : m_cols;
    return {start, length, true, start + length, true, length};
}

// The same layout step by step: the row takes steps while they fit its m_cols cells
// (a first step always, so a wide glyph in a box one cell wide still moves on), and
// wraps after its last blank or tab, else before the step that does not fit.
TextEditor::Row TextEditor::walkedRow(std::size_t start) const {
    // What the step after a row's last may read: a character's bytes and a mark's.
    constexpr std::size_t kLookAhead = 8;
    const std::size_t n = m_text.size();
    std::size_t pos = start;
    std::size_t cells = 0;
    std::size_t breakAt = GapText::npos;
    std::size_t breakCells = 0;
    for (;;) {
        // A row that reaches the text's end depends on what comes after it.
        if (pos == n) return {start, pos - start, false, n, false, cells, n + 1};
        const char byte = m_text[pos];
        if (byte == '\n' || (byte == '\r' && pos + 1 < n && m_text[pos + 1] == '\n')) {
            const std::size_t next = pos + (byte == '\r' ? 2 : 1);
            return {start, pos - start, true, next, false, cells, next};
        }
        const text::TextStep step = stepAt(pos, cells);
        if (cells + static_cast<std::size_t>(step.width) > m_cols && pos > start) {
            const std::size_t readTo = std::min(n + 1, pos + step.length + kLookAhead);
            if (breakAt == GapText::npos) return {start, pos - start, true, pos, true, cells, readTo};
            return {start, breakAt - start, true, breakAt, true, breakCells, readTo};
        }
        pos += step.length;
        cells += static_cast<std::size_t>(step.width);
        if (byte == ' ' || byte == '\t') {
            breakAt = pos;
            breakCells = cells;
        }
    }
}

text::TextStep TextEditor::stepAt(std::size_t pos, std::size_t column) const {
    constexpr std::size_t kLongestCharacter = 4;
    // A step is a character and its marks: a few bytes, rarely more.
    for (std::size_t want = 16;; want *= 2) {
        const std::size_t length = std::min(want, m_text.size() - pos);
        const text::TextStep step = text::stepAt(bytesAt(pos, length), 0, static_cast<int>(column), m_walk);
        // The step is known once the character after it, a mark or not, was read whole.
        if (step.length + kLongestCharacter <= length || pos + length == m_text.size()) return step;
    }
}

std::string_view TextEditor::bytesAt(std::size_t pos, std::size_t length) const {
    const text::TextPieces bytes = m_text.pieces(pos, length);
    if (bytes.second.empty()) return bytes.first;
    if (bytes.first.empty()) return bytes.second;
    m_text.copyTo(pos, length, m_stepBytes);
    return m_stepBytes;
}

std::size_t TextEditor::columnOf(std::size_t start, std::size_t pos) const {
    if (m_walk.bytesAreCells()) return pos - start;
    std::size_t cells = 0;
    for (std::size_t at = start; at < pos;) {
        const text::TextStep step = stepAt(at, cells);
        cells += static_cast<std::size_t>(step.width);
        at += step.length;
    }
    return cells;
}

std::size_t TextEditor::positionAt(const Row& r, std::size_t col) const {
    if (m_walk.bytesAreCells()) return r.start + std::min(col, lastColumn(r));
    const std::size_t last = r.start + lastColumn(r);
    std::size_t pos = r.start;
    std::size_t cells = 0;
    while (pos < last) {
        const text::TextStep step = stepAt(pos, cells);
        if (cells + static_cast<std::size_t>(step.width) > col) break;
        cells += static_cast<std::size_t>(step.width);
        pos += step.length;
    }
    return pos;
}

// From the last row start held at or before pos, and each row walked past is held.
std::size_t TextEditor::rowStart(std::size_t pos) const {
    const std::size_t line = lineStart(pos);
    if (line == pos) return pos;
    const std::size_t held = m_rowStarts.rowAtOrBefore(line, pos);
    std::size_t start = held == RowStarts::npos ? line : held;
    for (;;) {
        const Row r = row(start);
        if (!r.wrapped || pos < r.next) return start;
        m_rowStarts.learn(line, start, readUpTo(r), r.next);
        start = r.next;
    }
}

std::size_t TextEditor::prevRowStart(std::size_t start) const {
    if (m_text[start - 1] != '\n') return rowStart(start - 1);
    std::size_t end = start - 1;
    if (end > 0 && m_text[end - 1] == '\r') --end;
    return rowStart(end);
}

// The last column the cursor can take on a row: a wrapped row's end is the next row's start.
std::size_t TextEditor::lastColumn(const Row& r) const {
    if (!r.wrapped) return r.length;
    return m_walk.bytesAreCells() ? r.length - 1 : prevPos(r.start + r.length) - r.start;
}

// The view after a change of text or size: the top is put back on a row start (an edit
// above it may have moved it inside a row), then scrolled to the cursor.
void TextEditor::textChanged() {
    if (m_multiLine) m_top = rowStart(snapBack(std::min(m_top, m_text.size())));
    keepCursorVisible();
}

void TextEditor::keepCursorVisible() {
    if (!m_multiLine) {
        const std::size_t n = m_text.size();
        m_left = std::min(m_left, n >= m_cols ? n - m_cols + 1 : 0);
        if (m_cursor < m_left) {
            m_left = m_cursor;
        } else if (m_cursor - m_left >= m_cols) {
            m_left = m_cursor - m_cols + 1;
        }
        return;
    }
    if (m_cursor < m_top) {
        // The end of a full row shows at the start of the row below: it may be the top one.
        const std::size_t own = rowStart(m_cursor);
        const bool below = fullRowEnd(row(own), m_cursor);
        m_top = below && (m_rows == 1 || row(own).next == m_top) ? row(own).next : own;
        return;
    }
    std::size_t start = m_top;
    std::size_t r = 0;
    // Drawn from this same first row, the rows before any change since stand as drawn.
    const std::vector<ViewRow>& drawnRows = m_drawn.rows();
    if (m_drawnView.top == m_top && m_drawn.inputs().cols == m_cols) {
        for (const std::size_t drawn = std::min(m_rows, drawnRows.size()); r < drawn; ++r) {
            const Row& line = drawnRows[r].line;
            if (!drawnRows[r].laidOut || (m_change.any && readUpTo(line) > m_change.from)) break;
            if (onRow(line, m_cursor) && (!fullRowEnd(line, m_cursor) || r + 1 < m_rows)) return;
            if (!line.hasNext) break;
            start = line.next;
        }
    }
    for (; r < m_rows; ++r) {
        // The rows as last drawn, where the text under them stayed, spare laying them out.
        Row line{start, 0, false, start, false};
        if (r >= drawnRows.size() || !laidOutAsDrawn(drawnRows[r], start, line)) line = row(start);
        // The end of a full row shows in the row below, which must be in view too.
        if (onRow(line, m_cursor) && (!fullRowEnd(line, m_cursor) || r + 1 < m_rows)) return;
        if (!line.hasNext) break;
        start = line.next;
    }
    // Below the view: the row it shows in becomes the bottom row. That is the row below
    // its own for the end of a full row, a blank one past the text's end after the last.
    std::size_t top = rowStart(m_cursor);
    std::size_t above = m_rows - 1;
    if (fullRowEnd(row(top), m_cursor)) {
        if (above == 0) {
            m_top = row(top).next;
            return;
        }
        --above;
    }
    for (; above > 0 && top > 0; --above) top = prevRowStart(top);
    m_top = top;
}

// Drawing.

void TextEditor::draw(const Painter& painter, int fg, int bg, bool focused) const {
    if (m_multiLine) {
        drawRows(painter, fg, bg, focused);
    } else {
        drawLine(painter, fg, bg, focused);
    }
}

void TextEditor::drawRows(const Painter& painter, int fg, int bg, bool focused) const {
    const int cols = static_cast<int>(m_cols);
    const int rows = static_cast<int>(m_rows);
    if (!m_drawn.keep(painter, DrawnFrom{m_cols, fg, bg})) m_change = {};
    std::vector<ViewRow>& before = m_drawn.rows();
    if (viewAsDrawn()) return placeCursorAsDrawn(painter, focused);
    m_drawing.resize(m_rows);
    m_sources.assign(m_rows, -1);
    // Each row laid out, and where the target still shows it: in place, or in another
    // row when the text scrolled or lines came in above it.
    const std::pair<std::size_t, std::size_t> marked{blockStart(), blockEnd()};
    if (focused && cursorJustAbove()) painter.cursor(0, 0);
    bool up = false;
    bool down = false;
    std::size_t next = 0;
    std::size_t start = m_top;
    bool more = true;
    int r = 0;
    // The rows above the change, with no block then or now, are what the loop below
    // would find them: each taken as it was drawn, where the target still shows it.
    // Typing changes a row or two; in a frame of edits these are most of the rest.
    if (!hasBlock()) {
        for (; r < rows && static_cast<std::size_t>(r) < before.size(); ++r) {
            const ViewRow& was = before[static_cast<std::size_t>(r)];
            const Row& line = was.line;
            if (!was.laidOut || line.start != start || was.blockFrom != 0 || was.blockTo != 0 || was.markedBreak ||
                (m_change.any && readUpTo(line) > m_change.from) || !m_drawn.shown(static_cast<std::size_t>(r))) {
                break;
            }
            m_drawing[static_cast<std::size_t>(r)] = was;
            m_sources[static_cast<std::size_t>(r)] = r;
            if (focused && onRow(line, m_cursor)) placeCursor(painter, r, columnOf(start, m_cursor));
            next = static_cast<std::size_t>(r) + 1;
            start = line.next;
            if (!line.hasNext) {
                more = false;
                ++r;
                break;
            }
        }
    }
    for (; r < rows; ++r) {
        ViewRow& row = m_drawing[static_cast<std::size_t>(r)];
        // Past the text's end a row is blank, as an empty line is.
        Row& line = row.line;
        line = Row{start, 0, false, start, false};
        int source = -1;
        if (more) {
            source = shownAt(next, start, line);
        } else if (static_cast<std::size_t>(r) < before.size() && !before[static_cast<std::size_t>(r)].laidOut &&
                   m_drawn.shown(static_cast<std::size_t>(r))) {
            source = r;
        }
        row.markedBreak = false;
        row.blockFrom = row.blockTo = 0;
        if (marked.first != marked.second) {
            const std::size_t end = start + line.length;
            // A marked line break shows as one marked cell after its line.
            row.markedBreak = more && line.hasNext && line.next > end && line.cells < m_cols && end >= marked.first &&
                              end < marked.second;
            // An empty part marked draws as none, wherever it lies.
            row.blockFrom = std::clamp(marked.first, start, end) - start;
            row.blockTo = std::clamp(marked.second, start, end) - start;
            if (row.blockFrom == row.blockTo) row.blockFrom = row.blockTo = 0;
        }
        if (source >= 0) {
            const ViewRow& was = before[static_cast<std::size_t>(source)];
            if (was.blockFrom != row.blockFrom || was.blockTo != row.blockTo || was.markedBreak != row.markedBreak) {
                source = -1;
            }
        }
        up = up || source > r;
        down = down || (source >= 0 && source < r);
        m_sources[static_cast<std::size_t>(r)] = source;
        row.laidOut = more;
        if (more && focused && onRow(line, m_cursor)) {
            placeCursor(painter, r, columnOf(start, m_cursor));
        }
        more = more && line.hasNext;
        start = line.next;
    }
    // Rows move in the order that reads each before anything overwrites it; when some
    // move up and others down, those are drawn instead.
    if (up && down) {
        for (int r = 0; r < rows; ++r) {
            if (m_sources[static_cast<std::size_t>(r)] != r) m_sources[static_cast<std::size_t>(r)] = -1;
        }
    }
    const auto place = [&](int r) {
        ViewRow& row = m_drawing[static_cast<std::size_t>(r)];
        const int source = m_sources[static_cast<std::size_t>(r)];
        if (source >= 0) {
            if (source != r) painter.copyRow(source, r);
        } else {
            const Row& line = row.line;
            drawSpan(painter, r, line.start, line.length, fg, bg);
            int c = static_cast<int>(line.cells);
            if (row.markedBreak) painter.put(r, c++, ' ', bg, fg);
            painter.fill(r, c, 1, cols - c, ' ', fg, bg);
        }
    };
    if (down) {
        for (int r = rows - 1; r >= 0; --r) place(r);
    } else {
        for (int r = 0; r < rows; ++r) place(r);
    }
    before.swap(m_drawing);
    m_drawn.drawn(rows);
    m_change = {};
    m_drawnView = DrawnView{m_top, hasBlock() ? blockStart() : 0, hasBlock() ? blockEnd() : 0};
}

// Whether every row of the view would be left as it stands: the text, the view's top
// and the block are as they were drawn, and the target still shows every row as drawn.
// Most keys only move the cursor.
bool TextEditor::viewAsDrawn() const {
    if (m_change.any || m_drawnView.top != m_top || m_drawn.rows().size() != m_rows) return false;
    if (m_drawnView.blockStart != (hasBlock() ? blockStart() : 0) ||
        m_drawnView.blockEnd != (hasBlock() ? blockEnd() : 0)) {
        return false;
    }
    return m_drawn.allShown();
}

// The cursor placed as drawRows places it, on the rows as drawn.
void TextEditor::placeCursorAsDrawn(const Painter& painter, bool focused) const {
    if (!focused) return;
    if (cursorJustAbove()) painter.cursor(0, 0);
    for (std::size_t r = 0; r < m_rows; ++r) {
        const ViewRow& row = m_drawn.rows()[r];
        if (!row.laidOut) break;
        const Row& line = row.line;
        if (onRow(line, m_cursor)) {
            placeCursor(painter, static_cast<int>(r), columnOf(line.start, m_cursor));
        }
    }
}

// The screen cursor at column col of view row r: the end of a full row shows at the
// start of the row below.
void TextEditor::placeCursor(const Painter& painter, int r, std::size_t col) const {
    if (col < m_cols) {
        painter.cursor(r, static_cast<int>(col));
    } else {
        painter.cursor(r + 1, 0);
    }
}

// Whether the cursor is the end of the full row just above the view, which shows at the
// start of the view's first row.
bool TextEditor::cursorJustAbove() const {
    if (m_cursor >= m_top) return false;
    const std::size_t own = rowStart(m_cursor);
    const Row line = row(own);
    return fullRowEnd(line, m_cursor) && line.next == m_top;
}

// The row drawn before that stands on the bytes the row from `start` now needs and that
// the target still shows, with `line` its layout now; else -1, with `line` laid out
// afresh. `next` walks the rows drawn before, whose starts only grow.
int TextEditor::shownAt(std::size_t& next, std::size_t start, Row& line) const {
    const std::vector<ViewRow>& before = m_drawn.rows();
    while (next < before.size() && before[next].laidOut) {
        if (laidOutAsDrawn(before[next], start, line)) {
            const auto source = static_cast<int>(next++);
            return m_drawn.shown(static_cast<std::size_t>(source)) ? source : -1;
        }
        // Rows of the change, and rows that start before this one, stand on nothing it needs.
        const Row& then = before[next].line;
        const std::ptrdiff_t shift = !m_change.any || readUpTo(then) <= m_change.from ? 0 : m_change.shift;
        if (static_cast<std::ptrdiff_t>(then.start) + shift > static_cast<std::ptrdiff_t>(start)) break;
        ++next;
    }
    line = row(start);
    return -1;
}

// Where the bytes a row's layout was read from end: its line break when it found one
// within a view's width and two more bytes, else those bytes.
std::size_t TextEditor::readUpTo(const Row& line) const {
    if (!m_walk.bytesAreCells()) return line.readTo;
    const bool broken = line.hasNext && line.next != line.start + line.length;
    return broken ? line.next : line.start + m_cols + 2;
}

// Whether the row drawn then, now starting at `start`, stands on the same bytes: wholly
// before the change, or wholly after it and moved with it. Then `line` is its layout now.
bool TextEditor::laidOutAsDrawn(const ViewRow& drawn, std::size_t start, Row& line) const {
    if (!drawn.laidOut || m_drawn.inputs().cols != m_cols) return false;
    const Row& then = drawn.line;
    if (!m_change.any || readUpTo(then) <= m_change.from) {
        if (then.start != start) return false;
        line = then;
        return true;
    }
    const std::ptrdiff_t now = static_cast<std::ptrdiff_t>(then.start) + m_change.shift;
    if (now < static_cast<std::ptrdiff_t>(m_change.to) || static_cast<std::size_t>(now) != start) return false;
    const auto moved = [&](std::size_t pos) { return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pos) + m_change.shift); };
    line = Row{start, then.length, then.hasNext, moved(then.next), then.wrapped, then.cells, moved(then.readTo)};
    return true;
}

void TextEditor::drawLine(const Painter& painter, int fg, int bg, bool focused) const {
    const std::size_t shown = std::min(m_cols, m_text.size() - m_left);
    drawSpan(painter, 0, m_left, shown, fg, bg);
    const int cols = static_cast<int>(m_cols);
    painter.fill(0, static_cast<int>(shown), 1, cols - static_cast<int>(shown), ' ', fg, bg);
    painter.fill(1, 0, static_cast<int>(m_rows) - 1, cols, ' ', fg, bg);
    if (focused) painter.cursor(0, static_cast<int>(m_cursor - m_left));
}

// Bytes [pos, pos + length) from the start of a row, the part inside the block in
// swapped colours.
void TextEditor::drawSpan(const Painter& painter, int row, std::size_t pos, std::size_t length, int fg,
                          int bg) const {
    const std::size_t end = pos + length;
    const std::size_t from = std::clamp(blockStart(), pos, end);
    const std::size_t to = std::clamp(blockEnd(), pos, end);
    const auto paint = [&](std::size_t p, std::size_t length, int fore, int back) {
        if (length == 0) return;
        const text::TextPieces bytes = m_text.pieces(p, length);
        painter.text(row, static_cast<int>(p - pos), bytes.first, fore, back);
        painter.text(row, static_cast<int>(p - pos + bytes.first.size()), bytes.second, fore, back);
    };
    if (m_walk.bytesAreCells()) {
        paint(pos, from - pos, fg, bg);
        paint(from, to - from, bg, fg);
        paint(to, end - to, fg, bg);
        return;
    }
    // Step by step into cells: a byte that forms no character shows reversed.
    m_cells.clear();
    for (std::size_t at = pos; at < end;) {
        const text::TextStep step = stepAt(at, m_cells.size());
        const bool marked = at >= from && at < to;
        const bool reversed = marked != (step.kind == text::TextStep::Kind::Invalid);
        const auto fore = static_cast<std::uint8_t>(reversed ? bg : fg);
        const auto back = static_cast<std::uint8_t>(reversed ? fg : bg);
        if (step.kind == text::TextStep::Kind::Tab) {
            m_cells.insert(m_cells.end(), static_cast<std::size_t>(step.width), term::Cell{' ', fore, back});
        } else if (step.width == 2) {
            m_cells.push_back(term::Cell{step.glyph, fore, back, term::CellWidth::Two, step.marks});
            m_cells.push_back(term::Cell{0, fore, back, term::CellWidth::Continuation});
        } else {
            m_cells.push_back(term::Cell{step.glyph, fore, back, term::CellWidth::One, step.marks});
        }
        at += step.length;
    }
    // A row's first step may be wider than the view (a tab, a wide glyph in a box one
    // cell wide): it is cut at the view's edge, and a wide glyph cut in two shows blank.
    if (m_cells.size() > m_cols) {
        m_cells.resize(m_cols);
        term::Cell& last = m_cells.back();
        if (last.width == term::CellWidth::Two) last = term::Cell{' ', last.fg, last.bg};
    }
    painter.cells(row, 0, m_cells);
}

}  // namespace krx::forms
