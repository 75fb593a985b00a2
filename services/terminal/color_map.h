#pragma once

#include <array>
#include <optional>
#include <string>

#include "services/terminal/frame_writer.h"

namespace krx::term {

// How many of the sixteen text colours a terminal can show.
enum class ColorMode { None, Eight, Sixteen };

// From the terminal's description: its number of colours, of colour pairs, and whether
// it has the strings that set them.
ColorMode colorModeFor(int colors, int pairs, bool setsColors);

// DOS colours are BGR in their low bits, ANSI colours RGB.
int ansiColor(int dos);

// How a cell's colours show on a terminal of a mode: its colours, or attributes standing
// in for those it lacks. Without colour numbers the terminal's own colours show.
struct Look {
    std::optional<int> fg;
    std::optional<int> bg;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};

// Eight colours: bright foregrounds as bold, bright backgrounds lose their brightness,
// light grey on black is the terminal's own colours. None: bright foregrounds as bold,
// any background but black as reverse.
Look lookOf(ColorMode mode, Pen pen);

// The strings that change a terminal's pen, from its description.
struct PenStrings {
    std::string resetPen;  // the terminal's own colours and no attributes
    std::string bold;
    std::string reverse;
    std::array<std::string, 16> foreground;  // by DOS colour
    std::array<std::string, 16> background;
};

// The bytes that take the terminal from one pen (none: the one resetPen gives) to
// another. Only what differs is sent; an attribute or colour that must go takes them
// all, through resetPen. A foreground and background that are both plain SGR
// sequences go as one.
std::string penChange(const PenStrings& strings, ColorMode mode, std::optional<Pen> from, Pen to);

}  // namespace krx::term
