// Find, Replace, Go to line, Save in place and the cursor's place on the frame, in the
// whole program on the headless backend.
#include <filesystem>
#include <string>

#include "tests/app/editor_fixture.h"

namespace krx::app {
namespace {

using term::Key;
constexpr term::Modifiers kShift{.shift = true};
constexpr term::Modifiers kCtrl{.ctrl = true};

class FindingTest : public EditorTest {
protected:
    void startWith(std::string_view text) {
        m_root.writeFile("MAIL/msg.txt", text);
        start("msg.txt");
    }
    std::string bottomLine() { return driver().screen().rowText(24); }
    std::string editorText() const { return text("Editform", "Text1"); }
    int cursor() const { return number("Editform", "Text1", "SelStart"); }
    bool dialogShown(std::string_view window) const { return loaded(window) && number(window, "", "Visible") != 0; }
    // Ctrl+F, the text, Enter.
    void find(std::string_view needle) {
        driver().ctrl('f');
        driver().type(needle);
        driver().key(Key::Enter);
    }
};

TEST_F(FindingTest, FindMarksTheMatchSoShiftDelCutsIt) {
    startWith("one two three two");
    find("two");
    EXPECT_FALSE(dialogShown("Finddlg"));
    EXPECT_EQ(cursor(), 7);
    driver().key(Key::Delete, kShift);
    EXPECT_EQ(editorText(), "one  three two");
    // The focus is back in the editing box: typing goes there.
    driver().type("2");
    EXPECT_EQ(editorText(), "one 2 three two");
}

TEST_F(FindingTest, LowerCaseFindsAnyCaseAndAnUpperCaseLetterMakesCaseMatter) {
    startWith("Gr\x8E\xE1" "e, GR\x8E\xE1" "E and gr\x84\xE1" "e");
    find("gr\x84\xE1" "e");
    EXPECT_EQ(cursor(), 5);
    driver().ctrl('f');
    driver().type("Gr\x8E");
    driver().key(Key::Enter);
    // From just after the match marked, so only the first one has that case: it wraps.
    EXPECT_EQ(cursor(), 3);
    EXPECT_NE(bottomLine().find("Search wrapped to the start"), std::string::npos) << bottomLine();
    driver().key(Key::Right);
    EXPECT_EQ(bottomLine().find("Search wrapped"), std::string::npos) << bottomLine();
}

TEST_F(FindingTest, NothingFoundIsSaidInABoxAndChangesNothing) {
    startWith("some text");
    find("zzz");
    EXPECT_TRUE(driver().screenContains("Cannot find \"zzz\"")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_FALSE(driver().screenContains("Cannot find"));
    EXPECT_EQ(editorText(), "some text");
    EXPECT_EQ(cursor(), 0);
}

TEST_F(FindingTest, F3AndShiftF3FindTheNextAndThePreviousWithoutTheDialog) {
    startWith("ab ab ab");
    // Before any search F3 opens the dialog.
    driver().key(Key::F3);
    EXPECT_TRUE(dialogShown("Finddlg"));
    driver().type("ab");
    driver().key(Key::Enter);
    EXPECT_EQ(cursor(), 2);
    driver().key(Key::F3);
    EXPECT_EQ(cursor(), 5);
    driver().key(Key::F3);
    EXPECT_EQ(cursor(), 8);
    driver().key(Key::F3, kShift);
    EXPECT_EQ(cursor(), 5);
    driver().key(Key::F3, kShift);
    driver().key(Key::F3, kShift);
    EXPECT_EQ(cursor(), 8);
    EXPECT_NE(bottomLine().find("Search wrapped to the end"), std::string::npos) << bottomLine();
    EXPECT_FALSE(dialogShown("Finddlg"));
}

TEST_F(FindingTest, TheLastTextIsOfferedAgainAndTypingReplacesIt) {
    startWith("alpha beta alpha");
    find("beta");
    driver().ctrl('f');
    EXPECT_EQ(text("Finddlg", "Text1"), "beta");
    driver().type("alpha");
    EXPECT_EQ(text("Finddlg", "Text1"), "alpha");
    driver().key(Key::Escape);
    EXPECT_FALSE(dialogShown("Finddlg"));
    EXPECT_EQ(cursor(), 10);
}

TEST_F(FindingTest, ReplaceStepsThroughTheMatchesAndEachIsOneUndoStep) {
    startWith("> cat\r\n> cat\r\n> dog cat\r\n");
    driver().ctrl('r');
    driver().type("cat");
    driver().key(Key::Tab);
    driver().type("lion");
    // Enter finds the first match; REPLACE replaces it and finds the next; SKIP passes one.
    driver().key(Key::Enter);
    EXPECT_EQ(cursor(), 5);
    driver().alt('r');
    EXPECT_EQ(editorText(), "> lion\r\n> cat\r\n> dog cat\r\n");
    EXPECT_EQ(cursor(), 13);
    driver().alt('s');
    EXPECT_EQ(cursor(), 24);
    driver().alt('r');
    EXPECT_EQ(editorText(), "> lion\r\n> cat\r\n> dog lion\r\n");
    EXPECT_TRUE(dialogShown("Replacedlg"));
    driver().alt('c');
    EXPECT_FALSE(dialogShown("Replacedlg"));
    driver().ctrl('z');
    EXPECT_EQ(editorText(), "> lion\r\n> cat\r\n> dog cat\r\n");
    driver().ctrl('z');
    EXPECT_EQ(editorText(), "> cat\r\n> cat\r\n> dog cat\r\n");
}

TEST_F(FindingTest, ReplaceAllIsOneUndoStepAndSaysHowMany) {
    startWith("JD> it is\r\nJD> it was\r\nit\r\n");
    driver().ctrl('r');
    driver().type("it");
    driver().key(Key::Tab);
    driver().type("IT");
    driver().alt('a');
    EXPECT_TRUE(driver().screenContains("Replaced 3 matches.")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), "JD> IT is\r\nJD> IT was\r\nIT\r\n");
    // The texts are offered again the next time.
    driver().key(Key::Escape);
    driver().ctrl('r');
    EXPECT_EQ(text("Replacedlg", "Text1"), "it");
    EXPECT_EQ(text("Replacedlg", "Text2"), "IT");
    driver().key(Key::Escape);
    driver().ctrl('z');
    EXPECT_EQ(editorText(), "JD> it is\r\nJD> it was\r\nit\r\n");
}

// An empty replacement deletes; one that holds the text found is not found again.
TEST_F(FindingTest, ReplacementsThatDeleteOrHoldTheTextFound) {
    startWith("a-b-c");
    driver().ctrl('r');
    driver().type("-");
    driver().alt('a');
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), "abc");
    driver().key(Key::Escape);
    driver().ctrl('r');
    driver().type("b");
    driver().key(Key::Tab);
    driver().type("bb");
    driver().key(Key::Enter);
    driver().alt('r');
    EXPECT_EQ(editorText(), "abbc");
    // The only match left is the one just made: REPLACE finds it again only by wrapping.
    EXPECT_EQ(cursor(), 2);
}

