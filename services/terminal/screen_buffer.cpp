#include "services/terminal/screen_buffer.h"

#include <algorithm>
#include <stdexcept>

namespace krx::term {

ScreenBuffer::ScreenBuffer(int rows, int cols)
    : m_rows(rows), m_cols(cols), m_cells(static_cast<std::size_t>(rows * cols)) {
    if (rows <= 0 || cols <= 0) throw std::invalid_argument("screen buffer needs a positive size");
}

bool ScreenBuffer::inside(int row, int col) const {
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

const Cell& ScreenBuffer::at(int row, int col) const {
    if (!inside(row, col)) throw std::out_of_range("cell outside the screen buffer");
    return m_cells[static_cast<std::size_t>(row * m_cols + col)];
}

void ScreenBuffer::put(int row, int col, Cell cell) {
    if (inside(row, col)) m_cells[static_cast<std::size_t>(row * m_cols + col)] = cell;
}

void ScreenBuffer::putText(int row, int col, std::string_view bytes, int fg, int bg) {
    // Clipped once per call, then written straight into the row: drawing the editing
    // box on every keystroke is the hot path.
    if (row < 0 || row >= m_rows) return;
    std::size_t skip = 0;
    if (col < 0) {
        skip = static_cast<std::size_t>(-col);
        if (skip >= bytes.size()) return;
        col = 0;
    }
    if (col >= m_cols) return;
    const std::size_t room = static_cast<std::size_t>(m_cols - col);
    const std::size_t count = std::min(bytes.size() - skip, room);
    Cell* cell = &m_cells[static_cast<std::size_t>(row * m_cols + col)];
    const auto f = static_cast<std::uint8_t>(fg);
    const auto b = static_cast<std::uint8_t>(bg);
    for (std::size_t i = 0; i < count; ++i) {
        cell[i] = Cell{static_cast<std::uint8_t>(bytes[skip + i]), f, b};
    }
}

void ScreenBuffer::fill(int top, int left, int height, int width, Cell cell) {
    const int firstRow = std::max(top, 0);
    const int lastRow = std::min(top + height, m_rows);
    const int firstCol = std::max(left, 0);
    const int lastCol = std::min(left + width, m_cols);
    if (firstCol >= lastCol) return;
    for (int r = firstRow; r < lastRow; ++r) {
        Cell* row = &m_cells[static_cast<std::size_t>(r * m_cols)];
        std::fill(row + firstCol, row + lastCol, cell);
    }
}

void ScreenBuffer::clear(Cell cell) {
    for (Cell& c : m_cells) c = cell;
}

void ScreenBuffer::setCursor(int row, int col, bool visible) {
    m_cursorRow = row;
    m_cursorCol = col;
    m_cursorVisible = visible;
}

std::string ScreenBuffer::rowText(int row) const {
    std::string text;
    text.reserve(static_cast<std::size_t>(m_cols));
    for (int c = 0; c < m_cols; ++c) text.push_back(static_cast<char>(at(row, c).glyph));
    return text;
}

}  // namespace krx::term
