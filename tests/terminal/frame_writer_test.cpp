// The frame writer against a small model terminal: whatever frames come, after each one
// the model shows exactly the frame, in its colours, with the cursor in place, and leaves
// alone what lies outside the view. The controls are readable tokens, <M 3 4> and so on.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "services/terminal/frame_writer.h"
#include "services/text/char_width.h"
#include "services/text/utf8.h"

namespace krx::term {
namespace {

constexpr int kDefault = -1;  // the terminal's own colour, or a cell nobody wrote
constexpr int kContinuation = -2;

struct ModelCell {
    int glyph = kDefault;
    int fg = kDefault;
    int bg = kDefault;
};

// Just enough of a terminal: absolute, one-step and counted moves, a pen of two colours,
// clear, a scroll region whose lines move up from its bottom row and down from its top
// row, cells inserted and deleted inside a row, the cursor's place and pen saved and
// restored, autowrap with the wait at the right edge, and a cursor shape.
class ModelTerminal {
public:
    // cornerScrolls: writing the bottom right cell would scroll the screen; erasesInPen:
    // cleared and new lines take the pen's background.
    ModelTerminal(int rows, int cols, bool cornerScrolls, bool erasesInPen)
        : m_rows(rows), m_cols(cols), m_cornerScrolls(cornerScrolls), m_erasesInPen(erasesInPen),
          m_cells(static_cast<std::size_t>(rows * cols)), m_bottom(rows - 1) {}

    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
                const text::Utf8Step step = text::utf8StepAt(bytes, i);
                ASSERT_TRUE(step.valid) << "sent a byte that is no UTF-8";
                glyph(static_cast<int>(step.value), text::charWidth(step.value));
                i += step.length - 1;
                continue;
            }
            if (bytes[i] != '<') {
                glyph(static_cast<unsigned char>(bytes[i]), 1);
                continue;
            }
            const std::size_t end = bytes.find('>', i);
            ASSERT_NE(end, std::string::npos);
            control(bytes.substr(i + 1, end - i - 1));
            i = end;
        }
    }

    const ModelCell& at(int row, int col) const { return m_cells[static_cast<std::size_t>(row * m_cols + col)]; }
    int cursorRow() const { return m_row; }
    int cursorCol() const { return m_col; }
    char shape() const { return m_shape; }

private:
    ModelCell& cell(int row, int col) { return m_cells[static_cast<std::size_t>(row * m_cols + col)]; }

    // A wide glyph's second cell shows kContinuation.
    void glyph(int code, int width) {
        EXPECT_FALSE(m_wrapPending) << "wrote past the right edge";
        ASSERT_TRUE(width == 1 || m_col + 1 < m_cols) << "a wide glyph split at the right edge";
        cell(m_row, m_col) = ModelCell{code, m_fg, m_bg};
        if (width == 2) cell(m_row, ++m_col) = ModelCell{kContinuation, m_fg, m_bg};
        if (m_col < m_cols - 1) {
            ++m_col;
        } else if (m_autowrap) {
            m_wrapPending = true;
            EXPECT_FALSE(m_row == m_rows - 1 && m_cornerScrolls) << "wrote the bottom right cell, which scrolls";
        }
    }

    void step(int row, int col) {
        EXPECT_FALSE(m_wrapPending) << "moved a step from a position the terminal does not hold";
        ASSERT_TRUE(row >= 0 && row < m_rows && col >= 0 && col < m_cols) << "moved off the screen";
        m_row = row;
        m_col = col;
    }

    // The scroll region's lines one up (count -1) or down (count 1).
    void scroll(int count) {
        std::vector<ModelCell> blank(static_cast<std::size_t>(m_cols), ModelCell{' ', kDefault, erased()});
        if (count > 0) {
            for (int r = m_bottom; r > m_top; --r) copyRow(r, r - 1);
        } else {
            for (int r = m_top; r < m_bottom; ++r) copyRow(r, r + 1);
        }
        std::copy(blank.begin(), blank.end(), &cell(count > 0 ? m_top : m_bottom, 0));
    }

    int erased() const { return m_erasesInPen ? m_bg : kDefault; }

    void copyRow(int to, int from) { std::copy_n(&cell(from, 0), m_cols, &cell(to, 0)); }

    void control(const std::string& token) {
        std::istringstream in(token);
        char name = 0;
        in >> name;
        int a = 0;
        int b = 0;
        in >> a >> b;
        switch (name) {
        case 'M':
            m_wrapPending = false;
            step(a, b);
            break;
        case 'c':
            m_wrapPending = false;
            step(m_row, a);
            break;
        case 'r':
            m_wrapPending = false;
            step(a, m_col);
            break;
        case 'R': step(m_row, m_col + 1); break;
        case 'L': step(m_row, m_col - 1); break;
        case 'f': step(m_row, m_col + a); break;
        case 'b': step(m_row, m_col - a); break;
        case '7':
            EXPECT_FALSE(m_wrapPending) << "saved a place the terminal does not hold";
            m_saved = {m_row, m_col, m_fg, m_bg};
            break;
        case '8':
            ASSERT_TRUE(m_saved[0] >= 0) << "restored a place never saved";
            m_row = m_saved[0];
            m_col = m_saved[1];
            m_fg = m_saved[2];
            m_bg = m_saved[3];
            m_wrapPending = false;
            break;
        case 'U':
            EXPECT_NE(m_row, m_top) << "a step up from the scroll region's top stays there";
            step(m_row - 1, m_col);
            break;
        case 'D':
            EXPECT_NE(m_row, m_bottom) << "a step down from the scroll region's bottom scrolls it";
            step(m_row + 1, m_col);
            break;
        case 'H':
            m_wrapPending = false;
            step(m_row, 0);
            break;
        case '0': m_fg = m_bg = kDefault; break;
        case 'F': m_fg = a; break;
        case 'B': m_bg = a; break;
        case 'g': glyph(a, 1); break;
        case 'C':
            std::fill(m_cells.begin(), m_cells.end(), ModelCell{kDefault, kDefault, erased()});
            m_row = m_col = 0;
            m_wrapPending = false;
            break;
        case 'S':
            ASSERT_TRUE(a >= 0 && a <= b && b < m_rows);
            m_top = a;
            m_bottom = b;
            m_row = m_col = 0;
            m_wrapPending = false;
            break;
        case 'N':
            EXPECT_FALSE(m_wrapPending);
            if (m_row == m_bottom) {
                scroll(-1);
            } else {
                step(std::min(m_row + 1, m_rows - 1), m_col);
            }
            break;
        case 'V':
            EXPECT_FALSE(m_wrapPending);
            if (m_row == m_top) {
                scroll(1);
            } else {
                step(std::max(m_row - 1, 0), m_col);
            }
            break;
        case 'E':
            EXPECT_FALSE(m_wrapPending);
            ASSERT_LE(m_col + a, m_cols) << "erased past the right edge";
            for (int c = m_col; c < m_col + a; ++c) cell(m_row, c) = ModelCell{' ', kDefault, erased()};
            break;
        case '@':
        case 'P': {
            EXPECT_FALSE(m_wrapPending);
            ASSERT_TRUE(a > 0 && m_col + a <= m_cols) << "moved cells past the right edge";
            ModelCell* row = &cell(m_row, 0);
            const ModelCell blank{' ', kDefault, erased()};
            if (name == '@') {
                std::copy_backward(row + m_col, row + m_cols - a, row + m_cols);
                std::fill_n(row + m_col, a, blank);
            } else {
                std::copy(row + m_col + a, row + m_cols, row + m_col);
                std::fill_n(row + m_cols - a, a, blank);
            }
            break;
        }
        case '[': m_autowrap = false; break;
        case ']': m_autowrap = true; break;
        case 'h': m_shape = 'h'; break;
        case 's': m_shape = 's'; break;
        case 'v': m_shape = m_shape == 'h' ? 'h' : 'v'; break;
        default: ADD_FAILURE() << "unknown control " << token;
        }
    }

    int m_rows;
    int m_cols;
    bool m_cornerScrolls;
    bool m_erasesInPen;
    std::vector<ModelCell> m_cells;
    int m_row = 0;
    int m_col = 0;
    bool m_wrapPending = false;
    bool m_autowrap = true;
    int m_fg = kDefault;
    int m_bg = kDefault;
    int m_top = 0;
    int m_bottom;
    char m_shape = '?';
    std::array<int, 4> m_saved{-1, -1, -1, -1};  // row, column, pen
};

