#include "services/terminal/frame_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <tuple>

#include "services/text/cp437.h"
#include "services/text/utf8.h"

namespace krx::term {
namespace {

// Unchanged cells between two changed ones on a row are sent again when there are at
// most this many: a cell costs a byte or three, a cursor move six or more.
constexpr int kMaxGap = 4;
// Runs of blanks at least this long are erased rather than written.
constexpr int kMinErased = 8;
// Lines are moved when a region moved by at most this many rows, and only when that
// spares drawing at least kMinLinesSpared rows.
constexpr int kMaxShift = 3;
constexpr int kMinLinesSpared = 2;

// A row's cells are moved sideways by at most this many, and only when at least
// kMinCellsSpared cells of it stay as they were once moved.
constexpr int kMaxCellShift = 8;
constexpr int kMinCellsSpared = 4;
// What the writer knows of a cell that came in blank in colours it cannot tell: it
// matches no cell of a frame, so it is always written.
constexpr Cell kUnknownCell{' ', 0xFF, 0xFF};
// The cursor steps at most this many rows, or cells one at a time, before a counted
// or absolute move; cells written again instead of a move are at most this many.
constexpr int kMaxSteps = 3;
constexpr int kMaxRewritten = 8;

// A typed key changes one cell of a row: it is found from both ends.
// The first of count cells where two rows differ; count when they do not. Eight cells
// at a time first (a status far along its row, say), then cell by cell.
int firstDifference(const Cell* a, const Cell* b, int count) {
    int at = 0;
    while (at + 8 <= count && sameCells(a + at, b + at, 8)) at += 8;
    while (at < count && sameCell(a[at], b[at])) ++at;
    return at;
}

// One past the last of count cells where two rows differ; 0 when they do not.
int lastDifference(const Cell* a, const Cell* b, int count) {
    int end = count;
    while (end > 0 && sameCell(a[end - 1], b[end - 1])) --end;
    return end;
}

// A one-cell glyph of printable ASCII without marks, sent as its byte.
bool plainAscii(const Cell& cell) {
    return cell.glyph - 0x20u < 0x5Fu && cell.width == CellWidth::One && cell.marks[0] == 0;
}

// Whether count cells from a and from b are the same.
bool sameRun(const Cell* a, const Cell* b, int count) {
    return count <= 0 || sameCells(a, b, static_cast<std::size_t>(count));
}

// The string kept at `at`, filled in when first asked for.
template <class Fill>
const std::string& filled(std::vector<std::string>& cache, std::vector<char>& done, std::size_t at, Fill fill) {
    if (!done[at]) {
        cache[at] = fill();
        done[at] = 1;
    }
    return cache[at];
}

}  // namespace

FrameWriter::FrameWriter(TerminalControls controls)
    : m_controls(std::move(controls)),
      m_erasesBlanks(m_controls.blankInPen && m_controls.eraseCells),
      m_shortForms(m_controls.scrollRegion || m_controls.insertCells || m_controls.deleteCells) {
    if (m_controls.saveCursor.empty() || m_controls.restoreCursor.empty()) {
        m_controls.saveCursor.clear();
        m_controls.restoreCursor.clear();
    }
}

void FrameWriter::reset(int rows, int cols) {
    m_termRows = rows;
    m_termCols = cols;
    m_valid = false;
    m_cursorShape = -1;
    const auto across = static_cast<std::size_t>(std::max(cols, 0) + 1);
    for (KeptMove& kept : m_cup) kept.at = -1;
    m_column.assign(across, {});
    m_columnDone.assign(across, 0);
    m_rowMove.assign(static_cast<std::size_t>(std::max(rows, 0)), {});
    m_rowMoveDone.assign(m_rowMove.size(), 0);
    m_rightBy.assign(across, {});
    m_rightByDone.assign(across, 0);
    m_leftBy.assign(across, {});
    m_leftByDone.assign(across, 0);
}

void FrameWriter::resetPen(std::string& out) {
    out += m_controls.resetPen;
    m_pen.reset();
}

void FrameWriter::frame(const ScreenBuffer& screen, int originRow, int originCol, std::string& out) {
    const int rows = std::min(m_termRows, screen.rows());
    const int cols = std::min(m_termCols, screen.cols());
    if (rows <= 0 || cols <= 0) return;
    if (!m_valid || rows != m_viewRows || cols != m_viewCols || originRow != m_originRow ||
        originCol != m_originCol) {
        m_viewRows = rows;
        m_viewCols = cols;
        m_originRow = originRow;
        m_originCol = originCol;
        clear(out);
    }
    if (m_originRow < 0 || m_originCol < 0 || m_originRow + rows > screen.rows() ||
        m_originCol + cols > screen.cols()) {
        throw std::out_of_range("view outside the screen buffer");
    }
    const auto stamps = screen.rowStamps().subspan(static_cast<std::size_t>(m_originRow), static_cast<std::size_t>(rows));
#ifndef NDEBUG
    checkSkippedRows(screen, stamps);
#endif
    m_unchanged.assign(static_cast<std::size_t>(rows), 1);
    int top = rows;  // the first and last rows that changed
    int bottom = -1;
    // Straight to the rows whose stamps differ: most frames have one or none.
    auto seen = m_seen.cbegin();
    auto stamp = stamps.begin();
    for (;;) {
        std::tie(seen, stamp) = std::mismatch(seen, m_seen.cbegin() + rows, stamp);
        if (stamp == stamps.end()) break;
        const int r = static_cast<int>(stamp - stamps.begin());
        ++seen;
        ++stamp;
        if (rowShown(r, wanted(screen, r))) continue;
        m_unchanged[static_cast<std::size_t>(r)] = 0;
        top = std::min(top, r);
        bottom = r;
    }
    if (bottom - top + 1 > kMinLinesSpared) moveLines(screen, stamps, top, bottom, out);
    const int cursorRow = screen.cursorRow() - m_originRow;
    const int cursorCol = screen.cursorCol() - m_originCol;
    const bool cursorShown =
        screen.cursorVisible() && cursorRow >= 0 && cursorRow < rows && cursorCol >= 0 && cursorCol < cols;
    // The rows near the cursor first, then the others, which may go aside.
    m_order.clear();
    const auto near = [&](int r) { return !m_shortForms || !cursorShown || std::abs(r - cursorRow) <= 1; };
    for (int r = top; r <= bottom; ++r) {
        if (!m_unchanged[static_cast<std::size_t>(r)] && near(r)) m_order.push_back(r);
    }
    const std::size_t nearRows = m_order.size();
    for (int r = top; r <= bottom; ++r) {
        if (!m_unchanged[static_cast<std::size_t>(r)] && !near(r)) m_order.push_back(r);
    }
    if (m_shortForms && m_controls.saveCursor.empty()) startInThePenHeld(screen);
    const auto drawUpTo = [&](std::size_t end) {
        for (; m_drawn < end; ++m_drawn) drawRow(m_order[m_drawn], wanted(screen, m_order[m_drawn]), out);
    };
    m_drawn = 0;
    drawUpTo(nearRows);
    if (nearRows < m_order.size() && m_shortForms && !m_controls.saveCursor.empty() && cursorShown &&
        aside(screen, cursorRow, cursorCol, static_cast<int>(nearRows))) {
        moveCursor(cursorRow, cursorCol, out);
        out += m_controls.saveCursor;
        const auto cursor = m_cursor;
        const auto pen = m_pen;
        drawUpTo(m_order.size());
        out += m_controls.restoreCursor;
        m_cursor = cursor;
        m_pen = pen;
    }
    drawUpTo(m_order.size());
    std::copy(stamps.begin(), stamps.end(), m_seen.begin());
    placeCursor(screen, out);
}

// The colours a row's drawing starts in: those of its first changed cell.
Pen FrameWriter::firstPen(int row, Row wanted) const {
    const int first = m_known[static_cast<std::size_t>(row)] ? firstDifference(shown(row), wanted.data(), m_viewCols) : 0;
    const Cell& cell = wanted[static_cast<std::size_t>(std::min(first, m_viewCols - 1))];
    return Pen{cell.fg, cell.bg};
}

// Without a save and restore of the cursor, the frame starts with a row in the pen the
// terminal holds, if one is: a change of pen costs more than a move.
void FrameWriter::startInThePenHeld(const ScreenBuffer& screen) {
    if (m_order.size() < 2 || !m_pen) return;
    const auto held =
        std::find_if(m_order.begin(), m_order.end(), [&](int r) { return firstPen(r, wanted(screen, r)) == *m_pen; });
    if (held != m_order.end() && held != m_order.begin()) std::rotate(m_order.begin(), held, held + 1);
}

// Whether the rows from m_order[near] on, far from the cursor, are better drawn from the
// cursor's place saved and restored after them. The restore brings the pen back: when
// the far rows end in another pen than the one held, a frame that also changed rows near
// the cursor (typing) goes aside, so the next one starts in the pen it needs; a frame of
// far rows alone (a status after an arrow key) goes straight and leaves their pen, which
// the next such frame then needs no change for. Otherwise the moves decide.
bool FrameWriter::aside(const ScreenBuffer& screen, int row, int col, int near) {
    const int last = m_order.back();
    const Row lastWanted = wanted(screen, last);
    const int end = m_known[static_cast<std::size_t>(last)] ? lastDifference(shown(last), lastWanted.data(), m_viewCols)
                                                          : m_viewCols;
    const Cell& lastCell = lastWanted[static_cast<std::size_t>(std::max(end - 1, 0))];
    if (!m_pen) return false;
    if (Pen{lastCell.fg, lastCell.bg} != *m_pen) return near > 0;
    if (!m_cursor || m_cursor->second >= m_termCols) return false;
    // The far rows are reached by an absolute move either way, and so is the cursor's
    // place from them: going aside pays for the save and restore and the way to the
    // cursor's place from where the cursor is.
    const auto [atRow, atCol] = *m_cursor;
    return cheapestMove(atRow, atCol, row, col).length + m_controls.saveCursor.size() + m_controls.restoreCursor.size() <
           cup(row, col).size();
}

// The stamps' promise: a row that carries the stamp of the cells the terminal shows
// there is skipped, and must show what is wanted.
void FrameWriter::checkSkippedRows(const ScreenBuffer& screen, std::span<const std::uint64_t> stamps) const {
    for (int r = 0; r < m_viewRows; ++r) {
        if (m_seen[static_cast<std::size_t>(r)] != stamps[static_cast<std::size_t>(r)]) continue;
        if (!rowShown(r, wanted(screen, r))) {
            throw std::logic_error("row " + std::to_string(m_originRow + r) +
                                   " carries the stamp of the cells shown, but holds others");
        }
    }
}

void FrameWriter::clear(std::string& out) {
    resetPen(out);
    out += m_controls.clearScreen;
    m_cursor.reset();
    if (m_controls.scrollRegion) {
        m_region = {-1, -1};
        setRegion(0, m_termRows - 1, out);
    }
    m_shown.assign(static_cast<std::size_t>(m_viewRows * m_viewCols), Cell{});
    m_known.assign(static_cast<std::size_t>(m_viewRows), false);
    m_seen.assign(static_cast<std::size_t>(m_viewRows), 0);
    m_valid = true;
}

bool FrameWriter::rowShown(int row, Row wanted) const {
    return m_known[static_cast<std::size_t>(row)] && sameCells(shown(row), wanted.data(), static_cast<std::size_t>(m_viewCols));
}

// When the rows that changed, top to bottom, are mostly the old ones moved up or down (a
// scrolled or broken text), the terminal moves them itself inside a scroll region and
// only the rows that came in are drawn.
void FrameWriter::moveLines(const ScreenBuffer& screen, std::span<const std::uint64_t> stamps, int top, int bottom,
                            std::string& out) {
    if (!m_controls.scrollRegion || m_controls.scrollUp.empty() || m_controls.scrollDown.empty()) return;
    const auto unchanged = [this](int row) { return m_unchanged[static_cast<std::size_t>(row)] != 0; };
    // Smaller shifts first: once one spares every row it can, no larger one can beat it.
    const int changed = bottom - top + 1;
    int bestShift = 0;
    int bestSpared = kMinLinesSpared - 1;
    int firstSpared = 0;
    int lastSpared = 0;
    for (int distance = 1; distance <= kMaxShift && bestSpared < changed - distance; ++distance) {
        for (const int shift : {-distance, distance}) {
            int spared = 0;
            int first = -1;
            int last = -1;
            for (int r = std::max(top, top + shift); r <= std::min(bottom, bottom + shift); ++r) {
                if (unchanged(r) || !shows(r - shift, screen, r, stamps)) continue;
                ++spared;
                if (first < 0) first = r;
                last = r;
            }
            if (spared > bestSpared) {
                bestSpared = spared;
                bestShift = shift;
                firstSpared = first;
                lastSpared = last;
            }
        }
    }
    if (bestShift == 0) return;

    const int count = std::abs(bestShift);
    // The region is only as tall as the move: the spared rows and the rows that come in
    // beside them. A row changed beyond them (a status line below the text) stays put.
    if (bestShift > 0) {
        top = std::max(top, firstSpared - count);
        bottom = lastSpared;
    } else {
        top = firstSpared;
        bottom = std::min(bottom, lastSpared + count);
    }
    const int fresh = bestShift > 0 ? top : bottom - count + 1;
    // New lines come in blank in the pen's colours where the terminal does that: in the
    // colours most of the first one needs. Past the view's right edge they must stay in
    // the terminal's own colours.
    std::optional<Cell> blank;
    if (m_termCols > m_viewCols) {
        resetPen(out);
    } else if (m_controls.blankInPen) {
        const Pen pen = commonPen(wanted(screen, fresh));
        setPen(pen, out);
        blank = Cell{' ', pen.fg, pen.bg};
    }
    setRegion(top, bottom, out);
    const int edge = bestShift > 0 ? top : bottom;
    moveCursor(edge, m_cursor && m_cursor->second < m_viewCols ? m_cursor->second : 0, out);
    for (int n = 0; n < count; ++n) out += bestShift > 0 ? m_controls.scrollDown : m_controls.scrollUp;

    const auto cols = static_cast<std::size_t>(m_viewCols);
    const auto moveRow = [&](int from, int to) {
        std::copy_n(shown(from), cols, shown(to));
        m_known[static_cast<std::size_t>(to)] = m_known[static_cast<std::size_t>(from)];
        m_seen[static_cast<std::size_t>(to)] = m_seen[static_cast<std::size_t>(from)];
    };
    if (bestShift > 0) {
        for (int r = bottom; r >= top + count; --r) moveRow(r - count, r);
    } else {
        for (int r = top; r <= bottom - count; ++r) moveRow(r + count, r);
    }
    for (int r = fresh; r < fresh + count; ++r) {
        if (blank) std::fill_n(shown(r), cols, *blank);
        m_known[static_cast<std::size_t>(r)] = blank.has_value();
        m_seen[static_cast<std::size_t>(r)] = 0;
    }
    for (int r = top; r <= bottom; ++r) m_unchanged[static_cast<std::size_t>(r)] = shows(r, screen, r, stamps);
}

void FrameWriter::setRegion(int top, int bottom, std::string& out) {
    if (m_region == std::pair(top, bottom)) return;
    out += m_controls.scrollRegion(top, bottom);
    m_region = {top, bottom};
    m_cursor.reset();
}

// The colours of the most cells of a row.
Pen FrameWriter::commonPen(Row row) const {
    std::array<std::pair<Pen, int>, 8> counts{};
    std::size_t used = 0;
    // Run by run of one pen, as rows mostly are.
    for (std::size_t col = 0; col < row.size();) {
        const Pen pen{row[col].fg, row[col].bg};
        std::size_t end = col + 1;
        while (end < row.size() && row[end].fg == pen.fg && row[end].bg == pen.bg) ++end;
        const int length = static_cast<int>(end - col);
        col = end;
        std::size_t i = 0;
        while (i < used && counts[i].first != pen) ++i;
        if (i == used) {
            if (used == counts.size()) continue;
            counts[used++] = {pen, 0};
        }
        counts[i].second += length;
    }
    return std::max_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(used),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

void FrameWriter::changePen(Pen pen, std::string& out) {
    out += m_controls.setPen(m_pen, pen);
    m_pen = pen;
}

// A known row whose changed cells [first, last) are mostly its old ones moved sideways
// (a character typed or deleted inside a line) is drawn both ways, written again and
// moved by the terminal with the few cells that really change, and the shorter is sent.
void FrameWriter::drawRow(int row, Row wanted, std::string& out) {
    Cell* have = shown(row);
    const bool known = m_known[static_cast<std::size_t>(row)];
    const int first = known ? firstDifference(have, wanted.data(), m_viewCols) : 0;
    const int last = !known ? m_viewCols : first < m_viewCols ? lastDifference(have, wanted.data(), m_viewCols) : first;
    const int shift = known && first < m_viewCols ? cellShift(row, wanted, first, last) : 0;
    if (shift == 0) return writeRow(row, wanted, first, last, out);
    m_rowBefore.assign(have, have + m_viewCols);
    auto cursor = m_cursor;
    auto pen = m_pen;
    const std::size_t start = out.size();
    writeRow(row, wanted, first, last, out);
    // Back to the row as shown; cursor and pen keep where writing it again left them.
    std::swap(m_cursor, cursor);
    std::swap(m_pen, pen);
    std::copy(m_rowBefore.begin(), m_rowBefore.end(), have);
    m_otherWay.clear();
    shiftCells(row, wanted, first, last, shift, m_otherWay);
    // The move changed cells of [first, last) only.
    const int from = first + firstDifference(have + first, wanted.data() + first, last - first);
    const int to = from < last ? first + lastDifference(have + first, wanted.data() + first, last - first) : from;
    writeRow(row, wanted, from, to, m_otherWay);
    if (m_otherWay.size() < out.size() - start) {
        out.resize(start);
        out += m_otherWay;
        return;
    }
    // Written again, as first drawn: the row shows what is wanted either way.
    m_cursor = cursor;
    m_pen = pen;
}

// How far the changed cells [first, last) of a known row moved: right (positive) when
// cells came in at first, left when cells there went; 0 when they did not move, or the
// terminal cannot move them.
int FrameWriter::cellShift(int row, Row wanted, int first, int last) const {
    // Cells moved short of the terminal's right edge take an insert and a delete.
    const bool both = m_controls.insertCells && m_controls.deleteCells;
    const bool inserts = both || (m_controls.insertCells && last == m_termCols);
    const bool deletes = both || (m_controls.deleteCells && last == m_termCols);
    // The bottom right cell may be one the writer cannot write again.
    if ((!inserts && !deletes) || (m_controls.skipCorner && row == m_termRows - 1)) return 0;
    const Cell* have = shown(row);
    const Cell* want = wanted.data();
    // Terminals differ in what a move does to a wide glyph it cuts: such rows are written.
    const auto wide = [&](const Cell* cells) {
        return std::any_of(cells + std::max(first - 1, 0), cells + std::min(last + 1, m_viewCols),
                           [](const Cell& cell) { return cell.width != CellWidth::One; });
    };
    if (wide(have) || wide(want)) return 0;
    for (int k = 1; k <= kMaxCellShift && last - first - k >= kMinCellsSpared; ++k) {
        const int kept = last - first - k;
        if (inserts && sameRun(want + first + k, have + first, kept)) return k;
        if (deletes && sameRun(want + first, have + first + k, kept)) return -k;
    }
    return 0;
}

// Moves the cells [first, last) of a row by shift as the terminal does, and in its
// picture: the cells from last on stay where they are, the cells pushed out of the span
// go, and the cells that came in are not known. Short of the terminal's right edge a
// delete at the span's end makes room for an insert at its start, or the other way round.
// Where blanks come in the pen's colours, the cells that come in are known blanks, and
// the pen is first set to the colours of the blanks wanted there, if they are all alike.
void FrameWriter::shiftCells(int row, Row wanted, int first, int last, int shift, std::string& out) {
    const int count = std::abs(shift);
    const bool toEdge = last == m_termCols;
    Cell* cells = shown(row);
    const int in = shift > 0 ? first : last - count;  // where the cells come in
    const Cell& blank = wanted[static_cast<std::size_t>(in)];
    const bool blanksWanted = m_controls.blankInPen && blank.glyph == ' ' && blank.width == CellWidth::One &&
                              blank.marks[0] == 0 &&
                              std::all_of(wanted.begin() + in, wanted.begin() + in + count,
                                          [&](const Cell& cell) { return sameCell(cell, blank); });
    const auto comeIn = [&] {
        if (blanksWanted) setPen(Pen{blank.fg, blank.bg}, out);
        const Cell came = m_controls.blankInPen && m_pen ? Cell{' ', m_pen->fg, m_pen->bg} : kUnknownCell;
        std::fill_n(cells + in, count, came);
    };
    if (shift > 0) {
        if (!toEdge) {
            moveCursor(row, last - count, out);
            out += m_controls.deleteCells(count);
        }
        moveCursor(row, first, out);
        std::copy_backward(cells + first, cells + last - count, cells + last);
        comeIn();
        out += m_controls.insertCells(count);
    } else {
        moveCursor(row, first, out);
        out += m_controls.deleteCells(count);
        std::copy(cells + first + count, cells + last, cells + first);
        if (!toEdge) {
            moveCursor(row, last - count, out);
            comeIn();
            out += m_controls.insertCells(count);
        } else {
            // Deleted at the edge, the blanks come in the pen held.
            const Cell came = m_controls.blankInPen && m_pen ? Cell{' ', m_pen->fg, m_pen->bg} : kUnknownCell;
            std::fill_n(cells + in, count, came);
        }
    }
}

void FrameWriter::writeRow(int row, Row wanted, int first, int last, std::string& out) {
    const bool known = m_known[static_cast<std::size_t>(row)];
    const Cell* have = shown(row);
    const auto changed = [&](int col) { return !known || !sameCell(have[col], wanted[static_cast<std::size_t>(col)]); };
    const auto penAt = [&](int col) {
        const Cell& cell = wanted[static_cast<std::size_t>(col)];
        return Pen{cell.fg, cell.bg};
    };
    // The changed cells in runs of one pen. Unchanged cells of the same pen between two
    // changed ones are sent again when there are few: that costs less than moving.
    m_runs.clear();
    for (int col = first; col < last;) {
        if (!changed(col)) {
            ++col;
            continue;
        }
        const Pen pen = penAt(col);
        int end = col + 1;  // one past the last changed cell of this run
        for (int next = end; next < m_viewCols && next - end < kMaxGap && penAt(next) == pen; ++next) {
            if (changed(next)) end = next + 1;
        }
        // A wide glyph goes whole, both of its cells in one run.
        if (m_controls.utf8) {
            if (col > 0 && wanted[static_cast<std::size_t>(col)].width == CellWidth::Continuation) --col;
            if (end < m_viewCols && wanted[static_cast<std::size_t>(end - 1)].width == CellWidth::Two) ++end;
        }
        m_runs.push_back(Run{col, end, pen});
        col = end;
    }
    // Pen by pen, the one the terminal holds first: a change of pen costs more than a
    // move. Each pen's runs nearest the cursor first, so the moves stay short.
    for (std::size_t left = m_runs.size(); left > 0; --left) {
        const auto unwritten = [](const Run& r) { return !r.written; };
        const auto held = [&](const Run& r) { return !r.written && r.pen == m_pen; };
        auto pick = std::find_if(m_runs.begin(), m_runs.end(), held);
        const Pen pen = pick != m_runs.end() ? pick->pen : std::find_if(m_runs.begin(), m_runs.end(), unwritten)->pen;
        const int at = m_cursor && m_cursor->first == row ? m_cursor->second : 0;
        pick = m_runs.end();
        for (auto run = m_runs.begin(); run != m_runs.end(); ++run) {
            if (run->written || run->pen != pen) continue;
            if (pick == m_runs.end() || std::abs(run->from - at) < std::abs(pick->from - at)) pick = run;
        }
        writeCells(row, *pick, wanted, out);
        pick->written = true;
        // The terminal shows them now: a later move that writes shown cells again to
        // pass them must write these, not what stood there before.
        std::copy(wanted.begin() + pick->from, wanted.begin() + pick->to, shown(row) + pick->from);
    }
    // Outside first..last a known row already shows what is wanted.
    std::copy(wanted.begin() + first, wanted.begin() + last, shown(row) + first);
    m_known[static_cast<std::size_t>(row)] = true;
}

void FrameWriter::writeCells(int row, const Run& run, Row wanted, std::string& out) {
    const int from = run.from;
    int to = run.to;
    const bool corner = row == m_termRows - 1 && to == m_termCols;
    if (corner && m_controls.skipCorner) {
        // Nor the wide glyph that would reach it.
        --to;
        if (m_controls.utf8 && to > from && wanted[static_cast<std::size_t>(to - 1)].width == CellWidth::Two) --to;
        if (to == from) return;
    }
    moveCursor(row, from, out);
    // All of a run's cells are in its pen.
    setPen(run.pen, out);
    for (int col = from; col < to;) {
        const Cell& cell = wanted[static_cast<std::size_t>(col)];
        const int blanks = m_erasesBlanks && cell.glyph == ' ' ? erasable(wanted, col, to) : 0;
        if (blanks > 0) {
            // The glyphs so far have brought the cursor here; erasing leaves it.
            m_cursor.emplace(row, col);
            out += m_controls.eraseCells(blanks);
            col += blanks;
            if (col == to) return;
            moveCursor(row, col, out);
            continue;
        }
        // A wide glyph takes two columns where it fits the view; past its edge a blank
        // stands in.
        const int across = m_controls.utf8 && cell.width == CellWidth::Two && col + 1 < m_viewCols ? 2 : 1;
        const bool last = corner && col + across == m_termCols;
        if (!last && plainAscii(cell)) {
            // Mostly ASCII: a run of it goes at once, up to the next cell that is written
            // otherwise (a glyph past ASCII, blanks to erase, the corner). Sized for the
            // longest run and cut to the one found: appending byte by byte cost more
            // than the rest.
            const int stop = corner ? to - 1 : to;
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(std::max(stop - col, 1)));
            char* const start = out.data() + at;
            char* byte = start;
            *byte++ = static_cast<char>(cell.glyph);
            for (++col; col < stop; ++col) {
                const Cell& next = wanted[static_cast<std::size_t>(col)];
                if (!plainAscii(next) || (m_erasesBlanks && next.glyph == ' ' && erasable(wanted, col, to) > 0)) break;
                *byte++ = static_cast<char>(next.glyph);
            }
            out.resize(at + static_cast<std::size_t>(byte - start));
            continue;
        }
        if (last) out += m_controls.cornerBefore;
        writeGlyph(cell, across, out);
        if (last) out += m_controls.cornerAfter;
        col += across;
    }
    // At the right edge the terminal waits to wrap; where, only late-wrapping ones say.
    if (to < m_termCols || (m_controls.lateWrap && !corner)) {
        m_cursor.emplace(row, to);
    } else {
        m_cursor.reset();
    }
}

void FrameWriter::writeGlyph(const Cell& cell, int across, std::string& out) const {
    if (!m_controls.utf8) {
        out.push_back(oneByteGlyph(cell));
        return;
    }
    // Half a wide glyph, cut by the view's edge, shows as a blank.
    const bool cut = cell.width == CellWidth::Continuation || (cell.width == CellWidth::Two && across == 1);
    if (cut || cell.glyph == 0) {
        out.push_back(' ');
        return;
    }
    text::appendUtf8(out, cell.glyph);
    for (const char32_t mark : cell.marks) {
        if (mark != 0) text::appendUtf8(out, mark);
    }
}

// Bytes 0x80 to 0x9F are never sent: many terminals take them for C1 controls.
char FrameWriter::oneByteGlyph(const Cell& cell) const {
    if (m_controls.bytes && cell.width == CellWidth::One) {
        const std::optional<std::uint8_t> byte = m_controls.bytes->byteOf(cell.glyph);
        if (byte && *byte >= 0xA0) return static_cast<char>(*byte);
    }
    return text::asciiStandIn(cell.glyph);
}

// How many of the blanks from col on are better erased than written: none unless there
// are enough of them.
int FrameWriter::erasable(Row wanted, int col, int to) const {
    const Cell* cells = wanted.data();
    // Most blanks stand alone, between words.
    if (to - col < kMinErased || !sameCell(cells[col + 1], cells[col])) return 0;
    int end = col + 2;
    while (end < to && sameCell(cells[end], cells[col])) ++end;
    return end - col >= kMinErased ? end - col : 0;
}

void FrameWriter::moveCursor(int row, int col, std::string& out) {
    if (m_cursor && m_shortForms && m_cursor->second < m_termCols) {
        const auto [atRow, atCol] = *m_cursor;
        if (atRow == row && atCol == col) return;
        send(cheapestMove(atRow, atCol, row, col), row, col, out);
        m_cursor.emplace(row, col);
        return;
    }
    if (m_cursor) {
        const auto [atRow, atCol] = *m_cursor;
        if (atRow == row && atCol == col) return;
        const std::string* step = nullptr;
        if (atRow == row && col == atCol + 1) step = &m_controls.right;
        if (atRow == row && col == atCol - 1 && atCol < m_termCols) step = &m_controls.left;
        if (atRow == row && col == 0) step = &m_controls.home;
        // One row up or down stops at the scroll region's edge, or scrolls it.
        if (atCol == col && row == atRow - 1 && atRow != m_region.first) step = &m_controls.up;
        if (atCol == col && row == atRow + 1 && atRow != m_region.second) step = &m_controls.down;
        if (step != nullptr && !step->empty()) {
            out += *step;
        } else if (atRow == row && m_controls.moveToColumn) {
            out += column(col);
        } else if (atCol == col && m_controls.moveToRow) {
            out += rowMove(row);
        } else {
            out += cup(row, col);
        }
        m_cursor.emplace(row, col);
        return;
    }
    out += cup(row, col);
    m_cursor.emplace(row, col);
}

// The shortest way from one place to another, the cursor not waiting to wrap.
FrameWriter::Move FrameWriter::cheapestMove(int fromRow, int fromCol, int row, int col) {
    Move best;
    best.along = Way::Absolute;
    best.length = cup(row, col).size();
    if (fromRow == row) {
        keepShorter(best, along(row, fromCol, col));
        return best;
    }
    const Move upOrDown = vertical(fromRow, row);
    if (!upOrDown.possible) return best;
    Move then = along(row, fromCol, col);
    then.vertical = upOrDown.vertical;
    then.rows = upOrDown.rows;
    then.length += upOrDown.length;
    keepShorter(best, then);
    if (!m_controls.home.empty() && col < fromCol) {
        Move fromStart = along(row, 0, col);
        fromStart.vertical = upOrDown.vertical;
        fromStart.rows = upOrDown.rows;
        fromStart.home = true;
        fromStart.homeFirst = true;
        fromStart.length += upOrDown.length + m_controls.home.size();
        keepShorter(best, fromStart);
    }
    return best;
}

// Along a row: to a column, over cells written again, by steps or counted steps, or
// from the row's start.
FrameWriter::Move FrameWriter::along(int row, int from, int to) {
    Move best;
    best.from = from;
    if (from == to) return best;
    best.possible = false;
    const auto consider = [&](Way way, std::size_t length) {
        if (!best.possible || length < best.length) {
            best.along = way;
            best.length = length;
            best.possible = true;
        }
    };
    if (m_controls.moveToColumn) consider(Way::Column, column(to).size());
    const int count = std::abs(to - from);
    const auto times = static_cast<std::size_t>(count);
    if (to > from) {
        if (rewritable(row, from, to)) consider(Way::Cells, times);
        if (!m_controls.right.empty() && count <= kMaxSteps) consider(Way::Right, m_controls.right.size() * times);
        if (m_controls.rightBy) consider(Way::RightBy, rightBy(count).size());
        return best;
    }
    if (!m_controls.left.empty() && count <= kMaxSteps) consider(Way::Left, m_controls.left.size() * times);
    if (m_controls.leftBy) consider(Way::LeftBy, leftBy(count).size());
    if (!m_controls.home.empty()) {
        Move fromStart = along(row, 0, to);
        fromStart.home = true;
        fromStart.length += m_controls.home.size();
        keepShorter(best, fromStart);
    }
    return best;
}

// Up or down a column. A step down from the scroll region's bottom row scrolls it, and
// one up from its top row stays there.
FrameWriter::Move FrameWriter::vertical(int fromRow, int row) {
    Move best;
    best.possible = false;
    const auto consider = [&](Way way, std::size_t length) {
        if (!best.possible || length < best.length) {
            best.vertical = way;
            best.length = length;
            best.possible = true;
        }
    };
    if (m_controls.moveToRow) consider(Way::Row, rowMove(row).size());
    const int count = std::abs(row - fromRow);
    best.rows = count;
    if (count > kMaxSteps) return best;
    const auto times = static_cast<std::size_t>(count);
    if (row > fromRow && !m_controls.down.empty() && !(m_region.second >= fromRow && m_region.second < row)) {
        consider(Way::Down, m_controls.down.size() * times);
    }
    if (row < fromRow && !m_controls.up.empty() && !(m_region.first > row && m_region.first <= fromRow)) {
        consider(Way::Up, m_controls.up.size() * times);
    }
    return best;
}

// Whether the cells [from, to) of a row, as shown, can be written again to move past
// them: plain ASCII in the pen held, short of the row's last column.
bool FrameWriter::rewritable(int row, int from, int to) const {
    if (!m_known[static_cast<std::size_t>(row)] || !m_pen || to - from > kMaxRewritten || to > m_viewCols ||
        to >= m_termCols) {
        return false;
    }
    const Cell* cells = shown(row);
    return std::all_of(cells + from, cells + to, [&](const Cell& cell) {
        return plainAscii(cell) && cell.fg == m_pen->fg && cell.bg == m_pen->bg;
    });
}

void FrameWriter::send(const Move& move, int row, int col, std::string& out) {
    if (move.along == Way::Absolute) {
        out += cup(row, col);
        return;
    }
    const auto repeat = [&](const std::string& text, int times) {
        for (int n = 0; n < times; ++n) out += text;
    };
    if (move.home && move.homeFirst) out += m_controls.home;
    switch (move.vertical) {
    case Way::Row: out += rowMove(row); break;
    case Way::Down: repeat(m_controls.down, move.rows); break;
    case Way::Up: repeat(m_controls.up, move.rows); break;
    default: break;
    }
    if (move.home && !move.homeFirst) out += m_controls.home;
    const int count = std::abs(col - move.from);
    switch (move.along) {
    case Way::Column: out += column(col); break;
    case Way::Cells: {
        const Cell* cells = shown(row);
        for (int c = move.from; c < col; ++c) out.push_back(static_cast<char>(cells[c].glyph));
        break;
    }
    case Way::Right: repeat(m_controls.right, count); break;
    case Way::RightBy: out += rightBy(count); break;
    case Way::Left: repeat(m_controls.left, count); break;
    case Way::LeftBy: out += leftBy(count); break;
    default: break;
    }
}

const std::string& FrameWriter::cup(int row, int col) {
    const int at = row * m_termCols + col;
    KeptMove& kept = m_cup[static_cast<std::size_t>(at) % m_cup.size()];
    if (kept.at != at) {
        kept.bytes = m_controls.moveTo(row, col);
        kept.at = at;
    }
    return kept.bytes;
}

const std::string& FrameWriter::column(int col) {
    return filled(m_column, m_columnDone, static_cast<std::size_t>(col), [&] { return m_controls.moveToColumn(col); });
}

const std::string& FrameWriter::rowMove(int row) {
    return filled(m_rowMove, m_rowMoveDone, static_cast<std::size_t>(row), [&] { return m_controls.moveToRow(row); });
}

const std::string& FrameWriter::rightBy(int count) {
    return filled(m_rightBy, m_rightByDone, static_cast<std::size_t>(count), [&] { return m_controls.rightBy(count); });
}

const std::string& FrameWriter::leftBy(int count) {
    return filled(m_leftBy, m_leftByDone, static_cast<std::size_t>(count), [&] { return m_controls.leftBy(count); });
}

void FrameWriter::placeCursor(const ScreenBuffer& screen, std::string& out) {
    const int row = screen.cursorRow() - m_originRow;
    const int col = screen.cursorCol() - m_originCol;
    const bool inView = row >= 0 && row < m_viewRows && col >= 0 && col < m_viewCols;
    if (!screen.cursorVisible() || !inView) {
        if (m_cursorShape != 0) out += m_controls.hideCursor;
        m_cursorShape = 0;
        return;
    }
    moveCursor(row, col, out);
    if (m_cursorShape == 2) return;
    // Some terminals only change the cursor's look for the very visible one (tmux and
    // screen), so a hidden cursor is first made visible.
    out += m_controls.showCursor;
    out += m_controls.veryVisibleCursor;
    m_cursorShape = 2;
}

}  // namespace krx::term
