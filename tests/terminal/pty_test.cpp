// The demo program on the ncurses backend in a real pseudo-terminal: a private tmux
// server draws it, takes keys and reports what the pane shows and which modes are on.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using krx::e2e::TmuxSession;

bool haveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// The demo in a pane of its own tmux server. After the demo the pane's shell prints its
// exit status and the line discipline's settings, so a test can see the terminal as the
// demo left it.
class DemoPane {
public:
    DemoPane(int cols, int rows)
        : m_session({"sh", "-c", "\"$0\" \"$1\"; echo exit=$?; stty -a", KRX_TERM_DEMO,
                     (m_dir.path() / "hook.txt").string()},
                    m_dir.path(), {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}}, {cols, rows}) {}

    std::string screen() const { return m_session.screen(); }
    std::string colouredScreen() const { return m_session.screenWithColours(); }
    std::string format(const std::string& text) const { return m_session.format(text); }
    // Keys by tmux name, separated by blanks.
    void keys(const std::string& names) {
        std::istringstream words(names);
        std::vector<std::string> keys;
        for (std::string word; words >> word;) keys.push_back(word);
        m_session.sendKeys(keys);
    }
    void bytes(std::string_view bytes) { m_session.sendBytes(bytes); }
    void resize(int cols, int rows) { m_session.resize({cols, rows}); }

    // Generous, since a loaded machine may be slow.
    bool waitForText(const std::string& text) const { return m_session.waitForText(text, kPatience); }
    bool waitForFormat(const std::string& text, const std::string& value) const {
        return krx::e2e::eventually([&] { return format(text) == value; }, kPatience);
    }

    // Sends a signal to the demo, whose process id it shows on screen at first.
    bool signal(int number) {
        if (m_pid <= 0) {
            std::string text = screen();
            std::size_t at = text.find("pid ");
            if (at == std::string::npos) return false;
            m_pid = static_cast<pid_t>(std::stol(text.substr(at + 4)));
        }
        return m_pid > 0 && ::kill(m_pid, number) == 0;
    }

    fs::path hookFile() const { return m_dir.path() / "hook.txt"; }

    // The pane is back to what a shell expects: main screen, no mouse reports, cursor
    // shown, and the line discipline cooked again.
    void expectRestored() const {
        EXPECT_EQ(format("#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}"), "0 0 0 1");
        std::string text = screen();
        EXPECT_NE(text.find(" icanon"), std::string::npos) << text;
        EXPECT_NE(text.find(" echo "), std::string::npos) << text;
        EXPECT_EQ(text.find("\xe2\x95\x94"), std::string::npos) << text;
    }

private:
    static constexpr std::chrono::seconds kPatience{20};

    krx::test::TempDir m_dir;
    TmuxSession m_session;
    pid_t m_pid = 0;
};

class PtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
    }
};

std::string row(const std::string& screen, int index) {
    std::istringstream lines(screen);
    std::string line;
    for (int i = 0; i <= index && std::getline(lines, line); ++i) {
    }
    return line;
}

TEST_F(PtyTest, DrawsGlyphsColoursAndTheCursor) {
    DemoPane pane(80, 25);
    ASSERT_TRUE(pane.waitForText("Terminal demo"));
    std::string text = pane.screen();
    EXPECT_EQ(row(text, 0).rfind("╔══", 0), 0u) << text;
    EXPECT_NE(row(text, 0).find("╗"), std::string::npos) << text;
    EXPECT_EQ(row(text, 24).rfind("╚══", 0), 0u) << text;
    EXPECT_NE(row(text, 4).find("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂|←[31mX|"), std::string::npos) << text;
    EXPECT_NE(row(text, 5).find("░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼"), std::string::npos) << text;

    std::string colours = pane.colouredScreen();
    // DOS blue, red, brown and yellow backgrounds arrive as ANSI 4, 1, 3 and bright 3.
    std::string swatches = row(colours, 3);
    EXPECT_NE(swatches.find("\x1b[44m ## \x1b[42m ## \x1b[46m ## \x1b[41m ## \x1b[45m ## \x1b[43m ## "), std::string::npos)
        << swatches;
    EXPECT_NE(swatches.find("\x1b[101m ## \x1b[105m ## \x1b[103m ## \x1b[107m ## "), std::string::npos) << swatches;
    EXPECT_NE(row(colours, 0).find("\x1b[97m\x1b[44m"), std::string::npos);
    // The file's ESC byte is a glyph: the text after it keeps its colours.
    EXPECT_NE(row(colours, 4).find("←[31mX|"), std::string::npos) << row(colours, 4);

    EXPECT_EQ(pane.format("#{cursor_x},#{cursor_y} #{cursor_flag}"), "8,6 1");
}