std::string token(char name, int a) { return "<" + std::string(1, name) + " " + std::to_string(a) + ">"; }

TerminalControls modelControls(bool moveLines, bool shiftCells = false) {
    TerminalControls c;
    c.moveTo = [](int row, int col) { return "<M " + std::to_string(row) + " " + std::to_string(col) + ">"; };
    c.moveToColumn = [](int col) { return token('c', col); };
    c.moveToRow = [](int row) { return token('r', row); };
    c.right = "<R>";
    c.left = "<L>";
    c.rightBy = [](int count) { return token('f', count); };
    c.leftBy = [](int count) { return token('b', count); };
    c.saveCursor = "<7>";
    c.restoreCursor = "<8>";
    c.up = "<U>";
    c.down = "<D>";
    c.home = "<H>";
    c.resetPen = "<0>";
    // Only what changed, as real terminals are driven: a wrong idea of the pen shows.
    c.setPen = [](std::optional<Pen> from, Pen to) {
        std::string out;
        if (!from || from->fg != to.fg) out += token('F', to.fg);
        if (!from || from->bg != to.bg) out += token('B', to.bg);
        return out;
    };
    c.clearScreen = "<C>";
    if (moveLines) {
        c.scrollRegion = [](int top, int bottom) {
            return "<S " + std::to_string(top) + " " + std::to_string(bottom) + ">";
        };
        c.eraseCells = [](int count) { return token('E', count); };
        c.scrollUp = "<N>";
        c.scrollDown = "<V>";
    }
    if (shiftCells) {
        c.insertCells = [](int count) { return token('@', count); };
        c.deleteCells = [](int count) { return token('P', count); };
    }
    c.cornerBefore = "<[>";
    c.cornerAfter = "<]>";
    c.hideCursor = "<h>";
    c.showCursor = "<s>";
    c.veryVisibleCursor = "<v>";
    c.utf8 = true;
    return c;
}

