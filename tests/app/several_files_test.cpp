#include <string>
#include <vector>

#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

using term::Key;

// The unix host mode, where `krx a b c` edits the three files one after another.
class SeveralFilesTest : public EditorTest {
protected:
    SeveralFilesTest() {
        m_host = unixHostConventions(m_home);
        m_root.writeFile("MAIL/a.txt", "one\n");
        m_root.writeFile("MAIL/b.txt", "two\r\n");
        m_root.writeFile("MAIL/c.txt", "three\n");
    }

    void promptOnHere() {
        m_root.makeDirectory("home/.config/krx");
        m_root.writeFile("home/.config/krx/krx.cfg", settingsFile(7, 8, -1, 0));
    }
    void quit() {
        driver().alt('f');
        driver().type("q");
    }
    // CANCEL in Quit's Save As dialog, by the mouse, wherever the focus is.
    void cancelSaveAs() { driver().click(5, 47); }
    std::string caption() { return std::get<std::string>(*driver().setting("Editform", "", "Caption")); }
    std::string text1() const { return text("Editform", "Text1"); }
    std::string file(const char* name) const { return m_root.readFile(std::string("MAIL/") + name); }
};

TEST_F(SeveralFilesTest, ExitWritesEachAndQuitLeavesEachUnwrittenInTheOrderGiven) {
    soundOn();
    m_root.makeDirectory("home/.config/krx");
    m_root.writeFile("home/.config/krx/krx.cfg", settingsFile(7, 8, 0, -1));
    startWithArguments({"a.txt", "b.txt", "c.txt"});
    EXPECT_EQ(text1(), "one\n");
    EXPECT_NE(caption().find("1/3"), std::string::npos) << caption();
    driver().type("A");
    chooseExit(driver());

    ASSERT_FALSE(driver().finished());
    EXPECT_EQ(file("a.txt"), "Aone\n");
    EXPECT_EQ(text1(), "two\r\n");
    EXPECT_NE(caption().find("2/3"), std::string::npos) << caption();
    driver().type("B");
    quit();

    ASSERT_FALSE(driver().finished());
    EXPECT_EQ(file("b.txt"), "two\r\n");
    EXPECT_EQ(text1(), "three\n");
    EXPECT_NE(caption().find("3/3"), std::string::npos) << caption();
    // The leave cue and the clearing come once, after the last.
    EXPECT_EQ(traced(std::string(kLeaveTune)), 0);
    EXPECT_EQ(traced("shell CLS") + traced("shell cls"), 0);
    driver().type("C");
    chooseExit(driver());

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(file("c.txt"), "Cthree\n");
    EXPECT_EQ(trace(), (std::vector<std::string>{std::string(kStartTune), std::string(kLeaveTune), "shell CLS"}));
}

TEST_F(SeveralFilesTest, OneFileShowsNoPlaceInTheCaption) {
    startWithArguments({"a.txt"});
    EXPECT_EQ(caption(), std::string(Editform::kCaption));
}

// Nothing of one file's editing reaches into the next: its line ends, its undo steps,
// its block.
TEST_F(SeveralFilesTest, EachFileKeepsItsOwnLineEndsAndStartsWithNoUndoAndNoBlock) {
    startWithArguments({"a.txt", "b.txt"});
    driver().type("x");
    driver().key(Key::Home);
    driver().key(Key::End, {.shift = true});
    chooseExit(driver());
    EXPECT_EQ(file("a.txt"), "xone\n");
    // Undo has nothing to undo; typing replaces no block.
    driver().ctrl('z');
    EXPECT_EQ(text1(), "two\r\n");
    driver().type("y");
    driver().key(Key::Enter);
    chooseExit(driver());
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(file("b.txt"), "y\r\ntwo\r\n");
}

TEST_F(SeveralFilesTest, AStartLineAppliesToTheNameItPrecedes) {
    m_root.writeFile("MAIL/b.txt", "l1\nl2\nl3\n");
    startWithArguments({"a.txt", "+3", "b.txt", "c.txt"});
    EXPECT_EQ(number("Editform", "Text1", "SelStart"), 0);
    chooseExit(driver());
    EXPECT_EQ(number("Editform", "Text1", "SelStart"), 6);
    chooseExit(driver());
    EXPECT_EQ(number("Editform", "Text1", "SelStart"), 0);
}

TEST_F(SeveralFilesTest, ClosingTheWindowEndsTheRunWithTheFilesAfterItUntouched) {
    startWithArguments({"a.txt", "b.txt", "new.txt"});
    chooseExit(driver());
    driver().type("lost");
    driver().key(Key::F4, {.ctrl = true});

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(file("b.txt"), "two\r\n");
    EXPECT_FALSE(m_root.exists("MAIL/new.txt"));
}

