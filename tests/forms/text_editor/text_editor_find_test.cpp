// The editing core's part in finding, replacing and going to a line: marking a block
// from outside, one-step replacements, the cursor's line and column, and words.
#include "services/forms/text_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/forms/text_editor/editor_script.h"

namespace krx::forms {
namespace {

using namespace krx::forms::testing;
using Result = TextEditor::Result;
using Position = TextEditor::Position;

// A multi-line box with its cursor at the text's start. Scripts count their moves from there, and
// offsets into `text` are byte offsets. The view is 5 rows of 20 cells unless a test needs lines
// to wrap.
TextEditor multiLine(std::string_view text, int rows = 5, int cols = 20) {
    TextEditor editor(true);
    editor.setView(rows, cols);
    editor.setText(text);
    return editor;
}

// `script` is keys, with named ones in braces. `expected` is the text with `|` at the cursor and,
// when a block is marked, `^` at its other end: "^one |two" is a block over bytes 0 to 4 with the
// cursor at 4.
struct WordCase {
    const char* name;
    std::string initial;
    std::string script;
    std::string expected;
};

class WordKeys : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordKeys, DeleteAndMoveByWords) {
    const WordCase& c = GetParam();
    TextEditor editor = multiLine(c.initial);
    std::string clipboard;
    run(editor, clipboard, c.script);
    EXPECT_EQ(state(editor), c.expected);
}

// Deleting forward stops at a word's end, while moving forward stops at the next word's start. In
// "one  two three" the moves leave the cursor at 3, and Ctrl+Del takes bytes 3 to 8, both blanks
// and "two". A line break is taken only when the cursor is right at it, and then alone. Literals
// are split after a hex escape where the next letter (`e`, `c`) would be read as another hex
// digit.
const WordCase kWordCases[] = {
    {"CtrlDelInsideAWord", "one two", "{Right}{C-Del}", "o| two"},
    {"CtrlDelTakesTheBlanksBeforeTheWord", "one  two three", "{End}{C-Home}{C-Right}{Left}{Left}{C-Del}",
     "one| three"},
    {"CtrlDelAtTheLineEndTakesTheBreakOnly", "ab\r\n  cd", "{End}{C-Del}", "ab|  cd"},
    {"CtrlDelStopsAtTheLineEnd", "ab  \r\ncd", "{End}{Left}{Left}{C-Del}", "ab|\r\ncd"},
    {"CtrlDelAtTheEnd", "ab", "{End}{C-Del}", "ab|"},
    {"CtrlBackspaceInsideAWord", "one two", "{End}{Left}{C-BS}", "one |o"},
    {"CtrlBackspaceTakesTheBlanksAfterTheWord", "one two  ", "{End}{C-BS}", "one |"},
    {"CtrlBackspaceAtTheLineStartTakesTheBreakOnly", "ab  \r\ncd", "{Down}{Home}{C-BS}", "ab  |cd"},
    {"CtrlBackspaceStopsAtTheLineStart", "ab\r\n  cd", "{Down}{Home}{Right}{Right}{C-BS}", "ab\r\n|cd"},
    {"CtrlBackspaceAtTheStart", "ab", "{C-BS}", "|ab"},
    {"WordKeysTakeABlock", "one two", "{S-Right}{S-Right}{C-Del}", "|e two"},
    {"EachWordDeletedIsAnUndoStep", "one two three", "{End}{C-BS}{C-BS}{C-z}", "one two |"},
    // Letters of code page 437 are inside words; its graphics and signs are not.
    {"UmlautsAreLetters", "gr\x84\xE1" "e ok", "{C-Right}", "gr\x84\xE1" "e |ok"},
    {"GraphicsAreNoLetters", "ab\xC4\xC4" "cd", "{C-Right}", "ab\xC4\xC4|cd"},
    {"ShiftMarksByWords", "one two", "{S-C-Right}", "^one |two"},
};

// The case's name becomes part of the GoogleTest name, so it has to be unique in the table and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, WordKeys, ::testing::ValuesIn(kWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Read as UTF-8, a word is letters and digits of Unicode, character by character.
TEST(TextEditorWords, GoByCharactersInUtf8) {
    TextEditor editor = multiLine("gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5\xC3\xA9t\xC3\xA9");
    editor.setWalk(text::TextWalk{text::Encoding::Utf8, 8});
    std::string clipboard;
    // The euro sign is no letter: the next word starts after it.
    run(editor, clipboard, "{C-Right}");
    EXPECT_EQ(state(editor), "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC |5\xC3\xA9t\xC3\xA9");
    // Two words back reach the text's start. Forward again, the first step stops before the 5 and
    // the second, with no word left to stop at, goes to the text's end.
    run(editor, clipboard, "{C-Left}{C-Left}{C-Right}{C-Right}");
    EXPECT_EQ(state(editor), "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5\xC3\xA9t\xC3\xA9|");
    // The last word is four characters in six bytes. It goes whole, and the blank before it stays.
    run(editor, clipboard, "{C-End}{C-BS}");
    EXPECT_EQ(state(editor), "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC |");
    // From inside the word, the two-byte letters do not stop the deletion: the six bytes after the
    // g go.
    run(editor, clipboard, "{C-Home}{Right}{C-Del}");
    EXPECT_EQ(state(editor), "g| \xE2\x82\xAC ");
}

// Bytes shown in the terminal's set are letters where that set's characters are.
TEST(TextEditorWords, GoByTheTerminalsCharactersInAFileOfBytes) {
    TextEditor editor = multiLine("gr\xFC\xDF" "e \xB1 5\xE9t\xE9");
    editor.setWalk(text::TextWalk{text::Encoding::Cp437, 8, text::ByteCharset::latin1()});
    std::string clipboard;
    // ± is no letter; ü and ß are, though code page 437 reads them as none.
    run(editor, clipboard, "{C-Right}");
    EXPECT_EQ(state(editor), "gr\xFC\xDF" "e \xB1 |5\xE9t\xE9");
    // Back to the text's start, forward to the 5 and past it, so that the deletion starts inside
    // the word and takes its last three bytes.
    run(editor, clipboard, "{C-End}{C-Left}{C-Left}{C-Right}{Right}{C-Del}");
    EXPECT_EQ(state(editor), "gr\xFC\xDF" "e \xB1 5|");
}

// The first offset is the block's fixed end and the second the cursor, so swapping them marks the
// same bytes with the cursor in front.
TEST(TextEditorMark, MarksTheBlockWithTheCursorAtItsEnd) {
    TextEditor editor = multiLine("find me here");
    editor.markBlock(5, 7);
    EXPECT_EQ(state(editor), "find ^me| here");
    editor.markBlock(7, 5);
    EXPECT_EQ(state(editor), "find |me^ here");
    // Past the end, and between a CR and its LF, as setCursor places.
    TextEditor pair = multiLine("a\r\nb");
    // Offset 2 is between the CR and the LF and moves back to 1.
    pair.markBlock(0, 2);
    EXPECT_EQ(state(pair), "^a|\r\nb");
    // Offset 9 is past the four bytes and becomes 4.
    pair.markBlock(9, 0);
    EXPECT_EQ(state(pair), "|a\r\nb^");
}

TEST(TextEditorMark, AMarkedBlockFarDownIsScrolledIntoView) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
    TextEditor editor = multiLine(text, 5, 20);
    const std::size_t at = text.find("line 30");
    editor.markBlock(at, at + 7);
    const std::vector<std::string> rows = picture(editor, 5, 20);
    // Rows come padded to the view's 20 cells: 7 of text and 13 blanks.
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string("line 30") + std::string(13, ' ')), rows.end());
    EXPECT_EQ(rows[static_cast<std::size_t>(editor.cursorRow())].substr(0, 7), "line 30");
}

