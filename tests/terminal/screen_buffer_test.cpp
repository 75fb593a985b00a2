// The screen buffer's row stamps: every write changes the stamps of exactly the rows it
// wrote, a write that falls outside changes none, and a copy keeps them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "services/terminal/screen_buffer.h"

namespace krx::term {
namespace {

std::vector<std::uint64_t> stamps(const ScreenBuffer& screen) {
    std::vector<std::uint64_t> all;
    for (int r = 0; r < screen.rows(); ++r) all.push_back(screen.rowStamp(r));
    return all;
}

struct StampCase {
    const char* write;
    std::function<void(ScreenBuffer&)> apply;
    std::vector<int> rows;  // the rows whose stamps change
};

TEST(ScreenBufferTest, AWriteRestampsTheRowsItWroteAndNoOthers) {
    const Cell cell{'x', 1, 2};
    const std::vector<Cell> cells(3, cell);
    const std::vector<StampCase> cases = {
        {"put", [&](ScreenBuffer& s) { s.put(2, 3, cell); }, {2}},
        {"put outside", [&](ScreenBuffer& s) { s.put(2, 9, cell); }, {}},
        {"text", [](ScreenBuffer& s) { s.putText(1, 0, "abc", 1, 2); }, {1}},
        {"text clipped on the left", [](ScreenBuffer& s) { s.putText(3, -2, "abc", 1, 2); }, {3}},
        {"text wholly left of the buffer", [](ScreenBuffer& s) { s.putText(3, -3, "abc", 1, 2); }, {}},
        {"text below the buffer", [](ScreenBuffer& s) { s.putText(4, 0, "abc", 1, 2); }, {}},
        {"cells", [&](ScreenBuffer& s) { s.putCells(0, 6, cells); }, {0}},
        {"cells past the right edge", [&](ScreenBuffer& s) { s.putCells(0, 8, cells); }, {}},
        {"fill", [&](ScreenBuffer& s) { s.fill(-1, 2, 3, 2, cell); }, {0, 1}},
        {"empty fill", [&](ScreenBuffer& s) { s.fill(1, 2, 3, 0, cell); }, {}},
        {"clear", [](ScreenBuffer& s) { s.clear(); }, {0, 1, 2, 3}},
        {"cursor", [](ScreenBuffer& s) { s.setCursor(1, 1, true); }, {}},
    };
    for (const StampCase& c : cases) {
        ScreenBuffer screen(4, 8);
        const std::vector<std::uint64_t> before = stamps(screen);
        c.apply(screen);
        const std::vector<std::uint64_t> after = stamps(screen);
        for (int r = 0; r < 4; ++r) {
            const bool wrote = std::find(c.rows.begin(), c.rows.end(), r) != c.rows.end();
            EXPECT_EQ(after[static_cast<std::size_t>(r)] != before[static_cast<std::size_t>(r)], wrote)
                << c.write << ", row " << r;
        }
    }
}

TEST(ScreenBufferTest, StampsAreNeverReusedAndCopiesKeepThem) {
    ScreenBuffer screen(2, 4);
    const ScreenBuffer copy = screen;
    EXPECT_EQ(stamps(copy), stamps(screen));
    screen.putText(0, 0, "ab", 7, 0);
    screen.putText(0, 0, "ab", 7, 0);
    const ScreenBuffer other(2, 4);
    for (std::uint64_t stamp : stamps(other)) {
        EXPECT_NE(stamp, copy.rowStamp(0));
        EXPECT_NE(stamp, screen.rowStamp(0));
    }
    EXPECT_NE(screen.rowStamp(0), copy.rowStamp(0));
    EXPECT_NE(screen.rowStamp(0), screen.rowStamp(1));
}

TEST(ScreenBufferTest, ACopyOverAnOlderCopyTakesWhatChanged) {
    ScreenBuffer screen(3, 4);
    screen.putText(0, 0, "abcd", 7, 0);
    ScreenBuffer copy(3, 4);
    copy.copyFrom(screen);
    screen.putText(2, 1, "xy", 1, 2);
    screen.setCursor(2, 3, true);
    copy.copyFrom(screen);
    EXPECT_EQ(copy, screen);
    EXPECT_EQ(stamps(copy), stamps(screen));
    ScreenBuffer other(2, 5);
    other.copyFrom(screen);
    EXPECT_EQ(other, screen);
}

TEST(ScreenBufferTest, EqualBuffersMayCarryDifferentStamps) {
    ScreenBuffer one(2, 4);
    ScreenBuffer two(2, 4);
    two.clear();
    EXPECT_EQ(one, two);
    two.put(1, 1, Cell{'y', 7, 0});
    EXPECT_NE(one, two);
}

}  // namespace
}  // namespace krx::term