// The model shows the view of the buffer, the rest of the terminal is untouched, and
// the cursor is where the buffer has it.
void expectShows(const ModelTerminal& term, int termRows, int termCols, bool skipCorner, const ScreenBuffer& screen,
                 int originRow, int originCol, const std::string& what) {
    const int rows = std::min(termRows, screen.rows());
    const int cols = std::min(termCols, screen.cols());
    int wrong = 0;
    for (int r = 0; r < termRows; ++r) {
        for (int c = 0; c < termCols; ++c) {
            const ModelCell& got = term.at(r, c);
            if (skipCorner && r == termRows - 1 && c == termCols - 1) continue;
            if (r < rows && c < cols) {
                // A blank shows its background only.
                const Cell& want = screen.at(originRow + r, originCol + c);
                // Half a wide glyph that the view's edge cuts shows as a blank.
                const bool cut = (want.width == CellWidth::Two && c == cols - 1) ||
                                 (want.width == CellWidth::Continuation && c == 0);
                int glyph = want.glyph == 0 ? ' ' : static_cast<int>(want.glyph);
                if (want.width == CellWidth::Continuation) glyph = kContinuation;
                if (cut) glyph = ' ';
                if (got.glyph == glyph && (got.fg == want.fg || glyph == ' ') && got.bg == want.bg) continue;
            } else if (got.bg == kDefault && (got.glyph == kDefault || got.glyph == ' ')) {
                continue;
            }
            if (++wrong <= 3) {
                ADD_FAILURE() << what << ": cell " << r << "," << c << " shows " << got.glyph << "/" << got.fg << "/"
                              << got.bg;
            }
        }
    }
    const int row = screen.cursorRow() - originRow;
    const int col = screen.cursorCol() - originCol;
    if (screen.cursorVisible() && row >= 0 && row < rows && col >= 0 && col < cols) {
        EXPECT_EQ(term.shape(), 'v') << what;
        EXPECT_EQ(term.cursorRow(), row) << what;
        EXPECT_EQ(term.cursorCol(), col) << what;
    } else {
        EXPECT_EQ(term.shape(), 'h') << what;
    }
}

