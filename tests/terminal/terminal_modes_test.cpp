/*
 * Runs a table of terminal descriptions through modesFor and compares the whole TerminalModes
 * result, so a mode granted by mistake fails just as a missing one does. Rows vary the name first,
 * then pair a name with one describes flag to show that the flag adds its own mode.
 */
#include "services/terminal/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krx::term {
namespace {

struct Case {
    TerminalFacts facts;
    TerminalModes expected;
};

constexpr TerminalModes kAll{.metaSendsEscape = true, .bracketedPaste = true, .mouse = true, .clipboard = true};
constexpr TerminalModes kNone{};

TEST(TerminalModesTest, XtermsPrivateModesOnlyWhereTheyAreTaken) {
    // Near misses pin down the name matching: "xterm-kitty" passes but "xtermish" must not, so a
    // bare prefix test would fail here.
    const std::vector<Case> cases = {
        {{.name = "xterm"}, kAll},
        {{.name = "xterm-256color"}, kAll},
        {{.name = "xterm-kitty"}, kAll},
        {{.name = "tmux-256color"}, kAll},
        {{.name = "screen"}, kAll},
        {{.name = "screen.xterm-256color"}, kAll},
        {{.name = "rxvt-unicode-256color"}, kAll},
        {{.name = "st-256color"}, kAll},
        {{.name = "alacritty"}, kAll},
        {{.name = "linux"}, {.mouse = true}},
        {{.name = "linux-16color"}, {.mouse = true}},
        // Terminals that would show an unknown mode as text get none of them.
        {{.name = "vt100"}, kNone},
        {{.name = "vt52"}, kNone},
        {{.name = "vt220"}, kNone},
        {{.name = "ansi"}, kNone},
        {{.name = "sterm"}, kNone},
        {{.name = "xtermish"}, kNone},
        {{.name = ""}, kNone},
        // What the description names is taken, whatever the name.
        {{.name = "vt100", .describesPaste = true}, {.bracketedPaste = true}},
        {{.name = "vt100", .describesMouse = true}, {.mouse = true}},
        {{.name = "foo", .describesClipboard = true}, {.clipboard = true}},
    };
    for (const Case& test : cases) {
        // EXPECT_EQ lets later rows run after a mismatch, and the printed name tells which row
        // failed.
        EXPECT_EQ(modesFor(test.facts), test.expected) << "TERM=" << test.facts.name;
    }
}

}  // namespace
}  // namespace krx::term
