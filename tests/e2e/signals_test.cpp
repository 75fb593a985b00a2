#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/eventually.h"
#include "tests/e2e/tmux_session.h"

// krx ended from outside: by any signal that ends a process, wherever the program is
// (idle, in a menu, in a dialog, waiting on a tune), and by the file size limit. The
// terminal comes back, the edited text is rescued and named, the trace ends with the
// exit; and what the screen shows while the leave cue waits.
namespace krx::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSoundOff = " 7 \r\n 8 \r\n 0 \r\n 0 \r\n";
constexpr std::string_view kSoundOn = " 7 \r\n 8 \r\n 0 \r\n-1 \r\n";
constexpr std::string_view kAttentionPlay = "play MBMSL2O1EMLL16DEFMSGL32GP32";
constexpr std::string_view kLeavePlay = "play mfl32msgfedc";
constexpr std::string_view kEditorMenuBar = "File  Help  Options";

std::vector<std::string> traceLines(const fs::path& trace) {
    std::vector<std::string> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

long traced(const fs::path& trace, std::string_view line) {
    const std::vector<std::string> lines = traceLines(trace);
    return std::count(lines.begin(), lines.end(), line);
}

// krx started in C:\MAIL of a fresh drive C, with a trace and a home of its own.
class SignalsEndToEnd : public ::testing::Test {
protected:
    SignalsEndToEnd()
        : m_mail(m_root.makeDirectory("MAIL")), m_home(m_root.makeDirectory("home")), m_tmp(m_root.makeDirectory("tmp")) {}

    std::unique_ptr<TmuxSession> start(std::vector<std::string> argv, std::string_view settings) {
        m_root.writeFile("MAIL/krx.cfg", settings);
        return std::make_unique<TmuxSession>(argv, m_mail,
                                             TmuxSession::Environment{{"KRX_DRIVES", "C=" + m_root.path().string()},
                                                                      {"KRX_TRACE", trace().string()},
                                                                      {"KRX_SOUND", "none"},
                                                                      {"HOME", m_home.string()},
                                                                      {"TMPDIR", m_tmp.string()},
                                                                      {"LC_ALL", "C.UTF-8"}});
    }

    fs::path trace() const { return m_root.path() / "trace.txt"; }
    std::vector<std::string> traceLines() const { return e2e::traceLines(trace()); }
    long traced(std::string_view line) const { return e2e::traced(trace(), line); }
    std::string lastTraced() const {
        const std::vector<std::string> lines = traceLines();
        return lines.empty() ? std::string() : lines.back();
    }

    static void expectTerminalRestored(const TmuxSession& krx) {
        EXPECT_EQ(krx.format("#{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 1");
        EXPECT_TRUE(krx.terminalCooked());
    }

    test::TempDir m_root;
    fs::path m_mail;
    fs::path m_home;
    fs::path m_tmp;
};

// Where the program is when the signal comes; false when it never got there.
struct Place {
    const char* name;
    std::string_view settings;
    bool (*reach)(TmuxSession& krx, const fs::path& trace);
};

bool idle(TmuxSession&, const fs::path&) { return true; }

bool inAMenu(TmuxSession& krx, const fs::path&) {
    krx.sendKeys({"M-f"});
    return krx.waitForText("Save As");
}

bool inADialog(TmuxSession& krx, const fs::path&) {
    krx.sendKeys({"M-f", "a"});
    return krx.waitForText("Save As...");
}

// Answering the sound question queues an attention cue each time; with the start cue
// still sounding, the queue's 32 notes are soon taken, and a cue then waits for room
// before its question shows.
bool waitingForRoomInTheTuneQueue(TmuxSession& krx, const fs::path& trace) {
    for (int i = 0; i < 7; ++i) krx.sendKeys({"M-o", "s", "y"});
    if (!eventually([&] { return traced(trace, kAttentionPlay) == 7; })) return false;
    return krx.screen().find("Shall I Put On Some Funky Sounds?") == std::string::npos;
}

// Close after two cues: the leave cue waits for them in the foreground.
bool waitingForTheLeaveCue(TmuxSession& krx, const fs::path& trace) {
    for (int i = 0; i < 2; ++i) krx.sendKeys({"M-o", "s", "y"});
    krx.sendKeys({"C-F4"});
    return eventually([&] { return traced(trace, kLeavePlay) == 1; });
}

struct SignalCase {
    const char* name;
    int signal;
    Place place;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name << " " << c.place.name; }

class SignalAnywhere : public SignalsEndToEnd, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalAnywhere, RescuesTheTextNamesItRestoresTheTerminalAndTracesTheExit) {
    const SignalCase& c = GetParam();
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start({KRX_BINARY, "reply.msg"}, c.place.settings);
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    krx->type("Hi! ");
    ASSERT_TRUE(krx->waitForText("Hi! Dear Ann,")) << krx->screen();
    ASSERT_TRUE(c.place.reach(*krx, trace())) << krx->screen();

    ASSERT_TRUE(krx->signalProgram(c.signal));
    EXPECT_EQ(krx->waitForExit(), 128 + c.signal) << krx->screen();
    expectTerminalRestored(*krx);
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,");
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg.save"), "Hi! Dear Ann,");
    const std::string line = "krx: ended by signal " + std::to_string(c.signal) + " (text rescued in " +
                             (m_mail / "reply.msg.save").string() + ")";
    EXPECT_TRUE(krx->waitForTranscript(line)) << krx->transcript();
    EXPECT_EQ(lastTraced(), "exit " + std::to_string(128 + c.signal));
}

const Place kIdle{"Idle", kSoundOff, idle};
const Place kInAMenu{"InAMenu", kSoundOff, inAMenu};
const Place kInADialog{"InADialog", kSoundOff, inADialog};
const Place kRoomWait{"WaitingForRoomInTheTuneQueue", kSoundOn, waitingForRoomInTheTuneQueue};
const Place kLeaveWait{"WaitingForTheLeaveCue", kSoundOn, waitingForTheLeaveCue};

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalAnywhere,
    ::testing::Values(SignalCase{"Usr1", SIGUSR1, kIdle}, SignalCase{"Usr2", SIGUSR2, kInADialog},
                      SignalCase{"Alrm", SIGALRM, kInAMenu}, SignalCase{"Xcpu", SIGXCPU, kIdle},
                      SignalCase{"Vtalrm", SIGVTALRM, kIdle}, SignalCase{"Prof", SIGPROF, kIdle},
                      SignalCase{"Sys", SIGSYS, kIdle}, SignalCase{"Trap", SIGTRAP, kInAMenu},
                      SignalCase{"Pwr", SIGPWR, kIdle}, SignalCase{"Stkflt", SIGSTKFLT, kIdle},
                      SignalCase{"Io", SIGIO, kInADialog}, SignalCase{"Rtmin", SIGRTMIN, kIdle},
                      SignalCase{"Term", SIGTERM, kInADialog}, SignalCase{"Int", SIGINT, kInAMenu},
                      SignalCase{"Quit", SIGQUIT, kIdle}, SignalCase{"Hup", SIGHUP, kInADialog},
                      SignalCase{"Term", SIGTERM, kRoomWait}, SignalCase{"Hup", SIGHUP, kRoomWait},
                      SignalCase{"Term", SIGTERM, kLeaveWait}, SignalCase{"Alrm", SIGALRM, kLeaveWait}),
    [](const auto& info) { return std::string(info.param.name) + info.param.place.name; });

