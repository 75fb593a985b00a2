#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include "app/rescue.h"
#include "services/text/printable.h"

namespace krx::dos { class Trace; }

namespace krx::app {

// A signal that ends the program, seen from the editor: in two steps, both inside the
// signal handler. First the rescue, while the program's state is as the signal found
// it; then, once the user's terminal is back, one line on standard error when the text
// was rescued or could not be (`krx: ended by signal 15 (text rescued in PATH)`), and
// the trace's exit line, 128 + the signal, as the process then ends. Only
// async-signal-safe calls, on state built before any signal comes.
class SignalEnd {
public:
    // reportFd receives the line: standard error, or a test's pipe.
    SignalEnd(Rescue& rescue, const dos::Trace& trace, int reportFd = 2);
    ~SignalEnd();
    SignalEnd(const SignalEnd&) = delete;
    SignalEnd& operator=(const SignalEnd&) = delete;

    // While armed, the two steps below act for this program; otherwise they do nothing.
    void arm();
    void disarm();

    static void rescue() noexcept;
    static void report(int signal) noexcept;

private:
    void reportNow(int signal) noexcept;

    Rescue& m_rescue;
    const dos::Trace& m_trace;
    const int m_reportFd;
    // Read from the locale now: a signal handler cannot.
    const text::TerminalText m_terminal;
    std::atomic<Rescue::Outcome> m_outcome{Rescue::Outcome::NotNeeded};
    // Room for the line: the rescue file's path may be escaped to four times its size.
    std::array<char, 4 * dos::kRescuePathSize + 128> m_line{};
};

}  // namespace krx::app
