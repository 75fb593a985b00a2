/*
 * Runs terminal signal handling in forked children and checks from the parent how each one ended,
 * what it wrote and how it left its terminal. The child's setup installs the hooks and the
 * TerminalSignals guard, makes the terminal raw and then runs the test's body. Hooks, restore text
 * and the body's own reports all go into one pipe, so the text read back also proves their order.
 * A test first waits for the child and then reads the pipe up to its end. Bodies that expect to
 * die of a signal fall through to an ordinary exit, which the parent sees as a failure.
 */
#include "services/terminal/signals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace krx::term {
namespace {

// Plain text given to the guard as its restore sequence, so that the moment of restoring shows up
// in the pipe between the hooks' lines.
constexpr std::string_view kRestore = "<restore>";

// Reached from the hook, which runs in the child's signal handler.
int g_reportFd = -1;

// Uses a local array and write alone, because allocation and stdio are not allowed in a signal
// handler. The digits are put in by hand: signal 15 gives "hook 15;", and signal 1 gives "hook
// 01;".
void reportHook(int signal) {
    char line[] = "hook 00;";
    line[5] = static_cast<char>('0' + signal / 10);
    line[6] = static_cast<char>('0' + signal % 10);
    // The length leaves out the terminating zero byte, which would otherwise end up in the
    // compared text.
    [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, line, sizeof line - 1);
}

void farewellHook(int) { [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, "farewell;", 9); }

std::string hookLine(int signal) {
    std::string number = std::to_string(signal);
    // Pads to two digits to match the hook. The number must not have more than two, or the
    // unsigned subtraction would wrap round.
    return "hook " + std::string(2 - number.size(), '0') + number + ";";
}

// What a child that dies of the signal reports: the emergency hook, then the restore,
// then the farewell hook on the restored terminal.
std::string dyingWords(int signal) { return std::string(kRestore) + hookLine(signal) + "farewell;"; }

// Every signal whose default action ends the process and that a handler can take.
std::vector<int> fatalSignals() {
    std::vector<int> signals = {SIGHUP,  SIGTERM,   SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGSEGV,
                                SIGBUS,  SIGILL,    SIGFPE,  SIGABRT, SIGTRAP, SIGSYS};
    for (int rt : {SIGRTMIN, SIGRTMIN + 1, SIGRTMAX}) signals.push_back(rt);
    return signals;
}

// Of those, the ones that come from outside and can wait.
std::vector<int> endingSignals() {
    std::vector<int> signals = {SIGHUP,  SIGTERM, SIGINT, SIGQUIT, SIGUSR1,  SIGUSR2, SIGALRM,
                                SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT};
    for (int rt : {SIGRTMIN, SIGRTMAX}) signals.push_back(rt);
    return signals;
}

std::string signalName(const ::testing::TestParamInfo<int>& info) {
    // Real-time signals have no abbreviated name, so they are named by their distance from
    // SIGRTMIN: SIGRTMIN + 1 becomes "RT1". The test must come first, as sigabbrev_np returns null
    // for them.
    if (info.param >= SIGRTMIN) return "RT" + std::to_string(info.param - SIGRTMIN);
    return sigabbrev_np(info.param);
}

// A child process with a pseudo-terminal whose saved settings are cooked and whose
// current ones are raw, as under the backend; everything it writes comes back here.
class Child {
public:
    explicit Child(const std::function<void(std::optional<TerminalSignals>&)>& body) {
        int master = -1;
        if (::openpty(&master, &m_tty, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        m_master = master;
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        termios cooked{};
        ::tcgetattr(m_tty, &cooked);
        // Set explicitly, so that ttyIsCooked() doesn't depend on the settings a new
        // pseudo-terminal happens to have.
        cooked.c_lflag |= ICANON | ECHO;
        ::tcsetattr(m_tty, TCSANOW, &cooked);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            // Several of the signals dump core by default; a zero limit keeps the tests from
            // leaving core files.
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            // Must be set before the hooks are installed, since they write to it.
            g_reportFd = fds[1];
            setEmergencyHook(reportHook);
            setFarewellHook(farewellHook);
            std::optional<TerminalSignals> signals;
            // The guard gets the same pipe end as the hooks, and the cooked settings to go back
            // to. It lives in an optional so that a body can destroy it early.
            signals.emplace(fds[1], m_tty, cooked, kRestore);
            termios raw = cooked;
            cfmakeraw(&raw);
            ::tcsetattr(m_tty, TCSANOW, &raw);
            body(signals);
            // Skips exit handlers and the guard's destructor, so a body that simply returns adds
            // no restore text. It also keeps the child from returning into the test runner.
            std::_Exit(0);
        }
        ::close(fds[1]);
        // The parent has just closed its own write end. If that stayed open, reading would never
        // meet the end of the pipe and output(true) would have to run into its timeout.
        m_output = fds[0];
    }

    ~Child() {
        // A child may still be running or stopped here, for instance after a failed assertion;
        // SIGKILL ends it in both states. Once it is reaped its process id may belong to another
        // process, so it must not be signalled again.
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_output);
        ::close(m_tty);
        ::close(m_master);
    }

