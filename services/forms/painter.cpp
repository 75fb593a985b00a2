/*
 * Draws text, cells, fills and frames into a part of the screen buffer. A painter is an origin, to
 * which coordinates are relative, and a clip rectangle in screen coordinates; area derives a
 * smaller painter from it, and what falls outside the clip is left out. The stamp methods let a
 * caller remember the rows it drew with rowStamps and later ask carries whether they still stand
 * there, so that it can skip drawing.
 */
#include "services/forms/painter.h"

#include <algorithm>
#include <cstring>

#include "services/forms/look.h"

namespace krx::forms {

Painter::Painter(term::ScreenBuffer& screen)
    : m_screen(&screen), m_clip{0, 0, screen.rows(), screen.cols()} {}

Painter Painter::area(int row, int col, int height, int width) const {
    Painter inner = *this;
    inner.m_originRow = m_originRow + row;
    inner.m_originCol = m_originCol + col;
    // Cut to the parent's clip, so a nested area cannot draw outside its parent: 20 columns
    // starting at column 70 of 80 keep 10. The origin is not cut, so coordinates stay the same for
    // a part that is half hidden.
    inner.m_clip = m_clip.intersect(Rect{inner.m_originRow, inner.m_originCol, height, width});
    return inner;
}

void Painter::put(int row, int col, std::uint8_t glyph, int fg, int bg) const {
    int r = m_originRow + row;
    int c = m_originCol + col;
    if (!m_clip.contains(r, c)) return;
    m_screen->put(r, c, term::Cell::cp437(glyph, fg, bg));
}

void Painter::text(int row, int col, std::string_view bytes, int fg, int bg) const {
    const int r = m_originRow + row;
    const int c = m_originCol + col;
    if (r < m_clip.top || r >= m_clip.bottom()) return;
    // One byte fills one cell. Text of 5 bytes at column 8 with the clip starting at 10 loses its
    // first 2 bytes and begins at 10.
    const int first = std::max(c, m_clip.left);
    const int last = std::min(c + static_cast<int>(bytes.size()), m_clip.right());
    // Must precede the subtractions below, which would wrap around as unsigned sizes.
    if (first >= last) return;
    const auto skip = static_cast<std::size_t>(first - c);
    m_screen->putText(r, first, bytes.substr(skip, static_cast<std::size_t>(last - first)), fg, bg);
}

void Painter::cells(int row, int col, std::span<const term::Cell> cells) const {
    const int r = m_originRow + row;
    const int c = m_originCol + col;
    if (r < m_clip.top || r >= m_clip.bottom()) return;
    const int first = std::max(c, m_clip.left);
    const int last = std::min(c + static_cast<int>(cells.size()), m_clip.right());
    if (first >= last) return;
    // Clipped like text, then passed on in one call for the whole run.
    m_screen->putCells(r, first, cells.subspan(static_cast<std::size_t>(first - c), static_cast<std::size_t>(last - first)));
}

void Painter::fill(int row, int col, int height, int width, std::uint8_t glyph, int fg, int bg) const {
    const Rect area = m_clip.intersect(Rect{m_originRow + row, m_originCol + col, height, width});
    if (area.height <= 0 || area.width <= 0) return;
    m_screen->fill(area.top, area.left, area.height, area.width, term::Cell::cp437(glyph, fg, bg));
}

void Painter::frame(int row, int col, int height, int width, FrameStyle style, int fg, int bg) const {
    const Painter box = area(row, col, height, width);
    // Rows go through frameRow, so one row of a frame can also be drawn by itself and come out the
    // same.
    for (int r = 0; r < height; ++r) box.frameRow(r, height, width, style, fg, bg);
}

// The painter's origin must be the box's top left corner; r counts from there. A box less than 2
// high or wide has no room for corners and draws nothing.
void Painter::frameRow(int r, int height, int width, FrameStyle style, int fg, int bg) const {
    if (height < 2 || width < 2 || r < 0 || r >= height) return;
    const FrameGlyphs& g = style == FrameStyle::Double ? kDoubleFrame : kSingleFrame;
    const int right = width - 1;
    if (r == 0 || r == height - 1) {
        const bool top = r == 0;
        put(r, 0, top ? g.topLeft : g.bottomLeft, fg, bg);
        // The line runs between the corners and does not overlap them, so no cell is written
        // twice. At width 2 it is empty.
        fill(r, 1, 1, width - 2, g.horizontal, fg, bg);
        put(r, right, top ? g.topRight : g.bottomRight, fg, bg);
    } else {
        put(r, 0, g.vertical, fg, bg);
        put(r, right, g.vertical, fg, bg);
    }
}

void Painter::copyRow(int from, int to) const {
    const int source = m_originRow + from;
    const int target = m_originRow + to;
    const auto inside = [&](int r) { return r >= m_clip.top && r < m_clip.bottom(); };
    // Copies the clip's full width, or nothing at all when either row lies outside the clip.
    if (!inside(source) || !inside(target) || m_clip.width <= 0 || source == target) return;
    m_screen->copyCells(source, target, m_clip.left, m_clip.width);
}

// A frame of one box alone compares and keeps the stamps of all its rows: row by row
// through rowStamp that cost more than drawing the key.
Painter::ClipRows Painter::clipRows(int count) const {
    if (m_clip.width <= 0) return {};
    // Which of the painter's rows the clip shows. With the origin at row 5, a clip of rows 7 to 11
    // and a count of 10, first is 2 and inside is 5.
    const int top = std::clamp(m_clip.top - m_originRow, 0, count);
    const int bottom = std::clamp(m_clip.bottom() - m_originRow, top, count);
    return {top, bottom - top};
}

std::span<const std::uint64_t> Painter::screenStamps(ClipRows rows) const {
    // With no row inside, the offset below could lie outside the stamps.
    if (rows.inside == 0) return {};
    return m_screen->rowStamps().subspan(static_cast<std::size_t>(m_originRow + rows.first),
                                         static_cast<std::size_t>(rows.inside));
}

void Painter::rowStamps(int count, std::vector<std::uint64_t>& stamps) const {
    // A negative count is treated as no rows.
    const ClipRows rows = clipRows(std::max(count, 0));
    // Every frame, for every part: only the rows outside the clip are zeroed.
    stamps.resize(static_cast<std::size_t>(std::max(count, 0)));
    const auto screen = screenStamps(rows);
    const auto inside = std::copy(screen.begin(), screen.end(), stamps.begin() + rows.first);
    // Rows outside the clip get 0, the value carries expects for them.
    std::fill(stamps.begin(), stamps.begin() + rows.first, 0);
    std::fill(inside, stamps.end(), 0);
}

bool Painter::carries(std::span<const std::uint64_t> stamps) const {
    // The stamps must come from rowStamps for the same rows. Those inside the clip have to equal
    // the screen's now.
    const int count = static_cast<int>(stamps.size());
    const ClipRows rows = clipRows(count);
    const auto screen = screenStamps(rows);
    const auto first = static_cast<std::size_t>(rows.first);
    // Every frame, for every part: the rows inside the clip compared as bytes at once.
    if (!screen.empty() && std::memcmp(screen.data(), stamps.data() + first, screen.size_bytes()) != 0) return false;
    // The usual case of a part in full view ends here.
    if (rows.inside == count) return true;
    const auto outside = [](std::span<const std::uint64_t> part) {
        return std::all_of(part.begin(), part.end(), [](std::uint64_t stamp) { return stamp == 0; });
    };
    // A row now outside the clip must have been outside when the stamps were taken; one scrolled
    // out of view since then holds its old stamp and fails.
    return outside(stamps.first(first)) && outside(stamps.subspan(first + static_cast<std::size_t>(rows.inside)));
}

void Painter::cursor(int row, int col) const {
    int r = m_originRow + row;
    int c = m_originCol + col;
    // Outside the clip the cursor is left as it was, not hidden.
    if (m_clip.contains(r, c)) m_screen->setCursor(r, c, true);
}

}  // namespace krx::forms
