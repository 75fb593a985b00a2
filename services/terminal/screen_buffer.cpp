#include "services/terminal/screen_buffer.h"

#include <algorithm>
#include <bit>
#include <atomic>
#include <stdexcept>
#include <tuple>

#include "services/text/utf8.h"

namespace krx::term {

namespace {

// One source of row stamps for every buffer, so that no two writes anywhere share one.
std::atomic<std::uint64_t> g_nextStamp{1};

}  // namespace

ScreenBuffer::ScreenBuffer(int rows, int cols)
    : m_rows(rows), m_cols(cols), m_cells(static_cast<std::size_t>(std::max(rows, 0) * std::max(cols, 0))) {
    // The cell vector is built before this check runs, which is why its size clamps negatives to
    // zero: -1 x 80 would otherwise ask for an enormous allocation first.
    if (rows <= 0 || cols <= 0) throw std::invalid_argument("screen buffer needs a positive size");
    m_stamps.resize(static_cast<std::size_t>(rows));
    stamp(0, rows);
}

// Stamps are left out, since two buffers drawn separately can show the same cells under different
// stamps.
bool ScreenBuffer::operator==(const ScreenBuffer& other) const {
    return m_rows == other.m_rows && m_cols == other.m_cols && m_cells == other.m_cells &&
           m_cursorRow == other.m_cursorRow && m_cursorCol == other.m_cursorCol &&
           m_cursorVisible == other.m_cursorVisible;
}

void ScreenBuffer::copyFrom(const ScreenBuffer& other) {
    if (m_rows != other.m_rows || m_cols != other.m_cols) {
        *this = other;
        return;
    }
    const auto cols = static_cast<std::size_t>(m_cols);
    // Most frames change a row or none: the search for the next one is the whole cost.
    auto mine = m_stamps.begin();
    auto theirs = other.m_stamps.begin();
    for (;;) {
        // Both stamp vectors have the same length here. With stamps 5, 6, 7 against 5, 9, 7, only
        // row 1 is copied, and it takes stamp 9 so that the next call skips it.
        std::tie(mine, theirs) = std::mismatch(mine, m_stamps.end(), theirs);
        if (mine == m_stamps.end()) break;
        const auto r = static_cast<std::size_t>(mine - m_stamps.begin());
        std::copy_n(&other.m_cells[r * cols], cols, &m_cells[r * cols]);
        *mine++ = *theirs++;
    }
    // The cursor has no stamp, so it is copied on every call.
    m_cursorRow = other.m_cursorRow;
    m_cursorCol = other.m_cursorCol;
    m_cursorVisible = other.m_cursorVisible;
}

// Rows [firstRow, lastRow) have just been written.
void ScreenBuffer::stamp(int firstRow, int lastRow) {
    if (firstRow >= lastRow) return;
    // One atomic add reserves the whole block: rows 3 to 5 with the counter at 10 get 10, 11 and
    // 12. Relaxed order is enough because only uniqueness matters.
    const std::uint64_t first =
        g_nextStamp.fetch_add(static_cast<std::uint64_t>(lastRow - firstRow), std::memory_order_relaxed);
    for (int r = firstRow; r < lastRow; ++r) m_stamps[static_cast<std::size_t>(r)] = first + static_cast<std::uint64_t>(r - firstRow);
}

bool ScreenBuffer::inside(int row, int col) const {
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

const Cell& ScreenBuffer::at(int row, int col) const {
    if (!inside(row, col)) throw std::out_of_range("cell outside the screen buffer");
    return m_cells[static_cast<std::size_t>(row * m_cols + col)];
}

void ScreenBuffer::put(int row, int col, Cell cell) {
    if (!inside(row, col)) return;
    Cell& at = m_cells[static_cast<std::size_t>(row * m_cols + col)];
    if (sameCell(at, cell)) return;
    at = cell;
    mend(row, col, col + 1);
    stamp(row, row + 1);
}

void ScreenBuffer::mend(int row, int from, int to) {
    Cell* cells = &m_cells[static_cast<std::size_t>(row * m_cols)];
    const auto blank = [](Cell& cell) { cell = Cell{' ', cell.fg, cell.bg}; };
    const auto half = [&](int col, CellWidth width) { return col >= 0 && col < m_cols && cells[col].width == width; };
    // The first cell written, and the one before it; the last, and the one after it.
    if (half(from, CellWidth::Continuation) && !half(from - 1, CellWidth::Two)) blank(cells[from]);
    if (half(from - 1, CellWidth::Two) && !half(from, CellWidth::Continuation)) blank(cells[from - 1]);
    if (half(to - 1, CellWidth::Two) && !half(to, CellWidth::Continuation)) blank(cells[to - 1]);
    if (half(to, CellWidth::Continuation) && !half(to - 1, CellWidth::Two)) blank(cells[to]);
}

// Column -2 with 5 cells gives skip 2, column 0 and count 3; a count of 0 means nothing is
// visible.
ScreenBuffer::Span ScreenBuffer::clip(int row, int col, std::size_t count) {
    if (row < 0 || row >= m_rows || col >= m_cols) return {};
    std::size_t skip = 0;
    if (col < 0) {
        skip = static_cast<std::size_t>(-col);
        if (skip >= count) return {};
        col = 0;
    }
    const std::size_t room = static_cast<std::size_t>(m_cols - col);
    return {&m_cells[static_cast<std::size_t>(row * m_cols + col)], skip, std::min(count - skip, room)};
}

// Both writers clip once per call and then write straight into the row: drawing the
// editing box on every frame is the hot path.
void ScreenBuffer::putText(int row, int col, std::string_view bytes, int fg, int bg) {
    const Span span = clip(row, col, bytes.size());
    // A cell as its two words: the colours' with the glyph's bits in them, which are
    // all that change from byte to byte. So a cell costs a few instructions to compare
    // or write (built field by field, each cost several times as much).
    const CellWords colours = wordsOf(Cell{0, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
    const auto cellAt = [&](std::size_t i) {
        const char32_t glyph = text::cp437CellGlyph(static_cast<std::uint8_t>(bytes[span.skip + i]));
        return CellWords{colours.low | glyphWord(glyph), colours.high};
    };
    // Most writes leave the row as it stands: compared up to the first cell that
    // differs, written from there on.
    std::size_t i = 0;
    while (i < span.count && wordsOf(span.cells[i]) == cellAt(i)) ++i;
    // Cells written as they stood leave the row as it was, wide glyphs and all.
    if (i == span.count) return;
    for (; i < span.count; ++i) setWords(span.cells[i], cellAt(i));
    const int first = static_cast<int>(span.cells - &m_cells[static_cast<std::size_t>(row * m_cols)]);
    mend(row, first, first + static_cast<int>(span.count));
    stamp(row, row + 1);
}

void ScreenBuffer::putCells(int row, int col, std::span<const Cell> cells) {
    const Span span = clip(row, col, cells.size());
    if (span.count == 0) return;
    const Cell* from = cells.data() + span.skip;
    if (sameCells(span.cells, from, span.count)) return;
    std::copy_n(from, span.count, span.cells);
    const int first = static_cast<int>(span.cells - &m_cells[static_cast<std::size_t>(row * m_cols)]);
    mend(row, first, first + static_cast<int>(span.count));
    stamp(row, row + 1);
}

void ScreenBuffer::copyCells(int from, int to, int col, int count) {
    if (from < 0 || from >= m_rows || from == to || count <= 0) return;
    const Span span = clip(to, col, static_cast<std::size_t>(count));
    if (span.count == 0) return;
    const auto cols = static_cast<std::size_t>(m_cols);
    const Cell* target = &m_cells[static_cast<std::size_t>(to) * cols];
    const Cell* source = &m_cells[static_cast<std::size_t>(from) * cols];
    const auto first = static_cast<std::size_t>(span.cells - target);
    const std::size_t end = first + span.count;
    const bool changes = !sameCells(span.cells, source + first, span.count);
    std::copy_n(source + first, span.count, span.cells);
    mend(to, static_cast<int>(first), static_cast<int>(end));
    if (sameCells(target, source, first) && sameCells(target + end, source + end, cols - end)) {
        m_stamps[static_cast<std::size_t>(to)] = m_stamps[static_cast<std::size_t>(from)];
    } else if (changes) {
        stamp(to, to + 1);
    }
}

void ScreenBuffer::fill(int top, int left, int height, int width, Cell cell) {
    const int firstRow = std::max(top, 0);
    const int lastRow = std::min(top + height, m_rows);
    const int firstCol = std::max(left, 0);
    const int lastCol = std::min(left + width, m_cols);
    if (firstCol >= lastCol || firstRow >= lastRow) return;
    const auto count = static_cast<std::size_t>(lastCol - firstCol);
    Cell* const first = &m_cells[static_cast<std::size_t>(firstRow * m_cols + firstCol)];
    if (count == 1) return fillColumn(first, firstRow, lastRow, firstCol, cell);
    // Wide areas: cell by cell along the first row, then the other rows copied from it,
    // as copying costs less per cell than building cells. Narrow ones cost less cell by
    // cell.
    Cell* row = first;
    for (int r = firstRow; r < lastRow; ++r, row += m_cols) {
        // All the same as the first, which is the cell: one comparison of the row with
        // itself shifted by a cell.
        if (sameCell(*row, cell) && sameCells(row, row + 1, count - 1)) continue;
        if (r == firstRow || count < kCopiedWidth) {
            std::fill_n(row, count, cell);
        } else {
            std::copy_n(first, count, row);
        }
        mend(r, firstCol, lastCol);
        stamp(r, r + 1);
    }
}

// A frame's sides, every frame: one compare a row, the cell's words held.
void ScreenBuffer::fillColumn(Cell* at, int firstRow, int lastRow, int col, Cell cell) {
    for (int r = firstRow; r < lastRow; ++r, at += m_cols) {
        if (sameCell(*at, cell)) [[likely]] continue;
        *at = cell;
        mend(r, col, col + 1);
        stamp(r, r + 1);
    }
}

void ScreenBuffer::clear(Cell cell) { fill(0, 0, m_rows, m_cols, cell); }

// Stored unchecked, so the position may lie outside the grid.
void ScreenBuffer::setCursor(int row, int col, bool visible) {
    m_cursorRow = row;
    m_cursorCol = col;
    m_cursorVisible = visible;
}

std::string ScreenBuffer::rowText(int row) const {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(m_cols));
    for (const Cell& cell : this->row(row)) {
        if (cell.width == CellWidth::Continuation) continue;
        const std::optional<std::uint8_t> byte =
            cell.glyph == 0 ? std::optional<std::uint8_t>(0) : text::unicodeToCp437(cell.glyph);
        bytes.push_back(static_cast<char>(byte.value_or('?')));
    }
    return bytes;
}

std::string ScreenBuffer::rowUtf8(int row) const {
    std::string out;
    for (const Cell& cell : this->row(row)) {
        if (cell.width == CellWidth::Continuation) continue;
        text::appendUtf8(out, cell.glyph == 0 ? U' ' : cell.glyph);
        for (const char32_t mark : cell.marks) {
            if (mark != 0) text::appendUtf8(out, mark);
        }
    }
    return out;
}

}  // namespace krx::term