// With the Prompt option on, Quit's last-minute Save As comes first, then the next file;
// closing the window takes the same Save As, then ends the run.
TEST_F(SeveralFilesTest, WithThePromptOnQuitOffersTheSaveAsThenGoesOn) {
    promptOnHere();
    startWithArguments({"a.txt", "b.txt"});
    driver().type("kept ");
    quit();
    ASSERT_EQ(number("Filedlg", "", "Visible"), -1);
    saveAsThroughTheKeys(driver(), "A.TXT", "SAVED.TXT");

    ASSERT_FALSE(driver().finished());
    EXPECT_EQ(m_root.readFile("MAIL/SAVED.TXT"), "kept one\n");
    EXPECT_EQ(file("a.txt"), "one\n");
    EXPECT_EQ(text1(), "two\r\n");
    EXPECT_EQ(text("Editform", "Text3"), "");
    driver().type("gone ");
    quit();
    cancelSaveAs();

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(file("b.txt"), "two\r\n");
}

// The file dialog stays loaded from one file to the next: its name box must not offer the
// file before, or accepting it would write this text over that file.
TEST_F(SeveralFilesTest, SaveAsOffersTheNameOfTheFileNowOpen) {
    startWithArguments({"a.txt", "b.txt"});
    driver().alt('f');
    driver().type("a");
    cancelSaveAs();
    chooseExit(driver());
    driver().type("B");
    driver().alt('f');
    driver().type("a");
    driver().click(13, 47);  // ACCEPT
    EXPECT_EQ(file("a.txt"), "one\n");
    EXPECT_EQ(file("b.txt"), "Btwo\r\n");
}

TEST_F(SeveralFilesTest, WithThePromptOnClosingTheWindowEndsTheRunAfterTheSaveAs) {
    promptOnHere();
    startWithArguments({"a.txt", "b.txt"});
    driver().key(Key::F4, {.ctrl = true});
    ASSERT_EQ(number("Filedlg", "", "Visible"), -1);
    cancelSaveAs();

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 0);
    EXPECT_EQ(trace(), (std::vector<std::string>{"shell mode co80"}));
}

TEST_F(SeveralFilesTest, ANameThatFailsToLoadEndsTheRunWithStatusOne) {
    startWithArguments({"a.txt", "nowhere/x.txt", "c.txt"});
    driver().type("A");
    chooseExit(driver());
    ASSERT_TRUE(driver().screenContains("ERROR 76")) << driver().screenText();
    driver().key(Key::Enter);

    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(driver().exitStatus(), 1);
    EXPECT_EQ(file("a.txt"), "Aone\n");
    EXPECT_EQ(file("c.txt"), "three\n");
}

// The next file's outside change is its own: the first one's write is no change to it,
// another program's write to it is.
TEST_F(SeveralFilesTest, EachFileIsCheckedForChangesMadeOutside) {
    startWithArguments({"a.txt", "b.txt"});
    chooseExit(driver());
    EXPECT_FALSE(driver().screenContains("Changed outside!"));
    m_root.writeFile("MAIL/b.txt", "changed outside\n");
    driver().type("mine ");
    chooseExit(driver());
    ASSERT_TRUE(driver().screenContains("Changed outside!")) << driver().screenText();
    driver().type("n");
    ASSERT_FALSE(driver().finished());
    EXPECT_EQ(file("b.txt"), "changed outside\n");
}

// Quit gave the first text up: a terminal gone while the next name's failure is shown
// rescues nothing, neither the text given up nor the empty box.
TEST_F(SeveralFilesTest, ATextGivenUpIsNotRescuedWhileTheNextFileComesIn) {
    Program& program = build(m_mail, dos::readArguments(std::vector<std::string_view>{"a.txt", "nowhere/x.txt"}));
    backend().push(term::KeyEvent{Key::Char, 'x', {}});
    backend().push(term::KeyEvent{Key::Char, 'f', {.alt = true}});
    backend().push(term::KeyEvent{Key::Char, 'q', {}});
    backend().push(term::EndOfInput{});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(program.run(), 1);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "krx: the terminal is gone\n");
    EXPECT_EQ(file("a.txt"), "one\n");
    EXPECT_FALSE(m_root.exists("home/krx.save"));
    EXPECT_FALSE(m_root.exists("MAIL/a.txt.save"));
}

// The platform's command tail is one name, blanks and all.
TEST_F(EditorTest, SeveralArgumentsAreOneNameUnderThePlatformsConventions) {
    m_root.writeFile("MAIL/a b", "both\r\n");
    startWithArguments({"a", "b"});
    EXPECT_EQ(text("Editform", "Text1"), "both\r\n");
    EXPECT_EQ(std::get<std::string>(*driver().setting("Editform", "", "Caption")), std::string(Editform::kCaption));
}

}  // namespace
}  // namespace krx::app
