/*
 * Runs the krx binary in a tmux session and checks what a user would see and what is left on disk.
 * A test writes the message file, starts krx, waits until the text is on the screen, sends keys or
 * a signal, waits for the exit and then compares files, trace or terminal state. Waiting for the
 * screen before the next keys matters, since krx answers in its own time. The fixtures share one
 * temporary tree that serves as drive C; the parameterised ones repeat a test for several signals
 * or terminal types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>
#include <sstream>

#include "tests/e2e/coloured_screen.h"
#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

// Row 0 is the top line; for row 1 getline runs twice and line keeps the second.
std::string screenRow(const std::string& screen, int row) {
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i <= row && std::getline(lines, line); ++i) {}
    return line;
}

// krx started in C:\MAIL of a fresh drive C, with sound off, a trace and a home
// directory of its own.
class EditorEndToEnd : public ::testing::Test {
protected:
    EditorEndToEnd() : m_mail(m_root.makeDirectory("MAIL")), m_home(m_root.makeDirectory("home")) {}

    std::unique_ptr<TmuxSession> start(const std::string& fileName) {
        return std::make_unique<TmuxSession>(
            std::vector<std::string>{KRX_BINARY, fileName}, m_mail,
            TmuxSession::Environment{{"KRX_DRIVES", "C=" + m_root.path().string()},
                                     {"KRX_TRACE", trace().string()},
                                     {"KRX_SOUND", "none"},
                                     {"HOME", m_home.string()},
                                     {"LC_ALL", "C.UTF-8"}});
    }

    // The trace and the home directory lie beside MAIL, not in it, so a listing of MAIL shows just
    // the message file and what krx puts there.
    std::filesystem::path trace() const { return m_root.path() / "trace.txt"; }

    // Declared first because the constructor makes the other two directories inside it, and
    // members are initialised in the order of declaration.
    test::TempDir m_root;
    std::filesystem::path m_mail;
    std::filesystem::path m_home;
};

TEST_F(EditorEndToEnd, StartScreenShowsCaptionMenuAndFirstLines) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,\r\nThanks for the tape.\r\n");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Thanks for the tape.")) << krx->screen();

    // One capture serves all the checks below, so they judge the same picture.
    const std::string screen = krx->screen();
    EXPECT_NE(screenRow(screen, 0).find("Korvane V2.2"), std::string::npos) << screen;
    const std::string menuBar = screenRow(screen, 1);
    const auto file = menuBar.find("File");
    const auto help = menuBar.find("Help");
    const auto options = menuBar.find("Options");
    ASSERT_NE(file, std::string::npos) << screen;
    EXPECT_LT(file, help);
    EXPECT_LT(help, options);
    // Needed besides the comparisons: npos is the largest value, so a missing "Options" would
    // still pass as standing after "Help".
    EXPECT_NE(options, std::string::npos);
    EXPECT_NE(screen.find("Dear Ann,"), std::string::npos);
}

TEST_F(EditorEndToEnd, TypingThenAltFileExitSavesTextAndLineEnd) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();

    krx->type("Hi! ");
    ASSERT_TRUE(krx->waitForText("Hi! Dear Ann,")) << krx->screen();
    krx->sendKeys({"M-f", "x"});

    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    // The file had no line end; saving adds CR LF after its last line.
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Hi! Dear Ann,\r\n");
    const std::string traced = m_root.readFile("trace.txt");
    // The saving exit traces CLS in capitals, while leaving by Ctrl-F4 traces it in small letters,
    // so the trace tells which way out was taken.
    EXPECT_NE(traced.find("shell CLS\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("exit 0\n"), std::string::npos) << traced;
}

// Under a UTF-8 locale the dialog shows a UTF-8 name as its glyphs, and a name typed
// there reaches the file the command line named.
TEST_F(EditorEndToEnd, AUtf8NameShowsAsItsGlyphsAndATypedNameReachesTheSameFile) {
    m_root.writeFile("MAIL/caf\xc3\xa9.txt", "Bonjour");
    auto krx = start("caf\xc3\xa9.txt");
    ASSERT_TRUE(krx->waitForText("Bonjour")) << krx->screen();
    krx->sendKeys({"M-f", "o"});
    ASSERT_TRUE(krx->waitForText("ACCEPT")) << krx->screen();
    // The name must follow the list's vertical border directly and end in a blank. The literal is
    // split after \x82 because c, a and f are hex digits and would be taken into the escape.
    EXPECT_NE(krx->screen().find("\xe2\x94\x82" "caf\xc3\xa9.txt "), std::string::npos) << krx->screen();
    krx->sendKeys({"C-F4"});

    // Save As: focus on the directory list, then the drive list, then the name box.
    krx->sendKeys({"M-f", "a"});
    ASSERT_TRUE(krx->waitForText("Save-As Filename")) << krx->screen();
    // The dialog shows the ASCII letters in capitals and leaves the é as it is.
    EXPECT_NE(krx->screen().find("CAF\xc3\xa9.TXT"), std::string::npos) << krx->screen();
    krx->sendKeys({"Tab", "Tab", "End"});
    // The shown name is 8 glyphs in 9 bytes, so 12 backspaces empty the box however they are
    // counted.
    for (int i = 0; i < 12; ++i) krx->sendKeys({"BSpace"});
    krx->type("caf\xc3\xa9.txt");
    krx->sendKeys({"Tab", "Enter"});
    // Text typed while the dialog is still up would go to the dialog, so its button has to be gone
    // first.
    ASSERT_TRUE(krx->waitForScreen([](const std::string& screen) { return screen.find("ACCEPT") == std::string::npos; }))
        << krx->screen();
    krx->type("Salut! ");
    ASSERT_TRUE(krx->waitForText("Salut! Bonjour")) << krx->screen();
    krx->sendKeys({"M-f", "x"});

    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/caf\xc3\xa9.txt"), "Salut! Bonjour\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_mail)) names.push_back(entry.path().filename());
    // A directory iterator gives no fixed order. The exact list proves that the typed name made no
    // second file under another spelling or encoding.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"caf\xc3\xa9.txt", "krx.cfg"}));
}

TEST_F(EditorEndToEnd, CtrlF4LeavesWithoutSaving) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();

    krx->type("lost words ");
    ASSERT_TRUE(krx->waitForText("lost words")) << krx->screen();
    krx->sendKeys({"C-F4"});

    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,");
    const std::string traced = m_root.readFile("trace.txt");
    // Both lines are sought as one string, so nothing may be traced between the clearing and the
    // exit.
    EXPECT_NE(traced.find("shell cls\nexit 0\n"), std::string::npos) << traced;
}

// An empty typed text stands for a message left unedited, for which no rescue file may appear.
struct SignalCase {
    const char* name;
    int signal;
    const char* typed;
};

class SignalEndToEnd : public EditorEndToEnd, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalEndToEnd, ASignalRescuesTheEditedTextAndRestoresTheTerminal) {
    const SignalCase& c = GetParam();
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    krx->type(c.typed);
    ASSERT_TRUE(krx->waitForText(std::string(c.typed) + "Dear Ann,")) << krx->screen();
    // Without this check the 0 expected after the exit would prove nothing, as the alternate
    // screen might never have been on.
    ASSERT_EQ(krx->format("#{alternate_on}"), "1");

    ASSERT_TRUE(krx->signalProgram(c.signal));
    // The shell's convention for death by a signal: SIGHUP, 1, gives 129 and SIGTERM, 15, gives
    // 143.
    EXPECT_EQ(krx->waitForExit(), 128 + c.signal) << krx->screen();
    // In order: alternate screen off, both mouse modes off, cursor visible.
    EXPECT_EQ(krx->format("#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}"), "0 0 0 1");
    EXPECT_TRUE(krx->terminalCooked());
    // The rescue goes to a .save file beside the message; the message itself keeps its old bytes,
    // and the home directory gets no rescue file.
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,");
    if (std::string(c.typed).empty()) {
        EXPECT_FALSE(m_root.exists("MAIL/reply.msg.save"));
    } else {
        EXPECT_EQ(m_root.readFile("MAIL/reply.msg.save"), std::string(c.typed) + "Dear Ann,");
    }
    EXPECT_FALSE(m_root.exists("home/krx.save"));
}

// The name becomes part of the test's name, where GoogleTest wants letters and digits without
// blanks.
INSTANTIATE_TEST_SUITE_P(Signals, SignalEndToEnd,
                         ::testing::Values(SignalCase{"HangupAfterEditing", SIGHUP, "Hi! "},
                                           SignalCase{"TermAfterEditing", SIGTERM, "Hi! "},
                                           SignalCase{"TermUnedited", SIGTERM, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class LargerTerminal : public EditorEndToEnd, public ::testing::WithParamInterface<const char*> {};

// The terminal is full of the caller's text when krx starts. The 80 x 25 screen stands at
// its top left and every cell beyond it is blank in the terminal's own colours, whether
// the terminal has an alternate screen (screen) or not (vt100).
TEST_P(LargerTerminal, ShowsTheScreenAtTheTopLeftAndClearsTheRest) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    // printf pads 0 to 100 digits and tr turns them into X; 40 such lines more than fill the 30
    // rows.
    const std::string fill = "i=0; while [ $i -lt 40 ]; do printf '%0100d\\n' 0 | tr 0 X; i=$((i+1)); done";
    // In sh -c the words after the script become $0 and $1, here the krx binary and the TERM
    // value. TERM is set for krx alone, and exec puts krx in the shell's place.
    TmuxSession krx({"sh", "-c", fill + "; TERM=$1 exec \"$0\" reply.msg", KRX_BINARY, GetParam()}, m_mail,
                    {{"KRX_DRIVES", "C=" + m_root.path().string()},
                     {"KRX_SOUND", "none"},
                     {"HOME", m_home.string()},
                     {"LC_ALL", "C.UTF-8"}},
                    {100, 30});
    ASSERT_TRUE(krx.waitForText("Dear Ann,")) << krx.screen();
    // Guards the blank checks below, which would pass on a terminal that was never filled.
    ASSERT_NE(krx.transcript().find(std::string(100, 'X')), std::string::npos) << "the terminal was not filled";
    // Works as long as krx's own screen shows no capital X.
    ASSERT_TRUE(krx.waitForScreen([](const std::string& shown) { return shown.find('X') == std::string::npos; }))
        << krx.screen();

    const ColouredScreen screen(krx.screenWithColours());
    EXPECT_EQ(screen.glyph(0, 0), "╔");
    EXPECT_EQ(screen.glyph(0, 79), "╗");
    EXPECT_EQ(screen.glyph(24, 0), "╚");
    EXPECT_EQ(screen.glyph(24, 79), "╝");
    EXPECT_EQ(screen.glyph(3, 2) + screen.glyph(3, 3) + screen.glyph(3, 4), "Dea");
    for (int row = 0; row < 30; ++row) {
        // Rows 0 to 24 are checked from column 80, right of the screen, and rows 25 to 29 over
        // their full width: 25 * 20 + 5 * 100 = 1000 cells.
        for (int col = row < 25 ? 80 : 0; col < 100; ++col) {
            EXPECT_EQ(screen.glyph(row, col), " ") << row << "," << col;
            EXPECT_EQ(screen.at(row, col), ColouredScreen::Colours{}) << row << "," << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, LargerTerminal, ::testing::Values("screen", "vt100"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace krx::e2e
