#include "app/signal_end.h"

#include <cerrno>
#include <span>
#include <string_view>

#include "services/dos/host_io.h"
#include "services/dos/printable.h"
#include "services/dos/trace.h"

namespace krx::app {

namespace {

// The one program a signal handler reaches.
std::atomic<SignalEnd*> g_armed{nullptr};

// Builds a line in a fixed buffer; no allocation, so usable in a signal handler.
class LineBuilder {
public:
    explicit LineBuilder(std::span<char> buffer) : m_buffer(buffer) {}

    void append(std::string_view text) {
        for (char c : text) {
            if (m_length < m_buffer.size()) m_buffer[m_length++] = c;
        }
    }
    void appendNumber(int number) {
        char digits[12];
        std::size_t count = 0;
        unsigned value = number < 0 ? 0u : static_cast<unsigned>(number);
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) append(std::string_view(&digits[--count], 1));
    }
    void appendPrintable(std::string_view bytes, dos::TerminalText terminal) {
        m_length += dos::printableInto(bytes, terminal, m_buffer.subspan(m_length));
    }
    // The line so far, NUL-terminated: the last char gives way to the NUL when full.
    std::string_view finish() {
        if (m_length == m_buffer.size()) --m_length;
        m_buffer[m_length] = '\0';
        return std::string_view(m_buffer.data(), m_length);
    }

private:
    std::span<char> m_buffer;
    std::size_t m_length = 0;
};

}  // namespace

SignalEnd::SignalEnd(Rescue& rescue, const dos::Trace& trace, int reportFd)
    : m_rescue(rescue), m_trace(trace), m_reportFd(reportFd), m_terminal(dos::userTerminalText()) {}

SignalEnd::~SignalEnd() { disarm(); }

void SignalEnd::arm() { g_armed.store(this); }

void SignalEnd::disarm() {
    SignalEnd* self = this;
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
    const int savedErrno = errno;
    const Rescue::Outcome outcome = m_outcome.load();
    if (outcome != Rescue::Outcome::NotNeeded) {
        LineBuilder line(m_line);
        line.append("krx: ended by signal ");
        line.appendNumber(signal);
        if (outcome == Rescue::Outcome::Written) {
            line.append(" (text rescued in ");
            line.appendPrintable(m_rescue.path(), m_terminal);
            line.append(")");
        } else {
            line.append(" (the text could not be rescued)");
        }
        line.append("\n");
        dos::writeAll(m_reportFd, line.finish());
    }
    LineBuilder exitLine(m_line);
    exitLine.append("exit ");
    exitLine.appendNumber(128 + signal);
    m_trace.lineFromSignal(exitLine.finish().data());
    errno = savedErrno;
}

}  // namespace krx::app