TEST(TextEditorReplace, IsOneUndoStepThatGivesTheBlockBack) {
    TextEditor editor = multiLine("say hello to hello");
    std::string clipboard;
    editor.markBlock(4, 9);
    // Arguments are offset, length and new bytes. The text gets two bytes shorter, so the second
    // "hello" moves from 13 to 11 for the next call.
    EXPECT_EQ(editor.replace(4, 5, "bye"), Result::Changed);
    EXPECT_EQ(state(editor), "say bye| to hello");
    EXPECT_EQ(editor.replace(11, 5, "bye"), Result::Changed);
    EXPECT_EQ(state(editor), "say bye to bye|");
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(state(editor), "say bye| to hello");
    // The first replacement was made with its block marked, so undoing it marks the block again.
    // The second had none, and its undo gives back only the cursor.
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(state(editor), "say ^hello| to hello");
    run(editor, clipboard, "{C-y}{C-y}");
    EXPECT_EQ(state(editor), "say bye to bye|");
}

// Nor does the typing after it join: "ab", "cd" and "ef" are three undo steps, though each begins
// where the last one ended.
TEST(TextEditorReplace, DoesNotJoinTheTypingBeforeIt) {
    TextEditor editor = multiLine("");
    std::string clipboard;
    run(editor, clipboard, "ab");
    EXPECT_EQ(editor.replace(2, 0, "cd"), Result::Changed);
    run(editor, clipboard, "ef{C-z}");
    EXPECT_EQ(state(editor), "abcd|");
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(state(editor), "ab|");
}