    int wait(int options = 0) {
        int status = 0;
        ::waitpid(m_pid, &status, options);
        // With WUNTRACED the call also returns for a stopped child, which still has to be waited
        // for later.
        if (!WIFSTOPPED(status)) m_reaped = true;
        return status;
    }

    // Everything written so far, or until the child closes its end.
    std::string output(bool untilClosed) {
        std::string text;
        for (;;) {
            pollfd fd{m_output, POLLIN, 0};
            // When waiting for the end, the 20 seconds apply to each new piece and not to the
            // total. With a timeout of 0 the loop takes what is already in the pipe and leaves.
            if (::poll(&fd, 1, untilClosed ? 20000 : 0) <= 0) break;
            char buffer[256];
            ssize_t n = ::read(m_output, buffer, sizeof buffer);
            // Zero means that the last write end is closed, which the child's death brings about.
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    bool ttyIsCooked() const {
        termios now{};
        ::tcgetattr(m_tty, &now);
        // Terminal settings belong to the terminal and not to a descriptor, so the parent's own
        // descriptor shows what the child set.
        return (now.c_lflag & ICANON) != 0 && (now.c_lflag & ECHO) != 0;
    }

    pid_t pid() const { return m_pid; }

private:
    // Nothing is read from it, but it must stay open: closing the last master descriptor hangs up
    // the terminal, and its settings could no longer be read.
    int m_master = -1;
    int m_tty = -1;
    int m_output = -1;
    pid_t m_pid = -1;
    bool m_reaped = false;
};

class SignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalsTest, FatalSignalRestoresTheTerminalAndEndsTheProcess) {
    const int signal = GetParam();
    Child child([signal](std::optional<TerminalSignals>&) { ::kill(::getpid(), signal); });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    // The process must really die of the signal and not just exit with a code, so that its parent
    // learns the true cause.
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(child.output(true), dyingWords(signal));
    EXPECT_TRUE(child.ttyIsCooked());
}

INSTANTIATE_TEST_SUITE_P(EveryFatalSignal, SignalsTest, ::testing::ValuesIn(fatalSignals()), signalName);

class HeldSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(HeldSignalsTest, AnEndingSignalWaitsUntilLetThrough) {
    const int signal = GetParam();
    Child child([signal](std::optional<TerminalSignals>&) {
        holdEndingSignals(true);
        ::kill(::getpid(), signal);
        // Comes first in the expected output, which proves that the pending signal had not run its
        // handlers yet. Letting signals through delivers it, so the exit after that is reached
        // only on failure.
        [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, "held;", 5);
        holdEndingSignals(false);
        std::_Exit(1);
    });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(child.output(true), "held;" + dyingWords(signal));
}

// Held while busy (a plain poll is busy), delivered as the wait begins; held again after
// a wait that saw none.
TEST_P(HeldSignalsTest, AnEndingSignalComesThroughForTheWaitAlone) {
    const int signal = GetParam();
    Child child([signal](std::optional<TerminalSignals>&) {
        auto report = [](std::string_view text) {
            [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, text.data(), text.size());
        };
        holdEndingSignals(true);
        // Nobody writes to this pipe, so a poll on it can end only by timeout or signal.
        int fds[2];
        if (::pipe(fds) != 0) std::_Exit(2);
        pollfd fd{fds[0], POLLIN, 0};
        // Nothing is pending yet, so this returns 0. It must also put the hold back, or the kill
        // that follows would end the child before "held;".
        if (pollLettingEndingSignalsThrough(&fd, 1, 0) != 0) std::_Exit(3);
        ::kill(::getpid(), signal);
        ::poll(&fd, 1, 0);
        report("held;");
        // The signal has been pending since before the call. Its handlers run as the wait begins,
        // long before the 20 seconds are over.
        pollLettingEndingSignalsThrough(&fd, 1, 20000);
        std::_Exit(1);
    });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(child.output(true), "held;" + dyingWords(signal));
}

INSTANTIATE_TEST_SUITE_P(EveryEndingSignal, HeldSignalsTest, ::testing::ValuesIn(endingSignals()), signalName);

class CrashSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashSignalsTest, ACrashSignalIsNeverHeld) {
    const int signal = GetParam();
    Child child([signal](std::optional<TerminalSignals>&) {
        // The hold is on when the signal is sent, yet the child must die at once and never reach
        // its exit.
        holdEndingSignals(true);
        ::kill(::getpid(), signal);
        std::_Exit(1);
    });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(child.output(true), dyingWords(signal));
}

INSTANTIATE_TEST_SUITE_P(EveryCrashSignal, CrashSignalsTest,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS), signalName);

