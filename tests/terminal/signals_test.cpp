#include "services/terminal/signals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace krx::term {
namespace {

constexpr std::string_view kRestore = "<restore>";

// Reached from the hook, which runs in the child's signal handler.
int g_reportFd = -1;

void reportHook(int signal) {
    char line[] = "hook 00;";
    line[5] = static_cast<char>('0' + signal / 10);
    line[6] = static_cast<char>('0' + signal % 10);
    [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, line, sizeof line - 1);
}

std::string hookLine(int signal) {
    std::string number = std::to_string(signal);
    return "hook " + std::string(2 - number.size(), '0') + number + ";";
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
        cooked.c_lflag |= ICANON | ECHO;
        ::tcsetattr(m_tty, TCSANOW, &cooked);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            g_reportFd = fds[1];
            setEmergencyHook(reportHook);
            std::optional<TerminalSignals> signals;
            signals.emplace(fds[1], m_tty, cooked, kRestore);
            termios raw = cooked;
            cfmakeraw(&raw);
            ::tcsetattr(m_tty, TCSANOW, &raw);
            body(signals);
            std::_Exit(0);
        }
        ::close(fds[1]);
        m_output = fds[0];
    }

    ~Child() {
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
        if (!WIFSTOPPED(status)) m_reaped = true;
        return status;
    }

    // Everything written so far, or until the child closes its end.
    std::string output(bool untilClosed) {
        std::string text;
        for (;;) {
            pollfd fd{m_output, POLLIN, 0};
            if (::poll(&fd, 1, untilClosed ? 20000 : 0) <= 0) break;
            char buffer[256];
            ssize_t n = ::read(m_output, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    bool ttyIsCooked() const {
        termios now{};
        ::tcgetattr(m_tty, &now);
        return (now.c_lflag & ICANON) != 0 && (now.c_lflag & ECHO) != 0;
    }

    pid_t pid() const { return m_pid; }

private:
    int m_master = -1;
    int m_tty = -1;
    int m_output = -1;
    pid_t m_pid = -1;
    bool m_reaped = false;
};

class SignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalsTest, FatalSignalRestoresTheTerminalAndEndsTheProcess) {
    const int signal = GetParam();
    Child child([signal](std::optional<TerminalSignals>&) { ::raise(signal); });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(child.output(true), hookLine(signal) + std::string(kRestore));
    EXPECT_TRUE(child.ttyIsCooked());
}

INSTANTIATE_TEST_SUITE_P(EveryFatalSignal, SignalsTest,
                         ::testing::Values(SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT));

TEST(TerminalSignalsTest, ExitWithoutCleanUpRestores) {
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
    EXPECT_EQ(child.output(true), hookLine(SIGHUP));
}

TEST(TerminalSignalsTest, AHeldSignalWaitsUntilLetThrough) {
    Child child([](std::optional<TerminalSignals>&) {
        holdEndingSignals(true);
        ::raise(SIGTERM);
        [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, "held;", 5);
        holdEndingSignals(false);
        std::_Exit(1);
    });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(child.output(true), "held;" + hookLine(SIGTERM) + std::string(kRestore));
}

TEST(TerminalSignalsTest, CrashSignalsAreNeverHeld) {
    Child child([](std::optional<TerminalSignals>&) {
        holdEndingSignals(true);
        ::raise(SIGSEGV);
        std::_Exit(1);
    });
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_EQ(child.output(true), hookLine(SIGSEGV) + std::string(kRestore));
}

TEST(TerminalSignalsTest, StopRestoresAndContinueIsReported) {
    Child child([](std::optional<TerminalSignals>& signals) {
        ::raise(SIGTSTP);
        ::raise(SIGWINCH);
        pollfd fd{signals->wakeFd(), POLLIN, 0};
        ::poll(&fd, 1, 20000);
        Wakeups wakeups = signals->takeWakeups();
        std::string report = std::string(wakeups.continued ? "continued" : "") + (wakeups.resized ? " resized" : "");
        [[maybe_unused]] ssize_t ignored = ::write(g_reportFd, report.data(), report.size());
        Wakeups again = signals->takeWakeups();
        if (again.continued || again.resized) std::_Exit(1);
    });
    int status = child.wait(WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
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
