#include <gtest/gtest.h>

#include <sstream>

#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

std::string screenRow(const std::string& screen, int row) {
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i <= row && std::getline(lines, line); ++i) {}
    return line;
}

// krx started in C:\MAIL of a fresh drive C, with sound off and a trace.
class EditorEndToEnd : public ::testing::Test {
protected:
    EditorEndToEnd() : m_mail(m_root.makeDirectory("MAIL")) {}

    std::unique_ptr<TmuxSession> start(const std::string& fileName) {
        return std::make_unique<TmuxSession>(
            std::vector<std::string>{KRX_BINARY, fileName}, m_mail,
            TmuxSession::Environment{{"KRX_DRIVES", "C=" + m_root.path().string()},
                                     {"KRX_TRACE", trace().string()},
                                     {"KRX_SOUND", "none"},
                                     {"LC_ALL", "C.UTF-8"}});
    }

    std::filesystem::path trace() const { return m_root.path() / "trace.txt"; }

    test::TempDir m_root;
    std::filesystem::path m_mail;
};

TEST_F(EditorEndToEnd, StartScreenShowsCaptionMenuAndFirstLines) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,\r\nThanks for the tape.\r\n");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Thanks for the tape.")) << krx->screen();

    const std::string screen = krx->screen();
    EXPECT_NE(screenRow(screen, 0).find("Korvane V2.2"), std::string::npos) << screen;
    const std::string menuBar = screenRow(screen, 1);
    const auto file = menuBar.find("File");
    const auto help = menuBar.find("Help");
    const auto options = menuBar.find("Options");
    ASSERT_NE(file, std::string::npos) << screen;
    EXPECT_LT(file, help);
    EXPECT_LT(help, options);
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
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Hi! Dear Ann,\r\n");
    const std::string traced = m_root.readFile("trace.txt");
    EXPECT_NE(traced.find("shell CLS\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("exit 0\n"), std::string::npos) << traced;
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
    EXPECT_NE(traced.find("shell cls\nexit 0\n"), std::string::npos) << traced;
}

}  // namespace
}  // namespace krx::e2e
