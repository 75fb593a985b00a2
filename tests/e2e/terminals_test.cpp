#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/tmux_session.h"

namespace krx::e2e {
namespace {

// Prompt and sound off, so that leaving never waits on a question or a tune.
constexpr std::string_view kSettings = " 7 \r\n 8 \r\n 0 \r\n 0 \r\n";

// The built krx on terminals of several kinds, as TERM names them, inside tmux.
class Terminals : public ::testing::Test {
protected:
    Terminals() : m_mail(m_root.makeDirectory("MAIL")), m_home(m_root.makeDirectory("home")) {
        m_root.writeFile("MAIL/krx.cfg", kSettings);
    }

    std::unique_ptr<TmuxSession> start(const std::string& term, TmuxSession::Environment more = {}) {
        TmuxSession::Environment environment{{"KRX_DRIVES", "C=" + m_root.path().string()},
                                             {"KRX_SOUND", "none"},
                                             {"HOME", m_home.string()},
                                             {"LC_ALL", "C.UTF-8"}};
        environment.insert(environment.end(), more.begin(), more.end());
        // tmux sets TERM in the pane itself.
        return std::make_unique<TmuxSession>(std::vector<std::string>{"env", "TERM=" + term, KRX_BINARY, "msg.txt"},
                                             m_mail, environment);
    }

    test::TempDir m_root;
    std::filesystem::path m_mail;
    std::filesystem::path m_home;
};

TEST_F(Terminals, ATerminalThatCannotPlaceTheCursorIsRefused) {
    auto krx = start("dumb");
    EXPECT_EQ(krx->waitForExit(), 1) << krx->transcript();
    EXPECT_TRUE(krx->waitForTranscript("krx: cannot use this terminal: TERM=dumb cannot place the cursor"))
        << krx->transcript();
}

// tmux takes every mode, so it shows which were sent: a vt100 gets none of xterm's
// private modes, an xterm gets them all (the drag reports in the SGR form stand for
// the mouse).
TEST_F(Terminals, XtermModesGoOnlyToTerminalsThatTakeThem) {
    for (const char* term : {"vt100", "xterm-256color"}) {
        const bool xterm = std::string(term) != "vt100";
        auto krx = start(term);
        ASSERT_TRUE(krx->waitForText("Korvane")) << term << "\n" << krx->screen();
        EXPECT_EQ(krx->format("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}"),
                  xterm ? "011" : "000")
            << term;
        krx->sendKeys({"M-f", "x"});
        EXPECT_EQ(krx->waitForExit(), 0) << term << "\n" << krx->screen();
        EXPECT_EQ(krx->format("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000") << term;
    }
}

}  // namespace
}  // namespace krx::e2e
