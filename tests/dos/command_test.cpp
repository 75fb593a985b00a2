/*
 * Checks the command line, the small command interpreter, the trace file and the run-time error
 * report. The interpreter gets its screen actions as callbacks and its output as a descriptor, so
 * the tests can record both without a terminal. Trace tests share a fixture with a temporary
 * directory and read the log back from disk. The order of events matters throughout: the command
 * is traced first, then the terminal is released and the screen changed, in an order that depends
 * on keepCallerScreen.
 */
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "services/dos/command_interpreter.h"
#include "services/dos/command_tail.h"
#include "services/dos/error_report.h"
#include "services/dos/startup_error.h"
#include "services/dos/trace.h"
#include "tests/dos/temp_drive.h"

namespace krx::dos {
namespace {

TEST(CommandTail, JoinsTheArgumentsWithSingleBlanks) {
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"msg.txt"},
        {"c:\\mail\\msg.txt", "/x"},
        {"  two", "", "words  "},
    };
    // An empty argument still gets its separating blank, which is why two blanks stand between two
    // and words.
    const std::string expected[] = {"", "msg.txt", "c:\\mail\\msg.txt /x", "  two  words  "};
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(commandTail(cases[i]), expected[i]);
}

TEST(CommandTail, NameDropsLeadingBlanksAndUpperCasesAToZOnly) {
    // A tab is not a blank here and stays in front. Bytes above 0x7F pass untouched, so neither a
    // code page letter nor a UTF-8 sequence is damaged.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"   ", ""},
        {"  msg.txt", "MSG.TXT"},
        {"c:\\mail\\msg.txt /x", "C:\\MAIL\\MSG.TXT /X"},
        {"\tmsg.txt", "\tMSG.TXT"},
        {"msg.txt  ", "MSG.TXT  "},
        {"caf\xe9 \x82t\xe9", "CAF\xe9 \x82T\xe9"},
        {"\xc3\xa4z", "\xc3\xa4Z"},
    };
    for (const auto& [tail, name] : cases) EXPECT_EQ(commandLineName(tail), name) << tail;
}

// Cuts the tail where commandLineName does but leaves the case alone, so the name can be found as
// the user typed it.
TEST(CommandTail, SpellingDropsLeadingBlanksOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"   ", ""},
        {"  msg.Txt", "msg.Txt"},
        {"c:\\Mail\\reply.txt /x ", "c:\\Mail\\reply.txt /x "},
        {"\tcaf\xc3\xa9", "\tcaf\xc3\xa9"},
    };
    for (const auto& [tail, spelling] : cases) EXPECT_EQ(commandLineSpelling(tail), spelling) << tail;
}

class WithTrace : public ::testing::Test {
protected:
    std::string tracePath() const { return (dir.path() / "trace.log").native(); }
    // A log that was not created reads as empty, so a test can compare without asking first
    // whether the file exists.
    std::string traced() const { return dir.exists("trace.log") ? dir.readFile("trace.log") : ""; }

    test::TempDir dir;
};

// What a command does, in order: the screen actions it takes and what it prints.
std::vector<std::string> runCommand(Trace& trace, std::string_view command, bool keepCallerScreen) {
    // The interpreter prints into a pipe that is read only after run() has returned. The output
    // therefore has to fit into the pipe's buffer, or the write would wait for a reader that has
    // not started.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {"no pipe"};
    std::vector<std::string> events;
    // The callbacks stand in the order release, clear, reset.
    CommandInterpreter shell(trace,
                             ScreenActions{[&] { events.push_back("released"); }, [&] { events.push_back("clear"); },
                                           [&] { events.push_back("reset"); }},
                             keepCallerScreen, pipeEnds[1]);
    shell.run(command);
    ::close(pipeEnds[1]);
    // The write end has to be closed before this loop, or read() would wait for more instead of
    // returning 0 at the end.
    std::string output;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    // Printed text comes last in the list because the pipe is drained last; its place does not
    // tell when it was written.
    if (!output.empty()) events.push_back("printed " + output);
    return events;
}

struct ShellCase {
    std::string command;
    std::vector<std::string> events;
};

