#pragma once

#include <string_view>

#include "services/terminal/events.h"
#include "services/terminal/screen_buffer.h"

namespace krx::term {

// The screen commands of the platform's command interpreter, done the way the terminal's
// own description says (terminfo's clear and sgr0).
enum class ScreenCommand {
    Clear,            // clear the visible screen and home the cursor
    ResetAttributes,  // colours and attributes back to the terminal's normal
};

// The terminal's size in character cells.
struct TerminalSize {
    int rows = ScreenBuffer::kRows;
    int cols = ScreenBuffer::kCols;
    bool operator==(const TerminalSize&) const = default;
};

// The whole surface the toolkit needs from a terminal. The ncurses backend drives a
// real one; the headless backend serves tests.
class Backend {
public:
    virtual ~Backend() = default;

    // As it stands now; a change comes as a ResizeEvent too.
    virtual TerminalSize size() = 0;
    // Shows the buffer at the terminal's top left (the part that fits, kept around its
    // cursor, when the buffer is the larger); only what changed since the last call needs to be sent.
    virtual void present(const ScreenBuffer& screen) = 0;
    // Blocks until the next input event. After EndOfInput every call returns it again.
    // On a real terminal the signals that end the program come through while it blocks,
    // and only then (pollLettingEndingSignalsThrough).
    virtual InputEvent next() = 0;
    // True when next() has an event ready at once. The toolkit draws only when none is,
    // so a burst of typing or a paste costs one frame, not one per key.
    virtual bool inputPending() = 0;
    // A block cut or copied (code page 437 bytes), offered to the terminal's own
    // clipboard so other programs can paste it; a terminal that cannot take it, or one
    // too large for it, is left without. The toolkit keeps its own clipboard either way.
    virtual void setClipboard(std::string_view block) = 0;
    // Hands the terminal back to the user in the state it was found (modes, colours,
    // cursor). Safe to call more than once; nothing is drawn afterwards.
    virtual void release() = 0;
    // Acts on the program's own screen while the program holds the terminal, on the
    // user's once it is released.
    virtual void screenCommand(ScreenCommand command) = 0;
};

}  // namespace krx::term