// Nothing edited, nothing rescued: no line on standard error, but the exit is traced.
TEST_F(SignalsEndToEnd, ASignalWithNothingToRescueSaysNothing) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start({KRX_BINARY, "reply.msg"}, kSoundOff);
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    ASSERT_TRUE(krx->signalProgram(SIGUSR1));
    EXPECT_EQ(krx->waitForExit(), 128 + SIGUSR1) << krx->screen();
    expectTerminalRestored(*krx);
    EXPECT_EQ(krx->transcript().find("krx:"), std::string::npos) << krx->transcript();
    EXPECT_FALSE(m_root.exists("MAIL/reply.msg.save"));
    EXPECT_EQ(lastTraced(), "exit " + std::to_string(128 + SIGUSR1));
}

// Past the file size limit the write fails (EFBIG) instead of the signal ending krx:
// the run-time error report, the old file whole, no temporary file left, the terminal
// back. Under the same limit the text cannot be rescued either, and the report says so.
TEST_F(SignalsEndToEnd, ExitPastTheFileSizeLimitIsDiskFull) {
    std::string message;
    while (message.size() < 12 * 1024) message += "A line of a long message, written again and again.\r\n";
    m_root.writeFile("MAIL/big.msg", message);
    auto krx = start({"sh", "-c", "ulimit -f 8 && exec \"$0\" big.msg", KRX_BINARY}, kSoundOff);
    ASSERT_TRUE(krx->waitForText("A line of a long message")) << krx->screen();
    krx->type("P.S. ");
    ASSERT_TRUE(krx->waitForText("P.S. A line")) << krx->screen();

    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 255) << krx->screen();
    EXPECT_TRUE(krx->waitForTranscript("krx: run-time error 61: Disk full (file size limit) (the text could not be rescued)"))
        << krx->transcript();
    expectTerminalRestored(*krx);
    EXPECT_EQ(m_root.readFile("MAIL/big.msg"), message);
    EXPECT_EQ(test::entriesOf(m_mail), (std::vector<std::string>{"big.msg", "krx.cfg"}));
    EXPECT_EQ(lastTraced(), "exit 255");
}

