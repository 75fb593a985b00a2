// How the sixteen text colours map onto terminals with sixteen, eight or no colours, and
// which bytes a pen change sends, with readable tokens in place of the terminal's strings.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/terminal/color_map.h"

namespace krx::term {
namespace {

constexpr std::optional<int> kOwn = std::nullopt;  // the terminal's own colour

// The cases sit on both sides of each limit. Sixteen colours need 257 pairs, and with 256 the mode
// falls back to Eight; eight colours need 64 pairs, and with 63 there is no colour. A terminal
// that cannot set colours gets None whatever its counts say.
TEST(ColorMap, TheModeFollowsTheColoursAndPairsTheTerminalDescribes) {
    struct Case {
        int colors;
        int pairs;
        bool setsColors;
        ColorMode mode;
    };
    const Case cases[] = {
        {256, 32767, true, ColorMode::Sixteen}, {16, 257, true, ColorMode::Sixteen},
        {16, 256, true, ColorMode::Eight},      {8, 64, true, ColorMode::Eight},
        {8, 63, true, ColorMode::None},         {7, 64, true, ColorMode::None},
        {256, 32767, false, ColorMode::None},   {0, 0, false, ColorMode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colors) + " colours, " + std::to_string(c.pairs) + " pairs");
        EXPECT_EQ(colorModeFor(c.colors, c.pairs, c.setsColors), c.mode);
    }
}

// The mapping swaps bits 0 and 2, blue and red, and leaves green (bit 1) and brightness (bit 3)
// alone: 1 becomes 4, 11 (1011) becomes 14 (1110), and 5 stays 5.
TEST(ColorMap, DosColoursAreBgrAndAnsiColoursRgb) {
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(ansiColor(dos), ansi[dos]) << dos;
}

TEST(ColorMap, EachModeShowsAPenAsItCan) {
    struct Case {
        ColorMode mode;
        Pen pen;
        Look look;
    };
    // A Look is foreground, background, bold, reverse. In Eight the colours lose their bright bit
    // before grey on black is recognised: 7 on 8 becomes 7 on 0 and so the terminal's own, and 15
    // on 0 does too but keeps bold. In None the background is tested as it came, so 8 counts as
    // not black and reverses.
    const Case cases[] = {
        {ColorMode::Sixteen, {14, 1}, {14, 1, false, false}},
        {ColorMode::Sixteen, {7, 0}, {7, 0, false, false}},
        {ColorMode::Sixteen, {7, 8}, {7, 8, false, false}},
        // Eight: bright foregrounds bold, bright backgrounds dimmed, grey on black the
        // terminal's own.
        {ColorMode::Eight, {14, 1}, {6, 1, true, false}},
        {ColorMode::Eight, {1, 9}, {1, 1, false, false}},
        {ColorMode::Eight, {7, 0}, {kOwn, kOwn, false, false}},
        {ColorMode::Eight, {15, 0}, {kOwn, kOwn, true, false}},
        {ColorMode::Eight, {7, 8}, {kOwn, kOwn, false, false}},
        {ColorMode::Eight, {0, 7}, {0, 7, false, false}},
        // None: bold for bright, reverse for any background but black.
        {ColorMode::None, {7, 0}, {kOwn, kOwn, false, false}},
        {ColorMode::None, {15, 0}, {kOwn, kOwn, true, false}},
        {ColorMode::None, {0, 7}, {kOwn, kOwn, false, true}},
        {ColorMode::None, {15, 1}, {kOwn, kOwn, true, true}},
        {ColorMode::None, {7, 8}, {kOwn, kOwn, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + ", pen " + std::to_string(c.pen.fg) + " on " +
                     std::to_string(c.pen.bg));
        EXPECT_EQ(lookOf(c.mode, c.pen), c.look);
    }
}

// Each string names its role and its index, so the expected bytes show which table entry was sent.
// In Eight that is the colour without its bright bit: <f7> for pen 15.
PenStrings tokens() {
    PenStrings s;
    s.resetPen = "<0>";
    s.bold = "<B>";
    s.reverse = "<R>";
    for (int c = 0; c < 16; ++c) {
        s.foreground[static_cast<std::size_t>(c)] = "<f" + std::to_string(c) + ">";
        s.background[static_cast<std::size_t>(c)] = "<b" + std::to_string(c) + ">";
    }
    return s;
}

// What is compared is the look of the two pens, not their numbers. Bold, reverse and a set colour
// can only be taken back by a reset, which also loses the colours, so those still wanted follow
// it: in Eight, 14 on 1 to 6 on 1 keeps foreground 6 but drops bold and sends <0><f6><b1>. No
// earlier pen counts as a pen just reset, so nothing is sent for grey on black in Eight.
TEST(ColorMap, APenChangeSendsWhatDiffersAndResetsForWhatMustGo) {
    struct Case {
        ColorMode mode;
        std::optional<Pen> from;
        Pen to;
        const char* bytes;
    };
    const Case cases[] = {
        {ColorMode::Sixteen, std::nullopt, {7, 0}, "<f7><b0>"},
        {ColorMode::Sixteen, Pen{7, 0}, {7, 1}, "<b1>"},
        {ColorMode::Sixteen, Pen{7, 1}, {15, 1}, "<f15>"},
        {ColorMode::Sixteen, Pen{7, 1}, {7, 1}, ""},
        {ColorMode::Eight, std::nullopt, {7, 0}, ""},
        {ColorMode::Eight, Pen{14, 1}, {15, 1}, "<f7>"},
        {ColorMode::Eight, Pen{14, 1}, {6, 1}, "<0><f6><b1>"},
        {ColorMode::Eight, Pen{15, 0}, {7, 0}, "<0>"},
        {ColorMode::Eight, Pen{2, 1}, {7, 0}, "<0>"},
        {ColorMode::Eight, Pen{7, 0}, {10, 4}, "<B><f2><b4>"},
        {ColorMode::None, Pen{7, 0}, {0, 7}, "<R>"},
        {ColorMode::None, Pen{0, 7}, {15, 0}, "<0><B>"},
        {ColorMode::None, std::nullopt, {15, 1}, "<B><R>"},
    };
    const PenStrings strings = tokens();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(penChange(strings, c.mode, c.from, c.to), c.bytes);
    }
}

// Two plain sequences share one introducer, 8 bytes instead of 10. The tables are indexed by DOS
// colour, so red, SGR 31, is entry 4. One string that is not plain is enough to send both
// separately, foreground first.
TEST(ColorMap, PlainSgrColoursGoAsOneSequence) {
    PenStrings strings;
    strings.foreground[4] = "\x1b[31m";
    strings.background[1] = "\x1b[44m";
    strings.foreground[1] = "\x1b[34m";
    strings.background[4] = "\x1b(B\x1b[41m";  // not plain: sent as it is
    EXPECT_EQ(penChange(strings, ColorMode::Sixteen, std::nullopt, {4, 1}), "\x1b[31;44m");
    EXPECT_EQ(penChange(strings, ColorMode::Sixteen, std::nullopt, {1, 4}), "\x1b[34m\x1b(B\x1b[41m");
}

}  // namespace
}  // namespace krx::term
