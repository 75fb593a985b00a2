/*
 * Drives the whole editor with keys and clicks, then reads its controls, its screen and the saved
 * file, to check rewrapping with Alt+P, the spelling check on F7 and inserting a file with Ctrl+O.
 * ReplyTest starts the editor on a text it first writes to msg.txt, SpellingTest gives it a
 * dictionary of its own, and the parameterized classes run one scenario over several fill columns
 * or failures. Many tests end with an undo or a second look at the text, since a command must be
 * one undo step and a refused one must change nothing.
 */
#include <sys/stat.h>

#include <functional>
#include <string>

#include "tests/app/editor_fixture.h"
#include "tests/spelling/test_dictionary.h"

namespace krx::app {
namespace {

using term::Key;

constexpr std::string_view kReply =
    "Hello,\r\n"
    "\r\n"
    " JD> this quoted line is far too long for one line and goes on past the fill column at last\r\n"
    " JD> and ends here\r\n"
    "\r\n"
    "My answer\r\n"
    "is short.\r\n";

class ReplyTest : public EditorTest {
protected:
    void startOn(std::string_view text) {
        m_root.writeFile("MAIL/msg.txt", text);
        start("msg.txt");
    }
    std::string editorText() { return text("Editform", "Text1"); }
    // A setting without a value gives "(not loaded)", so a comparison fails with readable text.
    // One that holds something other than a string makes std::get throw.
    std::string text(std::string_view window, std::string_view control, std::string_view setting = "Text") {
        const auto value = driver().setting(window, control, setting);
        return value ? std::get<std::string>(*value) : "(not loaded)";
    }
    int cursor() { return number("Editform", "Text1", "SelStart"); }
    void reflow() { driver().alt('p'); }
    void undo() { driver().ctrl('z'); }
};

// The first quoted line stops at 71 columns, because "fill" would take it to 76. The second quoted
// line joins the same paragraph, and its prefix is taken off and put back once per new line.
TEST_F(ReplyTest, AltPRewrapsTheQuoteAtTheCursorThenGoesOnToTheNext) {
    startOn(kReply);
    driver().key(Key::Down);
    driver().key(Key::Down);
    reflow();
    const std::string rewrapped =
        "Hello,\r\n"
        "\r\n"
        " JD> this quoted line is far too long for one line and goes on past the\r\n"
        " JD> fill column at last and ends here\r\n"
        "\r\n"
        "My answer\r\n"
        "is short.\r\n";
    EXPECT_EQ(editorText(), rewrapped);
    // The cursor must land at the start of the blank line below the quote. From there the second
    // Alt+P has to find "My answer" by itself, with no movement key in between.
    EXPECT_EQ(cursor(), static_cast<int>(rewrapped.find("\r\n\r\nMy") + 2));
    reflow();
    EXPECT_EQ(editorText(), rewrapped.substr(0, rewrapped.find("My")) + "My answer is short.\r\n");
    // One undo step each.
    undo();
    EXPECT_EQ(editorText(), rewrapped);
    undo();
    EXPECT_EQ(editorText(), kReply);
}

TEST_F(ReplyTest, EscThenPIsAltPToo) {
    startOn("a\r\nb\r\n");
    driver().key(Key::Escape);
    driver().type("p");
    EXPECT_EQ(editorText(), "a b\r\n");
}

// firstLine is the offset of the first line end after the rewrap, which is the length of the first
// line without a trailing blank.
struct FillCase {
    std::size_t fill;
    std::size_t firstLine;
};

class FillColumn : public ReplyTest, public ::testing::WithParamInterface<FillCase> {};

// The text is a single line of 30 words. With n words a line is 5n - 1 columns long: at 20, four
// words make 19 and a fifth would make 24; at 72, fourteen make 69 and a fifteenth would make 74.
TEST_P(FillColumn, IsKrxFillOrTheBoxWidthWhenThatIsSmaller) {
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word ";
    words += "\r\n";
    m_reply.fillColumns = GetParam().fill;
    startOn(words);
    reflow();
    EXPECT_EQ(editorText().find("\r\n"), GetParam().firstLine);
}

// The box shows 76 columns: "word" 15 times and the blanks between them make 74.
INSTANTIATE_TEST_SUITE_P(Reply, FillColumn, ::testing::Values(FillCase{20, 19}, FillCase{72, 69}, FillCase{200, 74}));

// The text starts a little over 32,000 bytes, so it still loads. At 20 columns a line holds the
// prefix and nine letters, 19 columns, so every nine words cost 21 bytes with the line end, and
// the total passes 32,767.
TEST_F(ReplyTest, AResultPastTheLimitIsRefusedWithAMessage) {
    // Short quoted words: rewrapped at 20 columns, each line gains its prefix and line end.
    std::string text;
    while (text.size() < 32000) text += "> a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a\r\n";
    m_reply.fillColumns = 20;
    startOn(text);
    reflow();
    EXPECT_TRUE(driver().screenContains("Rewrapped, the text would pass 32,767 bytes.")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), text);
}

// The lines end in LF alone, so a CR in the result would mean the rewrap had used the DOS line end
// instead of the text's.
TEST_F(ReplyTest, UnderTheUnixHostTheTextsOwnLineEndsAreWritten) {
    m_host.lineEnds = dos::LineEnds::FollowFile;
    startOn("> one two\n> three\n");
    m_reply.fillColumns = 20;
    reflow();
    EXPECT_EQ(editorText(), "> one two three\n");
}

// The spelling check against the small dictionary of the tests, as language xx_TEST.
class SpellingTest : public ReplyTest {
protected:
    // The list of folders is replaced, not added to, so the suggestions come from the test
    // dictionary and not from what the machine has installed.
    SpellingTest() {
        spelling::testing::writeTestDictionary(m_dictionaries.path(), "xx_TEST");
        m_reply.spellLanguage = "xx_TEST";
        m_reply.dictionaryFolders = {m_dictionaries.path()};
    }
    void spell() { driver().key(Key::F7); }
    // Tells which word the check is asking about. It matches the start of the word shown, so a
    // longer word with the same beginning would pass too.
    bool showing(std::string_view word) {
        return driver().screenContains("Not in the dictionary: " + std::string(word));
    }