TEST_F(PtyTest, DecodesModifiedKeys) {
    DemoPane pane(80, 25);
    ASSERT_TRUE(pane.waitForText("Terminal demo"));
    pane.keys("S-Left S-Right S-Up C-F4 M-f M-X S-DC S-IC C-Home F10 é C-z");
    ASSERT_TRUE(pane.waitForText("Key Char 0x7a+Ctrl"));
    std::string text = pane.screen();
    const char* expected[] = {
        "event Key Left+Shift", "event Key Right+Shift",   "event Key Up+Shift",      "event Key F4+Ctrl",
        "event Key Char 0x66+Alt", "event Key Char 0x78+Shift+Alt", "event Key Delete+Shift", "event Key Insert+Shift",
        "event Key Home+Ctrl", "event Key F10", "event Key Char 0xe9", "event Key Char 0x7a+Ctrl",
    };
    for (int i = 0; i < 12; ++i) EXPECT_NE(row(text, 7 + i).find(expected[i]), std::string::npos) << text;
}

TEST_F(PtyTest, DecodesMouseAndPasteBytes) {
    DemoPane pane(80, 25);
    ASSERT_TRUE(pane.waitForFormat("#{mouse_sgr_flag}", "1"));
    ASSERT_TRUE(pane.waitForText("Terminal demo"));
    // ESC [ < 0 ; 1 0 ; 8 M, then ESC [ 2 0 0 ~ a b CR ESC [ 2 0 1 ~
    pane.bytes("\x1b[<0;10;8M");
    pane.bytes("\x1b[200~a\xc3\xa9\r\x1b[201~");
    ASSERT_TRUE(pane.waitForText("Paste"));
    std::string text = pane.screen();
    EXPECT_NE(row(text, 7).find("event Mouse Press 7,9"), std::string::npos) << text;
    EXPECT_NE(row(text, 8).find("event Paste \"a\\xc3\\xa9\\x0d\""), std::string::npos) << text;
}

TEST_F(PtyTest, RestoresTheTerminalOnQuit) {
    DemoPane pane(80, 25);
    ASSERT_TRUE(pane.waitForText("Terminal demo"));
    pane.keys("C-q");
    ASSERT_TRUE(pane.waitForText("exit=0"));
    EXPECT_NE(pane.screen().find("term_demo: done"), std::string::npos);
    pane.expectRestored();
}

TEST_F(PtyTest, RestoresTheTerminalAfterSigterm) {
    DemoPane pane(80, 25);
    ASSERT_TRUE(pane.waitForText("Terminal demo"));
    ASSERT_TRUE(pane.signal(SIGTERM));
    ASSERT_TRUE(pane.waitForText("exit=143"));
    pane.expectRestored();
    std::ifstream hook(pane.hookFile());
    std::string line;
    std::getline(hook, line);
    EXPECT_EQ(line, "hook signal 15");
}

TEST_F(PtyTest, SuspendsAndResumes) {
    DemoPane pane(80, 25);
    ASSERT_TRUE(pane.waitForText("Terminal demo"));
    ASSERT_TRUE(pane.signal(SIGTSTP));
    ASSERT_TRUE(pane.waitForFormat("#{alternate_on} #{mouse_sgr_flag}", "0 0"));
    ASSERT_TRUE(pane.signal(SIGCONT));
    ASSERT_TRUE(pane.waitForFormat("#{alternate_on} #{mouse_sgr_flag}", "1 1"));
    ASSERT_TRUE(pane.waitForText("Terminal demo"));
    pane.keys("y");
    EXPECT_TRUE(pane.waitForText("typed:y"));
}

TEST_F(PtyTest, SmallTerminalsFollowTheCursorAndResizesRedraw) {
    DemoPane pane(80, 25);
    ASSERT_TRUE(pane.waitForText("Terminal demo"));
    pane.keys("abcdefghijklmnop");
    ASSERT_TRUE(pane.waitForText("typed:abcdefghijklmnop"));
    pane.resize(10, 5);
    // The cursor at row 6, column 24 of the buffer stays in view at the bottom right.
    ASSERT_TRUE(pane.waitForFormat("#{cursor_x},#{cursor_y}", "9,4"));
    EXPECT_TRUE(pane.waitForText("hijklmnop"));
    pane.resize(100, 30);
    ASSERT_TRUE(pane.waitForText("Resize 30x100"));
    EXPECT_NE(pane.screen().find("Resize 5x10"), std::string::npos);
    EXPECT_EQ(row(pane.screen(), 0).rfind("╔══", 0), 0u);
    EXPECT_EQ(pane.format("#{cursor_x},#{cursor_y}"), "24,6");
}

}  // namespace
