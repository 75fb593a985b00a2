// The toolkit's one drawing cache. A part of the screen that is drawn on every frame
// (the editing box's view and frame, a window's frame lines, sides, background and
// menu bar) keeps here what
// it last drew from (its painter and its inputs) and, for each of its rows, the stamp
// the screen row had right after the part drew it.
//
// The invariant: a row that still carries the stamp it had right after the part drew
// it still shows what the part drew there. Stamps name cells and are never reused
// (ScreenBuffer::rowStamp): whatever has written other cells into the row since (the
// part beside it on the same row, a window above, a resize) has given it another
// stamp. So a part drawn through the same painter from the same inputs may leave a row
// that carries its stamp: drawing it would change nothing. What counts as an input is
// the part's to say; the builds that test (KRX_CHECKS) draw every row left so into a
// copy of the screen and throw when it comes out otherwise, so an input left out of
// the key fails the first test that changes it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "services/forms/painter.h"
#include "services/terminal/screen_buffer.h"

namespace krx::forms {

#ifndef NDEBUG
namespace drawn_rows_detail {
// A copy of the screen, for checking what the rows left would have drawn.
term::ScreenBuffer& scratch(const term::ScreenBuffer& screen);
// Throws when the scratch copy differs from the screen it was copied from.
void checkSame(const term::ScreenBuffer& scratch, const term::ScreenBuffer& screen);
}  // namespace drawn_rows_detail
#endif

// Nothing kept of a row but its stamp.
struct NoRowData {};

// Inputs: what the part is drawn from, compared with ==. Row: what else is kept of each
// row, for a part that needs it (rows(), kept beside the stamps).
template <class Inputs, class Row = NoRowData>
class DrawnRows {
public:
    // Whether the rows were last drawn through this painter from these inputs; when
    // not, they are forgotten (none is known to be shown) and these are kept.
    bool keep(const Painter& painter, const Inputs& inputs) {
        if (m_painter == painter && m_inputs == inputs) return true;
        m_painter = painter;
        m_inputs = inputs;
        clear();
        return false;
    }
    // Forgets every row: none is known to be shown.
    void clear() {
        m_stamps.clear();
        m_rows.clear();
    }
    const Inputs& inputs() const { return m_inputs; }

    std::vector<Row>& rows() { return m_rows; }
    const std::vector<Row>& rows() const { return m_rows; }

    // Whether row r, in the painter's rows, still shows what was drawn there. A row
    // outside the painter's clip (stamp 0) shows nothing.
    bool shown(std::size_t r) const {
        return r < m_stamps.size() && m_stamps[r] != 0 && m_stamps[r] == m_painter->rowStamp(static_cast<int>(r));
    }
    // Whether every row still shows what was drawn there, compared at once (a row
    // outside the clip has stamp 0 and nothing to show).
    bool allShown() const { return m_painter && m_painter->carries(m_stamps); }
    // Rows [0, count) were just drawn: each shows it with the stamp it carries now.
    void drawn(int count) { m_painter->rowStamps(count, m_stamps); }

    // A part drawn a row at a time: rows [0, count) of the painter, each drawn by
    // drawRow(painter, r, before) unless it still shows what it drew from these inputs.
    // `before` is what a row drawn again still shows, drawn from other inputs, so the
    // part may write only what differs; null when the row shows nothing known.
    template <class DrawRow>
    void draw(const Painter& painter, int count, const Inputs& inputs, DrawRow drawRow) {
        if (m_painter != painter) {
            m_painter = painter;
            m_stamps.clear();
        }
        const bool same = m_inputs == inputs;
        const auto rows = static_cast<std::size_t>(count);
        // Most frames show every part as it stands: its stamps compared at once. Rows
        // outside the screen (stamp 0) show nothing and take no drawing.
        if (same && m_stamps.size() == rows && painter.carries(m_stamps)) {
#ifndef NDEBUG
            check(count, drawRow);
#endif
            return;
        }
        m_stamps.resize(rows);
        painter.rowStamps(count, m_now);
        const auto drawAt = [&](std::size_t r, const Inputs* before) {
            drawRow(painter, static_cast<int>(r), before);
            m_now[r] = painter.rowStamp(static_cast<int>(r));
        };
        if (same) {
            // Only the rows whose stamps changed: on most frames one or two of many.
            auto was = m_stamps.begin();
            auto now = m_now.begin();
            for (;;) {
                std::tie(was, now) = std::mismatch(was, m_stamps.end(), now);
                if (was == m_stamps.end()) break;
                drawAt(static_cast<std::size_t>(now - m_now.begin()), nullptr);
                ++was;
                ++now;
            }
        } else {
            for (std::size_t r = 0; r < rows; ++r) {
                const bool shows = m_stamps[r] != 0 && m_stamps[r] == m_now[r];
                drawAt(r, shows ? &m_inputs : nullptr);
            }
            m_inputs = inputs;
        }
        m_stamps.swap(m_now);
#ifndef NDEBUG
        if (same) check(count, drawRow);
#endif
    }

private:
#ifndef NDEBUG
    // Every row drawn again into a copy of the screen must leave it as it is.
    template <class DrawRow>
    void check(int count, DrawRow& drawRow) const {
        const term::ScreenBuffer& screen = m_painter->screen();
        term::ScreenBuffer& copy = drawn_rows_detail::scratch(screen);
        const Painter onCopy = m_painter->onto(copy);
        for (int r = 0; r < count; ++r) drawRow(onCopy, r, static_cast<const Inputs*>(nullptr));
        drawn_rows_detail::checkSame(copy, screen);
    }
#endif

    std::optional<Painter> m_painter;
    Inputs m_inputs{};
    std::vector<std::uint64_t> m_stamps;  // each row's right after it was drawn
    std::vector<Row> m_rows;
    std::vector<std::uint64_t> m_now;  // draw()'s: the rows' stamps as it goes
};

}  // namespace krx::forms