// A write that the host refuses with a signal fails instead, and the program goes on.
TEST(TerminalSignalsTest, WritesOntoAClosedPipeOrPastTheFileSizeLimitFail) {
    Child child([](std::optional<TerminalSignals>&) {
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        // Both signals were just set back to their default action, which ends the process. Only
        // this call can turn the writes below into plain errors.
        ignoreWriteSignals();
        std::string report;
        int fds[2];
        if (::pipe(fds) != 0) std::_Exit(2);
        ::close(fds[0]);
        errno = 0;
        report += ::write(fds[1], "x", 1) < 0 && errno == EPIPE ? "EPIPE;" : "pipe wrote;";

        char name[] = "/tmp/krx-fsize-XXXXXX";
        // The name is removed while the file stays open, so nothing is left in /tmp however the
        // child ends.
        const int file = ::mkstemp(name);
        ::unlink(name);
        rlimit small{1024, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const std::string block(2048, 'x');
        errno = 0;
        // Of the 2048 bytes only 1024 fit under the limit, so the first write is cut short. The
        // second starts at the limit and fails with EFBIG.
        const ssize_t first = ::write(file, block.data(), block.size());
        const ssize_t second = ::write(file, block.data(), block.size());
        report += first == 1024 && second < 0 && errno == EFBIG ? "EFBIG;" : "file wrote;";
        [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, report.data(), report.size());
    });
    int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(child.output(true), "EPIPE;EFBIG;");
}

TEST(TerminalSignalsTest, ExitWithoutCleanUpRestores) {
    // std::exit doesn't destroy the body's caller's locals, so the guard's destructor never runs
    // here and the restore has to come from the exit handling.
    Child child([](std::optional<TerminalSignals>&) { std::exit(3); });
    int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(child.output(true), kRestore);
    EXPECT_TRUE(child.ttyIsCooked());
}

TEST(TerminalSignalsTest, DestroyedGuardLeavesSignalsAlone) {
    Child child([](std::optional<TerminalSignals>& signals) {
        signals.reset();
        ::raise(SIGTERM);
    });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    // Destroying the guard writes no restore text of its own, and the signal is back to its
    // default action without the hooks.
    EXPECT_EQ(child.output(true), "");
}

TEST(TerminalSignalsTest, AfterTheTerminalIsHandedBackOnlyTheHookRuns) {
    Child child([](std::optional<TerminalSignals>& signals) {
        signals->stopRestoring();
        ::raise(SIGHUP);
    });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
    // The restore text is missing between the two hooks, while the signal still ends the process.
    EXPECT_EQ(child.output(true), hookLine(SIGHUP) + "farewell;");
}

TEST(TerminalSignalsTest, StopRestoresAndContinueIsReported) {
    Child child([](std::optional<TerminalSignals>& signals) {
        ::raise(SIGTSTP);
        ::raise(SIGWINCH);
        // The child stops at SIGTSTP and gets here only after the parent's SIGCONT. By then both
        // events are waiting, and one takeWakeups() must report them together.
        pollfd fd{signals->wakeFd(), POLLIN, 0};
        ::poll(&fd, 1, 20000);
        Wakeups wakeups = signals->takeWakeups();
        std::string report = std::string(wakeups.continued ? "continued" : "") + (wakeups.resized ? " resized" : "");
        [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, report.data(), report.size());
        // Taking the wakeups clears them, so a second call must find none.
        Wakeups again = signals->takeWakeups();
        if (again.continued || again.resized) std::_Exit(1);
    });
    int status = child.wait(WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    // The stopped child still holds its write end open, so waiting for the end would only run into
    // the timeout. What is read here is gone from the pipe, and the last check sees later text
    // only.
    EXPECT_EQ(child.output(false), kRestore);
    EXPECT_TRUE(child.ttyIsCooked());
    ASSERT_EQ(::kill(child.pid(), SIGCONT), 0);
    status = child.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(child.output(true), "continued resized");
}

}  // namespace
}  // namespace krx::term
