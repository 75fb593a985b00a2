#pragma once

#include <poll.h>
#include <termios.h>

#include <string_view>

namespace krx::term {

// The program's last word before a fatal signal ends it: rescue the text, silence the
// sound. It runs inside a signal handler, so it may only make async-signal-safe calls
// (open, write, close, ...). Null, the default, means nothing to do.
using EmergencyHook = void (*)(int signal);
void setEmergencyHook(EmergencyHook hook);
// Runs after the emergency hook; the terminal is the user's again, so what it writes on
// standard error lands on the user's screen. The same rules as for the emergency hook.
void setFarewellHook(EmergencyHook hook);

// SIGPIPE and SIGXFSZ would end the program in the middle of a write, with nothing
// rescued and the terminal as the program left it. Ignored, the write fails instead
// (EPIPE, EFBIG) and becomes a run-time error like any other. For the whole process,
// from the start.
void ignoreWriteSignals();

// Holds back, in the calling thread while `hold` is true, every signal that comes from
// outside and ends the process by default: HUP, TERM, INT, QUIT, USR1, USR2, ALRM, XCPU,
// VTALRM, PROF, IO, PWR, STKFLT and the real-time signals. One that comes meanwhile
// waits until they are let through again, so the emergency hook can be kept to the
// moments where the program's state is steady. The crash signals (SEGV, BUS, ILL, FPE,
// ABRT, TRAP, SYS) are never held back: a fault cannot wait. A thread started while
// they are held keeps them held.
void holdEndingSignals(bool hold);

// poll() for the calling thread, with the ending signals let through for the wait alone:
// one that came while they were held is delivered as the wait begins, or, when a file
// is ready at once (more input than the program has caught up with), at the first wait
// that finds none ready. The rest of the mask is the one holdEndingSignals() last left.
int pollLettingEndingSignalsThrough(pollfd* fds, nfds_t count, int timeoutMs);

struct Wakeups {
    bool resized = false;
    bool continued = false;
};

// While one of these lives, the terminal is restored on every way out by a signal:
// the ending and the crash signals write the prebuilt restore bytes, put back the saved
// terminal settings, call the emergency hook, then the farewell hook and then die of
// the same signal with its default action (exit status 128 + signal). Another ending
// signal while the hooks run ends the process at once. A normal exit()
// restores the same way. SIGTSTP from outside restores the terminal and stops; SIGCONT
// and SIGWINCH are reported through wakeFd() for the main loop to handle. One at a time.
class TerminalSignals {
public:
    // outFd receives the restore bytes; ttyFd gets the saved settings back.
    TerminalSignals(int outFd, int ttyFd, const termios& saved, std::string_view restore);
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // Replaces the restore bytes, for a terminal whose description was read later.
    void setRestore(std::string_view restore);
    // The terminal has been handed back: from now on a fatal signal only calls the
    // hooks, as a hangup often follows the end of input.
    void stopRestoring();

    // Readable when takeWakeups() has something to report.
    int wakeFd() const;
    Wakeups takeWakeups();
};

}  // namespace krx::term