// A soft limit below the text stops Exit, not the rescue: the shell's limit is the
// user's own, and the hard one leaves room.
TEST_F(SignalsEndToEnd, ASoftFileSizeLimitStopsExitButNotTheRescue) {
    m_root.writeFile("MAIL/m.txt", "");
    auto krx = start({"sh", "-c", "ulimit -S -f 1 && exec \"$0\" m.txt", KRX_BINARY}, kSoundOff);
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();
    std::string pasted;
    while (pasted.size() < 3000) pasted += "0123456789 abcdefghijklmnopqrstuvwxyz ";
    pasted.resize(3000);
    krx->paste(pasted);
    ASSERT_TRUE(krx->waitForText("abcdefghijklmnopqrstuvwxyz 0123")) << krx->screen();

    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 255) << krx->screen();
    const std::string line = "krx: run-time error 61: Disk full (file size limit) (text rescued in " +
                             (m_mail / "m.txt.save").string() + ")";
    EXPECT_TRUE(krx->waitForTranscript(line)) << krx->transcript();
    expectTerminalRestored(*krx);
    EXPECT_EQ(m_root.readFile("MAIL/m.txt"), "");
    EXPECT_EQ(m_root.readFile("MAIL/m.txt.save"), pasted);
}

// What a test adds to krx's environment so that a read of (or a write to) the file
// `stuck` never returns. The sanitizers' runtime would refuse a library loaded before
// it, and is told not to.
TmuxSession::Environment stuckFile(const char* variable, const fs::path& stuck) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(sanitizer == nullptr ? "" : sanitizer) + ":verify_asan_link_order=0";
    return {{"LD_PRELOAD", KRX_STUCK_FILE}, {variable, stuck.string()}, {"ASAN_OPTIONS", options}};
}

TmuxSession::Environment stuckReadOf(const fs::path& stuck) {
    return stuckFile("KRX_TEST_STUCK_READ", fs::canonical(stuck));
}

