/*
 * Opens the colour dialog over the editor form and checks how its colours step, what ACCEPT stores
 * and what the other ways out leave behind. start has to come first, since it fills m_harness,
 * which the other helpers use; colors then opens the dialog through the menu. The two colour
 * buttons change the preview alone, and ACCEPT writes krx.cfg and then colours the editing box.
 * That is why preview, editBox and settings are read separately.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/dos/runtime_error.h"
#include "tests/dialogs/dialog_harness.h"

namespace krx::dialogs::testing {
namespace {


// m_harness is declared last and so destroyed first, while the directories and the drive map it
// was built with still exist.
class ColinitTest : public ::testing::Test {
protected:
    ColinitTest() { m_drives.add('C', m_drive.path()); }

    // Replaces a harness left from an earlier call. The editing colours come from the arguments
    // and not from krx.cfg, so a test may put anything in that file beforehand.
    Harness& start(int fg = 7, int bg = 8, settings::Flags flags = {}) {
        m_harness.emplace(m_scratch, m_drives, m_drive.path(),
                          EditorSetup{.text = "message", .fg = fg, .bg = bg}, flags);
        m_harness->driver().start("Editform");
        return *m_harness;
    }
    void colors() {
        m_harness->driver().alt('o');
        m_harness->driver().type("c");
    }
    void foreground(int clicks = 1) {
        for (int i = 0; i < clicks; ++i) m_harness->clickControl("Colinit", "Command1");
    }
    void background(int clicks = 1) {
        for (int i = 0; i < clicks; ++i) m_harness->clickControl("Colinit", "Command2");
    }
    void accept() { m_harness->clickControl("Colinit", "Command3"); }

    // Foreground first, then background, as in editBox, so the two can be compared with the same
    // pairs.
    std::pair<int, int> preview() const {
        return {m_harness->number("Colinit", "Text1", "ForeColor"),
                m_harness->number("Colinit", "Text1", "BackColor")};
    }
    std::pair<int, int> editBox() const {
        return {m_harness->number("Editform", "Text1", "ForeColor"),
                m_harness->number("Editform", "Text1", "BackColor")};
    }
    std::string settings() const { return m_drive.readFile("krx.cfg"); }

    test::TempDir m_drive;
    test::TempDir m_scratch;
    dos::DriveMap m_drives;
    std::optional<Harness> m_harness;
};

TEST_F(ColinitTest, OpensAsOneBandWithThePreviewInTheEditingColours) {
    Harness& h = start(14, 1);
    colors();
    EXPECT_TRUE(h.visible("Colinit"));
    EXPECT_EQ(preview(), std::make_pair(14, 1));
    const auto fore = h.find("FOREGROUND");
    const auto text = h.find(" Dummytext...");
    const auto back = h.find("BACKGROUND");
    const auto accept = h.find("ACCEPT");
    ASSERT_TRUE(fore && text && back && accept);
    EXPECT_TRUE(h.driver().screenContains(" So... You want to change the colors eh? "));
    // In what find returns, first is the row and second the column: the buttons share a row, and
    // the columns grow from left to right.
    EXPECT_EQ(fore->first, back->first);
    EXPECT_EQ(back->first, accept->first);
    EXPECT_LT(fore->second, text->second);
    EXPECT_LT(text->second, back->second);
    EXPECT_LT(back->second, accept->second);
}

struct StepCase {
    int from;
    int to;
};

TEST_F(ColinitTest, EachClickStepsOneColourAndFifteenWrapsToZero) {
    const StepCase cases[] = {{15, 0}, {14, 15}, {0, 1}, {7, 8}};
    for (const StepCase& c : cases) {
        m_harness.reset();
        Harness& h = start(c.from, c.from);
        colors();
        foreground();
        // One click on the foreground leaves the background at the old value; from 15 the preview
        // is {0, 15} here and {0, 0} after the next click.
        EXPECT_EQ(preview(), std::make_pair(c.to, c.from)) << c.from;
        background();
        EXPECT_EQ(preview(), std::make_pair(c.to, c.to)) << c.from;
        EXPECT_EQ(editBox(), std::make_pair(c.from, c.from));
        EXPECT_TRUE(h.visible("Colinit"));
    }
}

// There are sixteen colours, so sixteen steps go once round: 3 climbs to 15, wraps to 0 and climbs
// to 3 again.
TEST_F(ColinitTest, SixteenClicksBringAColourBack) {
    start(3, 12);
    colors();
    foreground(16);
    EXPECT_EQ(preview(), std::make_pair(3, 12));
    background(16);
    EXPECT_EQ(preview(), std::make_pair(3, 12));
}

TEST_F(ColinitTest, AcceptRightAfterLoadingRewritesTheFileAndKeepsTheColours) {
    // Not a valid settings file, so the exact text expected below shows that ACCEPT replaces the
    // content even when no colour was stepped.
    m_drive.writeFile("krx.cfg", "stale");
    Harness& h = start(7, 1);
    colors();
    accept();
    EXPECT_EQ(settings(), " 7 \r\n 1 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(editBox(), std::make_pair(7, 1));
    EXPECT_FALSE(h.visible("Colinit"));
}

TEST_F(ColinitTest, AcceptStoresTheChosenColoursWithTheFlagsAndAppliesThem) {
    Harness& h = start(7, 8, {.PromptFlag = -1, .SoundFlag = 0});
    colors();
    foreground(3);
    background(9);
    accept();
    // The foreground goes 7 + 3 = 10. The background goes from 8 to 15 in seven clicks, to 0 with
    // the eighth and to 1 with the ninth. The flags are written along unchanged.
    EXPECT_EQ(settings(), " 10 \r\n 1 \r\n-1 \r\n 0 \r\n");
    EXPECT_EQ(editBox(), std::make_pair(10, 1));
    EXPECT_FALSE(h.visible("Colinit"));
    // The editing box is drawn in the new colours.
    const term::Cell cell = h.driver().screen().at(10, 40);
    EXPECT_EQ(cell.fg, 10);
    EXPECT_EQ(cell.bg, 1);
}

// Equal colours make the text invisible, but they are neither refused nor adjusted: 7 steps to 8
// on a background of 8.
TEST_F(ColinitTest, EqualColoursAreAppliedAndStoredAsChosen) {
    start(7, 8);
    colors();
    foreground();
    accept();
    EXPECT_EQ(editBox(), std::make_pair(8, 8));
    EXPECT_EQ(settings(), " 8 \r\n 8 \r\n 0 \r\n 0 \r\n");
}

TEST_F(ColinitTest, TheFocusRestsOnAcceptSoThePreviewIsNeverEdited) {
    Harness& h = start(7, 8);
    colors();
    h.driver().type("x");
    EXPECT_EQ(h.text("Colinit", "Text1"), " Dummytext...");
    h.clickControl("Colinit", "Text1");
    h.driver().type("y");
    EXPECT_EQ(h.text("Colinit", "Text1"), " Dummytext...");
    // Enter still presses ACCEPT after the click on the preview. The settings file shows that the
    // dialog was accepted and not merely hidden.
    h.driver().key(term::Key::Enter);
    EXPECT_FALSE(h.visible("Colinit"));
    EXPECT_TRUE(m_drive.exists("krx.cfg"));
}

// A click on the editor hides the dialog but keeps it loaded, so reopening shows 7 + 2 = 9 and 8 +
// 1 = 9 and not the editing colours.
TEST_F(ColinitTest, MovingAwayKeepsTheSteppedColoursAndWritesNothing) {
    Harness& h = start(7, 8);
    colors();
    foreground(2);
    background();
    h.driver().click(22, 5);
    EXPECT_FALSE(h.visible("Colinit"));
    EXPECT_EQ(editBox(), std::make_pair(7, 8));
    EXPECT_FALSE(m_drive.exists("krx.cfg"));
    colors();
    EXPECT_EQ(preview(), std::make_pair(9, 9));
}

// Unlike moving away, closing with Ctrl+F4 discards the stepped colours, because the next opening
// loads the dialog anew.
TEST_F(ColinitTest, ClosingUnloadsAndTheNextOpeningCopiesTheEditingColoursAgain) {
    Harness& h = start(7, 8);
    colors();
    foreground(2);
    h.driver().key(term::Key::F4, {.ctrl = true});
    EXPECT_FALSE(h.loaded("Colinit"));
    EXPECT_FALSE(m_drive.exists("krx.cfg"));
    colors();
    EXPECT_EQ(preview(), std::make_pair(7, 8));
}

TEST_F(ColinitTest, AFailedWriteStopsTheProgramBeforeTheColoursChange) {
    // A directory under the name of the settings file makes the write fail. The write comes before
    // the colours are applied, so the editing box still has the old ones when the program stops.
    m_drive.makeDirectory("krx.cfg");
    Harness& h = start(7, 8);
    colors();
    foreground();
    accept();
    EXPECT_TRUE(h.driver().finished());
    EXPECT_TRUE(h.driver().error());
    EXPECT_EQ(editBox(), std::make_pair(7, 8));
}

}  // namespace
}  // namespace krx::dialogs::testing
