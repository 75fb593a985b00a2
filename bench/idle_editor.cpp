// The least any terminal editor does for a key, as a reference for the session's
// figures: one wait (ppoll with a signal mask), one read, one check for more input,
// one write back. It shows the file's first line, echoes each key as one byte and, at
// Esc x, writes the file back unchanged and leaves. It edits nothing: what an editor
// costs per key beyond this is its own work.

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

bool writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_idle FILE\n");
        return 2;
    }
    std::string text;
    {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "bench_idle: cannot read %s\n", argv[1]);
            return 1;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
        std::fprintf(stderr, "bench_idle: not a terminal\n");
        return 1;
    }
    termios raw = saved;
    ::cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);

    const std::string_view firstLine = std::string_view(text).substr(0, text.find('\r'));
    bool ok = writeAll("\x1b[H\x1b[2J") && writeAll(firstLine);
    sigset_t mask;
    ::sigemptyset(&mask);
    std::array<char, 4096> buffer;
    while (ok) {
        pollfd wait = {STDIN_FILENO, POLLIN, 0};
        if (::ppoll(&wait, 1, nullptr, &mask) < 0) continue;
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n <= 0) break;
        const std::string_view key(buffer.data(), static_cast<std::size_t>(n));
        if (key == "\x1bx") break;
        pollfd more = {STDIN_FILENO, POLLIN, 0};
        ::poll(&more, 1, 0);
        ok = writeAll(key.substr(0, 1) == "\x1b" ? std::string_view("\x1b[H") : key.substr(0, 1));
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return out.good() ? 0 : 1;
}