struct StuckCase {
    const char* name;
    int signal;
    const char* stuck;    // the file whose read never returns
    const char* started;  // the file krx is started on
    // Brings krx to the stuck read: nothing for a file of its start, or Open by hand.
    void (*reach)(TmuxSession& krx);
    bool rescued;
};

void PrintTo(const StuckCase& c, std::ostream* out) { *out << c.name; }

class StuckRead : public SignalsEndToEnd, public ::testing::WithParamInterface<StuckCase> {};

void startsThere(TmuxSession&) {}

// Typed, then Open on the stuck file by a double click on its name.
void opensItAfterTyping(TmuxSession& krx) {
    ASSERT_TRUE(krx.waitForText("Dear Ann,")) << krx.screen();
    krx.type("Hi! ");
    ASSERT_TRUE(krx.waitForText("Hi! Dear Ann,")) << krx.screen();
    krx.sendKeys({"M-f", "o"});
    ASSERT_TRUE(krx.waitForText("stuck.txt")) << krx.screen();
    const std::string screen = krx.screen();
    const std::size_t at = screen.find("stuck.txt");
    const int row = static_cast<int>(std::count(screen.begin(), screen.begin() + static_cast<long>(at), '\n'));
    const std::size_t rowStart = screen.rfind('\n', at) + 1;
    // Columns count cells: the frame's glyphs are several bytes each.
    int col = 0;
    for (std::size_t i = rowStart; i < at; ++i) col += (static_cast<unsigned char>(screen[i]) & 0xc0) != 0x80;
    const std::string cell = std::to_string(col + 2) + ";" + std::to_string(row + 1);
    const std::string click = "\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m";
    krx.sendBytes(click + click);
}

