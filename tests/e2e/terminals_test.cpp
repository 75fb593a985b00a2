#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

// The message says what is wrong with TERM, not only that something is.
TEST_F(Terminals, ATerminalWithoutADescriptionIsNamed) {
    auto krx = start("no-such-terminal");
    EXPECT_EQ(krx->waitForExit(), 1) << krx->transcript();
    EXPECT_TRUE(krx->waitForTranscript(
        "krx: cannot use this terminal: TERM=no-such-terminal has no terminfo description"))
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

// A terminal whose description gives Shift+Left, Shift+Del and Ctrl+Left strings of
// its own, which nothing but the description tells apart from Alt+{ and typing: they
// mark, cut and move as those keys do.
TEST_F(Terminals, KeysWithModifiersComeFromTheTerminalsDescription) {
    const std::filesystem::path database = m_root.path() / "terminfo";
    m_root.writeFile("krx-keys.src",
                     "krx-keys|xterm with key strings of its own,\n"
                     "\tkLFT=\\E{L, kDC=\\E{D, kLFT5=\\E{l, use=xterm-256color,\n");
    const std::string compile =
        "tic -x -o '" + database.string() + "' '" + (m_root.path() / "krx-keys.src").string() + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;

    m_root.writeFile("MAIL/msg.txt", "");
    auto krx = start("krx-keys", {{"TERMINFO", database.string()}});
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();
    krx->type("one two");
    ASSERT_TRUE(krx->waitForText("one two")) << krx->screen();

    krx->sendBytes("\x1b{L\x1b{L\x1b{L");
    krx->sendBytes("\x1b{D");
    ASSERT_TRUE(krx->waitForScreen([](const std::string& shown) { return shown.find("two") == std::string::npos; }))
        << krx->screen();
    krx->sendBytes("\x1b{l");
    krx->type("X");
    ASSERT_TRUE(krx->waitForText("Xone")) << krx->screen();

    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "Xone \r\n");
}

// Marks the first line's first count characters and copies them with Ctrl+Ins.
void copyFromTheFirstLine(TmuxSession& krx, int count) {
    krx.sendKeys({"C-Home"});
    for (int i = 0; i < count; ++i) krx.sendKeys({"S-Right"});
    krx.sendKeys({"C-IC"});
}

// With tmux's set-clipboard on, OSC 52 fills a paste buffer: the block, in UTF-8, its
// line breaks as LF.
TEST_F(Terminals, ABlockCopiedOrCutGoesToTheTerminalsClipboard) {
    m_root.writeFile("MAIL/msg.txt", "> Gr\x81\xe1" "e\r\nsecond line\r\n");
    auto krx = start("tmux-256color");
    ASSERT_TRUE(krx->waitForText("second line")) << krx->screen();
    copyFromTheFirstLine(*krx, 11);
    ASSERT_TRUE(eventually([&] { return !krx->buffers().empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(krx->newestBuffer(), "> Grüße\nsec");

    krx->sendKeys({"C-Home", "S-Right", "S-Right", "S-DC"});
    ASSERT_TRUE(eventually([&] { return krx->newestBuffer() == "> "; }, std::chrono::seconds(10)))
        << krx->newestBuffer();
    // The internal block is the same: Shift+Ins puts it back.
    krx->sendKeys({"S-IC", "M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "> Gr\x81\xe1" "e\r\nsecond line\r\n\r\n");
}

// Blocks copied in one burst of input reach the clipboard once, as the last of them,
// after the frame is drawn.
TEST_F(Terminals, ARunOfCopiesSendsTheLastBlockOnce) {
    m_root.writeFile("MAIL/msg.txt", "abcdef\r\n");
    auto krx = start("tmux-256color");
    ASSERT_TRUE(krx->waitForText("abcdef")) << krx->screen();
    const std::string extendAndCopy = "\x1b[1;2C\x1b[2;5~";
    krx->sendBytes(extendAndCopy + extendAndCopy + extendAndCopy);
    ASSERT_TRUE(eventually([&] { return !krx->buffers().empty(); }, std::chrono::seconds(10)));
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(krx->buffers(), "buffer0\n") << krx->buffers();
    EXPECT_EQ(krx->newestBuffer(), "abc");
}

// Switched off, or on a terminal that does not take it, the clipboard gets nothing;
// the block is still krx's own to paste.
TEST_F(Terminals, NoClipboardWhereItIsOffOrNotTaken) {
    m_root.writeFile("MAIL/msg.txt", "copied words\r\n");
    for (const auto& [term, setting] : {std::pair{"tmux-256color", "off"}, std::pair{"tmux-256color", "Off"}, std::pair{"vt100", "auto"}}) {
        auto krx = start(term, {{"KRX_CLIPBOARD", setting}});
        ASSERT_TRUE(krx->waitForText("copied words")) << term;
        copyFromTheFirstLine(*krx, 6);
        krx->sendKeys({"C-End", "S-IC", "M-f", "x"});
        EXPECT_EQ(krx->waitForExit(), 0) << term << "\n" << krx->screen();
        EXPECT_EQ(krx->buffers(), "") << term;
        EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "copied words\r\ncopied\r\n") << term;
        m_root.writeFile("MAIL/msg.txt", "copied words\r\n");
    }
}

TEST_F(Terminals, AnUnknownClipboardSettingIsRefusedAtStart) {
    auto krx = start("tmux-256color", {{"KRX_CLIPBOARD", "yes"}});
    EXPECT_EQ(krx->waitForExit(), 1) << krx->transcript();
    EXPECT_TRUE(krx->waitForTranscript("KRX_CLIPBOARD must be auto or off")) << krx->transcript();
}

}  // namespace
}  // namespace krx::e2e