TEST(TextEditorReplace, PastTheLimitIsRefusedWhole) {
    // The text is exactly at the limit, so three bytes for two would be one too many.
    TextEditor editor = multiLine(std::string(TextEditor::kLimit - 2, 'a') + "xy");
    EXPECT_EQ(editor.replace(TextEditor::kLimit - 2, 2, "xyz"), Result::Ignored);
    EXPECT_EQ(editor.text().size(), TextEditor::kLimit);
    EXPECT_EQ(editor.text().substr(TextEditor::kLimit - 2), "xy");
    // Exactly at the limit is taken.
    EXPECT_EQ(editor.replace(TextEditor::kLimit - 2, 2, "zz"), Result::Changed);
    EXPECT_EQ(editor.text().size(), TextEditor::kLimit);
    std::string clipboard;
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(editor.text().substr(TextEditor::kLimit - 2), "xy");
}

// `cursor` is a byte offset from 0; the expected line and column count from 1.
struct PositionCase {
    const char* name;
    std::string text;
    std::size_t cursor;
    Position expected;
};

class CursorPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CursorPosition, CountsLineEndsAndCharacters) {
    const PositionCase& c = GetParam();
    TextEditor editor = multiLine(c.text, 3, 5);
    editor.setCursor(c.cursor);
    EXPECT_EQ(editor.position(), c.expected);
}

const PositionCase kPositionCases[] = {
    {"Empty", "", 0, {1, 1}},
    {"InTheFirstLine", "abc", 2, {1, 3}},
    {"AfterCrLf", "ab\r\ncd", 5, {2, 2}},
    {"BeforeCrLf", "ab\r\ncd", 2, {1, 3}},
    {"LoneLfEndsALine", "a\nb\nc", 4, {3, 1}},
    {"LoneCrDoesNot", "a\rb", 3, {1, 4}},
    {"ATabIsOneCharacter", "\tx", 2, {1, 3}},
    {"WrappedRowsAreOneLine", "aaaa bbbb cccc", 12, {1, 13}},
    {"AfterAFinalLineEnd", "a\r\n", 3, {2, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CursorPosition, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line is found from the last one found: edits before, across and after that place
// keep it true.
TEST(TextEditorPosition, StaysTrueAcrossEditsAndMoves) {
    TextEditor editor = multiLine("one\r\ntwo\r\nthree\r\nfour");
    std::string clipboard;
    run(editor, clipboard, "{C-End}");
    EXPECT_EQ(editor.position(), (Position{4, 5}));
    run(editor, clipboard, "{C-Home}{Enter}{Enter}{C-End}");
    EXPECT_EQ(editor.position(), (Position{6, 5}));
    // Up from column 5 to "two", which has only three characters, ends at column 4, behind its
    // last one.
    run(editor, clipboard, "{Up}{Up}");
    EXPECT_EQ(editor.position(), (Position{4, 4}));
    run(editor, clipboard, "{S-Up}{S-Up}{Del}");
    EXPECT_EQ(editor.position(), (Position{2, 1}));
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(editor.position(), (Position{2, 1}));
    run(editor, clipboard, "{C-End}");
    EXPECT_EQ(editor.position(), (Position{6, 5}));
    editor.replace(0, 4, "x\ny\nz\n\n");
    EXPECT_EQ(editor.position(), (Position{5, 1}));
    run(editor, clipboard, "{C-End}");
    EXPECT_EQ(editor.position(), (Position{8, 5}));
    editor.setText("a\r\nb");
    EXPECT_EQ(editor.position(), (Position{1, 1}));
}

}  // namespace
}  // namespace krx::forms