// A file whose read never returns (a stuck network or FUSE file system): the ending
// signals still end krx at once, with the text rescued and the terminal back.
TEST_P(StuckRead, TheEndingSignalsStillEndKrx) {
    const StuckCase& c = GetParam();
    m_root.writeFile("MAIL/stuck.txt", "never read");
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    m_root.writeFile("MAIL/krx.cfg", kSoundOff);
    const fs::path stuck = m_mail / c.stuck;
    TmuxSession::Environment environment = {{"KRX_DRIVES", "C=" + m_root.path().string()},
                                            {"KRX_SOUND", "none"},
                                            {"KRX_TRACE", trace().string()},
                                            {"HOME", m_home.string()},
                                            {"TMPDIR", m_tmp.string()},
                                            {"LC_ALL", "C.UTF-8"}};
    for (const auto& variable : stuckReadOf(stuck)) environment.push_back(variable);
    TmuxSession krx({KRX_BINARY, c.started}, m_mail, environment);
    c.reach(krx);
    // Long enough for the read to have begun; the signal must end it however long it waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    ASSERT_TRUE(krx.signalProgram(c.signal));
    const std::optional<int> status = krx.waitForExit(std::chrono::seconds(5));
    // A krx that the signal did not end would outlive the test: only SIGKILL ends it.
    if (!status) krx.signalProgram(SIGKILL);
    ASSERT_EQ(status, 128 + c.signal) << krx.screen();
    expectTerminalRestored(krx);
    EXPECT_EQ(lastTraced(), "exit " + std::to_string(128 + c.signal));
    // The text still comes from reply.msg: the rescue lies beside it, not the stuck file.
    if (c.rescued) {
        const std::string line = "krx: ended by signal " + std::to_string(c.signal) + " (text rescued in " +
                                 (m_mail / "reply.msg.save").string() + ")";
        EXPECT_TRUE(krx.waitForTranscript(line)) << krx.transcript();
        EXPECT_EQ(m_root.readFile("MAIL/reply.msg.save"), "Hi! Dear Ann,");
        EXPECT_FALSE(m_root.exists("MAIL/stuck.txt.save"));
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, StuckRead,
                         ::testing::Values(StuckCase{"Settings", SIGTERM, "krx.cfg", "reply.msg", startsThere, false},
                                           StuckCase{"MessageFile", SIGHUP, "stuck.txt", "stuck.txt", startsThere, false},
                                           StuckCase{"OpenAfterTyping", SIGINT, "stuck.txt", "reply.msg",
                                                     opensItAfterTyping, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rescue's own write hangs, beside a file on a stuck file system: the terminal is
// the user's again all the same, and a second signal ends krx.
TEST_F(SignalsEndToEnd, ARescueThatHangsGivesTheTerminalBackAndASecondSignalEndsIt) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    m_root.writeFile("MAIL/krx.cfg", kSoundOff);
    TmuxSession::Environment environment = {{"KRX_DRIVES", "C=" + m_root.path().string()},
                                            {"KRX_SOUND", "none"},
                                            {"HOME", m_home.string()},
                                            {"TMPDIR", m_tmp.string()},
                                            {"LC_ALL", "C.UTF-8"}};
    for (const auto& variable : stuckFile("KRX_TEST_STUCK_WRITE", fs::canonical(m_mail) / "reply.msg.save")) {
        environment.push_back(variable);
    }
    TmuxSession krx({KRX_BINARY, "reply.msg"}, m_mail, environment);
    ASSERT_TRUE(krx.waitForText("Dear Ann,")) << krx.screen();
    krx.type("Hi! ");
    ASSERT_TRUE(krx.waitForText("Hi! Dear Ann,")) << krx.screen();

    ASSERT_TRUE(krx.signalProgram(SIGTERM));
    EXPECT_TRUE(eventually([&] { return krx.format("#{alternate_on} #{mouse_any_flag}") == "0 0"; }))
        << krx.format("#{alternate_on} #{mouse_any_flag}");
    EXPECT_TRUE(eventually([&] { return krx.terminalCooked(); }));
    ASSERT_TRUE(krx.signalProgram(SIGTERM));
    const std::optional<int> status = krx.waitForExit(std::chrono::seconds(5));
    if (!status) krx.signalProgram(SIGKILL);
    EXPECT_EQ(status, 128 + SIGTERM) << krx.screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,");
}

struct LeavingCase {
    const char* name;
    std::vector<std::string> keys;
    bool editorShownDuringTheCue;
};

void PrintTo(const LeavingCase& c, std::ostream* out) { *out << c.name; }

class LeaveCueOnScreen : public SignalsEndToEnd, public ::testing::WithParamInterface<LeavingCase> {};

// Exit hides the window before the leave cue, Close after it: while the cue waits for
// the attention cue before it, the one shows an empty screen, the other the editor.
TEST_P(LeaveCueOnScreen, ExitHidesTheEditorBeforeTheLeaveCueCloseAfterIt) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start({KRX_BINARY, "reply.msg"}, kSoundOn);
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    krx->sendKeys({"M-o", "s", "y"});
    krx->sendKeys(GetParam().keys);
    ASSERT_TRUE(eventually([&] { return traced(kLeavePlay) == 1; })) << krx->screen();

    // The cue waits seconds for the one before it; the screen settles long before.
    const bool shown = GetParam().editorShownDuringTheCue;
    EXPECT_TRUE(krx->waitForScreen([&](const std::string& screen) {
        return (screen.find(kEditorMenuBar) != std::string::npos) == shown &&
               (screen.find("Dear Ann,") != std::string::npos) == shown;
    })) << krx->screen();
    EXPECT_EQ(traced("shell CLS") + traced("shell cls"), 0) << "the cue was over before the screen was read";
    EXPECT_EQ(krx->waitForExit(std::chrono::seconds(20)), 0) << krx->screen();
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveCueOnScreen,
                         ::testing::Values(LeavingCase{"Exit", {"M-f", "x"}, false},
                                           LeavingCase{"Close", {"C-F4"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace krx::e2e
