/*
 * Runs a program behind a pseudo-terminal and plays the terminal on the master side. All output
 * goes through readFor, which counts it, notes when it came and passes it to the transcript and
 * the mode scan; waitForFrame, settle and finish are loops around that call. The child counts as
 * at rest when a read has stayed quiet and /proc shows it asleep. The process id stays the
 * object's to signal and wait for until finish, or else the destructor, has reaped it.
 */
#include "bench/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace krx::bench {

namespace {

using std::chrono::milliseconds;

// Sequences can be split across reads; this much of the last read is scanned again.
constexpr std::size_t kModeTail = 64;
// A child that is still busy after this many first-output timeouts is taken as stuck.
constexpr int kSettleLimit = 30;

// Runs in the forked child and never returns. It leaves through _exit so that the benchmark's exit
// handlers and unflushed stdio buffers are not run a second time here.
[[noreturn]] void execChild(const PtyChild::Options& options) {
    if (chdir(options.directory.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (const auto& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (const auto& entry : options.environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    // The arrays borrow the strings in options, which live on in the child's copy of memory. The
    // search for argv[0] uses the benchmark's own PATH, not one in options.environment.
    execvpe(argv[0], argv.data(), env.data());
    std::fprintf(stderr, "cannot start %s: %s\r\n", argv[0], std::strerror(errno));
    _exit(127);
}

long microseconds(const timeval& time) {
    return time.tv_sec * 1000000L + time.tv_usec;
}

}  // namespace

PtyChild::PtyChild(const Options& options) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.cols);
    if (!options.transcript.empty()) m_transcript.open(options.transcript, std::ios::binary);
    // Taken before the fork, so a startup time counted from here includes the fork and the exec.
    m_started = Clock::now();
    m_lastByte = m_started;
    m_pid = forkpty(&m_master, nullptr, nullptr, &size);
    if (m_pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (m_pid == 0) execChild(options);
    // With a blocking master, a write could hang while the child is itself stuck on output nobody
    // reads. Non-blocking, it gets EAGAIN and can drain that output first.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyChild::~PtyChild() {
    // After finish has reaped the child its pid may belong to another process, so it must not be
    // signalled again.
    if (!m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    close(m_master);
}

PtyChild::Read PtyChild::readFor(milliseconds wait) {
    pollfd fd{m_master, POLLIN, 0};
    // A hang-up also wakes poll, though only POLLIN is asked for, so the end of the output shows
    // up in the read below.
    const int ready = poll(&fd, 1, static_cast<int>(wait.count()));
    if (ready < 0 && errno == EINTR) return Read::Quiet;
    if (ready <= 0) return Read::Quiet;
    char buffer[65536];
    const ssize_t got = read(m_master, buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return Read::Quiet;
    // Linux reports EIO on the master once the last holder of the slave has gone.
    if (got <= 0) return Read::Ended;
    m_lastByte = Clock::now();
    m_outputBytes += got;
    const std::string_view bytes(buffer, static_cast<std::size_t>(got));
    if (m_keepFrame) m_frame += bytes;
    if (m_transcript.is_open()) m_transcript.write(buffer, got);
    scanModes(bytes);
    return Read::Data;
}

void PtyChild::scanModes(std::string_view bytes) {
    // The tail may repeat sequences already handled. That is harmless: they are replayed in order,
    // and the last one still decides.
    const std::string text = m_modeTail + std::string(bytes);
    for (std::size_t at = text.find("\x1b[?"); at != std::string::npos; at = text.find("\x1b[?", at + 1)) {
        std::size_t end = at + 3;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ';')) ++end;
        // A sequence cut off by the end of the read is left for the next call, which finds it in
        // the tail.
        if (end == text.size() || (text[end] != 'h' && text[end] != 'l')) continue;
        std::size_t param = at + 3;
        while (param < end) {
            std::size_t stop = text.find(';', param);
            // The semicolon found may belong to later text, hence the cap at end. ESC [?1;25h is
            // compared as "1" and "25", and the first sets the mode; "12" does not match.
            if (stop == std::string::npos || stop > end) stop = end;
            if (text.compare(param, stop - param, "1") == 0) m_applicationCursor = text[end] == 'h';
            param = stop + 1;
        }
    }
    m_modeTail = text.substr(text.size() > kModeTail ? text.size() - kModeTail : 0);
}

// The child is blocked (state S), most likely waiting for the next key.
bool PtyChild::asleep() const {
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program name stands in parentheses and may itself hold a ')', so the last one is taken;
    // the state letter follows after one blank. An unreadable file leaves the line empty and gives
    // false.
    const std::size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'S';
}

long PtyChild::peakRssKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // stol skips the blanks and stops at the unit: "VmHWM:    5120 kB" gives 5120.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

bool PtyChild::waitForFrame(std::string_view needle, milliseconds quiet, milliseconds timeout,
                            Clock::time_point& lastByte) {
    const auto deadline = Clock::now() + timeout;
    bool seen = false;
    while (Clock::now() < deadline) {
        const Read result = readFor(seen ? quiet : milliseconds(50));
        if (result == Read::Ended) return false;
        // The search covers all output kept so far, so a needle split between two reads is still
        // found.
        if (!seen && m_frame.find(needle) != std::string::npos) seen = true;
        if (seen && result == Read::Quiet && asleep()) {
            lastByte = m_lastByte;
            m_keepFrame = false;
            m_frame.clear();
            return true;
        }
    }
    return false;
}

void PtyChild::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(m_master, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            // The child's input is full. Reading its output lets a child that is blocked on
            // writing go on and take more keys.
            if (errno == EAGAIN) {
                readFor(milliseconds(1));
                continue;
            }
            throw std::runtime_error(std::string("write to the terminal: ") + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

bool PtyChild::settle(milliseconds quiet, milliseconds firstTimeout) {
    const long before = m_outputBytes;
    const auto firstDeadline = Clock::now() + firstTimeout;
    const auto giveUp = Clock::now() + firstTimeout * kSettleLimit;
    while (Clock::now() < giveUp) {
        const Read result = readFor(quiet);
        if (result == Read::Ended) return false;
        // A key that draws nothing would never raise the count, so passing the first deadline
        // counts as an answer too. With a firstTimeout of 200 ms, giveUp lies at 6 s.
        const bool answered = m_outputBytes > before || Clock::now() >= firstDeadline;
        if (answered && result == Read::Quiet && asleep()) return true;
    }
    return false;
}

bool PtyChild::finish(milliseconds timeout, ChildUsage& usage) {
    const auto deadline = Clock::now() + timeout;
    bool ended = false;
    while (!ended && Clock::now() < deadline) ended = readFor(milliseconds(50)) == Read::Ended;
    // A child that outlived the deadline must be killed first, or wait4 could block for good.
    if (!ended) kill(m_pid, SIGKILL);
    rusage use{};
    int status = 0;
    while (wait4(m_pid, &status, 0, &use) < 0 && errno == EINTR) {}
    m_reaped = true;
    usage.cpuMicroseconds = microseconds(use.ru_utime) + microseconds(use.ru_stime);
    usage.systemMicroseconds = microseconds(use.ru_stime);
    usage.status = status;
    return ended;
}

}  // namespace krx::bench
