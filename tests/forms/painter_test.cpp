// What a painter writes when a drawing runs over its clip rectangle: each case draws
// into a painter clipped to rows 1-3 and columns 2-6 of a 5 x 10 screen of dots.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/forms/painter.h"

namespace krx::test {
namespace {

using forms::FrameStyle;
using forms::Painter;

struct ClipCase {
    const char* name;
    std::function<void(const Painter&)> draw;
    std::vector<std::string> picture;
};

term::ScreenBuffer source() {
    term::ScreenBuffer buffer(3, 4);
    buffer.putText(0, 0, "abcd", 1, 2);
    buffer.putText(1, 0, "efgh", 1, 2);
    buffer.putText(2, 0, "ijkl", 1, 2);
    return buffer;
}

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
        {"blit over the top left", [](const Painter& p) { p.blit(source(), -1, -2); },
         {"..........", "..gh......", "..kl......", "..........", ".........."}},
        {"blit over the bottom right", [](const Painter& p) { p.blit(source(), 1, 3); },
         {"..........", "..........", ".....ab...", ".....ef...", ".........."}},
        {"one row over the left edge", [](const Painter& p) { p.blitRow(source(), 1, 2, -3); },
         {"..........", "..........", "..........", "..h.......", ".........."}},
        {"one row above the clip", [](const Painter& p) { p.blitRow(source(), 1, -1, 0); },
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
        screen.clear(term::Cell{'.', 7, 0});
        c.draw(Painter(screen).area(1, 2, 3, 6).area(0, 0, 3, 5));
        EXPECT_EQ(picture(screen), c.picture) << c.name;
    }
}

TEST(PainterTest, BlitKeepsEachCellsColours) {
    term::ScreenBuffer small(1, 3);
    small.put(0, 0, term::Cell{'x', 1, 2});
    small.put(0, 1, term::Cell{'y', 3, 4});
    small.put(0, 2, term::Cell{'z', 5, 6});
    term::ScreenBuffer screen(2, 4);
    Painter(screen).blit(small, 1, 1);
    EXPECT_EQ(screen.at(1, 1), (term::Cell{'x', 1, 2}));
    EXPECT_EQ(screen.at(1, 2), (term::Cell{'y', 3, 4}));
    EXPECT_EQ(screen.at(1, 3), (term::Cell{'z', 5, 6}));
    EXPECT_EQ(screen.at(0, 1), term::Cell{});
}

TEST(PainterTest, RowStampsAreTheScreensInsideTheClipAndNoneOutside) {
    term::ScreenBuffer screen(5, 10);
    const Painter painter = Painter(screen).area(1, 2, 3, 6);
    EXPECT_EQ(painter.rowStamp(0), screen.rowStamp(1));
    EXPECT_EQ(painter.rowStamp(2), screen.rowStamp(3));
    EXPECT_EQ(painter.rowStamp(-1), 0u);
    EXPECT_EQ(painter.rowStamp(3), 0u);
    EXPECT_EQ(Painter(screen).area(1, 2, 3, 0).rowStamp(0), 0u);
}

}  // namespace
}  // namespace krx::test
