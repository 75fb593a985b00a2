/*
 * Works out the bytes that change a terminal's colours, within what it can show. colorModeFor
 * picks the mode, lookOf reduces a pen to the look that mode allows, and penChange compares two
 * looks rather than two pens. Pens that differ but look alike therefore cost nothing: without
 * colours, 7 on 1 and 7 on 4 are both plain reverse.
 */
#include "services/terminal/color_map.h"

#include <algorithm>
#include <string_view>

namespace krx::term {

namespace {

// ESC [ params m, an SGR sequence that only sets attributes.
bool plainSgr(std::string_view text) {
    // The shortest sequence let through is ESC [ m, with no parameters.
    if (text.size() < 3 || text.substr(0, 2) != "\x1b[" || text.back() != 'm') return false;
    const std::string_view params = text.substr(2, text.size() - 3);
    return std::all_of(params.begin(), params.end(), [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

// Two SGR sequences sent as one, ESC [ a ; b m, when both are plain.
std::string joined(const std::string& first, const std::string& second) {
    if (!plainSgr(first) || !plainSgr(second)) return first + second;
    return first.substr(0, first.size() - 1) + ";" + second.substr(2);
}

}  // namespace

ColorMode colorModeFor(int colors, int pairs, bool setsColors) {
    if (!setsColors) return ColorMode::None;
    if (colors >= 16 && pairs >= 1 + 16 * 16) return ColorMode::Sixteen;
    // 64 pairs are enough for 8 x 8 colours because lookOf shows 7 on 0 without colour numbers.
    if (colors >= 8 && pairs >= 64) return ColorMode::Eight;
    return ColorMode::None;
}

// Bits 0 and 2 trade places while green and brightness stay: 1 becomes 4, and 11 becomes 14.
int ansiColor(int dos) { return (dos & 8) | (dos & 2) | ((dos & 1) << 2) | ((dos & 4) >> 2); }

Look lookOf(ColorMode mode, Pen pen) {
    const int fg = pen.fg & 15;
    const int bg = pen.bg & 15;
    switch (mode) {
    case ColorMode::Sixteen: return Look{fg, bg, false, false};
    case ColorMode::Eight:
        if ((fg & 7) == 7 && (bg & 7) == 0) return Look{std::nullopt, std::nullopt, (fg & 8) != 0, false};
        return Look{fg & 7, bg & 7, (fg & 8) != 0, false};
    case ColorMode::None: break;
    }
    return Look{std::nullopt, std::nullopt, (fg & 8) != 0, bg != 0};
}

std::string penChange(const PenStrings& strings, ColorMode mode, std::optional<Pen> from, Pen to) {
    const Look want = lookOf(mode, to);
    Look have = from ? lookOf(mode, *from) : Look{};
    std::string out;
    // resetPen drops everything, so what should stay is sent again. With eight colours, 14 on 1 to
    // 7 on 1 loses bold: after the reset, both foreground 7 and background 1 go out, though the
    // background never changed.
    if ((have.bold && !want.bold) || (have.reverse && !want.reverse) || (have.fg && !want.fg) ||
        (have.bg && !want.bg)) {
        out += strings.resetPen;
        have = Look{};
    }
    if (want.bold && !have.bold) out += strings.bold;
    if (want.reverse && !have.reverse) out += strings.reverse;
    const std::string* fg =
        want.fg && want.fg != have.fg ? &strings.foreground[static_cast<std::size_t>(*want.fg)] : nullptr;
    const std::string* bg =
        want.bg && want.bg != have.bg ? &strings.background[static_cast<std::size_t>(*want.bg)] : nullptr;
    if (fg && bg) return out + joined(*fg, *bg);
    if (fg) out += *fg;
    if (bg) out += *bg;
    return out;
}

}  // namespace krx::term
