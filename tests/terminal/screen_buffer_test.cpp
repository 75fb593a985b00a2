// The screen buffer's row stamps: every write changes the stamps of exactly the rows it
// wrote, a write that falls outside changes none, and a copy keeps them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "services/terminal/screen_buffer.h"

namespace krx::term {
namespace {

// Element r holds the stamp of row r, so two of these lists compare row by row.
std::vector<std::uint64_t> stamps(const ScreenBuffer& screen) {
    std::vector<std::uint64_t> all;
    for (int r = 0; r < screen.rows(); ++r) all.push_back(screen.rowStamp(r));
    return all;
}

// One write and the rows, from 0 to 3, whose stamps it should change. An empty list means that all
// four stamps must stay as they were.
struct StampCase {
    const char* write;
    std::function<void(ScreenBuffer&)> apply;
    std::vector<int> rows;  // the rows whose stamps change
};

// Only a write that changes a row's cells restamps it.
TEST(ScreenBufferTest, AWriteRestampsTheRowsItChangedAndNoOthers) {
    // Differs from the blank of a fresh buffer, so putting it inside the buffer is a real change.
    // The cases further down show that blank to be Cell{}, the same as a space in colours 7 on 0.
    const Cell cell{'x', 1, 2};
    // Some expectations come from clipping. Text of three cells at column -2 leaves only its "c",
    // at column 0, while at -3 it covers -3 to -1 and nothing lands. The fill from row -1 with
    // height 3 covers rows -1 to 1, so rows 0 and 1 change. Where a case puts a cell first, the
    // row of that put is listed too: copying columns 5 and 6 of row 1 brings the cell at column 6
    // into row 0, which gives 0 and 1.
    const std::vector<StampCase> cases = {
        {"put", [&](ScreenBuffer& s) { s.put(2, 3, cell); }, {2}},
        {"put outside", [&](ScreenBuffer& s) { s.put(2, 9, cell); }, {}},
        {"text", [](ScreenBuffer& s) { s.putText(1, 0, "abc", 1, 2); }, {1}},
        {"text clipped on the left", [](ScreenBuffer& s) { s.putText(3, -2, "abc", 1, 2); }, {3}},
        {"text wholly left of the buffer", [](ScreenBuffer& s) { s.putText(3, -3, "abc", 1, 2); }, {}},
        {"text below the buffer", [](ScreenBuffer& s) { s.putText(4, 0, "abc", 1, 2); }, {}},
        {"cells copied", [&](ScreenBuffer& s) { s.put(1, 6, cell); s.copyCells(1, 0, 5, 2); }, {0, 1}},
        {"cells copied past the right edge", [&](ScreenBuffer& s) { s.put(1, 7, cell); s.copyCells(1, 0, 8, 3); }, {1}},
        {"cells copied from outside", [&](ScreenBuffer& s) { s.copyCells(4, 0, 0, 8); }, {}},
        {"fill", [&](ScreenBuffer& s) { s.fill(-1, 2, 3, 2, cell); }, {0, 1}},
        {"empty fill", [&](ScreenBuffer& s) { s.fill(1, 2, 3, 0, cell); }, {}},
        {"clear", [&](ScreenBuffer& s) { s.put(2, 3, cell); s.clear(); }, {2}},
        {"the cell already there", [](ScreenBuffer& s) { s.put(1, 1, Cell{}); }, {}},
        {"the text already there", [](ScreenBuffer& s) { s.putText(1, 0, "   ", 7, 0); }, {}},
        {"the fill already there", [](ScreenBuffer& s) { s.fill(0, 0, 4, 8, Cell{}); }, {}},
        {"a fill changing some rows", [&](ScreenBuffer& s) { s.put(1, 6, cell); s.put(3, 0, cell); s.fill(0, 0, 4, 8, Cell{}); }, {1, 3}},
        {"cells copied as they stand", [](ScreenBuffer& s) { s.copyCells(1, 0, 0, 8); }, {0}},
        {"cursor", [](ScreenBuffer& s) { s.setCursor(1, 1, true); }, {}},
    };
    for (const StampCase& c : cases) {
        // A new buffer for each case, so the rows changed by one write can't show up in the next.
        ScreenBuffer screen(4, 8);
        const std::vector<std::uint64_t> before = stamps(screen);
        c.apply(screen);
        const std::vector<std::uint64_t> after = stamps(screen);
        // Every row is checked in both directions: a listed row must have a new stamp and an
        // unlisted one must keep its old stamp.
        for (int r = 0; r < 4; ++r) {
            const bool wrote = std::find(c.rows.begin(), c.rows.end(), r) != c.rows.end();
            EXPECT_EQ(after[static_cast<std::size_t>(r)] != before[static_cast<std::size_t>(r)], wrote)
                << c.write << ", row " << r;
        }
    }
}

TEST(ScreenBufferTest, StampsAreNeverReusedAndCopiesKeepThem) {
    ScreenBuffer screen(2, 4);
    // Copy construction takes the stamps along with the cells.
    const ScreenBuffer copy = screen;
    EXPECT_EQ(stamps(copy), stamps(screen));
    screen.putText(0, 0, "ab", 7, 0);
    screen.putText(0, 0, "ab", 7, 0);
    // Same size as the first buffer and just as blank, yet its stamps must match neither the first
    // buffer's original row 0 nor the rewritten one. Stamps therefore have to be distinct across
    // buffers; a count that began again in each buffer would fail here.
    const ScreenBuffer other(2, 4);
    for (std::uint64_t stamp : stamps(other)) {
        EXPECT_NE(stamp, copy.rowStamp(0));
        EXPECT_NE(stamp, screen.rowStamp(0));
    }
    // The write gave the row a new stamp in its own buffer, while the copy made before it still
    // has the old one.
    EXPECT_NE(screen.rowStamp(0), copy.rowStamp(0));
    EXPECT_NE(screen.rowStamp(0), screen.rowStamp(1));
}

TEST(ScreenBufferTest, ACopyOverAnOlderCopyTakesWhatChanged) {
    ScreenBuffer screen(3, 4);
    screen.putText(0, 0, "abcd", 7, 0);
    ScreenBuffer copy(3, 4);
    // Makes the older copy. The next writes touch only row 2 and the cursor, so the second
    // copyFrom meets rows that already match as well as one that doesn't.
    copy.copyFrom(screen);
    screen.putText(2, 1, "xy", 1, 2);
    screen.setCursor(2, 3, true);
    copy.copyFrom(screen);
    EXPECT_EQ(copy, screen);
    EXPECT_EQ(stamps(copy), stamps(screen));
    // Starts at 2 by 5, so it can equal the 3 by 4 source only if copyFrom takes on the size as
    // well.
    ScreenBuffer other(2, 5);
    other.copyFrom(screen);
    EXPECT_EQ(other, screen);
}

// A row copied into another takes its stamp exactly when the two rows are then the same
// everywhere, so that a stamp still names one set of cells.
TEST(ScreenBufferTest, ARowCopiedWholeTakesItsStamp) {
    struct CopyCase {
        const char* name;
        int col;
        int count;
        int differingCol;  // where the rows differ before the copy
        bool same;
    };
    // The copy covers columns col to col + count - 1, clipped to 0 to 7. With col 2 and count 4
    // that is 2 to 5: a difference at column 3 is overwritten, while one at 1 or 6 survives and
    // the rows stay different. With col -2 and count 6 it is -2 to 3, which still reaches column
    // 0.
    const std::vector<CopyCase> cases = {
        {"all of the row", 0, 8, 3, true},
        {"the part that differs", 2, 4, 3, true},
        {"from the left edge", -2, 6, 0, true},
        {"to the right edge", 5, 9, 7, true},
        {"leaving a difference on the left", 2, 4, 1, false},
        {"leaving a difference on the right", 2, 4, 6, false},
        {"leaving the last column", 0, 7, 7, false},
    };
    for (const CopyCase& c : cases) {
        ScreenBuffer screen(3, 8);
        screen.putText(0, 0, "abcdefgh", 7, 0);
        screen.putText(2, 0, "abcdefgh", 7, 0);
        // Makes the rows differ in one column only. It has to come before the stamps are read,
        // since it restamps row 2.
        screen.put(2, c.differingCol, Cell{'#', 1, 2});
        const std::uint64_t source = screen.rowStamp(2);
        const std::uint64_t before = screen.rowStamp(0);
        screen.copyCells(2, 0, c.col, c.count);
        EXPECT_EQ(screen.rowText(0) == screen.rowText(2), c.same) << c.name;
        EXPECT_EQ(screen.rowStamp(0) == source, c.same) << c.name;
        // A copy that changes no cell leaves the row's stamp, unless it takes the source's.
        const bool changes = c.differingCol >= std::max(c.col, 0) && c.differingCol < c.col + c.count;
        // A copied part that already matched changes no cell. When a difference remains elsewhere,
        // as at column 6 with columns 2 to 5 copied, row 0 keeps its earlier stamp.
        EXPECT_EQ(screen.rowStamp(0) != before, changes || c.same) << c.name;
        EXPECT_EQ(screen.rowStamp(2), source) << c.name;
    }
}

// Equality looks at what the buffers hold and not at the stamps, so it can't be replaced by
// comparing stamps.
TEST(ScreenBufferTest, EqualBuffersMayCarryDifferentStamps) {
    ScreenBuffer one(2, 4);
    ScreenBuffer two(2, 4);
    two.clear();
    EXPECT_EQ(one, two);
    two.put(1, 1, Cell{'y', 7, 0});
    EXPECT_NE(one, two);
}

// Whatever writes over half of a wide glyph, its other half becomes a blank in its own
// colours, so a Two cell is always followed by its Continuation.
TEST(ScreenBufferTest, AWriteOverHalfAWideGlyphLeavesABlankInTheOtherHalf) {
    const std::array<Cell, 2> wide{Cell{U'漢', 3, 4, CellWidth::Two}, Cell{0, 3, 4, CellWidth::Continuation}};
    struct Case {
        const char* write;
        std::function<void(ScreenBuffer&)> apply;
        const char* row;  // row 0 in UTF-8 afterwards
    };
    // The wide glyph starts on columns 1 and 2, and each expected row still fills eight columns.
    // Copying columns 2 and 3 of the digit row brings in "23" over the second half, so column 1
    // turns blank. At column 7 only the first half would fit, and a blank is left there instead.
    const std::vector<Case> cases = {
        {"nothing", [](ScreenBuffer&) {}, "a漢defgh"},
        {"first half", [](ScreenBuffer& s) { s.put(0, 1, Cell{'x', 1, 2}); }, "ax defgh"},
        {"second half", [](ScreenBuffer& s) { s.put(0, 2, Cell{'x', 1, 2}); }, "a xdefgh"},
        {"text over the second half", [](ScreenBuffer& s) { s.putText(0, 2, "xy", 1, 2); }, "a xyefgh"},
        {"fill up to the first half", [](ScreenBuffer& s) { s.fill(0, 0, 1, 2, Cell{'-', 1, 2}); }, "-- defgh"},
        {"a copy cutting it", [](ScreenBuffer& s) { s.copyCells(1, 0, 2, 2); }, "a 23efgh"},
        {"another wide glyph a cell on",
         [&](ScreenBuffer& s) { s.putCells(0, 2, std::array<Cell, 2>{Cell{U'字', 3, 4, CellWidth::Two}, wide[1]}); },
         "a 字efgh"},
        {"cut by the right edge", [&](ScreenBuffer& s) { s.putCells(0, 7, wide); }, "a漢defg "},
    };
    for (const Case& c : cases) {
        ScreenBuffer screen(2, 8);
        screen.putText(0, 0, "abcdefgh", 3, 4);
        screen.putText(1, 0, "01234567", 3, 4);
        // Goes over "bc", after the text, so that each case starts from a whole glyph. Row 1 holds
        // digits to make copied cells easy to tell apart.
        screen.putCells(0, 1, wide);
        c.apply(screen);
        EXPECT_EQ(screen.rowUtf8(0), c.row) << c.write;
    }
}

}  // namespace
}  // namespace krx::term