    test::TempDir m_dictionaries;
};

TEST_F(SpellingTest, ReplacesWithTheFirstSuggestionOnEnterAndSaysHowManyChanged) {
    startOn("hello wrld\r\n> quoted wrld\r\n JD> colr\r\nsurely colr\r\n-- \r\nwrld colr\r\n");
    spell();
    ASSERT_TRUE(showing("wrld")) << driver().screenText();
    driver().key(Key::Enter);
    ASSERT_TRUE(showing("colr")) << driver().screenText();
    // The unknown word is the block: Shift+Del would cut it.
    driver().alt('i');
    ASSERT_TRUE(driver().screenContains("1 word was changed.")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), "hello world\r\n> quoted wrld\r\n JD> colr\r\nsurely colr\r\n-- \r\nwrld colr\r\n");
    undo();
    EXPECT_EQ(editorText(), "hello wrld\r\n> quoted wrld\r\n JD> colr\r\nsurely colr\r\n-- \r\nwrld colr\r\n");
}

// After Alt+S the word must still be selected, and Shift+Del shows it by cutting "wrld" and
// nothing else.
TEST_F(SpellingTest, MarksTheWordAsTheBlock) {
    startOn("hello wrld\r\n");
    spell();
    ASSERT_TRUE(showing("wrld"));
    driver().alt('s');
    EXPECT_FALSE(loaded("Spelldlg") && showing("wrld"));
    driver().key(Key::Delete, {.shift = true});
    EXPECT_EQ(editorText(), "hello \r\n");
}

TEST_F(SpellingTest, EscOrAClickInTheEditorEndsTheCheck) {
    startOn("hello wrld\r\nmore wrld\r\n");
    spell();
    ASSERT_TRUE(showing("wrld"));
    driver().key(Key::Escape);
    EXPECT_FALSE(showing("wrld")) << driver().screenText();
    spell();
    ASSERT_TRUE(showing("wrld"));
    // The click places the cursor in the text, with the block gone.
    driver().click(3, 4);
    EXPECT_FALSE(showing("wrld"));
    // The click falls after "he" in the first line. Had "wrld" still been selected, or the cursor
    // stayed there, the x would not have made "hexllo".
    driver().type("x");
    EXPECT_EQ(editorText(), "hexllo wrld\r\nmore wrld\r\n");
}

