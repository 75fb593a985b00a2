#include "services/terminal/terminal_modes.h"

#include <algorithm>
#include <array>

namespace krx::term {
namespace {

// Terminals that take all of xterm's modes, by the family part of their name
// ("xterm-256color" is of the xterm family, "screen.xterm-new" of screen).
constexpr std::array<std::string_view, 18> kXtermLike = {
    "xterm", "tmux",    "screen", "rxvt",   "alacritty", "foot", "kitty",  "st",      "wezterm",
    "contour", "mintty", "putty", "vte",   "gnome",     "konsole", "iterm2", "mlterm", "ms",
};

std::string_view family(std::string_view name) { return name.substr(0, name.find_first_of("-.")); }

bool xtermLike(std::string_view name) {
    return std::find(kXtermLike.begin(), kXtermLike.end(), family(name)) != kXtermLike.end();
}

}  // namespace

TerminalModes modesFor(const TerminalFacts& facts) {
    TerminalModes modes;
    if (xtermLike(facts.name)) {
        modes = {.metaSendsEscape = true, .bracketedPaste = true, .mouse = true, .clipboard = true};
    } else if (family(facts.name) == "linux") {
        // The console reports the mouse (through gpm's selection) and ignores the rest.
        modes.mouse = true;
    }
    modes.bracketedPaste = modes.bracketedPaste || facts.describesPaste;
    modes.mouse = modes.mouse || facts.describesMouse;
    modes.clipboard = modes.clipboard || facts.describesClipboard;
    return modes;
}

}  // namespace krx::term
