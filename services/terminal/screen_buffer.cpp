#include "services/terminal/screen_buffer.h"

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
    for (unsigned char byte : bytes) {
        put(row, col++, Cell{byte, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
    }
}

void ScreenBuffer::fill(int top, int left, int height, int width, Cell cell) {
    for (int r = top; r < top + height; ++r) {
        for (int c = left; c < left + width; ++c) put(r, c, cell);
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
