/*
 * Drives the built krx through a tmux session as a user answering mail would: inserting a
 * signature, spell checking, and starting with bad settings. The fixture maps drive C to a
 * temporary directory, and start adds each test's own variables to a common environment. The tests
 * wait for the screen after each step, so keys do not reach a dialog that is not up yet. The
 * editing tests then exit through the menu and compare the saved file byte for byte, including its
 * CRLF line ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

// krx started in C:\MAIL of a fresh drive C, with sound off and a home of its own.
class ReplyEndToEnd : public ::testing::Test {
protected:
    ReplyEndToEnd() : m_mail(m_root.makeDirectory("MAIL")), m_home(m_root.makeDirectory("home")) {}

    // The variables in extra are appended to the common ones; the tests use this for KRX_SPELL and
    // KRX_FILL.
    std::unique_ptr<TmuxSession> start(const std::string& fileName, const TmuxSession::Environment& extra = {}) {
        TmuxSession::Environment environment{{"KRX_DRIVES", "C=" + m_root.path().string()},
                                             {"KRX_SOUND", "none"},
                                             {"HOME", m_home.string()},
                                             {"LC_ALL", "C.UTF-8"}};
        environment.insert(environment.end(), extra.begin(), extra.end());
        return std::make_unique<TmuxSession>(std::vector<std::string>{KRX_BINARY, fileName}, m_mail, environment);
    }

    // Declared first because the constructor makes both directories through it.
    test::TempDir m_root;
    std::filesystem::path m_mail;
    std::filesystem::path m_home;
};

TEST_F(ReplyEndToEnd, CtrlOInsertsASignatureThatUndoTakesOutAndRedoPutsBack) {
    m_root.writeFile("MAIL/a.sig", "-- \r\nAnn Example\r\n");
    m_root.writeFile("MAIL/reply.msg", "Dear Bob,\r\n\r\nSee you.\r\n");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("See you.")) << krx->screen();
    // The cursor goes to the end of the text first, so that the signature lands after "See you."
    // and its line end.
    krx->sendKeys({"C-End", "C-o"});
    ASSERT_TRUE(krx->waitForText("Insert File")) << krx->screen();
    // Dir1 has the focus: Drive1, ACCEPT, then the file list, whose first file is a.sig.
    krx->sendKeys({"Tab", "Tab", "Tab", "Down", "Enter"});
    ASSERT_TRUE(krx->waitForText("Ann Example")) << krx->screen();
    EXPECT_EQ(krx->screen().find("Insert File"), std::string::npos) << krx->screen();
    krx->sendKeys({"C-z"});
    // Undo is seen by text going away, which waitForText cannot express, so a predicate over the
    // whole screen is used.
    ASSERT_TRUE(krx->waitForScreen([](const std::string& s) { return s.find("Ann Example") == std::string::npos; }))
        << krx->screen();
    krx->sendKeys({"C-y"});
    ASSERT_TRUE(krx->waitForText("Ann Example")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    // The signature is there once, from the redo, and the saved file ends with one CRLF more than
    // the two inputs joined.
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Bob,\r\n\r\nSee you.\r\n-- \r\nAnn Example\r\n\r\n");
}

// The dictionary of the hunspell-en-us package, loaded at the first F7.
TEST_F(ReplyEndToEnd, F7ChecksWithTheInstalledEnglishDictionary) {
    // Three misspellings, of which one is to be reported: "Teh" stands in a quoted line and "Annn"
    // below the "-- " signature line, so both are skipped.
    m_root.writeFile("MAIL/reply.msg", "> Teh quoted text stays.\r\nI recieved it, thanks.\r\n-- \r\nAnnn\r\n");
    auto krx = start("reply.msg", {{"KRX_SPELL", "en_US"}});
    ASSERT_TRUE(krx->waitForText("thanks.")) << krx->screen();
    krx->sendKeys({"F7"});
    ASSERT_TRUE(krx->waitForText("Not in the dictionary: recieved")) << krx->screen();
    // The suggestion has to be on screen before Enter, which accepts it as the replacement.
    ASSERT_TRUE(krx->waitForText("received")) << krx->screen();
    krx->sendKeys({"Enter"});
    ASSERT_TRUE(krx->waitForText("1 word was changed.")) << krx->screen();
    krx->sendKeys({"Enter"});
    ASSERT_TRUE(krx->waitForText("I received it, thanks.")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"),
              "> Teh quoted text stays.\r\nI received it, thanks.\r\n-- \r\nAnnn\r\n\r\n");
}

TEST_F(ReplyEndToEnd, AMissingDictionaryNamesItsPackage) {
    m_root.writeFile("MAIL/reply.msg", "text\r\n");
    // The package name in the message follows from this value: xx_NONE becomes hunspell-xx-none,
    // in lower case and with a hyphen for the underscore.
    auto krx = start("reply.msg", {{"KRX_SPELL", "xx_NONE"}});
    ASSERT_TRUE(krx->waitForText("text")) << krx->screen();
    krx->sendKeys({"F7"});
    EXPECT_TRUE(krx->waitForText("install the package hunspell-xx-none.")) << krx->screen();
}

TEST_F(ReplyEndToEnd, ABadKrxFillStopsTheStart) {
    m_root.writeFile("MAIL/reply.msg", "text\r\n");
    auto krx = start("reply.msg", {{"KRX_FILL", "10"}});
    // No key is sent: krx has to end by itself with status 1, and the message is then looked for
    // in the transcript.
    EXPECT_EQ(krx->waitForExit(), 1) << krx->transcript();
    EXPECT_TRUE(krx->waitForTranscript("KRX_FILL=10 is not known")) << krx->transcript();
}

}  // namespace
}  // namespace krx::e2e