// Starting on the second line, the check asks about "colr" first and reaches "wrld" only after
// wrapping round to the start. Both are ignored, so it ends with a count of 0.
TEST_F(SpellingTest, GoesFromTheCursorToTheEndThenFromTheStart) {
    startOn("wrld hello\r\ncolr world\r\n");
    driver().key(Key::Down);
    spell();
    ASSERT_TRUE(showing("colr"));
    EXPECT_FALSE(showing("wrld"));
    driver().alt('i');
    ASSERT_TRUE(showing("wrld")) << driver().screenText();
    driver().alt('i');
    ASSERT_TRUE(driver().screenContains("0 words were changed.")) << driver().screenText();
}

TEST_F(SpellingTest, IgnoreAllPassesTheWordForTheRestOfTheRun) {
    startOn("wrld colr wrld colr\r\n");
    spell();
    driver().alt('a');
    ASSERT_TRUE(showing("colr"));
    driver().alt('i');
    ASSERT_TRUE(showing("colr")) << driver().screenText();
    driver().alt('s');
    // A new run asks again.
    driver().ctrl('z');
    driver().key(Key::Home, {.ctrl = true});
    spell();
    EXPECT_TRUE(showing("wrld"));
}

TEST_F(SpellingTest, ATypedWordReplacesTooAndASecondRunFindsNothing) {
    startOn("mail helo\r\n");
    spell();
    ASSERT_TRUE(showing("helo"));
    driver().key(Key::Tab);
    driver().key(Key::End);
    // Ten Backspaces are more than the offered word needs, so the box is empty before the typing,
    // whatever was suggested.
    for (int i = 0; i < 10; ++i) driver().key(Key::Backspace);
    driver().type("hello");
    driver().key(Key::Enter);
    ASSERT_TRUE(driver().screenContains("1 word was changed.")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), "mail hello\r\n");
    spell();
    EXPECT_TRUE(driver().screenContains("No word is unknown.")) << driver().screenText();
}

TEST_F(SpellingTest, AWordLeftAsItStandsIsNoChange) {
    startOn("hello xqzt\r\n");
    spell();
    ASSERT_TRUE(showing("xqzt"));
    // No suggestion: the box offers the word itself, and Enter keeps it.
    driver().key(Key::Enter);
    EXPECT_TRUE(driver().screenContains("0 words were changed.")) << driver().screenText();
    driver().key(Key::Enter);
    undo();
    EXPECT_EQ(editorText(), "hello xqzt\r\n");
}

// The package name is made from the language in lower case with a hyphen for the underscore, de_AT
// giving hunspell-de-at. The spelling box must not be left loaded behind the message.
TEST_F(SpellingTest, AMissingDictionaryNamesThePackageAndChangesNothing) {
    m_reply.spellLanguage = "de_AT";
    startOn("wrld\r\n");
    spell();
    EXPECT_TRUE(driver().screenContains("There is no dictionary for de_AT")) << driver().screenText();
    EXPECT_TRUE(driver().screenContains("install the package hunspell-de-at.")) << driver().screenText();
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), "wrld\r\n");
    EXPECT_FALSE(loaded("Spelldlg"));
}

TEST_F(SpellingTest, WordsCrossFromTheTextsCharacterSetAndBack) {
    // A Latin-1 file held as its bytes: "Grüe" goes to the dictionary in its own
    // Latin-1, and "Grüße" comes back in Latin-1.
    m_host.lineEnds = dos::LineEnds::FollowFile;
    m_host.charset = dos::Charset::Latin1;
    // The literal is split because e is a hex digit and would otherwise be read as part of the
    // escape.
    startOn("Gr\xfc" "e\n");
    spell();
    // The screen text is in code page 437, where ü is 0x81, while the editor's text keeps the
    // Latin-1 byte 0xFC.
    ASSERT_TRUE(showing("Gr\x81" "e")) << driver().screenText();
    driver().key(Key::Enter);
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), "Gr\xfc\xdf" "e\n");
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "Gr\xfc\xdf" "e\n");
}

// Ctrl+O on the first file listed: Dir1, Drive1, ACCEPT, then the file list.
void insertFirstFile(forms::TestDriver& driver) {
    driver.ctrl('o');
    for (int i = 0; i < 3; ++i) driver.key(Key::Tab);
    driver.key(Key::Down);
    driver.key(Key::Enter);
}