TEST_F(FindingTest, AReplacementPastTheLimitIsRefusedWholeAndChangesNothing) {
    const std::string full = std::string(32767 - 40, '.') + std::string(40, 'a');
    startWith(full);
    driver().ctrl('r');
    driver().type("a");
    driver().key(Key::Tab);
    driver().type("bb");
    driver().alt('a');
    EXPECT_TRUE(driver().screenContains("The text would pass 32,767 bytes: nothing was replaced."))
        << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), full);
    // A single replacement that fits nowhere is refused too.
    driver().key(Key::Enter);
    driver().alt('r');
    EXPECT_TRUE(driver().screenContains("nothing was replaced")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), full);
}

TEST_F(FindingTest, TheReplaceDialogKeepsOffTheMatch) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
    startWith(text);
    driver().ctrl('r');
    driver().type("line 2\r");
    // The match in the view's top half: the dialog goes below it.
    EXPECT_GT(number("Replacedlg", "", "Top"), 10);
    driver().key(Key::Home);
    driver().key(Key::End, kShift);
    driver().type("line 35\r");
    EXPECT_EQ(number("Replacedlg", "", "Top"), 2);
    const std::string row = driver().screen().rowText(22);
    EXPECT_NE(row.find("line 35"), std::string::npos) << driver().screenText();
}

