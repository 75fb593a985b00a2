#pragma once

#include <climits>
#include <mutex>
#include <string_view>

namespace krx::dos {

// The event trace of KRX_TRACE: one line per event appended to a file, written at once
// so that a test or a bug report sees every line even when the program dies. The file
// is opened and closed for each line. An empty path turns the trace off.
class Trace {
public:
    // Raises StartupError for a path longer than the host allows.
    explicit Trace(std::string_view path = {});
    // A FIFO that nobody reads turns the trace off, with one warning on standard error.
    static Trace fromEnvironment();

    bool enabled() const { return m_path[0] != '\0'; }
    // Safe from any thread.
    void line(std::string_view text);
    // Safe in a signal handler: no allocation, no lock, only open, write and close.
    void lineFromSignal(const char* text) const noexcept;

private:
    char m_path[PATH_MAX] = {};
    std::mutex m_mutex;
};

}  // namespace krx::dos
