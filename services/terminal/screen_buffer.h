#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "services/text/cp437.h"

namespace krx::term {

// How much of its glyph a cell holds: all of a one-cell glyph, the first cell of a wide
// one, or the second (whose own glyph is not shown).
enum class CellWidth : std::uint16_t { Continuation = 0, One = 1, Two = 2 };

// One character cell: the glyph it shows with up to two combining marks, its two colours
// (0..15, DOS order) and its part of the glyph. Glyph 0 shows as a blank, as code page
// 437 shows byte 0x00, and stays a cell apart from a space. In a buffer a Two cell is
// always followed by its Continuation, in the same colours.
struct Cell {
    char32_t glyph = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    CellWidth width = CellWidth::One;
    std::array<char32_t, 2> marks{};
    bool operator==(const Cell&) const = default;

    // The cell of a code page 437 byte.
    static Cell cp437(std::uint8_t byte, int fg, int bg) {
        return Cell{text::cp437CellGlyph(byte), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
    }
};

static_assert(sizeof(Cell) == 2 * sizeof(std::uint64_t) && std::has_unique_object_representations_v<Cell>,
              "rows of cells are compared as bytes");

// A cell's bytes as two words. A field's bits stand in the same place in every cell,
// so the words of cells whose fields do not overlap combine with |.
struct CellWords {
    std::uint64_t low;
    std::uint64_t high;
    bool operator==(const CellWords&) const = default;
};
static_assert(sizeof(CellWords) == sizeof(Cell));

inline CellWords wordsOf(const Cell& cell) { return std::bit_cast<CellWords>(cell); }

inline void setWords(Cell& cell, const CellWords& words) { std::memcpy(static_cast<void*>(&cell), &words, sizeof words); }

// The glyph's bits of a cell's low word, the other fields' all 0.
static_assert(offsetof(Cell, glyph) == 0 && sizeof(char32_t) == 4);
inline std::uint64_t glyphWord(char32_t glyph) {
    return std::endian::native == std::endian::little ? std::uint64_t{glyph} : std::uint64_t{glyph} << 32;
}

// Whether two cells are the same: their bytes as two words, which costs a fraction of
// comparing member by member or calling memcmp.
inline bool sameCell(const Cell& a, const Cell& b) {
    const CellWords x = wordsOf(a);
    const CellWords y = wordsOf(b);
    return ((x.low ^ y.low) | (x.high ^ y.high)) == 0;
}

// Whether count cells from a and from b are the same, compared as bytes.
inline bool sameCells(const Cell* a, const Cell* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(Cell)) == 0;
}

// The text screen the toolkit draws into. Backends only ever read it; nothing here
// touches a terminal. Writes outside the buffer are clipped, never an error.
class ScreenBuffer {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    explicit ScreenBuffer(int rows = kRows, int cols = kCols);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }

    const Cell& at(int row, int col) const;
    // The cells of one row, left to right; the row must be inside the buffer.
    std::span<const Cell> row(int row) const {
        if (row < 0 || row >= m_rows) throw std::out_of_range("row outside the screen buffer");
        return {&m_cells[static_cast<std::size_t>(row * m_cols)], static_cast<std::size_t>(m_cols)};
    }
    void put(int row, int col, Cell cell);
    // Writes code page 437 bytes left to right from (row, col), one cell per byte,
    // clipped at the edge.
    void putText(int row, int col, std::string_view bytes, int fg, int bg);
    // Writes cells left to right from (row, col), clipped at the edge. A wide glyph cut
    // by the edge, or by this write over part of it, leaves a blank.
    void putCells(int row, int col, std::span<const Cell> cells);
    // Copies count cells from (from, col) to (to, col), clipped at the edges. When row
    // `to` then holds the cells of row `from`, it takes that row's stamp, as a copy does:
    // so a scrolled text's rows are known by their stamps wherever they moved.
    void copyCells(int from, int to, int col, int count);
    void fill(int top, int left, int height, int width, Cell cell);
    void clear(Cell cell = {});

    // Where typing goes; the backend shows its terminal cursor there when visible.
    void setCursor(int row, int col, bool visible);
    int cursorRow() const { return m_cursorRow; }
    int cursorCol() const { return m_cursorCol; }
    bool cursorVisible() const { return m_cursorVisible; }

    // The code page 437 bytes of one row's glyphs ('?' for a glyph it lacks, nothing for
    // the second cell of a wide one), for tests and golden pictures.
    std::string rowText(int row) const;
    // The same in UTF-8, marks included, 0 as a blank.
    std::string rowUtf8(int row) const;

    // A mark that changes whenever a write changes the row's cells; a write that leaves
    // them as they were leaves it. A mark names the cells the row held when it got it:
    // marks are never reused for other cells, and copies keep them (of the buffer, or
    // of a row into another that copyCells leaves the same). So a row that carries a
    // mark seen before holds the same cells as then, in this buffer or a copy: whoever
    // draws from the buffer can skip the rows it has already seen, and a frame drawn
    // whole again leaves the marks of the rows it did not change.
    // 0 for a row outside the buffer, which no write reaches.
    std::uint64_t rowStamp(int row) const {
        return row >= 0 && row < m_rows ? m_stamps[static_cast<std::size_t>(row)] : 0;
    }
    // Every row's stamp, top first: comparing them all at once costs less than asking
    // row by row.
    std::span<const std::uint64_t> rowStamps() const { return m_stamps; }

    // Becomes a copy of other, stamps and all, copying only the rows whose stamps differ.
    void copyFrom(const ScreenBuffer& other);

    // Same size, cells and cursor; the stamps say nothing about what is shown.
    bool operator==(const ScreenBuffer& other) const;

private:
    // The part inside the buffer of a run of count cells from (row, col): where it
    // starts, and how many of its first cells fall off the left edge.
    struct Span {
        Cell* cells = nullptr;
        std::size_t skip = 0;
        std::size_t count = 0;
    };

    static constexpr std::size_t kCopiedWidth = 8;

    bool inside(int row, int col) const;
    Span clip(int row, int col, std::size_t count);
    void stamp(int firstRow, int lastRow);
    // fill of one column, from the cell at rows [firstRow, lastRow).
    void fillColumn(Cell* at, int firstRow, int lastRow, int col, Cell cell);
    // Cells [from, to) of a row were just written: a wide glyph they cut in two leaves a
    // blank in its other half.
    void mend(int row, int from, int to);

    int m_rows;
    int m_cols;
    std::vector<Cell> m_cells;
    std::vector<std::uint64_t> m_stamps;  // one per row
    int m_cursorRow = 0;
    int m_cursorCol = 0;
    bool m_cursorVisible = false;
};

}  // namespace krx::term
