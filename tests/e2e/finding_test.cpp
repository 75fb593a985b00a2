/*
 * Drives the built program from outside: a test writes a message into a temporary folder, starts
 * krx on it in a tmux session, sends keys or raw terminal bytes, and reads the result from the
 * screen text. Drawing lags behind input, so a wait on the screen stands between a step and the
 * next one that relies on it. Tests that leave the program also compare its exit status and the
 * bytes on disk. Leaving through Alt+F and X saves and adds a final CRLF, which the expected
 * contents include.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

// Finding, replacing, going to a line, saving in place and the word keys of the built
// krx, through a real pseudo-terminal read back by tmux.
namespace krx::e2e {
namespace {

// Sound and the prompt off, so that nothing waits on a tune or a question.
constexpr std::string_view kSettings = " 7 \r\n 8 \r\n 0 \r\n 0 \r\n";

// Takes the last row that begins with the corner character. With no such row, rfind gives npos,
// adding 1 wraps it to 0, and the screen's first row is returned instead.
std::string bottomLine(const std::string& screen) {
    const std::size_t start = screen.rfind("\n╚") + 1;
    return screen.substr(start, screen.find('\n', start) - start);
}

// Whether the frame's bottom line shows this line and column.
bool showsPosition(const std::string& screen, std::string_view position) {
    // The leading space keeps "2:7" from matching inside "12:7", and the trailing frame characters
    // tie the match to the right-hand end of the row.
    return bottomLine(screen).find(" " + std::string(position) + " ══╝") != std::string::npos;
}

class FindingEndToEnd : public ::testing::Test {
protected:
    // m_mail is made from m_root, so m_root has to stay declared first. The settings are on disk
    // before any test calls start().
    FindingEndToEnd() : m_mail(m_root.makeDirectory("MAIL")) { m_root.writeFile("MAIL/krx.cfg", kSettings); }

    std::unique_ptr<TmuxSession> start(const std::string& fileName) {
        // Drive C is the temporary folder, and HOME lies inside it too, so a test can look for
        // files left in either place.
        const TmuxSession::Environment environment = {{"KRX_DRIVES", "C=" + m_root.path().string()},
                                                      {"KRX_SOUND", "none"},
                                                      {"HOME", m_root.makeDirectory("home").string()},
                                                      {"LC_ALL", "C.UTF-8"}};
        return std::make_unique<TmuxSession>(std::vector<std::string>{KRX_BINARY, fileName}, m_mail, environment);
    }

    test::TempDir m_root;
    std::filesystem::path m_mail;
};

TEST_F(FindingEndToEnd, FindAWordInALongFileAndCutIt) {
    std::string text;
    // The loop stops at 29,900 to 29,926 bytes, since a line has at most 27. The 22-byte needle
    // line then still fits below 30,000, and the resize only adds dots.
    for (int line = 0; text.size() < 29900; ++line) text += "> quoted line number " + std::to_string(line) + "\r\n";
    text += "The one needle here.\r\n";
    text.resize(30000, '.');
    m_root.writeFile("MAIL/long.msg", text);
    auto krx = start("long.msg");
    ASSERT_TRUE(krx->waitForText("quoted line number 0")) << krx->screen();

    krx->sendKeys({"C-f"});
    ASSERT_TRUE(krx->waitForText("Find:")) << krx->screen();
    krx->type("NEEDLE");
    // An upper-case letter makes case matter: nothing found.
    krx->sendKeys({"Enter"});
    ASSERT_TRUE(krx->waitForText("Cannot find \"NEEDLE\"")) << krx->screen();
    krx->sendKeys({"Enter", "C-f"});
    ASSERT_TRUE(krx->waitForText("Find:")) << krx->screen();
    // The trailing space is part of the search, so cutting the match leaves one space between
    // "one" and "here".
    krx->type("needle ");
    krx->sendKeys({"Enter"});
    // The Find box must be gone as well, or Shift+Del would go to the box and not to the match
    // marked in the text.
    ASSERT_TRUE(krx->waitForScreen([](const std::string& s) {
        return s.find("The one needle here.") != std::string::npos && s.find("Find:") == std::string::npos;
    })) << krx->screen();
    krx->sendKeys({"S-DC"});
    ASSERT_TRUE(krx->waitForText("The one here.")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    std::string expected = text;
    expected.erase(expected.find("needle "), 7);
    // The text ends in dots without a line break; the save supplies the one added here.
    EXPECT_EQ(m_root.readFile("MAIL/long.msg"), expected + "\r\n");
}

TEST_F(FindingEndToEnd, ReplaceAllInAQuotedReplyThenUndoIt) {
    const std::string reply = "Ann wrote:\r\n> the meeting is on monday\r\n> monday at ten\r\n\r\nMonday suits me.\r\n";
    m_root.writeFile("MAIL/reply.msg", reply);
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Monday suits me.")) << krx->screen();

    krx->sendKeys({"C-r"});
    ASSERT_TRUE(krx->waitForText("Replace with:")) << krx->screen();
    // All in lower case, so case is ignored: two "monday" and one "Monday" make the three matches
    // counted below.
    krx->type("monday");
    krx->sendKeys({"Tab"});
    krx->type("Tuesday");
    krx->sendKeys({"M-a"});
    ASSERT_TRUE(krx->waitForText("Replaced 3 matches.")) << krx->screen();
    krx->sendKeys({"Enter"});
    ASSERT_TRUE(krx->waitForText("> Tuesday at ten")) << krx->screen();
    EXPECT_NE(krx->screen().find("Tuesday suits me."), std::string::npos) << krx->screen();
    // The replace box outlives its result message, so it needs its own Escape, and Ctrl+Z waits
    // until it has gone and the text has the keys again.
    krx->sendKeys({"Escape"});
    ASSERT_TRUE(krx->waitForScreen([](const std::string& s) { return s.find("Replace with:") == std::string::npos; }))
        << krx->screen();
    // A single undo takes back all three replacements, and "Monday" regains its capital.
    krx->sendKeys({"C-z"});
    ASSERT_TRUE(krx->waitForText("> monday at ten")) << krx->screen();
    EXPECT_NE(krx->screen().find("Monday suits me."), std::string::npos) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    // The reply already ended in CRLF, yet the save adds another.
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), reply + "\r\n");
}

TEST_F(FindingEndToEnd, GoToLine200) {
    std::string text;
    for (int line = 1; line <= 300; ++line) text += "line " + std::to_string(line) + "\r\n";
    m_root.writeFile("MAIL/lines.msg", text);
    auto krx = start("lines.msg");
    ASSERT_TRUE(krx->waitForText("line 1 ")) << krx->screen();

    krx->sendKeys({"C-g"});
    ASSERT_TRUE(krx->waitForText("Line 1 of 301, column 1; 600 words, 2,892 of 32,767 bytes")) << krx->screen();
    krx->type("200");
    krx->sendKeys({"Enter"});
    ASSERT_TRUE(krx->waitForScreen([](const std::string& s) { return showsPosition(s, "200:1"); })) << krx->screen();
    EXPECT_NE(krx->screen().find("line 200"), std::string::npos) << krx->screen();
    EXPECT_EQ(krx->screen().find("Go to line"), std::string::npos) << krx->screen();
    krx->type("X");
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_NE(m_root.readFile("MAIL/lines.msg").find("line 199\r\nXline 200\r\n"), std::string::npos);
}

TEST_F(FindingEndToEnd, CtrlSThenATerminateSignalNeedsNoRescue) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    krx->type("Hi! ");
    krx->sendKeys({"C-s"});
    ASSERT_TRUE(krx->waitForText(" Saved ")) << krx->screen();
    // Read while krx is still running, so these bytes come from Ctrl+S and not from leaving.
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Hi! Dear Ann,\r\n");

    ASSERT_TRUE(krx->signalProgram(SIGTERM));
    // The shell convention for death by a signal: SIGTERM is 15, so the status is 143.
    EXPECT_EQ(krx->waitForExit(), 128 + SIGTERM) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Hi! Dear Ann,\r\n");
    EXPECT_FALSE(m_root.exists("MAIL/reply.msg.save"));
    EXPECT_FALSE(m_root.exists("home/krx.save"));
    EXPECT_EQ(krx->transcript().find("rescued"), std::string::npos) << krx->transcript();
}

TEST_F(FindingEndToEnd, ThePositionOnTheFrameFollowsArrowsAndAClick) {
    m_root.writeFile("MAIL/reply.msg", "first line\r\nsecond line\r\nthird\r\n");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForScreen([](const std::string& s) { return showsPosition(s, "1:1"); })) << krx->screen();
    krx->sendKeys({"Down", "Down", "Right", "Right"});
    ASSERT_TRUE(krx->waitForScreen([](const std::string& s) { return showsPosition(s, "3:3"); })) << krx->screen();
    // The editing box's text starts at row 3, column 2 of the screen (SGR reports count from 1).
    krx->sendBytes("\x1b[<0;9;5M\x1b[<0;9;5m");
    ASSERT_TRUE(krx->waitForScreen([](const std::string& s) { return showsPosition(s, "2:7"); })) << krx->screen();
    // Nothing else of the frame changes.
    const std::string bottom = bottomLine(krx->screen());
    // The whole row is 80 cells: the corner, 71 bars, 5 for the position with its spaces, and 3 to
    // close. A bar is several bytes in UTF-8, so the string is built by a loop.
    EXPECT_EQ(bottom, "╚" + [] {
        std::string line;
        for (int i = 0; i < 71; ++i) line += "═";
        return line;
    }() + " 2:7 ══╝") << bottom;
}

TEST_F(FindingEndToEnd, WordKeysInARealTerminal) {
    m_root.writeFile("MAIL/reply.msg", "one two three four");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("one two three four")) << krx->screen();
    // Ctrl+Right twice, then Ctrl+Del: "three" goes.
    krx->sendKeys({"C-Right", "C-Right", "C-DC"});
    // The spaces on both sides of "three" stay, and the cursor is between them.
    ASSERT_TRUE(krx->waitForText("one two  four")) << krx->screen();
    // Ctrl+Backspace as a terminal reports it in the CSI u form: "two" goes.
    krx->sendKeys({"Left"});
    // Left has put the cursor right after "two". In the sequence, 127 is the Backspace code and 5
    // is 1 plus 4 for Ctrl.
    krx->sendBytes("\x1b[127;5u");
    ASSERT_TRUE(krx->waitForText("one   four")) << krx->screen();
    // The plain Backspace, as 0x7F or 0x08, stays one character.
    krx->sendBytes("\x7f");
    ASSERT_TRUE(krx->waitForText("one  four")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "one  four\r\n");
}

TEST_F(FindingEndToEnd, F1ListsTheKeysAndEnterCloses) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    krx->sendKeys({"F1"});
    ASSERT_TRUE(krx->waitForText("Leaving and saving")) << krx->screen();
    EXPECT_NE(krx->screen().find("Ctrl+S"), std::string::npos) << krx->screen();
    krx->sendKeys({"Enter"});
    ASSERT_TRUE(krx->waitForScreen([](const std::string& s) { return s.find("Leaving and saving") == std::string::npos; }))
        << krx->screen();
    krx->sendKeys({"M-f", "q"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    // Leaving by Q writes nothing: a save would have added a line break.
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,");
}

}  // namespace
}  // namespace krx::e2e
