#pragma once

#include <string_view>

namespace krx::term {

// What the terminal is sent beyond its terminfo description. These modes are xterm's
// private ones; a terminal that does not know them (a vt52, a vt100) may show them as
// text, so each goes only where the description names it or the terminal is known to
// take it.
struct TerminalModes {
    bool metaSendsEscape = false;  // Alt+letter as ESC and the letter (mode 1036)
    bool bracketedPaste = false;   // mode 2004
    bool mouse = false;            // press, release, drag in the SGR form (1000, 1002, 1006)
    bool clipboard = false;        // OSC 52, setting the clipboard
    bool operator==(const TerminalModes&) const = default;
};

// What the program knows of the terminal: its name (TERM) and what its terminfo
// description holds of these modes.
struct TerminalFacts {
    std::string_view name;
    bool describesPaste = false;      // the BE capability
    bool describesMouse = false;      // the XM capability
    bool describesClipboard = false;  // the Ms capability
};

TerminalModes modesFor(const TerminalFacts& facts);

}  // namespace krx::term
