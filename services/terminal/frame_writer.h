#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "services/terminal/screen_buffer.h"
#include "services/text/byte_charset.h"

namespace krx::term {

// The colours the terminal writes in, as a cell names them (0..15, DOS order).
struct Pen {
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const Pen&) const = default;
};

// The bytes that make one terminal do each drawing step, filled in from its description
// by the ncurses backend. An empty string or function means the terminal cannot.
struct TerminalControls {
    std::function<std::string(int row, int col)> moveTo;  // required
    // To a column of the cursor's row, and to a row in the cursor's column.
    std::function<std::string(int col)> moveToColumn;
    std::function<std::string(int row)> moveToRow;
    // One cell right, left, up or down; and to the start of the row.
    std::string right, left, up, down, home;
    // Count cells right or left in the cursor's row.
    std::function<std::string(int count)> rightBy, leftBy;
    // The cursor's place and the pen kept, and both brought back as they were (DEC's
    // save and restore, which keep the colours with the place). Only both or neither.
    std::string saveCursor, restoreCursor;
    // The terminal's own colours and no attributes.
    std::string resetPen;
    // From the pen it holds (none: the one resetPen gives) to a cell's colours.
    std::function<std::string(std::optional<Pen> from, Pen to)> setPen;  // required
    std::string clearScreen;  // required
    // Lines moved within the scroll region top..bottom (inclusive), which homes the
    // cursor: one line up with the cursor on the region's bottom row (scrollUp), one down
    // with it on the top row (scrollDown). Without all three, lines are drawn again. The
    // region stays set from frame to frame; whoever hands the terminal back resets it.
    std::function<std::string(int top, int bottom)> scrollRegion;
    std::string scrollUp, scrollDown;
    // Cells moved within the cursor's row by count (the cursor stays): count blanks
    // inserted at the cursor push the row's cells right and the last ones off its end;
    // count cells deleted there pull the rest left, and blanks come in at the end.
    // Without them cells are written again; with one alone, only moves that reach the
    // row's end are made.
    std::function<std::string(int count)> insertCells;
    std::function<std::string(int count)> deleteCells;
    // New lines and erased cells come in as blanks in the pen's colours (back colour
    // erase), not in the terminal's own.
    bool blankInPen = false;
    // Blanks count cells from the cursor on, which stays; used only with blankInPen.
    std::function<std::string(int count)> eraseCells;
    // The terminal's bottom right cell is written between these two (autowrap off and
    // on), or never when skipCorner, so that writing it cannot scroll the screen.
    std::string cornerBefore, cornerAfter;
    bool skipCorner = false;
    // After the last column the cursor waits on its row to wrap (xenl), so a return to
    // the row's start or a move to a column of it lands on that row.
    bool lateWrap = false;
    std::string hideCursor, showCursor, veryVisibleCursor;
    // Glyphs past ASCII go as UTF-8; without it as ASCII stand-ins, a wide glyph as two.
    bool utf8 = false;
    // Without utf8: the terminal's set of one byte a character, whose bytes from 0xA0
    // go for the glyphs it holds instead of their stand-ins.
    std::optional<text::ByteCharset> bytes;
};

// Turns each new frame into the bytes that bring the terminal from the frame before to
// this one. It keeps its own picture of what the terminal shows, sends only the cells
// that changed (moving whole lines when a region moved up or down, and a row's cells
// sideways when some came in or went inside it), and leaves the pen as the last cell
// set it, so the next frame in the same colours sends no colour at all. Which moves to
// make it decides from the rows shown and wanted alone. Nothing here touches a terminal.
//
// A terminal that can move lines or cells itself (a scroll region, or cells inserted and
// deleted) gets the shortest forms its description offers: the cursor moved by whichever
// is shortest of an absolute move, a move within its row or column, steps, counted steps,
// the row's start, and the cells in between written again; the rows far from the cursor
// written between a save and a restore of the cursor, which brings the pen back too, so
// a frame of typing changes colours once; cells moved in come in blank in the pen. A
// terminal without those capabilities gets the forms it always got, byte for byte, so
// that a change here cannot reach the terminals the editor is checked against by bytes.
class FrameWriter {
public:
    explicit FrameWriter(TerminalControls controls);

    // The terminal is now rows x cols and what it shows is unknown: the next frame
    // clears it and draws every cell.
    void reset(int rows, int cols);

    // Appends the bytes that show the buffer's part from (originRow, originCol) at the
    // terminal's top left, as much of it as fits, and its cursor.
    void frame(const ScreenBuffer& screen, int originRow, int originCol, std::string& out);

    // Appends the bytes that put the pen back to the terminal's own colours.
    void resetPen(std::string& out);

private:
    using Row = std::span<const Cell>;
    // Cells [from, to) of a row that are sent in one pen.
    struct Run {
        int from;
        int to;
        Pen pen;
        bool written = false;
    };

