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
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/text/write_all.h"

namespace krx::term {
namespace {

// Sent from outside; the real-time signals join them at run time.
constexpr int kFixedEndingSignals[] = {
    SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Raised by the program's own faults, or sent as if they were.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr char kResized = 'W';
constexpr char kContinued = 'C';

struct SignalSets {
    std::vector<int> ending;
    std::vector<int> fatal;   // ending and crash
    sigset_t endingSet{};
    sigset_t handledSet{};    // every signal with a handler here
};

// Built once, before any handler is installed.
const SignalSets& signalSets() {
    static const SignalSets sets = [] {
        SignalSets s;
        s.ending.assign(std::begin(kFixedEndingSignals), std::end(kFixedEndingSignals));
        for (int rt = SIGRTMIN; rt <= SIGRTMAX; ++rt) s.ending.push_back(rt);
        s.fatal = s.ending;
        s.fatal.insert(s.fatal.end(), std::begin(kCrashSignals), std::end(kCrashSignals));
        sigemptyset(&s.endingSet);
        for (int signal : s.ending) sigaddset(&s.endingSet, signal);
        sigemptyset(&s.handledSet);
        for (int signal : s.fatal) sigaddset(&s.handledSet, signal);
        for (int signal : kOtherSignals) sigaddset(&s.handledSet, signal);
        return s;
    }();
    return sets;
}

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
    std::array<struct sigaction, NSIG> previous{};
    bool atExitRegistered = false;
};

SignalState g_state;
// The calling thread's mask as holdEndingSignals() last left it, less the ending signals,
// so that a wait need not ask for the mask.
thread_local sigset_t t_waitMask;
thread_local bool t_waitMaskKnown = false;
std::atomic<EmergencyHook> g_emergencyHook{nullptr};
std::atomic<EmergencyHook> g_farewellHook{nullptr};

void restoreTerminal() {
    text::writeAll(g_state.outFd, {g_state.restore.data(), g_state.restoreLength}, text::WhenFull::Wait);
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
        // The terminal first: the emergency hook writes files, and a file system that
        // hangs must not keep the user's terminal. A second signal meanwhile ends the
        // process at once (it finds it dying).
        if (g_state.active != 0) restoreTerminal();
        ::pthread_sigmask(SIG_UNBLOCK, &signalSets().endingSet, nullptr);
        if (EmergencyHook hook = g_emergencyHook.load()) hook(signal);
        if (EmergencyHook hook = g_farewellHook.load()) hook(signal);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked until let through here: the mask this handler returns to may hold it (after
    // a wait's own mask, the one from before the wait), so it is not left to the return.
    ::raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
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

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    // No other of these signals runs while one is handled.
    action.sa_mask = signalSets().handledSet;
    ::sigaction(signal, &action, &g_state.previous[static_cast<std::size_t>(signal)]);
}

void putBack(int signal) { ::sigaction(signal, &g_state.previous[static_cast<std::size_t>(signal)], nullptr); }

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

void setEmergencyHook(EmergencyHook hook) { g_emergencyHook.store(hook); }

void setFarewellHook(EmergencyHook hook) { g_farewellHook.store(hook); }

void ignoreWriteSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : kWriteSignals) ::sigaction(signal, &ignore, nullptr);
}

void holdEndingSignals(bool hold) {
    const SignalSets& sets = signalSets();
    ::pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &sets.endingSet, &t_waitMask);
    for (int signal : sets.ending) sigdelset(&t_waitMask, signal);
    t_waitMaskKnown = true;
}

int pollLettingEndingSignalsThrough(pollfd* fds, nfds_t count, int timeoutMs) {
    timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    // The mask is swapped for the wait and back in the one call, so a signal held while
    // busy can neither be lost nor slip in outside the wait.
    return ::ppoll(fds, count, timeoutMs < 0 ? nullptr : &timeout, t_waitMaskKnown ? &t_waitMask : nullptr);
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

    for (int signal : signalSets().fatal) install(signal, onFatal, 0);
    install(SIGTSTP, onStop, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);
    setRestore(restore);
}

void TerminalSignals::setRestore(std::string_view restore) {
    if (restore.size() > g_state.restore.size()) throw std::length_error("terminal restore sequence too long");
    sigset_t previous;
    // No handler may see the bytes half replaced.
    ::pthread_sigmask(SIG_BLOCK, &signalSets().handledSet, &previous);
    std::copy(restore.begin(), restore.end(), g_state.restore.begin());
    g_state.restoreLength = restore.size();
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

TerminalSignals::~TerminalSignals() {
    g_state.active = 0;
    for (int signal : signalSets().fatal) putBack(signal);
    for (int signal : kOtherSignals) putBack(signal);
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