TEST_F(FindingTest, GoToLineSaysWhereTheCursorIsAndGoesThere) {
    startWith("one two\r\nthree\r\nfour five six\r\n");
    driver().key(Key::Down);
    driver().key(Key::End);
    driver().ctrl('g');
    EXPECT_TRUE(driver().screenContains("Line 2 of 4, column 6; 6 words, 31 of 32,767 bytes"))
        << driver().screenText();
    EXPECT_EQ(text("Gotodlg", "Text1"), "");
    driver().type("3");
    driver().key(Key::Enter);
    EXPECT_FALSE(dialogShown("Gotodlg"));
    EXPECT_EQ(cursor(), 16);
    driver().ctrl('g');
    driver().type("99\r");
    EXPECT_EQ(cursor(), 31);
    driver().ctrl('g');
    driver().type("x\r");
    EXPECT_TRUE(driver().screenContains("Type a line number from 1 to 4.")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_TRUE(dialogShown("Gotodlg"));
    driver().key(Key::Escape);
    EXPECT_EQ(cursor(), 31);
}

TEST_F(FindingTest, TheFrameShowsTheCursorsLineAndColumn) {
    startWith("ab\r\ncdef\r\n");
    EXPECT_EQ(bottomLine(), "\xC8" + std::string(71, '\xCD') + " 1:1 \xCD\xCD\xBC");
    driver().key(Key::Down);
    driver().key(Key::Right);
    driver().key(Key::Right);
    EXPECT_NE(bottomLine().find(" 2:3 "), std::string::npos) << bottomLine();
    driver().type("xyz");
    EXPECT_NE(bottomLine().find(" 2:6 "), std::string::npos) << bottomLine();
    // A click on the first row's second column: screen row 3, column 3.
    driver().click(3, 3);
    EXPECT_EQ(bottomLine(), "\xC8" + std::string(71, '\xCD') + " 1:2 \xCD\xCD\xBC");
}

TEST_F(FindingTest, CtrlSSavesAsExitWritesAndTheEditingGoesOn) {
    startWith("draft");
    driver().type("a ");
    driver().ctrl('s');
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "a draft\r\n");
    EXPECT_NE(bottomLine().find(" Saved "), std::string::npos) << bottomLine();
    EXPECT_FALSE(driver().finished());
    driver().type("b");
    EXPECT_EQ(bottomLine().find("Saved"), std::string::npos);
    EXPECT_EQ(editorText(), "a bdraft");
    driver().ctrl('s');
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "a bdraft\r\n");
}

TEST_F(FindingTest, AFailedSaveIsToldAndTheTextStays) {
    startWith("draft");
    std::filesystem::permissions(m_mail / "msg.txt", std::filesystem::perms::owner_read);
    driver().type("new ");
    driver().ctrl('s');
    // The error Exit stops with on a read-only file.
    EXPECT_TRUE(driver().screenContains("Run-time error 75: Path/File access error")) << driver().screenText();
    EXPECT_TRUE(driver().screenContains("The text was not saved."));
    driver().key(Key::Enter);
    EXPECT_FALSE(driver().finished());
    EXPECT_EQ(editorText(), "new draft");
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "draft");
}