    void clear(std::string& out);
    void checkSkippedRows(const ScreenBuffer& screen, std::span<const std::uint64_t> stamps) const;
    Row wanted(const ScreenBuffer& screen, int row) const {
        return screen.row(m_originRow + row)
            .subspan(static_cast<std::size_t>(m_originCol), static_cast<std::size_t>(m_viewCols));
    }
    bool rowShown(int row, Row wanted) const;
    // Whether the terminal's row `at` shows what the view's row `row` wants. A row that
    // carries the stamp of the cells shown there is known the same at the cost of one
    // compare: m_seen follows the shown rows, and is 0 (which no row's stamp is) for a
    // row not known. Asked for every row of every frame.
    bool shows(int at, const ScreenBuffer& screen, int row, std::span<const std::uint64_t> stamps) const {
        return m_seen[static_cast<std::size_t>(at)] == stamps[static_cast<std::size_t>(row)] ||
               rowShown(at, wanted(screen, row));
    }
    void moveLines(const ScreenBuffer& screen, std::span<const std::uint64_t> stamps, int top, int bottom,
                   std::string& out);
    void setRegion(int top, int bottom, std::string& out);
    Pen commonPen(Row row) const;
    // Most cells are in the pen the terminal holds already.
    void setPen(Pen pen, std::string& out) {
        if (m_pen != pen) changePen(pen, out);
    }
    void changePen(Pen pen, std::string& out);
    void drawRow(int row, Row wanted, std::string& out);
    // Writes the cells of [first, last) that differ from those shown; outside that span a
    // known row already shows what is wanted. An unknown row is written whole.
    void writeRow(int row, Row wanted, int first, int last, std::string& out);
    int cellShift(int row, Row wanted, int first, int last) const;
    void shiftCells(int row, Row wanted, int first, int last, int shift, std::string& out);
    void writeCells(int row, const Run& run, Row wanted, std::string& out);
    // The glyph of a cell that is not plain ASCII, shown across that many columns.
    void writeGlyph(const Cell& cell, int across, std::string& out) const;
    // The one byte a terminal without UTF-8 shows the glyph of a cell as.
    char oneByteGlyph(const Cell& cell) const;
    // Blanks at col, where the terminal erases in the pen.
    int erasable(Row wanted, int col, int to) const;
    void moveCursor(int row, int col, std::string& out);
    // A move, decided by its length before anything is sent: a step up or down its
    // column (rows of it), the row's start, then along the row from column `from`; or
    // an absolute move.
    enum class Way : std::uint8_t { None, Absolute, Row, Down, Up, Column, Cells, Right, RightBy, Left, LeftBy };
    struct Move {
        Way vertical = Way::None;
        int rows = 0;
        bool home = false;
        bool homeFirst = false;  // the row's start before the step up or down
        Way along = Way::None;
        int from = 0;
        std::size_t length = 0;
        bool possible = true;
    };
    static void keepShorter(Move& best, const Move& other) {
        if (other.possible && (!best.possible || other.length < best.length)) best = other;
    }
    Move cheapestMove(int fromRow, int fromCol, int row, int col);
    Move along(int row, int from, int to);
    Move vertical(int fromRow, int row);
    bool rewritable(int row, int from, int to) const;
    void send(const Move& move, int row, int col, std::string& out);
    // Capabilities with parameters, filled in once for each place or count.
    const std::string& cup(int row, int col);
    const std::string& column(int col);
    const std::string& rowMove(int row);
    const std::string& rightBy(int count);
    const std::string& leftBy(int count);
    // The rows of this frame far from the cursor, drawn between a save and a restore of it.
    bool aside(const ScreenBuffer& screen, int row, int col, int near);
    void startInThePenHeld(const ScreenBuffer& screen);
    Pen firstPen(int row, Row wanted) const;
    void placeCursor(const ScreenBuffer& screen, std::string& out);
    Cell* shown(int row) { return &m_shown[static_cast<std::size_t>(row * m_viewCols)]; }
    const Cell* shown(int row) const { return &m_shown[static_cast<std::size_t>(row * m_viewCols)]; }

    TerminalControls m_controls;
    bool m_erasesBlanks;  // blanks come in the pen's colours and can be erased
    bool m_shortForms;    // the terminal moves lines or cells: see the class's comment
    int m_termRows = 0;
    int m_termCols = 0;
    bool m_valid = false;
    int m_viewRows = 0;
    int m_viewCols = 0;
    int m_originRow = 0;
    int m_originCol = 0;
    // What the terminal shows in the view; a row not known is drawn whole.
    std::vector<Cell> m_shown;
    std::vector<char> m_known;
    // For each row of the view, the stamp of the cells it shows (0: none known), so a row
    // nobody wrote since, or copied from a row shown, is known without comparing it.
    std::vector<std::uint64_t> m_seen;
    std::vector<Run> m_runs;         // writeRow's, kept for their storage
    // drawRow's, kept for their storage: a row as shown before it is drawn, and the
    // bytes of the other way of drawing it.
    std::vector<Cell> m_rowBefore;
    std::string m_otherWay;
    std::vector<char> m_unchanged;  // this frame's rows the terminal already shows
    std::vector<int> m_order;       // this frame's rows to draw, in the order drawn
    std::size_t m_drawn = 0;        // how many of them are drawn
    // The strings of hpa, vpa, cuf and cub by count, filled in when first asked for, and
    // whether each is.
    std::vector<std::string> m_column, m_rowMove, m_rightBy, m_leftBy;
    std::vector<char> m_columnDone, m_rowMoveDone, m_rightByDone, m_leftByDone;
    // cup's strings of the places last moved to. The same few come back frame after frame
    // (the cursor's, the readout's, the rows' starts), so a small table of them serves,
    // without a string kept for every place of the screen.
    struct KeptMove {
        int at = -1;  // row * columns + column; -1: none
        std::string bytes;
    };
    std::array<KeptMove, 64> m_cup;
    std::optional<Pen> m_pen;                    // none: the terminal's own colours
    // Where the next glyph goes, if known; the column past the last when it waits to wrap.
    std::optional<std::pair<int, int>> m_cursor;
    std::pair<int, int> m_region{-1, -1};        // the scroll region's top and bottom rows
    int m_cursorShape = -1;                      // 0 hidden, 2 very visible, -1 unknown
};

}  // namespace krx::term