// An editor-like picture: a frame, a text of numbered lines scrolled to top, a status row.
void drawLine(ScreenBuffer& screen, const std::vector<std::string>& lines, int top, int row, int fg, int bg) {
    screen.put(row, 0, Cell::cp437(0xBA, 15, 1));
    const Cell blank{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
    screen.fill(row, 1, 1, screen.cols() - 2, blank);
    const std::size_t line = static_cast<std::size_t>(top + row - 1);
    if (line < lines.size()) screen.putText(row, 1, lines[line], fg, bg);
    screen.put(row, screen.cols() - 1, Cell::cp437(0xBA, 15, 1));
}

void drawText(ScreenBuffer& screen, const std::vector<std::string>& lines, int top, int fg, int bg) {
    screen.clear(Cell{' ', 15, 1});
    for (int c = 0; c < screen.cols(); ++c) {
        screen.put(0, c, Cell::cp437(0xCD, 15, 1));
        screen.put(screen.rows() - 1, c, Cell::cp437(0xCD, 15, 1));
    }
    for (int r = 1; r < screen.rows() - 1; ++r) drawLine(screen, lines, top, r, fg, bg);
}

// The text moved up by `by` rows (down when negative) as an editor moves it: the rows
// that stay in view are copied inside the frame's sides, so that they keep the stamps of
// the rows they came from, and only the rows that came in are drawn.
void scrollText(ScreenBuffer& screen, const std::vector<std::string>& lines, int top, int by, int fg, int bg) {
    const int first = 1;
    const int last = screen.rows() - 2;
    const auto move = [&](int r) {
        const int from = r + by;
        if (from >= first && from <= last) {
            screen.copyCells(from, r, 1, screen.cols() - 2);
        } else {
            drawLine(screen, lines, top, r, fg, bg);
        }
    };
    if (by >= 0) {
        for (int r = first; r <= last; ++r) move(r);
    } else {
        for (int r = last; r >= first; --r) move(r);
    }
}

struct TerminalSetup {
    const char* name;
    int termRows;
    int termCols;
    bool moveLines;
    bool skipCorner;
    bool erasesInPen;
    bool shiftCells = false;
};

TEST(FrameWriterTest, TheTerminalShowsEveryFrameWhateverChanged) {
    const std::vector<TerminalSetup> setups = {
        {"80 x 25", 25, 80, true, false, false},
        {"80 x 25 erasing in the pen", 25, 80, true, false, true},
        {"80 x 25 without line moves", 25, 80, false, false, false},
        {"80 x 25 that scrolls at its corner", 25, 80, true, true, false},
        {"larger", 30, 90, true, false, false},
        {"larger, erasing in the pen", 30, 90, true, false, true},
        {"smaller", 20, 70, true, false, false},
        {"smaller, erasing in the pen", 20, 70, true, false, true},
        {"80 x 25 moving cells", 25, 80, true, false, false, true},
        {"80 x 25 moving cells, erasing in the pen", 25, 80, true, false, true, true},
        {"80 x 25 moving cells, scrolling at its corner", 25, 80, false, true, false, true},
        {"larger, moving cells", 30, 90, true, false, false, true},
        {"smaller, moving cells, erasing in the pen", 20, 70, true, false, true, true},
    };
    for (const TerminalSetup& setup : setups) {
        std::mt19937 random(7);
        std::vector<std::string> lines;
        for (int i = 0; i < 200; ++i) {
            const auto length = static_cast<std::size_t>(random() % 60);
            std::string line = "line " + std::to_string(i);
            for (std::size_t j = 0; j < length; ++j) line.push_back(static_cast<char>('a' + (i + j * j) % 26));
            lines.push_back(line);
        }
        ModelTerminal term(setup.termRows, setup.termCols, setup.skipCorner, setup.erasesInPen);
        TerminalControls controls = modelControls(setup.moveLines, setup.shiftCells);
        controls.skipCorner = setup.skipCorner;
        controls.lateWrap = !setup.skipCorner;
        controls.blankInPen = setup.erasesInPen;
        FrameWriter writer(controls);
        writer.reset(setup.termRows, setup.termCols);
        ScreenBuffer screen;
        int top = 0;
        int fg = 7;
        int bg = 8;
        int moves = 0;
        int shortForms = 0;  // frames with a save and restore or a counted move
        for (int step = 0; step < 600; ++step) {
            const unsigned kind = random() % 12;
            const int before = top;
            if (kind == 0) top = std::min(top + 1, 150);
            if (kind == 1) top = std::max(top - 1, 0);
            if (kind == 2) top = std::min(top + 3, 150);
            if (kind == 3) lines.insert(lines.begin() + top + 5, "new line " + std::to_string(step));
            if (kind == 4) lines.erase(lines.begin() + top + 3);
            if (kind == 5) lines[static_cast<std::size_t>(top + 2)] += "x";
            if (kind == 6) top = std::min(top + 22, 150);
            if (kind == 7 && random() % 4 == 0) fg = static_cast<int>(random() % 16);
            // Typing and deleting inside lines, a few characters at a time: in one line,
            // or in each of a run of lines, as a wrapped paragraph shifts.
            if (kind == 9 || kind == 10) {
                const std::size_t first = static_cast<std::size_t>(top + 1) + random() % 20;
                const std::size_t at = random() % 12;
                const std::size_t count = 1 + random() % 9;
                const std::size_t run = random() % 3 == 0 ? 4 : 1;
                for (std::size_t l = first; l < first + run && l < lines.size(); ++l) {
                    std::string& line = lines[l];
                    const std::size_t where = std::min(at, line.size());
                    if (kind == 9) {
                        line.insert(where, count, static_cast<char>('A' + step % 26));
                    } else {
                        line.erase(where, count);
                    }
                }
            }
            // A glyph sent as more than one byte, typed inside a line.
            if (kind == 11) {
                std::string& line = lines[static_cast<std::size_t>(top + 2)];
                line.insert(line.size() / 2, 1, static_cast<char>(0xB3));
            }
            // A cell put into the last frame leaves the other rows unwritten, which the
            // writer need not compare again.
            // Every other scroll moves the rows as copies.
            if (kind <= 2 && step % 2 == 1) {
                scrollText(screen, lines, top, top - before, fg, bg);
            } else if (kind != 8) {
                drawText(screen, lines, top, fg, bg);
            }
            const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
            // Or a wide glyph, which may fall across the view's edge or the buffer's.
            if (kind == 8 && step % 2 == 0) screen.put(pick(25), pick(80), Cell{'#', 14, 4});
            if (kind == 8 && step % 2 == 1) {
                const std::array<Cell, 2> wide{Cell{U'漢', 14, 4, CellWidth::Two}, Cell{0, 14, 4, CellWidth::Continuation}};
                screen.putCells(pick(25), pick(81) - 1, wide);
            }
            screen.setCursor(1 + pick(23), 1 + pick(78), pick(5) != 0);
            const int originRow = setup.termRows < 25 ? std::clamp(screen.cursorRow() - 10, 0, 25 - setup.termRows) : 0;
            const int originCol = setup.termCols < 80 ? std::clamp(screen.cursorCol() - 35, 0, 80 - setup.termCols) : 0;
            std::string out;
            // A copy carries the rows' stamps along with their cells.
            writer.frame(step % 5 == 0 ? ScreenBuffer(screen) : screen, originRow, originCol, out);
            term.feed(out);
            if (out.find("<@") != std::string::npos || out.find("<P") != std::string::npos) ++moves;
            if (out.find("<7>") != std::string::npos || out.find("<f ") != std::string::npos ||
                out.find("<b ") != std::string::npos) {
                ++shortForms;
            }
            expectShows(term, setup.termRows, setup.termCols, setup.skipCorner, screen, originRow, originCol,
                        std::string(setup.name) + ", step " + std::to_string(step));
            if (::testing::Test::HasFailure()) return;
        }
        // The steps made cells move where the terminal can move them, and only there.
        if (setup.shiftCells) {
            EXPECT_GT(moves, 5) << setup.name;
        } else {
            EXPECT_EQ(moves, 0) << setup.name;
        }
        // The short forms go only to terminals that move lines or cells themselves.
        if (setup.moveLines || setup.shiftCells) {
            EXPECT_GT(shortForms, 5) << setup.name;
        } else {
            EXPECT_EQ(shortForms, 0) << setup.name;
        }
    }
}

TEST(FrameWriterTest, ATerminalWithoutUtf8GetsAsciiStandInsOneCellEach) {
    TerminalControls controls = modelControls(false);
    controls.utf8 = false;
    FrameWriter writer(controls);
    writer.reset(25, 80);
    ScreenBuffer screen;
    screen.putText(0, 0, "\xC9\xCD\x82", 7, 0);
    const std::array<Cell, 5> cells{Cell{U'–', 7, 0}, Cell{U'漢', 7, 0, CellWidth::Two},
                                    Cell{0, 7, 0, CellWidth::Continuation}, Cell{'e', 7, 0, CellWidth::One, {0x301, 0}},
                                    Cell{0x20AC, 7, 0}};
    screen.putCells(0, 3, cells);
    std::string out;
    writer.frame(screen, 0, 0, out);
    EXPECT_NE(out.find("+-e-? eE"), std::string::npos) << out;
    for (const char c : out) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << out;
}

// A terminal whose locale has one byte a character gets that byte for each glyph its
// set holds from 0xA0 on, and the stand-in for the rest.
TEST(FrameWriterTest, ATerminalOfOneByteACharacterGetsItsOwnBytes) {
    struct Case {
        const char* set;  // none: a terminal of ASCII alone
        char32_t glyph;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"ISO-8859-1", U'ü', "\xFC"},
        {"ISO-8859-1", U'é', "\xE9"},
        {"ISO-8859-1", 0xA0, "\xA0"},
        {"ISO-8859-1", U'€', "E"},
        {"ISO-8859-1", U'╔', "+"},
        // A C1 control never goes out as a glyph.
        {"ISO-8859-1", 0x85, "?"},
        {"ISO-8859-15", U'€', "\xA4"},
        {"ISO-8859-15", U'¤', "?"},
        // Box glyphs go as the set's own where it has them, from 0xA0 on.
        {"KOI8-R", U'═', "\xA0"},
        {"KOI8-R", U'д', "\xC4"},
        {"KOI8-R", U'─', "-"},
        // Windows-1252 keeps its euro sign at 0x80, where terminals read a C1 control.
        {"CP1252", U'€', "E"},
        {nullptr, U'ü', "u"},
    };
    for (const Case& c : cases) {
        TerminalControls controls = modelControls(false);
        controls.utf8 = false;
        if (c.set != nullptr) {
            controls.bytes = text::ByteCharset::named(c.set);
            ASSERT_TRUE(controls.bytes) << c.set;
        }
        FrameWriter writer(controls);
        writer.reset(25, 80);
        ScreenBuffer screen;
        const std::array<Cell, 3> cells{Cell{'[', 7, 0}, Cell{c.glyph, 7, 0}, Cell{']', 7, 0}};
        screen.putCells(0, 0, cells);
        std::string out;
        writer.frame(screen, 0, 0, out);
        EXPECT_NE(out.find("[" + c.sent + "]"), std::string::npos)
            << (c.set != nullptr ? c.set : "ASCII") << ", U+" << std::hex << static_cast<unsigned>(c.glyph) << ": " << out;
    }
}

