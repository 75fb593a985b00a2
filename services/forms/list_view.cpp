/*
 * Keeps the highlight and scroll position of a column of entries and draws the part in view. The
 * entries stay with the caller, who passes their count and the rows in view, so these must
 * describe the same list from call to call. Keys and presses move the highlight and then scroll to
 * it; the wheel moves the scroll position alone. chooseByKey and chooseByMouse wrap these moves
 * and report what the input did.
 */
#include "services/forms/list_view.h"

#include <algorithm>

namespace krx::forms {

// A frame needs 3 x 3 to leave one cell inside; a smaller list goes unframed and uses its whole
// area.
Rect ListView::inner(int height, int width) {
    if (height >= 3 && width >= 3) return Rect{1, 1, height - 2, width - 2};
    return Rect{0, 0, height, width};
}

void ListView::select(int index, int count, int rows) {
    // An index of -1 clears the highlight, and keepInView then leaves the scroll position as it
    // is.
    m_highlight = count == 0 ? -1 : std::clamp(index, -1, count - 1);
    keepInView(rows);
}

void ListView::keepInView(int rows) {
    if (rows <= 0 || m_highlight < 0) return;
    if (m_highlight < m_scroll) m_scroll = m_highlight;
    // With 5 rows in view from entry 0, highlighting entry 7 scrolls to 7 - 5 + 1 = 3, so entries
    // 3 to 7 show.
    if (m_highlight >= m_scroll + rows) m_scroll = m_highlight - rows + 1;
}

bool ListView::key(const term::KeyEvent& key, int count, int rows) {
    if (key.mods.alt || key.mods.ctrl) return false;
    // One row less than the view: with 10 rows and entry 9 at the bottom, PageDown goes to 18, and
    // entry 9 becomes the top row.
    int page = std::max(1, rows - 1);
    int target;
    switch (key.key) {
    case term::Key::Up: target = m_highlight < 0 ? 0 : m_highlight - 1; break;
    case term::Key::Down: target = m_highlight + 1; break;
    case term::Key::Home: target = 0; break;
    case term::Key::End: target = count - 1; break;
    case term::Key::PageUp: target = m_highlight - page; break;
    case term::Key::PageDown: target = m_highlight < 0 ? page - 1 : m_highlight + page; break;
    default: return false;
    }
    // Moves stop at the ends and do not wrap. An empty list keeps its highlight but still takes
    // the key.
    if (count > 0) m_highlight = std::clamp(target, 0, count - 1);
    keepInView(rows);
    return true;
}

ListView::Choice ListView::chooseByKey(const term::KeyEvent& key, int count, int rows) {
    if (key.key == term::Key::Enter && !key.mods.alt && !key.mods.ctrl) return {true, false, m_highlight >= 0};
    const int before = m_highlight;
    if (!this->key(key, count, rows)) return {};
    // Up on the first entry is taken, yet chooses nothing.
    return {true, m_highlight != before, false};
}

ListView::Choice ListView::chooseByMouse(const term::MouseEvent& event, int row, int col, int height, int width,
                                         int count) {
    const int rows = inner(height, width).height;
    if (event.action == term::MouseAction::WheelUp || event.action == term::MouseAction::WheelDown) {
        wheel(event.action == term::MouseAction::WheelUp, count, rows);
        return {true, false, false};
    }
    if (event.action != term::MouseAction::Press && event.action != term::MouseAction::DoubleClick) return {};
    const int index = entryAt(row, col, height, width, count);
    if (index < 0) return {};
    // Compared before select overwrites the highlight.
    const bool differs = index != m_highlight;
    select(index, count, rows);
    return {true, differs, event.action == term::MouseAction::DoubleClick};
}

int ListView::entryAt(int row, int col, int height, int width, int count) const {
    Rect in = inner(height, width);
    if (!in.contains(row, col)) return -1;
    // In a framed list scrolled to 4, row 2 is entry 4 + 2 - 1 = 5.
    int index = m_scroll + row - in.top;
    return index < count ? index : -1;
}

void ListView::wheel(bool up, int count, int rows) {
    // 12 entries in 5 rows scroll no further than 7, which keeps the last page full.
    int most = std::max(0, count - rows);
    m_scroll = std::clamp(m_scroll + (up ? -1 : 1), 0, most);
}

void ListView::draw(const Painter& painter, int height, int width, const std::vector<std::string>& rows, int fg,
                    int bg, bool focused) const {
    painter.fill(0, 0, height, width, ' ', fg, bg);
    Rect in = inner(height, width);
    if (in.top == 1) painter.frame(0, 0, height, width, FrameStyle::Single, fg, bg);
    Painter list = painter.area(in.top, in.left, in.height, in.width);
    // The highlight is inverse while the list has the focus, a grey bar otherwise.
    for (int r = 0; r < in.height; ++r) {
        int index = m_scroll + r;
        if (index >= static_cast<int>(rows.size())) break;
        bool lit = index == m_highlight;
        int rowFg = lit ? bg : fg;
        int rowBg = lit ? fg : bg;
        if (lit && !focused) {
            rowFg = fg;
            // The bar must differ from the list's own background, so a list on 7 gets 8.
            rowBg = bg == 7 ? 8 : 7;
        }
        list.fill(r, 0, 1, in.width, ' ', rowFg, rowBg);
        list.text(r, 0, rows[static_cast<std::size_t>(index)], rowFg, rowBg);
    }
}

}  // namespace krx::forms