TEST_F(FindingTest, CtrlSWithoutANameOpensSaveAs) {
    start();
    driver().type("hello");
    driver().ctrl('s');
    EXPECT_TRUE(driver().screenContains("Save As...")) << driver().screenText();
    saveAsThroughTheKeys(driver(), "NONAME.TXT", "HELLO.TXT");
    EXPECT_EQ(m_root.readFile("MAIL/HELLO.TXT"), "hello\r\n");
    // Named now: the next Ctrl+S saves in place.
    driver().type("!");
    driver().ctrl('s');
    EXPECT_EQ(m_root.readFile("MAIL/HELLO.TXT"), "hello!\r\n");
}

TEST_F(FindingTest, WordKeysDeleteWords) {
    startWith("one two three");
    driver().key(Key::Right, kCtrl);
    driver().key(Key::Delete, kCtrl);
    EXPECT_EQ(editorText(), "one  three");
    driver().key(Key::End);
    driver().key(Key::Backspace, kCtrl);
    EXPECT_EQ(editorText(), "one  ");
}

// Under the Unix host the text is the file's own bytes: what is typed into the find and
// replace dialogs is looked for, and put in, in the file's character set.
struct SetCase {
    const char* what;
    dos::Charset charset;
    std::string file;
    std::string needle;       // typed, in the dialog's code page 437
    std::string replacement;  // typed; Replace all
    int matchEnd;             // the cursor after Find
    std::string replaced;     // the text after Replace all; the file's when refused
};

void PrintTo(const SetCase& c, std::ostream* out) { *out << c.what; }

class FindingInTheFilesSet : public FindingTest, public ::testing::WithParamInterface<SetCase> {
protected:
    FindingInTheFilesSet() {
        m_host = unixHostConventions(m_home);
        m_host.charset = GetParam().charset;
    }
};

TEST_P(FindingInTheFilesSet, FindAndReplaceAllWorkInTheFilesOwnBytes) {
    const SetCase& c = GetParam();
    startWith(c.file);
    find(c.needle);
    ASSERT_FALSE(driver().screenContains("Cannot find")) << c.what << "\n" << driver().screenText();
    EXPECT_EQ(cursor(), c.matchEnd) << c.what;
    driver().ctrl('r');
    driver().key(Key::Tab);
    driver().type(c.replacement);
    driver().alt('a');
    const bool refused = c.replaced == c.file;
    EXPECT_TRUE(driver().screenContains(refused ? "lacks a character of the replacement" : "Replaced 1 match."))
        << c.what << "\n" << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), c.replaced) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindingInTheFilesSet,
    ::testing::Values(
        // \x82 is é, \x81 ü and \x9A Ü in code page 437.
        SetCase{"UTF-8, a letter of two bytes", dos::Charset::Utf8, "caf\xc3\xa9 Gr\xc3\xbc\xc3\x9f" "e\n", "\x82", "e",
                5, "cafe Gr\xc3\xbc\xc3\x9f" "e\n"},
        SetCase{"UTF-8, case folded past ASCII", dos::Charset::Utf8, "caf\xc3\xa9 GR\xc3\x9c\xc3\x9f" "e\n", "gr\x81",
                "gr\x81", 10, "caf\xc3\xa9 gr\xc3\xbc\xc3\x9f" "e\n"},
        SetCase{"Latin-1", dos::Charset::Latin1, "caf\xe9 Gr\xfc\xdf" "e\n", "\x81", "ue", 8, "caf\xe9 Grue\xdf" "e\n"},
        SetCase{"Latin-1 lacks the replacement's box-drawing line", dos::Charset::Latin1, "caf\xe9\n", "\x82", "\xc4", 4,
                "caf\xe9\n"}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(FindingTest, ATextTheFilesSetLacksIsNotFound) {
    m_host = unixHostConventions(m_home);
    m_host.charset = dos::Charset::Latin1;
    // Code page 437's \xC4, a box-drawing line, has no Latin-1 byte; its own byte is there.
    startWith("a\xc4 b\n");
    find("\xc4");
    EXPECT_TRUE(driver().screenContains("Cannot find")) << driver().screenText();
}

}  // namespace
}  // namespace krx::app