// Nothing the set holds stands for half a wide glyph or for a mark: those keep their
// stand-ins, one byte a cell.
TEST(FrameWriterTest, WideGlyphsAndMarksOnATerminalOfOneByteACharacter) {
    TerminalControls controls = modelControls(false);
    controls.utf8 = false;
    controls.bytes = text::ByteCharset::latin1();
    FrameWriter writer(controls);
    writer.reset(25, 80);
    ScreenBuffer screen;
    const std::array<Cell, 5> cells{Cell{'[', 7, 0}, Cell{U'漢', 7, 0, CellWidth::Two},
                                    Cell{0, 7, 0, CellWidth::Continuation}, Cell{U'é', 7, 0, CellWidth::One, {0x301, 0}},
                                    Cell{']', 7, 0}};
    screen.putCells(0, 0, cells);
    std::string out;
    writer.frame(screen, 0, 0, out);
    EXPECT_NE(out.find("[? \xE9]"), std::string::npos) << out;
}

TEST(FrameWriterTest, AWideGlyphIsSentOnceAndWholeWhenEitherHalfChanged) {
    ModelTerminal term(25, 80, false, false);
    FrameWriter writer(modelControls(false));
    writer.reset(25, 80);
    ScreenBuffer screen;
    const auto wide = [](char32_t glyph, int fg) {
        return std::array<Cell, 2>{Cell{glyph, static_cast<std::uint8_t>(fg), 0, CellWidth::Two},
                                   Cell{0, static_cast<std::uint8_t>(fg), 0, CellWidth::Continuation}};
    };
    screen.putCells(2, 10, wide(U'漢', 7));
    std::string out;
    writer.frame(screen, 0, 0, out);
    term.feed(out);
    expectShows(term, 25, 80, false, screen, 0, 0, "first");
    // A new glyph in the same two cells: sent from its first cell, once.
    screen.putCells(2, 10, wide(U'字', 7));
    out.clear();
    writer.frame(screen, 0, 0, out);
    term.feed(out);
    EXPECT_EQ(out, "<M 2 10>字");
    // A narrow glyph over its second half leaves a blank in the first.
    screen.put(2, 11, Cell{'x', 7, 0});
    out.clear();
    writer.frame(screen, 0, 0, out);
    term.feed(out);
    expectShows(term, 25, 80, false, screen, 0, 0, "half overwritten");
    EXPECT_EQ(screen.rowUtf8(2).substr(10, 2), " x");
}

// Numbered lines drawn into a screen and shown once on a model terminal.
struct ShownLines {
    explicit ShownLines(int count) : writer(modelControls(true)), term(25, 80, false, false) {
        for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
        drawText(screen, lines, 0, 7, 8);
        screen.setCursor(3, 4, true);
        writer.reset(25, 80);
        present();
    }
    // Shows the screen's next frame on the terminal and returns what was sent.
    std::string present() {
        std::string out;
        writer.frame(screen, 0, 0, out);
        term.feed(out);
        return out;
    }

    std::vector<std::string> lines;
    ScreenBuffer screen;
    FrameWriter writer;
    ModelTerminal term;
};

// After a reset nothing of the last frame is known shown, though the buffer's rows
// carry the stamps they had then.
TEST(FrameWriterTest, AfterAResetTheSameBufferIsDrawnWhole) {
    ShownLines shown(30);
    // Whatever the terminal shows meanwhile (another program's output, say).
    shown.term.feed("<M 5 0>something else<M 12 40>more");
    shown.writer.reset(25, 80);
    shown.present();
    expectShows(shown.term, 25, 80, false, shown.screen, 0, 0, "after the reset");
}

