/*
 * Drives the options menu, Alt+O, and checks both what an answer stores and what it changes in the
 * running session. An item opens a question, y or n answers it, and the settings file is rewritten
 * with -1 or 0 in the line of that flag. Later tests follow the stored flag to its effect: whether
 * Quit stops for a last-minute save, and whether a question has its attention cue. The colour item
 * differs, as opening its dialog must leave the file alone.
 */
#include <string>
#include <vector>

#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

constexpr std::string_view kPromptTitle = "Ah, you admit that you're a little weird!";
constexpr std::string_view kSoundTitle = "Shall I Put On Some Funky Sounds?";

// One answer to one question. The line also indexes the four values in the test, so it has to stay
// within 0 to 3.
struct AnswerCase {
    char item;        // Alt, O, then this
    char answer;      // the button's access key
    int line;         // the settings line that holds the flag, from 0
};

class OptionQuestion : public EditorTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OptionQuestion, StoresMinusOneForYesAndZeroForNo) {
    const AnswerCase& c = GetParam();
    start();
    // A line the program never writes shows that the whole file is rewritten.
    writeSettings(settingsFile(7, 8, 0, 0) + "extra\r\n");
    driver().alt('o');
    driver().type(std::string(1, c.item));
    EXPECT_TRUE(driver().screenContains(c.item == 'p' ? kPromptTitle : kSoundTitle)) << driver().screenText();
    driver().type(std::string(1, c.answer));

    std::vector<int> values = {7, 8, 0, 0};
    values[c.line] = c.answer == 'y' ? -1 : 0;
    // Compares the whole file: one flag is set, the other three values stay and "extra" is gone.
    // For 's' with 'y' that is 7, 8, 0, -1. With 'n' the flag was 0 already, so only the lost
    // extra line shows that a write took place.
    EXPECT_EQ(settings(), settingsFile(values[0], values[1], values[2], values[3]));
    EXPECT_FALSE(driver().screenContains(c.item == 'p' ? kPromptTitle : kSoundTitle));
}

INSTANTIATE_TEST_SUITE_P(Answers, OptionQuestion,
                         ::testing::Values(AnswerCase{'p', 'y', 2}, AnswerCase{'p', 'n', 2},
                                           AnswerCase{'s', 'y', 3}, AnswerCase{'s', 'n', 3}));

TEST_F(EditorTest, PromptQuestionShowsItsFourLines) {
    start();
    driver().alt('o');
    driver().type("p");
    for (std::string_view line : {"Do you want a warning when you are closing the",
                                  "KRX program without saving first?",
                                  "When YES, you will be prompted for a last-minute", "save..."}) {
        EXPECT_TRUE(driver().screenContains(line)) << line << "\n" << driver().screenText();
    }
}

TEST_F(EditorTest, SoundQuestionShowsItsTwoLines) {
    start();
    driver().alt('o');
    driver().type("s");
    EXPECT_TRUE(driver().screenContains("Should some actions be accompanied")) << driver().screenText();
    EXPECT_TRUE(driver().screenContains("by sound?"));
}

// An answer sets the flag and does not toggle it; a toggle would be back at 0 after the second
// round.
TEST_F(EditorTest, YesTwiceLeavesTheFlagOn) {
    start();
    for (int i = 0; i < 2; ++i) {
        driver().alt('o');
        driver().type("p");
        driver().type("y");
    }
    EXPECT_EQ(settings(), settingsFile(7, 8, -1, 0));
}

// The cue comes as the question opens, before its answer can count. The number of cues therefore
// goes 1, 1, 2 over the three questions.
TEST_F(EditorTest, AttentionCueObeysTheFlagAsItWasBeforeTheAnswer) {
    soundOn();
    start();
    driver().alt('o');
    driver().type("s");
    driver().type("n");  // sound off: this question still had its cue
    EXPECT_EQ(traced(kAttentionTune), 1);

    driver().alt('o');
    driver().type("s");
    driver().type("y");  // sound on: no cue for this question
    EXPECT_EQ(traced(kAttentionTune), 1);

    driver().alt('o');
    driver().type("p");
    driver().type("n");
    // The Yes of the second question works at once, without a restart, and for the other question
    // too.
    EXPECT_EQ(traced(kAttentionTune), 2);
}

TEST_F(EditorTest, PromptAnswerDecidesTheNextQuit) {
    start();
    driver().alt('o');
    driver().type("p");
    driver().type("y");
    driver().alt('f');
    driver().type("q");
    // The answer counts in the same session: Quit now stops at the Save As instead of ending the
    // run.
    EXPECT_FALSE(driver().finished());
    EXPECT_EQ(text("Editform", "Text3"), "wegermee");
}

TEST_F(EditorTest, PromptAnswerNoMakesQuitLeave) {
    // Starts with the warning on, so that leaving at once can only come from the No below.
    promptOn();
    start();
    driver().alt('o');
    driver().type("p");
    driver().type("n");
    driver().alt('f');
    driver().type("q");
    EXPECT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
}

TEST_F(EditorTest, ColorsShowsTheColourDialogAndWritesNothing) {
    soundOn();
    start();
    // The extra line is the probe: a rewrite of the settings would drop it, so finding the file
    // unchanged proves that none took place.
    const std::string stored = settingsFile(7, 8, 0, -1) + "extra\r\n";
    writeSettings(stored);
    driver().alt('o');
    driver().type("c");

    EXPECT_FALSE(driver().finished());
    EXPECT_EQ(number("Colinit", "", "Visible"), -1);
    EXPECT_TRUE(driver().screenContains(" So... You want to change the colors eh? ")) << driver().screenText();
    EXPECT_EQ(traced(kAttentionTune), 1);
    EXPECT_EQ(settings(), stored);
}

// Sound is off unless soundOn() is called. The session passes the start, a question and Exit,
// which are the places where the other tests expect a cue.
TEST_F(EditorTest, NoCueAtAllWithSoundOff) {
    m_root.writeFile("MAIL/msg.txt", "");
    start("msg.txt");
    driver().alt('o');
    driver().type("p");
    driver().type("y");
    driver().alt('f');
    driver().type("x");
    ASSERT_TRUE(driver().finished());
    // Takes the full trace, since trace() leaves out the tones. Each check is on the start of the
    // entry, so other entries such as the screen command may stay.
    for (const std::string& line : fullTrace()) {
        EXPECT_NE(line.rfind("play ", 0), 0u) << line;
        EXPECT_NE(line.rfind("tone ", 0), 0u) << line;
    }
}

}  // namespace
}  // namespace krx::app
