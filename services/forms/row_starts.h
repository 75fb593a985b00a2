#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace krx::forms {

// Where the rows of a few long lines start, as an editor's layout walked them, so that
// the row a position lies in is found without walking from its line's start on every
// key: a paragraph of 30,000 bytes is walked once, not once per key.
//
// For each line it holds, from the line's start on, the starts of its first rows as the
// layout found them, each row with the end of the bytes its layout read. The invariant:
// every start held is where a row of that line starts in the text as it is now. An edit
// keeps the rows its bytes could not have changed: those of a line before it, moved with
// it, and a line's first rows whose reading ended before it.
class RowStarts {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void clear();

    // The last row start held for the line starting at `lineStart` that is at most
    // `pos`; npos when none is held.
    std::size_t rowAtOrBefore(std::size_t lineStart, std::size_t pos) const;
    // The row start held just before `start`, a row start of that line; npos when none.
    std::size_t rowBefore(std::size_t lineStart, std::size_t start) const;
    // The line held that starts at or before `pos` and holds rows nearest to it: its
    // start into `lineStart`, and into `from` the last place before pos up to which it
    // is known to hold no line break (its last row start held, or pos). Both stay as
    // they are when no line held starts at or before pos.
    void nearestLine(std::size_t pos, std::size_t& lineStart, std::size_t& from) const;

    // The layout found that the row of the line at lineStart starting at `start` goes
    // on in a row at `next` (it wrapped), having read the bytes up to `readTo`. Kept
    // when `start` is the last row held for that line, or the line's start.
    void learn(std::size_t lineStart, std::size_t start, std::size_t readTo, std::size_t next);

    // Bytes [pos, pos + removed) became `inserted` bytes.
    void edited(std::size_t pos, std::size_t removed, std::size_t inserted);

private:
    struct Line {
        std::size_t start = npos;  // npos: a free entry
        std::vector<std::size_t> rows;    // row starts, rows[0] == start
        std::vector<std::size_t> readTo;  // for each row but the last held
        unsigned used = 0;                // when it was last used, for replacing
    };
    static constexpr std::size_t kLines = 4;

    const Line* find(std::size_t lineStart) const;
    Line& entryFor(std::size_t lineStart);

    std::array<Line, kLines> m_lines;
    unsigned m_clock = 0;
};

}  // namespace krx::forms