// Rows copied keep their stamps, which the writer follows as it moves lines; a row left
// as it was among them must still be drawn again where the move covered it.
TEST(FrameWriterTest, ARowLeftAsItWasAmongMovedRowsIsDrawnAgain) {
    struct MoveCase {
        const char* name;
        int by;    // the rows move up by this many
        int kept;  // the row nobody writes
    };
    const std::vector<MoveCase> cases = {
        {"among the moved rows", 1, 10},
        {"among the rows that came in", 2, 22},
    };
    for (const MoveCase& c : cases) {
        ShownLines shown(40);
        for (int r = 1; r <= 23; ++r) {
            if (r == c.kept) continue;
            if (r + c.by <= 23) {
                shown.screen.copyCells(r + c.by, r, 1, 78);
            } else {
                drawLine(shown.screen, shown.lines, c.by, r, 7, 8);
            }
        }
        const std::string out = shown.present();
        EXPECT_NE(out.find("<N>"), std::string::npos) << c.name;
        expectShows(shown.term, 25, 80, false, shown.screen, 0, 0, c.name);
    }
}

class FrameWriterCostTest : public ::testing::Test {
protected:
    FrameWriterCostTest() : writer(modelControls(true)) {
        writer.reset(25, 80);
        for (int i = 0; i < 100; ++i) lines.push_back("line " + std::to_string(i) + " of the text");
        show(0);
    }

    std::string show(int top) {
        drawText(screen, lines, top, 7, 8);
        screen.setCursor(5, 10, true);
        std::string out;
        writer.frame(screen, 0, 0, out);
        return out;
    }

    FrameWriter writer;
    ScreenBuffer screen;
    std::vector<std::string> lines;
};

TEST_F(FrameWriterCostTest, AFrameLikeTheLastSendsNothing) { EXPECT_EQ(show(0), ""); }

// A row far from the cursor is written between a save and a restore of the cursor,
// in the pen the terminal holds.
TEST_F(FrameWriterCostTest, ThePenStaysFromFrameToFrame) {
    lines[0] += "!";
    EXPECT_EQ(show(0), "<7><M 1 19>!<8>");
    lines[1] += "?";
    EXPECT_EQ(show(0), "<7><M 2 19>?<8>");
}

// The cell the cursor passes is written again: shorter than any move.
TEST_F(FrameWriterCostTest, OneStepOfTheCursorIsItsShortestForm) {
    screen.setCursor(5, 11, true);
    std::string out;
    writer.frame(screen, 0, 0, out);
    EXPECT_EQ(out, " ");
}

TEST_F(FrameWriterCostTest, AScrolledTextMovesItsLinesAndDrawsOnlyTheNewOne) {
    const std::string out = show(1);
    EXPECT_EQ(out.substr(0, 19), "<S 1 23><M 23 0><N>");
    EXPECT_NE(out.find("line 23 of the text"), std::string::npos);
    EXPECT_EQ(out.find("line 22 of the text"), std::string::npos);
    // The region stays set for the next scroll.
    EXPECT_EQ(show(2).substr(0, 9), "<r 23><N>");
}

// A line broken in the text while a status on the frame's bottom row changes: the
// lines move inside a region that leaves the bottom row out, which only gets its new cell.
TEST_F(FrameWriterCostTest, TheScrollRegionIsOnlyAsTallAsTheMove) {
    lines.insert(lines.begin() + 4, "new line");
    drawText(screen, lines, 0, 7, 8);
    screen.put(24, 40, Cell{'#', 15, 1});
    screen.setCursor(5, 10, true);
    std::string out;
    writer.frame(screen, 0, 0, out);
    EXPECT_EQ(out.substr(0, 14), "<S 5 23><M 5 0") << out;
    EXPECT_NE(out.find("<M 24 40>#<M 5 10>"), std::string::npos) << out;
    EXPECT_EQ(out.find("<g 205>"), std::string::npos) << out;
}

TEST_F(FrameWriterCostTest, LinesComingInBlankInThePenNeedOnlyWhatIsNotBlank) {
    TerminalControls controls = modelControls(true);
    controls.blankInPen = true;
    FrameWriter erasing(controls);
    erasing.reset(25, 80);
    std::string out;
    lines.resize(30);
    drawText(screen, lines, 10, 7, 8);
    erasing.frame(screen, 0, 0, out);
    out.clear();
    drawText(screen, lines, 11, 7, 8);
    erasing.frame(screen, 0, 0, out);
    // The pen is set for the new bottom row before it comes in; then only its frame.
    EXPECT_EQ(out, "<S 1 20><M 20 0><N><F 15><B 1>║<c 79>║<M 5 10>");
}

