#pragma once

#include <functional>
#include <string_view>

#include "services/dos/trace.h"

namespace krx::dos {

// What the screen commands act on: the user's terminal, through the program's terminal
// backend.
struct ScreenActions {
    // Hands the terminal back to the user; called before a command ends the program's
    // hold on it, so that what a command prints lands on the user's terminal.
    std::function<void()> releaseTerminal;
    // Clears the visible screen and homes the cursor.
    std::function<void()> clear;
    // Colours and attributes back to the terminal's normal.
    std::function<void()> resetAttributes;
};

// The platform's command interpreter, reduced to the screen commands the program hands
// it: CLS and MODE CO80. It never starts a host shell: any other command gets the
// platform's "Bad command or file name" on outputFd. The screen commands clear the
// user's screen once the terminal is handed back; keeping the caller's screen, they
// clear the program's own screen and then hand the terminal back, so what the caller
// showed before comes back as it was.
class CommandInterpreter {
public:
    CommandInterpreter(Trace& trace, ScreenActions screen, bool keepCallerScreen = false, int outputFd = 1);

    void run(std::string_view command);

private:
    Trace& m_trace;
    ScreenActions m_screen;
    bool m_keepCallerScreen;
    int m_outputFd;
};

}  // namespace krx::dos
