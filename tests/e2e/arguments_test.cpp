/*
 * Starts the built program with different arguments and checks what a caller sees: exit status,
 * both output streams and the files left on disk. Cases that end by themselves go through a shell
 * with output sent to files, while cases that edit run in a tmux session, where each step waits
 * for its text on the screen before the next keys are sent. Both work in MAIL below a fresh
 * directory, with HOME pointing beside it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <memory>

#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

// The forms Unix callers put before the file name, on the built krx.
class ArgumentsEndToEnd : public ::testing::Test {
protected:
    ArgumentsEndToEnd() : m_mail(m_root.makeDirectory("MAIL")), m_home(m_root.makeDirectory("home")) {}

    std::unique_ptr<TmuxSession> start(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{KRX_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<TmuxSession>(
            argv, m_mail,
            TmuxSession::Environment{{"KRX_DRIVES", "C=" + m_root.path().string()},
                                     {"KRX_SOUND", "none"},
                                     {"HOME", m_home.string()},
                                     {"LC_ALL", "C.UTF-8"}});
    }

    // Runs krx with one argument and no terminal; its exit status, standard output in out.
    int runPlain(const std::string& argument, std::string& out, const std::string& variables = "") {
        // The argument and the variables go to the shell unquoted, so a variable such as
        // KRX_EOL=cr acts as an assignment for this one command. KRX_BINARY must be a string
        // literal, as it is joined to its neighbours at compile time.
        const std::string command = std::string("cd '") + m_mail.string() + "' && HOME='" +
                                    m_home.string() + "' " + variables + " '" KRX_BINARY "' " + argument +
                                    " >out.txt 2>err.txt </dev/null";
        // Both output files land in MAIL and are truncated by each run, so err.txt holds the
        // messages of the latest run only.
        const int status = std::system(command.c_str());
        out = m_root.readFile("MAIL/out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Must stay declared before the two paths, which are initialised by creating directories in
    // it.
    test::TempDir m_root;
    std::filesystem::path m_mail;
    std::filesystem::path m_home;
};

TEST_F(ArgumentsEndToEnd, HelpPrintsTheUsageOnStandardOutput) {
    std::string out;
    EXPECT_EQ(runPlain("--help", out), 0);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(out.rfind("Usage: krx [--] [+LINE] [FILE]\n", 0), 0u) << out;
    for (const char* mentioned : {"--version", "+LINE", "Shift+Del", "KRX_HOST", "KRX_EOL", "KRX_CHARSET",
                                  "KRX_CONFIG", "KRX_DRIVES", "KRX_SOUND", "EDITOR=krx KRX_HOST=unix"}) {
        EXPECT_NE(out.find(mentioned), std::string::npos) << mentioned;
    }
    EXPECT_EQ(m_root.readFile("MAIL/err.txt"), "");
    EXPECT_FALSE(m_root.exists("MAIL/krx.cfg"));
}

TEST_F(ArgumentsEndToEnd, VersionNamesTheProgramAndTheBuild) {
    std::string out;
    EXPECT_EQ(runPlain("--version", out), 0);
    EXPECT_EQ(out.rfind("krx (Korvane) 2.2\nbuild ", 0), 0u) << out;
    // The text with an empty build is 25 bytes long; a longer output shows that something follows
    // the word build.
    EXPECT_GT(out.size(), std::string("krx (Korvane) 2.2\nbuild \n").size()) << out;
    EXPECT_EQ(out.back(), '\n');
}

TEST_F(ArgumentsEndToEnd, AConventionNotKnownStopsTheStartWithStatusOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"KRX_HOST=linux", "krx: KRX_HOST=linux is not known; it takes dos or unix\n"},
        {"KRX_EOL=cr", "krx: KRX_EOL=cr is not known; it takes crlf, lf or auto\n"},
        {"KRX_CHARSET=ebcdic", "krx: KRX_CHARSET=ebcdic is not known; it takes cp437, utf-8 or latin-1\n"},
        {"KRX_SOUND=beep", "krx: KRX_SOUND=beep is not known; it takes auto, pcspkr, alsa, none or wav:PATH\n"},
    };
    for (const auto& [variable, message] : cases) {
        std::string out;
        EXPECT_EQ(runPlain("msg.txt", out, variable), 1) << variable;
        EXPECT_EQ(m_root.readFile("MAIL/err.txt"), message);
        EXPECT_EQ(out, "");
    }
    // The refusal has to come before anything is written: neither the named file nor a settings
    // file may appear.
    EXPECT_FALSE(m_root.exists("MAIL/MSG.TXT"));
    EXPECT_FALSE(m_root.exists("MAIL/krx.cfg"));
}

TEST_F(ArgumentsEndToEnd, ALeadingDoubleDashIsDroppedAndTheFileEdited) {
    m_root.writeFile("MAIL/SUDOERS.TMP", "Defaults env_reset");
    // The path is given with forward slashes and in lower case, yet must reach the existing
    // SUDOERS.TMP below the root of drive C.
    auto krx = start({"--", "/MAIL/sudoers.tmp"});
    ASSERT_TRUE(krx->waitForText("Defaults env_reset")) << krx->screen();
    krx->type("# ");
    ASSERT_TRUE(krx->waitForText("# Defaults")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    // The file had no line end; saving adds CR LF after its last line.
    EXPECT_EQ(m_root.readFile("MAIL/SUDOERS.TMP"), "# Defaults env_reset\r\n");
}

TEST_F(ArgumentsEndToEnd, PlusLineStartsTheCursorOnThatLine) {
    m_root.writeFile("MAIL/MSG.TXT", "one\r\ntwo\r\nthree\r\n");
    auto krx = start({"+3", "msg.txt"});
    ASSERT_TRUE(krx->waitForText("three")) << krx->screen();
    krx->type(">");
    ASSERT_TRUE(krx->waitForText(">three")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    // The text already ended in CR LF, so an empty fourth line follows "three" and is saved with a
    // line end of its own.
    EXPECT_EQ(m_root.readFile("MAIL/MSG.TXT"), "one\r\ntwo\r\n>three\r\n\r\n");
}

}  // namespace
}  // namespace krx::e2e
