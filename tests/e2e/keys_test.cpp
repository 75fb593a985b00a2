/*
 * Checks what a user sees and touches: cell colours, cursor place, menus, marking, mouse clicks
 * and pasting. Helpers turn a tmux snapshot into cells, find a text's position on it, and send a
 * click back to that position, so tests mostly name words and not coordinates. A snapshot does not
 * change after it is taken, so conditions polled by eventually() fetch a new one on each try.
 * Tests then leave krx and, where the text matters, compare the saved file byte for byte.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/forms/look.h"
#include "tests/e2e/coloured_screen.h"
#include "tests/e2e/tmux_session.h"

// The keys, the mouse and the colours of the built krx, as a person at a terminal meets
// them: a real pseudo-terminal, read back through tmux.
namespace krx::e2e {
namespace {

using Colours = ColouredScreen::Colours;
using Position = ColouredScreen::Position;

ColouredScreen colouredScreen(const TmuxSession& krx) { return ColouredScreen(krx.screenWithColours()); }

// Looks once at a new snapshot and does not wait, so the text has to be drawn before the call.
// Missing text throws, which ends the test rather than letting it go on with a wrong cell.
Position positionOf(const TmuxSession& krx, std::string_view text) {
    std::optional<Position> position = colouredScreen(krx).find(text);
    if (!position) throw std::runtime_error("not on the screen: " + std::string(text));
    return *position;
}

// A press and a release of the left button, as SGR mouse reports (rows and columns from 1).
void click(TmuxSession& krx, Position at) {
    // Position counts from 0 and the report from 1, with the column first: row 0, column 2 becomes
    // "3;1".
    const std::string cell = std::to_string(at.col + 1) + ";" + std::to_string(at.row + 1);
    krx.sendBytes("\x1b[<0;" + cell + "M\x1b[<0;" + cell + "m");
}

// Nothing left on the screen but tmux's own notice of the program's end.
bool blank(const std::string& screen) {
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);) {
        // An empty row passes too, because find_first_not_of gives npos for it just as for a row
        // of spaces.
        if (!row.starts_with("Pane is dead") && row.find_first_not_of(' ') != std::string::npos) return false;
    }
    return true;
}

// krx started in C:\MAIL of a fresh drive C, with sound off.
class KeysEndToEnd : public ::testing::Test {
protected:
    // Needs m_root built first, which the order of the members ensures. No krx.cfg is written
    // here; tests that depend on settings write their own before start().
    KeysEndToEnd() : m_mail(m_root.makeDirectory("MAIL")) {}

    std::unique_ptr<TmuxSession> start(const std::string& fileName, TmuxSession::Environment extra = {}) {
        TmuxSession::Environment environment = {{"KRX_DRIVES", "C=" + m_root.path().string()},
                                                {"KRX_SOUND", "none"},
                                                {"LC_ALL", "C.UTF-8"}};
        // The additions go after the common entries, so a test can pass a variable of its own
        // without repeating the rest.
        environment.insert(environment.end(), extra.begin(), extra.end());
        return std::make_unique<TmuxSession>(std::vector<std::string>{KRX_BINARY, fileName}, m_mail, environment);
    }

    test::TempDir m_root;
    std::filesystem::path m_mail;
};

TEST_F(KeysEndToEnd, EditingBoxMenuBarAndFrameShowTheirColours) {
    // The first two values are the text and background colours of the editing box, expected below
    // as 14 on 1.
    m_root.writeFile("MAIL/krx.cfg", " 14 \r\n 1 \r\n 0 \r\n 0 \r\n");
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();

    const ColouredScreen screen = colouredScreen(*krx);
    const Position text = positionOf(*krx, "Dear Ann,");
    const Colours editing{14, 1};
    EXPECT_EQ(screen.at(text), editing);
    // Far beyond the nine characters of text, so this shows that the empty part of the box is
    // filled with the same colours.
    EXPECT_EQ(screen.at(text.row + 10, text.col + 40), editing);
    EXPECT_EQ(screen.at(text.row - 1, text.col - 1), editing) << "the box's own frame";

    EXPECT_EQ(screen.at(0, 0), (Colours{15, 7})) << "the window frame";
    const Position file = positionOf(*krx, "File");
    EXPECT_EQ(screen.at(file), (Colours{forms::kMenuKeyFg, forms::kMenuBg})) << "the access key F";
    // One cell to the right is the "i" of "File", which has the ordinary menu colour; only the
    // access key differs.
    EXPECT_EQ(screen.at(file.row, file.col + 1), (Colours{forms::kMenuFg, forms::kMenuBg}));
}

TEST_F(KeysEndToEnd, F10AndArrowsOpenAHelpBoxAndEnterClosesIt) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
    const Position text = positionOf(*krx, "Dear Ann,");
    const Position file = positionOf(*krx, "File");
    const Position help = positionOf(*krx, "Help");
    // Takes a new snapshot on each call, so eventually() can see the highlight move. The positions
    // were found before any menu opened and stay valid for the bar.
    auto highlighted = [&](Position at) { return colouredScreen(*krx).at(at).background == forms::kMenuSelectedBg; };

    krx->sendKeys({"F10"});
    EXPECT_TRUE(eventually([&] { return highlighted(file); })) << krx->screenWithColours();
    krx->sendKeys({"Right"});
    // Both halves are needed: the highlight has to leave File, not just appear on Help.
    EXPECT_TRUE(eventually([&] { return highlighted(help) && !highlighted(file); })) << krx->screenWithColours();
    krx->sendKeys({"Down"});
    ASSERT_TRUE(krx->waitForText("Tested")) << krx->screen();
    krx->sendKeys({"Down"});
    // "General" is looked up inside the condition because it is drawn only once the Help menu is
    // open.
    EXPECT_TRUE(eventually([&] { return highlighted(positionOf(*krx, "General")); })) << krx->screenWithColours();
    krx->sendKeys({"Enter"});
    ASSERT_TRUE(krx->waitForText("Okay, I'll Get You Started With KRX!")) << krx->screen();

    krx->sendKeys({"Enter"});
    EXPECT_TRUE(eventually([&] { return krx->screen().find("Okay, I'll") == std::string::npos; })) << krx->screen();
    // Back in the text, the cursor shows where typing goes.
    const TmuxSession::Cursor inText{text.row, text.col, true};
    EXPECT_TRUE(eventually([&] { return krx->cursor() == inText; }))
        << krx->cursor().row << "," << krx->cursor().col << " visible " << krx->cursor().visible;
    // The cursor check shows where typing should go; this shows that the keys really reach the
    // text again after the box has closed.
    krx->type("x");
    EXPECT_TRUE(krx->waitForText("xDear Ann,")) << krx->screen();
    krx->sendKeys({"C-F4"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
}

TEST_F(KeysEndToEnd, EscThenLetterOpensTheMenuOfThatAccessKey) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    // A generous pairing time: the two keys arrive in two reads, some milliseconds apart.
    auto krx = start("reply.msg", {{"ESCDELAY", "1000"}});
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();

    krx->sendKeys({"Escape"});
    krx->sendKeys({"h"});
    ASSERT_TRUE(krx->waitForText("Tested")) << krx->screen();
    EXPECT_NE(krx->screen().find("General"), std::string::npos) << krx->screen();
    // The letter must be used up by the menu and not also typed into the message.
    EXPECT_EQ(krx->screen().find("hDear"), std::string::npos) << krx->screen();

    krx->sendKeys({"Escape"});
    // Waiting here keeps the next key from arriving within the long pairing time of this Escape.
    EXPECT_TRUE(eventually([&] { return krx->screen().find("Tested") == std::string::npos; })) << krx->screen();
    krx->sendKeys({"C-F4"});
    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
}

TEST_F(KeysEndToEnd, ShiftArrowsMarkShiftDelCutsCtrlZRestoresShiftInsPastes) {
    m_root.writeFile("MAIL/reply.msg", "Hello world\r\nSecond line");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Hello world")) << krx->screen();
    const Position hello = positionOf(*krx, "Hello");
    // Taken before anything is marked; a cell counts as marked when its colours differ from these.
    const Colours plain = colouredScreen(*krx).at(hello);

    for (int i = 0; i < 5; ++i) krx->sendKeys({"S-Right"});
    auto marked = [&](int col) { return colouredScreen(*krx).at(hello.row, hello.col + col) != plain; };
    // Five steps mark columns 0 to 4, the word "Hello". Column 5, the space, must stay plain,
    // which catches a mark one cell too long.
    EXPECT_TRUE(eventually([&] { return marked(4) && !marked(5); })) << krx->screenWithColours();
    EXPECT_TRUE(marked(0));

    krx->sendKeys({"S-DC"});
    // The box's border pins the match to the start of the row. Without it, " world" would already
    // be found in the uncut "Hello world".
    ASSERT_TRUE(eventually([&] { return krx->screen().find("│ world") != std::string::npos; })) << krx->screen();
    krx->sendKeys({"C-z"});
    ASSERT_TRUE(krx->waitForText("│Hello world")) << krx->screen();
    // Nothing is marked again before this second cut, so it works only because the undo brought
    // the mark back with the text. The file check below confirms that "Hello" left the first line.
    krx->sendKeys({"S-DC", "Down", "End", "S-IC"});
    ASSERT_TRUE(krx->waitForText("Second lineHello")) << krx->screen();
    krx->sendKeys({"M-f", "x"});

    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), " world\r\nSecond lineHello\r\n");
}

// With the warning on, Ctrl+F4 and the window's close control are Quit: the last-minute
// Save As, whose Cancel leaves on a clean screen with nothing written.
TEST_F(KeysEndToEnd, ClosingWithTheWarningOnOffersTheLastMinuteSaveAs) {
    // The third value switches the warning: -1 here, where other settings have 0.
    const std::string settings = " 7 \r\n 8 \r\n-1 \r\n 0 \r\n";
    for (const bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "the close control" : "Ctrl+F4");
        // Both files are written anew on each pass, so the mouse pass does not depend on what the
        // keyboard pass left behind.
        m_root.writeFile("MAIL/krx.cfg", settings);
        m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
        auto krx = start("reply.msg");
        ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();
        krx->type("kept words ");
        ASSERT_TRUE(krx->waitForText("kept words Dear Ann,")) << krx->screen();

        if (byMouse) {
            // The close control is in the top row, in the third cell from the left.
            click(*krx, Position{0, 2});
        } else {
            krx->sendKeys({"C-F4"});
        }
        ASSERT_TRUE(krx->waitForText("Save As...")) << krx->screen();
        EXPECT_TRUE(krx->waitForText("│kept words De")) << krx->screen();
        click(*krx, positionOf(*krx, "CANCEL"));

        EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
        EXPECT_TRUE(eventually([&] { return blank(krx->screen()); })) << krx->screen();
        // Neither the typed words nor the line break that a save adds may be in the file.
        EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,");
        EXPECT_EQ(m_root.readFile("MAIL/krx.cfg"), settings);
    }
}

TEST_F(KeysEndToEnd, MouseOpensTheFileMenuAndClicksExit) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Dear Ann,")) << krx->screen();

    click(*krx, positionOf(*krx, "File"));
    ASSERT_TRUE(krx->waitForText("Save As")) << krx->screen();
    // "Exit" can be looked up only because the wait above has seen the menu open.
    click(*krx, positionOf(*krx, "Exit"));

    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    // Exit saves even an unedited message, so the line break is added here as well.
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,\r\n");
}

TEST_F(KeysEndToEnd, MouseClickInTheTextPlacesTheCursor) {
    m_root.writeFile("MAIL/reply.msg", "Dear Ann,\r\nThanks for the tape.");
    auto krx = start("reply.msg");
    ASSERT_TRUE(krx->waitForText("Thanks for the tape.")) << krx->screen();
    const Position target = positionOf(*krx, "for the");

    click(*krx, target);
    // Cursor and Position count rows and columns alike, from 0, so the clicked cell can be
    // compared directly.
    const TmuxSession::Cursor there{target.row, target.col, true};
    EXPECT_TRUE(eventually([&] { return krx->cursor() == there; })) << krx->cursor().row << "," << krx->cursor().col;
    krx->type("X");
    // The cursor lands before the clicked letter, so the X goes in front of the "f".
    ASSERT_TRUE(krx->waitForText("Thanks Xfor the tape.")) << krx->screen();
    krx->sendKeys({"M-f", "x"});

    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "Dear Ann,\r\nThanks Xfor the tape.\r\n");
}

TEST_F(KeysEndToEnd, PastedLineBreaksArriveAsCrLf) {
    m_root.writeFile("MAIL/reply.msg", "");
    auto krx = start("reply.msg");
    // An empty message has no text of its own to wait for, so the wait is for a word that krx
    // itself puts on the screen.
    ASSERT_TRUE(krx->waitForText("Korvane")) << krx->screen();

    krx->paste("one\ntwo\r\nthree\rfour");
    // The last word pasted, so once it shows, the whole paste has been taken in.
    ASSERT_TRUE(krx->waitForText("four")) << krx->screen();
    krx->sendKeys({"M-f", "x"});

    EXPECT_EQ(krx->waitForExit(), 0) << krx->screen();
    // LF, CRLF and CR each give exactly one CRLF, with the pair not counted twice. The final one
    // comes from the save.
    EXPECT_EQ(m_root.readFile("MAIL/reply.msg"), "one\r\ntwo\r\nthree\r\nfour\r\n");
}

}  // namespace
}  // namespace krx::e2e
