// What a painter writes when a drawing runs over its clip rectangle: each case draws
// into a painter clipped to rows 1-3 and columns 2-6 of a 5 x 10 screen of dots.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/forms/painter.h"

namespace krx::test {
namespace {

using forms::FrameStyle;
using forms::Painter;

// One drawing and the whole screen expected after it, one string per screen row. The drawing uses
// the painter's own coordinates, where row 0, column 0 is screen row 1, column 2.
struct ClipCase {
    const char* name;
    std::function<void(const Painter&)> draw;
    std::vector<std::string> picture;
};

// Turns the screen into comparable text. The six line-drawing bytes all become '+', so a picture
// shows where a frame was drawn but cannot tell a corner from an edge.
std::vector<std::string> picture(const term::ScreenBuffer& screen) {
    std::vector<std::string> rows;
    for (int r = 0; r < screen.rows(); ++r) {
        std::string row = screen.rowText(r);
        for (char& c : row) {
            if (c == '\xC4' || c == '\xB3' || c == '\xDA' || c == '\xBF' || c == '\xC0' || c == '\xD9') c = '+';
        }
        rows.push_back(row);
    }
    return rows;
}

// In the first case text starts at painter column -2, which is screen column 0, so "01" is cut on
// the left and "23456" fills columns 2 to 6. The nested area starts at screen row 2, column 3 and
// asks for five columns, but only four remain inside the outer clip, hence "0123". Copying from
// row -1 does nothing even though that screen row exists: the source must be inside the clip as
// well as the target.
TEST(PainterTest, DrawingStaysInsideTheClip) {
    const std::vector<ClipCase> cases = {
        {"text over both edges", [](const Painter& p) { p.text(0, -2, "0123456789", 1, 2); },
         {"..........", "..23456...", "..........", "..........", ".........."}},
        {"text in the middle", [](const Painter& p) { p.text(1, 1, "ab", 1, 2); },
         {"..........", "..........", "...ab.....", "..........", ".........."}},
        {"text left of the clip", [](const Painter& p) { p.text(0, -5, "abc", 1, 2); },
         {"..........", "..........", "..........", "..........", ".........."}},
        {"text below the clip", [](const Painter& p) { p.text(3, 0, "abc", 1, 2); },
         {"..........", "..........", "..........", "..........", ".........."}},
        {"fill over every edge", [](const Painter& p) { p.fill(-1, -1, 9, 9, '#', 1, 2); },
         {"..........", "..#####...", "..#####...", "..#####...", ".........."}},
        {"fill of nothing", [](const Painter& p) { p.fill(1, 1, 0, 3, '#', 1, 2); },
         {"..........", "..........", "..........", "..........", ".........."}},
        {"a row copied down", [](const Painter& p) { p.text(0, 0, "abcde", 1, 2); p.copyRow(0, 2); },
         {"..........", "..abcde...", "..........", "..abcde...", ".........."}},
        {"a row copied below the clip", [](const Painter& p) { p.text(0, 0, "abc", 1, 2); p.copyRow(0, 3); },
         {"..........", "..abc.....", "..........", "..........", ".........."}},
        {"a row copied from above the clip", [](const Painter& p) { p.copyRow(-1, 0); },
         {"..........", "..........", "..........", "..........", ".........."}},
        {"frame over the top", [](const Painter& p) { p.frame(-1, 0, 3, 4, FrameStyle::Single, 1, 2); },
         {"..........", "..+..+....", "..++++....", "..........", ".........."}},
        {"frame inside", [](const Painter& p) { p.frame(0, 1, 3, 3, FrameStyle::Single, 1, 2); },
         {"..........", "...+++....", "...+.+....", "...+++....", ".........."}},
        {"nested area", [](const Painter& p) { p.area(1, 1, 5, 5).text(0, 0, "0123456789", 1, 2); },
         {"..........", "..........", "...0123...", "..........", ".........."}},
    };
    for (const ClipCase& c : cases) {
        term::ScreenBuffer screen(5, 10);
        // Dots make a written blank visible. The frame cases depend on it to show that a frame
        // leaves its inside untouched.
        screen.clear(term::Cell{'.', 7, 0});
        // The first area covers columns 2 to 7 and the second narrows it to 2 to 6, so every case
        // also goes through an area taken from another area.
        c.draw(Painter(screen).area(1, 2, 3, 6).area(0, 0, 3, 5));
        EXPECT_EQ(picture(screen), c.picture) << c.name;
    }
}

TEST(PainterTest, ACopiedRowTakesOnlyTheColumnsOfTheClipAndTheirColours) {
    term::ScreenBuffer screen(4, 10);
    screen.putText(1, 0, "0123456789", 1, 2);
    // One cell gets its own character and colours, so a copy that took only the text, or one
    // colour for the whole row, would be noticed.
    screen.put(1, 3, term::Cell{'x', 5, 6});
    const std::uint64_t before = screen.rowStamp(3);
    // Painter rows 0 and 2 are screen rows 1 and 3. Columns 2 to 6 are copied, while 1 and 7 on
    // either side keep their default cells.
    Painter(screen).area(1, 2, 3, 5).copyRow(0, 2);
    EXPECT_EQ(screen.at(3, 1), term::Cell{});
    EXPECT_EQ(screen.at(3, 2), (term::Cell{'2', 1, 2}));
    EXPECT_EQ(screen.at(3, 3), (term::Cell{'x', 5, 6}));
    EXPECT_EQ(screen.at(3, 6), (term::Cell{'6', 1, 2}));
    EXPECT_EQ(screen.at(3, 7), term::Cell{});
    // A copy counts as a write: the target row gets a new stamp, or code comparing stamps would
    // take the row for unchanged.
    EXPECT_NE(screen.rowStamp(3), before);
}

TEST(PainterTest, RowStampsAreTheScreensInsideTheClipAndNoneOutside) {
    term::ScreenBuffer screen(5, 10);
    const Painter painter = Painter(screen).area(1, 2, 3, 6);
    EXPECT_EQ(painter.rowStamp(0), screen.rowStamp(1));
    EXPECT_EQ(painter.rowStamp(2), screen.rowStamp(3));
    // Painter row -1 is screen row 0, which exists and has a stamp of its own, but outside the
    // clip the answer is 0. An area without columns gives 0 even for rows within its height.
    EXPECT_EQ(painter.rowStamp(-1), 0u);
    EXPECT_EQ(painter.rowStamp(3), 0u);
    EXPECT_EQ(Painter(screen).area(1, 2, 3, 0).rowStamp(0), 0u);
}

// All of a painter's rows at once say what rowStamp says row by row, and carries() holds
// exactly while none of them was written.
TEST(PainterTest, StampsOfAllRowsAtOnceAreThoseRowByRow) {
    term::ScreenBuffer screen(5, 10);
    const Painter clipped = Painter(screen).area(1, 2, 3, 6);
    // The areas differ in which of their rows meet the clip. The one starting at -2 has its row 2
    // on screen row 1, so its rows 0 and 1 must give 0, and "wholly outside" starts at screen row
    // 5, below the last row.
    const std::vector<std::pair<const char*, Painter>> painters = {
        {"inside", clipped.area(0, 0, 2, 6)},
        {"over the clip's top", clipped.area(-2, 0, 6, 6)},
        {"over its bottom", clipped.area(1, 0, 6, 6)},
        {"over both", clipped.area(-3, 1, 9, 3)},
        {"wholly outside", clipped.area(4, 0, 2, 6)},
        {"no columns", clipped.area(0, 0, 3, 0)},
    };
    for (const auto& [name, painter] : painters) {
        // More rows than most of these areas have, so the call is also asked about rows past their
        // bottom and must still fill every entry.
        constexpr int kCount = 7;
        std::vector<std::uint64_t> stamps;
        painter.rowStamps(kCount, stamps);
        ASSERT_EQ(stamps.size(), static_cast<std::size_t>(kCount)) << name;
        for (int r = 0; r < kCount; ++r) EXPECT_EQ(stamps[static_cast<std::size_t>(r)], painter.rowStamp(r)) << name;
        EXPECT_TRUE(painter.carries(stamps)) << name;
        // Changes one stamp at a time in a fresh copy. Rows outside the clip are included, so
        // carries() has to compare their zeros too and may not skip them.
        for (std::size_t r = 0; r < stamps.size(); ++r) {
            std::vector<std::uint64_t> other = stamps;
            ++other[r];
            EXPECT_FALSE(painter.carries(other)) << name << ", row " << r;
        }
    }
    const Painter inside = painters[0].second;
    std::vector<std::uint64_t> before;
    inside.rowStamps(2, before);
    // Written through a different painter over the same screen. It hits screen row 2, which is row
    // 1 of the inside area, so the stamps taken before no longer match.
    clipped.put(1, 0, 'x', 1, 2);
    EXPECT_FALSE(inside.carries(before));
}

}  // namespace
}  // namespace krx::test
