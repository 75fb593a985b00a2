/*
 * Leads from static functions, which a signal handler can call, to the armed object through one
 * atomic pointer. rescue() stores its outcome and report() reads it, so rescue() must come first;
 * without it the outcome is still NotNeeded and just the trace gets a line. The text is built in a
 * member buffer, not on the heap.
 */
#include "app/signal_end.h"

#include <cerrno>

#include "services/dos/fixed_text.h"
#include "services/dos/trace.h"
#include "services/text/write_all.h"

namespace krx::app {

namespace {

// The one program a signal handler reaches.
std::atomic<SignalEnd*> g_armed{nullptr};

}  // namespace

SignalEnd::SignalEnd(Rescue& rescue, const dos::Trace& trace, int reportFd)
    : m_rescue(rescue), m_trace(trace), m_reportFd(reportFd), m_terminal(text::userTerminalText()) {}

// Keeps a later signal from reaching a destroyed object.
SignalEnd::~SignalEnd() { disarm(); }

void SignalEnd::arm() { g_armed.store(this); }

void SignalEnd::disarm() {
    SignalEnd* self = this;
    // Clears the pointer if it still names this object; another one armed since then stays armed.
    // A failed exchange overwrites its first argument, hence the local copy.
    g_armed.compare_exchange_strong(self, nullptr);
}

void SignalEnd::rescue() noexcept {
    SignalEnd* armed = g_armed.load();
    if (armed != nullptr) armed->m_outcome.store(armed->m_rescue.rescueFromSignal());
}

void SignalEnd::report(int signal) noexcept {
    SignalEnd* armed = g_armed.load();
    if (armed != nullptr) armed->reportNow(signal);
}

void SignalEnd::reportNow(int signal) noexcept {
    // The writes below may change errno, which belongs to the interrupted code.
    const int savedErrno = errno;
    const Rescue::Outcome outcome = m_outcome.load();
    if (outcome != Rescue::Outcome::NotNeeded) {
        dos::FixedText line(m_line);
        line.append("krx: ended by signal ");
        line.appendNumber(static_cast<unsigned>(signal));
        if (outcome == Rescue::Outcome::Written) {
            line.append(" (text rescued in ");
            line.appendPrintable(m_rescue.path(), m_terminal);
            line.append(")");
        } else {
            line.append(" (the text could not be rescued)");
        }
        line.append("\n");
        text::writeAll(m_reportFd, line.view());
    }
    // Reuses m_line, whose first text has been written out by now.
    dos::FixedText exitLine(m_line);
    exitLine.append("exit ");
    // Signal 15 gives "exit 143".
    exitLine.appendNumber(static_cast<unsigned>(128 + signal));
    m_trace.lineFromSignal(exitLine.c_str());
    errno = savedErrno;
}

}  // namespace krx::app
