#include "services/terminal/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace krx::term {
namespace {

constexpr std::array<int, 9> kFatalSignals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::array<int, 4> kEndingSignals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
constexpr std::array<int, 3> kOtherSignals = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t kSignalCount = kFatalSignals.size() + kOtherSignals.size();
constexpr char kResized = 'W';
constexpr char kContinued = 'C';

// What the handlers reach. Written only while no handler is installed.
struct SignalState {
    volatile std::sig_atomic_t active = 0;
    volatile std::sig_atomic_t dying = 0;
    int outFd = -1;
    int ttyFd = -1;
    termios saved{};
    std::array<char, 1024> restore{};
    std::size_t restoreLength = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::array<struct sigaction, kSignalCount> previous{};
    bool atExitRegistered = false;
};

SignalState g_state;
std::atomic<EmergencyHook> g_emergencyHook{nullptr};

void writeAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written > 0) {
            data += written;
            length -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void restoreTerminal() {
    writeAll(g_state.outFd, g_state.restore.data(), g_state.restoreLength);
    ::tcsetattr(g_state.ttyFd, TCSANOW, &g_state.saved);
}

void notify(char what) {
    int savedErrno = errno;
    // Non-blocking: a full pipe already holds a wake-up.
    [[maybe_unused]] ssize_t ignored = ::write(g_state.wakeWrite, &what, 1);
    errno = savedErrno;
}

void onFatal(int signal) {
    if (g_state.dying == 0) {
        g_state.dying = 1;
        if (EmergencyHook hook = g_emergencyHook.load()) hook(signal);
        if (g_state.active != 0) restoreTerminal();
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked until this handler returns, then the default action ends the process.
    ::raise(signal);
}

void onStop(int) {
    int savedErrno = errno;
    if (g_state.active != 0) restoreTerminal();
    ::raise(SIGSTOP);
    errno = savedErrno;
}

void onContinue(int) { notify(kContinued); }

void onResize(int) { notify(kResized); }

void restoreAtExit() {
    if (g_state.active != 0) restoreTerminal();
}

void install(std::size_t slot, int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    // No other of these signals runs while one is handled.
    sigemptyset(&action.sa_mask);
    for (int s : kFatalSignals) sigaddset(&action.sa_mask, s);
    for (int s : kOtherSignals) sigaddset(&action.sa_mask, s);
    ::sigaction(signal, &action, &g_state.previous[slot]);
}

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

void setEmergencyHook(EmergencyHook hook) { g_emergencyHook.store(hook); }

void holdEndingSignals(bool hold) {
    // Made once: this runs twice for every input event.
    static const sigset_t ending = [] {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kEndingSignals) sigaddset(&set, s);
        return set;
    }();
    ::pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &ending, nullptr);
}

TerminalSignals::TerminalSignals(int outFd, int ttyFd, const termios& saved, std::string_view restore) {
    if (g_state.wakeRead >= 0) throw std::logic_error("terminal signals are already installed");
    if (restore.size() > g_state.restore.size()) throw std::length_error("terminal restore sequence too long");
    std::array<int, 2> pipeFds{};
    if (::pipe(pipeFds.data()) != 0) throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    setNonBlocking(pipeFds[0]);
    setNonBlocking(pipeFds[1]);
    g_state.wakeRead = pipeFds[0];
    g_state.wakeWrite = pipeFds[1];
    g_state.outFd = outFd;
    g_state.ttyFd = ttyFd;
    g_state.saved = saved;
    g_state.restoreLength = 0;
    g_state.dying = 0;
    g_state.active = 1;
    if (!g_state.atExitRegistered) {
        std::atexit(restoreAtExit);
        g_state.atExitRegistered = true;
    }

    std::size_t slot = 0;
    for (int s : kFatalSignals) install(slot++, s, onFatal, 0);
    install(slot++, SIGTSTP, onStop, SA_RESTART);
    install(slot++, SIGCONT, onContinue, SA_RESTART);
    install(slot++, SIGWINCH, onResize, SA_RESTART);
    setRestore(restore);
}

void TerminalSignals::setRestore(std::string_view restore) {
    if (restore.size() > g_state.restore.size()) throw std::length_error("terminal restore sequence too long");
    sigset_t handled;
    sigset_t previous;
    sigemptyset(&handled);
    for (int s : kFatalSignals) sigaddset(&handled, s);
    sigaddset(&handled, SIGTSTP);
    // No handler may see the bytes half replaced.
    ::pthread_sigmask(SIG_BLOCK, &handled, &previous);
    std::copy(restore.begin(), restore.end(), g_state.restore.begin());
    g_state.restoreLength = restore.size();
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

TerminalSignals::~TerminalSignals() {
    g_state.active = 0;
    std::size_t slot = 0;
    for (int s : kFatalSignals) ::sigaction(s, &g_state.previous[slot++], nullptr);
    for (int s : kOtherSignals) ::sigaction(s, &g_state.previous[slot++], nullptr);
    ::close(g_state.wakeRead);
    ::close(g_state.wakeWrite);
    g_state.wakeRead = -1;
    g_state.wakeWrite = -1;
}

void TerminalSignals::stopRestoring() { g_state.active = 0; }

int TerminalSignals::wakeFd() const { return g_state.wakeRead; }

Wakeups TerminalSignals::takeWakeups() {
    Wakeups wakeups;
    std::array<char, 64> buffer{};
    for (;;) {
        ssize_t n = ::read(g_state.wakeRead, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[static_cast<std::size_t>(i)] == kResized) wakeups.resized = true;
            if (buffer[static_cast<std::size_t>(i)] == kContinued) wakeups.continued = true;
        }
    }
    return wakeups;
}

}  // namespace krx::term