TEST_F(WithTrace, CommandInterpreterDoesTheScreenCommandsOnlyAfterReleasingTheTerminal) {
    const std::vector<std::string> cls = {"released", "clear"};
    // The mode command does everything CLS does, with a reset before the clearing.
    const std::vector<std::string> mode = {"released", "reset", "clear"};
    const std::vector<std::string> bad = {"released", "printed Bad command or file name\r\n"};
    // Case, outer blanks and the width of the gap do not matter, but the whole command has to
    // match: clsx and a bare mode are refused. Shell syntax gets the same message as an unknown
    // word.
    const ShellCase cases[] = {
        {"CLS", cls},         {"cls", cls},         {"  Cls  ", cls},     {"mode co80", mode},
        {"MODE CO80", mode},  {"mode   Co80 ", mode}, {"mode\tco80", mode}, {"mode co40", bad},
        {"mode", bad},        {"clsx", bad},        {"echo hi; rm -rf x", bad}, {"$(touch pwned)", bad},
        {"", bad},
    };
    Trace trace(tracePath());
    std::string expectedTrace;
    for (const ShellCase& c : cases) {
        EXPECT_EQ(runCommand(trace, c.command, false), c.events) << c.command;
        // The trace keeps the command as given, with its case and blanks, and records refused ones
        // as well.
        expectedTrace += "shell " + c.command + "\n";
    }
    EXPECT_EQ(traced(), expectedTrace);
    EXPECT_FALSE(dir.exists("pwned"));
}

// Keeping the caller's screen, the program's own screen is cleared before the terminal
// is handed back, so the caller's comes back as it was.
TEST_F(WithTrace, KeepingTheCallersScreenTheCommandsActBeforeTheRelease) {
    // A refused command has no screen work to do first, so its message follows the release in this
    // mode too.
    const ShellCase cases[] = {
        {"CLS", {"clear", "released"}},
        {"mode co80", {"reset", "clear", "released"}},
        {"echo", {"released", "printed Bad command or file name\r\n"}},
    };
    Trace trace(tracePath());
    for (const ShellCase& c : cases) EXPECT_EQ(runCommand(trace, c.command, true), c.events) << c.command;
}

TEST_F(WithTrace, TheCommandIsTracedBeforeTheTerminalIsReleased) {
    Trace trace(tracePath());
    bool tracedWhenReleased = false;
    // The callback reads the log file at the moment of release, so the line has to be on disk by
    // then and not in a buffer.
    CommandInterpreter shell(trace, ScreenActions{[&] { tracedWhenReleased = traced() == "shell CLS\n"; }, [] {}, [] {}});
    shell.run("CLS");
    EXPECT_TRUE(tracedWhenReleased);
}

TEST_F(WithTrace, TraceAppendsWholeLinesFromManyThreads) {
    dir.writeFile("trace.log", "earlier\n");
    Trace trace(tracePath());
    EXPECT_TRUE(trace.enabled());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes t while the threads run;
        // the trace is shared by reference.
        threads.emplace_back([&trace, t] {
            for (int i = 0; i < 50; ++i) trace.line("tone " + std::to_string(t) + " " + std::to_string(i));
        });
    }
    // The threads are joined first, so the line written by lineFromSignal is sure to be the last.
    for (std::thread& thread : threads) thread.join();
    trace.lineFromSignal("exit 255");
    std::string log = traced();
    EXPECT_EQ(log.substr(0, 8), "earlier\n");
    EXPECT_EQ(log.substr(log.size() - 9), "exit 255\n");
    // One earlier line, 4 times 50 lines from the threads and the exit line make 202.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1 + 200 + 1);
    for (int t = 0; t < 4; ++t) {
        // A line break on both sides proves that the line was not mixed with one from another
        // thread.
        EXPECT_NE(log.find("\ntone " + std::to_string(t) + " 49\n"), std::string::npos);
    }
}

TEST_F(WithTrace, EmptyPathTurnsTheTraceOff) {
    Trace off;
    EXPECT_FALSE(off.enabled());
    off.line("play X");
    off.lineFromSignal("exit 0");
    EXPECT_EQ(traced(), "");
    // A path of 5000 characters is refused on construction, not at the first line written.
    EXPECT_THROW(Trace(std::string(5000, 'x')), StartupError);
}

TEST_F(WithTrace, RuntimeErrorReportIsOnePrintableLineAndStatus255) {
    int fd = ::open((dir.path() / "stderr").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(reportRuntimeError(RuntimeError(ErrorNumber::PathNotFound), fd), 255);
    // Escape and bell in the added text are written out as \x1b and \x07, so a terminal shows them
    // instead of acting on them.
    EXPECT_EQ(reportRuntimeError(RuntimeError(ErrorNumber::DiskFull), " (text rescued in X\x1b]0;t\a)", fd), 255);
    ::close(fd);
    EXPECT_EQ(dir.readFile("stderr"),
              "krx: run-time error 76: Path not found\n"
              "krx: run-time error 61: Disk full (text rescued in X\\x1b]0;t\\x07)\n");
}

}  // namespace
}  // namespace krx::dos
