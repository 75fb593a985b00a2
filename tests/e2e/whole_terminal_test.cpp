#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/coloured_screen.h"
#include "tests/e2e/tmux_session.h"

// The built krx under the Unix host on terminals of other sizes than 80 x 25: its window
// fills the terminal and follows its resizes.
namespace krx::e2e {
namespace {

// Prompt and sound off, so that leaving never waits on a question or a tune.
constexpr std::string_view kSettings = " 7 \r\n 8 \r\n 0 \r\n 0 \r\n";

// The four corners of the editor window's frame stand in the terminal's corners.
bool frameFills(const TmuxSession& krx, TmuxSession::Size size) {
    const ColouredScreen screen(krx.screenWithColours());
    return screen.glyph(0, 0) == "╔" && screen.glyph(0, size.cols - 1) == "╗" &&
           screen.glyph(size.rows - 1, 0) == "╚" && screen.glyph(size.rows - 1, size.cols - 1) == "╝";
}

std::string row(const TmuxSession& krx, int index) {
    const ColouredScreen screen(krx.screenWithColours());
    std::string text;
    for (int col = 0; col < 300; ++col) text += screen.glyph(index, col);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A press and a release of the left button, as SGR mouse reports (rows and columns from 1).
void click(TmuxSession& krx, int row, int col) {
    const std::string cell = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    krx.sendBytes("\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m");
}

// krx started under the Unix host in a fresh directory, with its own home.
class WholeTerminalEndToEnd : public ::testing::Test {
protected:
    WholeTerminalEndToEnd() : m_mail(m_root.makeDirectory("MAIL")), m_home(m_root.makeDirectory("home")) {
        m_root.makeDirectory("home/.config/krx");
        m_root.writeFile("home/.config/krx/krx.cfg", kSettings);
    }

    std::unique_ptr<TmuxSession> start(const std::string& fileName, TmuxSession::Size size) {
        return std::make_unique<TmuxSession>(std::vector<std::string>{KRX_BINARY, fileName}, m_mail,
                                             TmuxSession::Environment{{"KRX_HOST", "unix"},
                                                                      {"KRX_SOUND", "none"},
                                                                      {"HOME", m_home.string()},
                                                                      {"LC_ALL", "C.UTF-8"}},
                                             size);
    }

    test::TempDir m_root;
    std::filesystem::path m_mail;
    std::filesystem::path m_home;
};

// The text wraps at the box's width, the readout sits on the bottom row, the dialog
// opens centred and moves with a resize, and a click on it lands where it is drawn.
TEST_F(WholeTerminalEndToEnd, A120x40TerminalIsFilledAndAResizeLaysItOutAgain) {
    const std::string line(300, 'x');
    m_root.writeFile("MAIL/msg.txt", line + "\n");
    auto krx = start("msg.txt", {120, 40});
    ASSERT_TRUE(krx->waitForScreen([&krx](const std::string&) { return frameFills(*krx, {120, 40}); }))
        << krx->screen();
    EXPECT_EQ(row(*krx, 3), "║│" + std::string(116, 'x') + "│║");
    EXPECT_EQ(row(*krx, 5), "║│" + std::string(300 - 2 * 116, 'x') + std::string(116 - (300 - 2 * 116), ' ') + "│║");
    EXPECT_NE(row(*krx, 39).find(" 1:1 ══╝"), std::string::npos) << krx->screen();

    krx->sendKeys({"M-f", "a"});
    ASSERT_TRUE(krx->waitForText("Save As...")) << krx->screen();
    const ColouredScreen centred(krx->screenWithColours());
    EXPECT_EQ(centred.glyph(13, 38) + centred.glyph(25, 81), "╔╝") << krx->screen();

    krx->resize({60, 20});
    ASSERT_TRUE(krx->waitForScreen([&krx](const std::string&) {
        const ColouredScreen screen(krx->screenWithColours());
        return frameFills(*krx, {60, 20}) && screen.glyph(3, 15) == "╔" && screen.glyph(15, 58) == "╝";
    })) << krx->screen();
    EXPECT_NE(row(*krx, 19).find(" 1:1 ══╝"), std::string::npos) << krx->screen();
    // CANCEL, in the dialog's client area.
    click(*krx, 3 + 2, 15 + 1 + 22 + 9);
    ASSERT_TRUE(krx->waitForScreen([](const std::string& screen) { return screen.find("Save As...") == std::string::npos; }))
        << krx->screen();

    krx->type("Hi ");
    ASSERT_TRUE(krx->waitForText("║│Hi    ")) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "Hi " + line + "\n");
}

// In a 60-column terminal every menu opens whole, and a click in the text moves the
// cursor to the cell clicked.
TEST_F(WholeTerminalEndToEnd, A60x20TerminalShowsEveryMenuWholeAndTakesClicks) {
    m_root.writeFile("MAIL/msg.txt", "first line\nsecond line of the message\n");
    auto krx = start("msg.txt", {60, 20});
    ASSERT_TRUE(krx->waitForScreen([&krx](const std::string&) { return frameFills(*krx, {60, 20}); }))
        << krx->screen();

    krx->sendKeys({"M-f"});
    ASSERT_TRUE(krx->waitForText("│ Quit    │")) << krx->screen();
    EXPECT_TRUE(row(*krx, 3).starts_with("║│ Save As │")) << krx->screen();
    EXPECT_TRUE(row(*krx, 7).starts_with("║└─────────┘")) << krx->screen();
    krx->sendKeys({"Escape", "Escape", "M-o"});
    ASSERT_TRUE(krx->waitForText("│ Sound  │")) << krx->screen();
    krx->sendKeys({"Escape", "Escape"});
    ASSERT_TRUE(krx->waitForScreen([](const std::string& screen) { return screen.find("Sound") == std::string::npos; }))
        << krx->screen();

    click(*krx, 4, 2 + 7);
    ASSERT_TRUE(krx->waitForScreen([&krx](const std::string&) { return row(*krx, 19).find(" 2:8 ") != std::string::npos; }))
        << krx->screen();
    krx->type("X");
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "first line\nsecond Xline of the message\n");
}

// A dialog larger than the terminal opens at its top left; the terminal shows the part
// around the focused control, and the whole window again once the dialog is gone.
TEST_F(WholeTerminalEndToEnd, A40x10TerminalFollowsTheFocusThroughALargerDialog) {
    m_root.writeFile("MAIL/msg.txt", "hello\n");
    auto krx = start("msg.txt", {40, 10});
    ASSERT_TRUE(krx->waitForScreen([&krx](const std::string&) { return frameFills(*krx, {40, 10}); }))
        << krx->screen();
    krx->sendKeys({"M-f", "a"});
    ASSERT_TRUE(krx->waitForText("Save-As Filename")) << krx->screen();
    // Tab by Tab to CANCEL, the fourth, drawn with a double frame when focused.
    krx->sendKeys({"Tab", "Tab", "Tab", "Tab"});
    ASSERT_TRUE(krx->waitForText("║     CANCEL      ║")) << krx->screen();
    krx->sendKeys({"Enter"});
    ASSERT_TRUE(krx->waitForScreen([&krx](const std::string& screen) {
        return frameFills(*krx, {40, 10}) && screen.find("║│hello") != std::string::npos;
    })) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
}

// Typed through a storm of resizes, tiny and huge, the text loses nothing and the window
// fills the terminal it ends on.
TEST_F(WholeTerminalEndToEnd, ResizeStormWhileTypingLosesNothing) {
    auto krx = start("storm.txt", {80, 25});
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();
    const TmuxSession::Size sizes[] = {{1, 1}, {10, 5}, {132, 50}, {40, 12}, {2, 30}, {200, 3}, {60, 20}, {20, 5}};
    std::string typed;
    for (int i = 0; i < 32; ++i) {
        krx->resize(sizes[i % std::size(sizes)]);
        const std::string word = "w" + std::to_string(i) + " ";
        krx->type(word);
        typed += word;
    }
    krx->resize({120, 40});
    ASSERT_TRUE(krx->waitForScreen([&krx](const std::string& screen) {
        return frameFills(*krx, {120, 40}) && screen.find("║│w0 w1 w2 ") != std::string::npos;
    })) << krx->screen();
    krx->sendKeys({"M-f", "x"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/storm.txt"), typed + "\n");
}

}  // namespace
}  // namespace krx::e2e
