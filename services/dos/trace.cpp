#include "services/dos/trace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/dos/host_io.h"
#include "services/dos/startup_error.h"
#include "services/text/write_all.h"

namespace krx::dos {

namespace {

// Never waits: a FIFO without a reader, or one whose reader has stopped taking lines,
// loses the line instead of stopping the program.
int openForAppend(const char* path) {
    return ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

// A FIFO that nobody reads: no line could ever reach it.
bool fifoWithoutReader(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISFIFO(st.st_mode)) return false;
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) closeDescriptor(fd);
    return fd < 0 && errno == ENXIO;
}

}  // namespace

Trace::Trace(std::string_view path) {
    if (path.size() >= sizeof m_path || path.find('\0') != std::string_view::npos) {
        throw StartupError("krx: KRX_TRACE is not a usable file name");
    }
    path.copy(m_path, path.size());
}

Trace Trace::fromEnvironment() {
    const char* path = std::getenv("KRX_TRACE");
    if (path != nullptr && fifoWithoutReader(path)) {
        // Said before the terminal is taken over, where the user can read it.
        text::writeAll(STDERR_FILENO, "krx: KRX_TRACE names a FIFO that nobody reads; the trace is off\n");
        return Trace();
    }
    return Trace(path == nullptr ? std::string_view() : std::string_view(path));
}

void Trace::line(std::string_view text) {
    if (!enabled()) return;
    std::string bytes(text);
    bytes += '\n';
    std::lock_guard<std::mutex> lock(m_mutex);
    // A trace that cannot be written is skipped: it never stops the program.
    int fd = openForAppend(m_path);
    if (fd < 0) return;
    text::writeAll(fd, bytes);
    closeDescriptor(fd);
}

void Trace::lineFromSignal(const char* text) const noexcept {
    if (!enabled()) return;
    int saved = errno;
    int fd = openForAppend(m_path);
    if (fd >= 0) {
        char buffer[512];
        std::size_t length = std::strlen(text);
        if (length < sizeof buffer) {
            std::memcpy(buffer, text, length);
            buffer[length] = '\n';
            text::writeAll(fd, std::string_view(buffer, length + 1));
        } else {
            text::writeAll(fd, std::string_view(text, length));
            text::writeAll(fd, "\n");
        }
        ::close(fd);
    }
    errno = saved;
}

}  // namespace krx::dos