// A character typed or deleted inside a line moves the rest of the line's text on the
// terminal, short of the frame's right side, and only the new character is written.
TEST(FrameWriterTest, TypingInsideALineMovesItsCells) {
    struct ShiftCase {
        const char* name;
        std::string line;  // line 3 of the text, at row 4, as edited
        int cursor;        // the cursor's column after the edit
        std::string sent;
        bool blankInPen = false;
    };
    const std::vector<ShiftCase> cases = {
        {"typed", "liXne 3 of a text long enough to move", 4, "<M 4 37><P 1><c 3><@ 1>X<M 5 10>"},
        {"three typed", "liXYZne 3 of a text long enough to move", 6, "<M 4 37><P 3><c 3><@ 3>XYZ<D>4 of"},
        {"deleted", "lie 3 of a text long enough to move", 3, "<M 4 3><P 1><c 36><@ 1> <M 5 10>"},
        // The blank that comes in at the text's end is the one wanted there.
        {"deleted, blanks in the pen", "lie 3 of a text long enough to move", 3, "<M 4 3><P 1><c 36><@ 1><M 5 10>", true},
    };
    for (const ShiftCase& c : cases) {
        std::vector<std::string> lines;
        for (int i = 0; i < 30; ++i) lines.push_back("line " + std::to_string(i) + " of a text long enough to move");
        ModelTerminal term(25, 80, false, c.blankInPen);
        TerminalControls controls = modelControls(true, true);
        controls.blankInPen = c.blankInPen;
        FrameWriter writer(controls);
        writer.reset(25, 80);
        ScreenBuffer screen;
        const auto show = [&] {
            drawText(screen, lines, 0, 7, 8);
            screen.setCursor(5, 10, true);
            std::string out;
            writer.frame(screen, 0, 0, out);
            term.feed(out);
            return out;
        };
        show();
        lines[3] = c.line;
        EXPECT_EQ(show(), c.sent) << c.name;
        expectShows(term, 25, 80, false, screen, 0, 0, c.name);
    }
}

TEST(FrameWriterTest, CursorStepsNeverCrossTheScrollRegionsEdges) {
    ModelTerminal term(25, 80, false, false);
    FrameWriter writer(modelControls(true));
    writer.reset(25, 80);
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i) lines.push_back("line " + std::to_string(i));
    ScreenBuffer screen;
    const auto show = [&](int top, int row, int col) {
        drawText(screen, lines, top, 7, 8);
        screen.setCursor(row, col, true);
        std::string out;
        writer.frame(screen, 0, 0, out);
        term.feed(out);
        expectShows(term, 25, 80, false, screen, 0, 0, "cursor at " + std::to_string(row));
    };
    show(10, 5, 5);
    // The text's end scrolls up inside rows 1 to 20; then the cursor steps out of them.
    show(11, 20, 5);
    show(11, 21, 5);
    show(11, 1, 5);
    show(11, 0, 5);
}


// An xterm as its description has it, with the capabilities that move lines and cells
// or without them (the plain one).
TerminalControls xtermControls(bool capable) {
    const auto number = [](const char* format, int a) {
        std::string text = format;
        return text.replace(text.find('#'), 1, std::to_string(a));
    };
    TerminalControls c;
    c.moveTo = [](int row, int col) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H"; };
    c.moveToColumn = [number](int col) { return number("\x1b[#G", col + 1); };
    c.moveToRow = [number](int row) { return number("\x1b[#d", row + 1); };
    c.right = "\x1b[C";
    c.left = "\b";
    c.up = "\x1b[A";
    c.down = "\n";
    c.home = "\r";
    c.rightBy = [number](int count) { return number("\x1b[#C", count); };
    c.leftBy = [number](int count) { return number("\x1b[#D", count); };
    c.saveCursor = "\x1b" "7";
    c.restoreCursor = "\x1b" "8";
    c.resetPen = "\x1b[m";
    c.setPen = [](std::optional<Pen> from, Pen to) {
        const auto code = [](int base, int color) { return std::to_string((color & 8 ? base + 60 : base) + (color & 7)); };
        std::string params;
        if (!from || from->fg != to.fg) params = code(30, to.fg);
        if (!from || from->bg != to.bg) params += (params.empty() ? "" : ";") + code(40, to.bg);
        return "\x1b[" + params + "m";
    };
    c.clearScreen = "\x1b[H\x1b[2J";
    c.blankInPen = true;
    c.eraseCells = [number](int count) { return number("\x1b[#X", count); };
    c.cornerBefore = "\x1b[?7l";
    c.cornerAfter = "\x1b[?7h";
    c.lateWrap = true;
    c.hideCursor = "\x1b[?25l";
    c.showCursor = "\x1b[?12l\x1b[?25h";
    c.veryVisibleCursor = "\x1b[?12;25h";
    c.utf8 = true;
    if (capable) {
        c.scrollRegion = [](int top, int bottom) {
            return "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
        };
        c.scrollUp = "\n";
        c.scrollDown = "\x1bM";
        c.insertCells = [number](int count) { return number("\x1b[#@", count); };
        c.deleteCells = [number](int count) { return count == 1 ? std::string("\x1b[P") : number("\x1b[#P", count); };
    }
    return c;
}

// Escapes and controls as \e, \n, \r and \b, so that a table of bytes reads as sent.
std::string printable(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        if (c == '\x1b') {
            text += "\\e";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\b') {
            text += "\\b";
        } else {
            text.push_back(c);
        }
    }
    return text;
}