// a_sig.txt sorts before msg.txt, so it is the first file listed. Text2 is compared before and
// after because inserting a file must not make it the one being edited.
TEST_F(ReplyTest, CtrlOInsertsAFileAtTheCursorInOneUndoStep) {
    m_root.writeFile("MAIL/a_sig.txt", "-- \r\nAnn\r\n");
    startOn("Dear Bob,\r\n\r\nThanks.\r\n");
    const std::string name = text("Editform", "Text2");
    driver().key(Key::End, {.ctrl = true});
    driver().ctrl('o');
    EXPECT_EQ(text("Filedlg", "", "Caption"), "Insert File");
    for (int i = 0; i < 3; ++i) driver().key(Key::Tab);
    driver().key(Key::Down);
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), "Dear Bob,\r\n\r\nThanks.\r\n-- \r\nAnn\r\n");
    EXPECT_EQ(cursor(), static_cast<int>(editorText().size()));
    EXPECT_EQ(text("Editform", "Text2"), name);
    undo();
    EXPECT_EQ(editorText(), "Dear Bob,\r\n\r\nThanks.\r\n");
    // Open is Open again.
    driver().alt('f');
    driver().type("o");
    EXPECT_EQ(text("Filedlg", "", "Caption"), "Open");
}

// The name in what becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct InsertFailure {
    const char* what;
    std::function<void(test::TempDir&)> spoil;
    std::string_view message;
};

class InsertRefused : public ReplyTest, public ::testing::WithParamInterface<InsertFailure> {};

TEST_P(InsertRefused, WithOpensErrorAndNothingChanged) {
    m_root.writeFile("MAIL/a.txt", "small");
    startOn("text\r\n");
    driver().ctrl('o');
    // The file is spoiled only once the dialog is open and has listed it, so the failure comes
    // when it is chosen and read.
    GetParam().spoil(m_root);
    for (int i = 0; i < 3; ++i) driver().key(Key::Tab);
    driver().key(Key::Down);
    driver().key(Key::Enter);
    EXPECT_TRUE(driver().screenContains(GetParam().message)) << driver().screenText();
    EXPECT_TRUE(driver().screenContains("Cannot insert a.txt"));
    driver().key(Key::Enter);
    EXPECT_EQ(editorText(), "text\r\n");
    EXPECT_FALSE(driver().finished());
}

// In PastTheLimit the file has 32,762 bytes, which fits by itself, but with the 6 bytes of
// "text\r\n" already there the sum is 32,768, one too many.
INSTANTIATE_TEST_SUITE_P(
    Reply, InsertRefused,
    ::testing::Values(
        InsertFailure{"GoneSinceListed",
                      [](test::TempDir& root) { std::filesystem::remove(root.path() / "MAIL/a.txt"); },
                      "Run-time error 53: File not found"},
        InsertFailure{"Fifo",
                      [](test::TempDir& root) {
                          // mkfifo fails on a path that exists, so the file goes first. An
                          // ordinary open of a fifo for reading waits for a writer, and none comes
                          // here, so the error has to be raised without such a wait.
                          std::filesystem::remove(root.path() / "MAIL/a.txt");
                          ::mkfifo((root.path() / "MAIL/a.txt").c_str(), 0600);
                      },
                      "Run-time error 75: Path/File access error"},
        InsertFailure{"PastTheLimit",
                      [](test::TempDir& root) { root.writeFile("MAIL/a.txt", std::string(32767 - 5, 'x')); },
                      "Run-time error 5: Illegal function call"}),
    [](const auto& info) { return std::string(info.param.what); });

// The text has CRLF and the inserted file LF, so the CRs after "-- " and the name show the
// conversion. The saved file is read too, since the bytes must survive the way back to disk.
TEST_F(ReplyTest, UnderTheUnixHostAnInsertTakesTheTextsLineEndsAndCharacterSet) {
    m_host.lineEnds = dos::LineEnds::FollowFile;
    m_host.charset = dos::Charset::Utf8;
    m_root.writeFile("MAIL/a_sig.txt", "-- \nJos\xc3\xa9\n");
    startOn("Caf\xc3\xa9\r\n");
    driver().key(Key::End, {.ctrl = true});
    insertFirstFile(driver());
    EXPECT_EQ(editorText(), "Caf\xc3\xa9\r\n-- \r\nJos\xc3\xa9\r\n");
    chooseExit(driver());
    EXPECT_EQ(m_root.readFile("MAIL/msg.txt"), "Caf\xc3\xa9\r\n-- \r\nJos\xc3\xa9\r\n");
}

}  // namespace
}  // namespace krx::app
