#pragma once

#include <functional>
#include <string_view>

#include "services/dos/trace.h"

namespace krx::dos {

// The platform's command interpreter, reduced to the screen commands the program hands
// it: CLS and MODE CO80. It never starts a host shell: any other command gets the
// platform's "Bad command or file name".
class CommandInterpreter {
public:
    // releaseTerminal restores the user's terminal before a command prints anything.
    CommandInterpreter(Trace& trace, std::function<void()> releaseTerminal, int outputFd = 1);

    void run(std::string_view command);

private:
    Trace& m_trace;
    std::function<void()> m_releaseTerminal;
    int m_outputFd;
};

}  // namespace krx::dos