// The bytes of the usual keys, one after another, in an editor's picture: a text in a
// frame with the cursor's line and column on the bottom row in colours of their own. A
// capable terminal gets the short forms; the plain one the bytes it always got.
TEST(FrameWriterTest, TheUsualKeysSendTheseBytes) {
    struct Key {
        const char* name;
        std::function<void(std::vector<std::string>&, int& top, int& line, int& col)> edit;
        std::string capable;
        std::string plain;
    };
    const std::vector<Key> keys = {
        {"typed mid-line", [](auto& lines, int&, int& line, int& col) { lines[static_cast<std::size_t>(line)].insert(static_cast<std::size_t>(col++), "x"); },
         "\\e[41G\\e[P\\e[7G\\e[1@x\\e7\\e[25;73H\\e[97;47m7\\e8",
         "\\e[37;100mx2 of the text, long enough to move\\e[25;73H\\e[97;47m7\\e[4;8H"},
        {"another typed", [](auto& lines, int&, int& line, int& col) { lines[static_cast<std::size_t>(line)].insert(static_cast<std::size_t>(col++), "y"); },
         "\\e[42G\\e[P\\e[8G\\e[1@y\\e7\\e[25;73H\\e[97;47m8\\e8",
         "\\e[37;100my2 of the text, long enough to move\\e[25;73H\\e[97;47m8\\e[4;9H"},
        {"Down", [](auto&, int&, int& line, int&) { ++line; },
         "\\e[25;71H\\e[97;47m4\\e[5;9H",
         "\\e[25;71H4\\e[5;9H"},
        {"Down again", [](auto&, int&, int& line, int&) { ++line; },
         "\\n\\e7\\e[25;71H5\\e8",
         "\\e[25;71H5\\e[6;9H"},
        {"Backspace", [](auto& lines, int&, int& line, int& col) { lines[static_cast<std::size_t>(line)].erase(static_cast<std::size_t>(--col), 1); },
         "\\b\\e[P\\e[40G\\e[37;100m\\e[1@\\e[8G\\e7\\e[25;73H\\e[97;47m7\\e8",
         "\\b\\e[37;100mof the text, long enough to move \\e[25;73H\\e[97;47m7\\e[6;8H"},
        {"Enter", [](auto& lines, int&, int& line, int& col) {
             std::string& text = lines[static_cast<std::size_t>(line)];
             const std::string rest = text.substr(static_cast<std::size_t>(col));
             text.erase(static_cast<std::size_t>(col));
             lines.insert(lines.begin() + line + 1, rest);
             ++line;
             col = 0;
         },
         "\\e[7;24r\\e[7;1H\\eM\\e[6;8H\\e[32X\\n\\r of the text, long enough to move\\r\\e[97;41m║\\e[80G║\\e[2G\\e7\\e[25;71H\\e[47m6:1\\e8",
         "\\e[37;100m\\e[32X\\e[7;2Hof the text, long enough to move       \\e[8;7H5\\e[9;7H6\\e[10;7H7\\e[11;7H8\\e[12;7H9 of the text, long enough to move \\e[13;8H0\\e[14;8H1\\e[15;8H2\\e[16;8H3\\e[17;8H4\\e[18;8H5\\e[19;8H6\\e[20;8H7\\e[21;8H8\\e[22;7H19\\e[23;8H0\\e[24;8H1\\e[25;71H\\e[97;47m6:1\\e[7;2H"},
        {"PgDn", [](auto&, int& top, int& line, int&) { top += 22; line += 22; },
         "\\e[6;7H\\e[37;100m25 of the text, long enough to move\\n\\e[8D\\e[8P\\e[2G\\e[8@line 26\\n\\b\\b27 of the text, long enough to move\\e[7;2H\\e7\\e[2;7H21 of the text, long enough to move\\n\\e[7G22 of the text, long enough to move\\n\\e[7G23 of the text, long enough to move \\n\\e[7G24 of the text, long enough to move\\e[9;7H28 of the text, long enough to move\\n\\e[7G29 of the text, long enough to move\\n\\e[7G30 of the text, long enough to move\\n\\e[7G31 of the text, long enough to move\\n\\e[7G32\\n\\b\\b33\\n\\b\\b34\\n\\b\\b35\\n\\b\\b36\\n\\b\\b37\\n\\b\\b38\\n\\b\\b39\\n\\b\\b40\\n\\b\\b41\\n\\b\\b42\\n\\b\\b43\\e[25;71H\\e[97;47m28:1 \\e8",
         "\\e[2;7H\\e[37;100m21 of the text, long enough to move\\e[3;7H22 of the text, long enough to move\\e[4;7H23 of the text, long enough to move \\e[5;7H24 of the text, long enough to move\\e[6;7H25 of the text, long enough to move\\e[7;2Hline 26 of the text, long enough to move\\e[8;7H27 of the text, long enough to move\\e[9;7H28 of the text, long enough to move\\e[10;7H29 of the text, long enough to move\\e[11;7H30 of the text, long enough to move\\e[12;7H31 of the text, long enough to move\\e[13;7H32\\e[14;7H33\\e[15;7H34\\e[16;7H35\\e[17;7H36\\e[18;7H37\\e[19;7H38\\e[20;7H39\\e[21;7H40\\e[22;7H41\\e[23;7H42\\e[24;7H43\\e[25;71H\\e[97;47m28:1 \\e[7;2H"},
    };
    for (const bool capable : {true, false}) {
        std::vector<std::string> lines;
        for (int i = 0; i < 60; ++i) lines.push_back("line " + std::to_string(i) + " of the text, long enough to move");
        int top = 0;
        int line = 2;
        int col = 5;
        ScreenBuffer screen;
        FrameWriter writer(xtermControls(capable));
        writer.reset(25, 80);
        const auto show = [&] {
            drawText(screen, lines, top, 7, 8);
            const std::string readout = std::to_string(line + 1) + ":" + std::to_string(col + 1) + " ";
            screen.putText(24, 70, readout, 15, 7);
            screen.setCursor(line - top + 1, col + 1, true);
            std::string out;
            writer.frame(screen, 0, 0, out);
            return out;
        };
        show();
        for (const Key& key : keys) {
            key.edit(lines, top, line, col);
            const std::string out = show();
            EXPECT_EQ(printable(out), capable ? key.capable : key.plain) << (capable ? "capable, " : "plain, ") << key.name;
        }
    }
}
}  // namespace
}  // namespace krx::term
