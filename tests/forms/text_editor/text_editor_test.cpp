/*
 * Drives a text editing control from the outside and checks the text, cursor, block, drawn cells
 * and result codes it gives back. A test sets a view size and a text, feeds keys as a script
 * through run(), or calls paste() and mouse() directly, then compares state() for text and cursor
 * or picture() for the drawn rows. Two tables feed parameterised suites, while the other tests
 * build their own editors, and many take one editor through steps where each expectation depends
 * on the steps before it. The clipboard is a plain string owned by the test and passed in with the
 * keys, so nothing is carried from one test to the next.
 */
#include "services/forms/text_editor.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "services/dos/runtime_error.h"
#include "tests/forms/text_editor/editor_script.h"

namespace krx::forms {
namespace {

using namespace krx::forms::testing;
using Result = TextEditor::Result;
using term::MouseAction;
using Rows = std::vector<std::string>;

// Gives the view its size before the text goes in, so wrapping has a width from the start. The
// cursor begins at offset 0, which is why scripts that work at the end of the text open with
// {C-End}.
TextEditor multiLine(std::string_view text, int rows = 5, int cols = 20) {
    TextEditor editor(true);
    editor.setView(rows, cols);
    editor.setText(text);
    return editor;
}

// One scripted run from a fresh editor. Line breaks appear in the expected string as their real
// bytes, so a cursor before a CR LF reads "ab|\r\ncd" and one after it "ab\r\n|cd".
struct KeyCase {
    const char* name;
    std::string initial;
    std::string script;
    std::string expected;  // state(): '|' the cursor, '^' the block's other end
    // Twenty columns keep the short texts on one row for each line. Cases about wrapping pass 4, 5
    // or 10 instead.
    int cols = 20;
};

class KeySequence : public ::testing::TestWithParam<KeyCase> {};

// Compares text, cursor and block in one string, so a case fails if any of the three is wrong. The
// clipboard starts empty and is not checked here.
TEST_P(KeySequence, GivesTextCursorAndBlock) {
    const KeyCase& c = GetParam();
    TextEditor editor = multiLine(c.initial, 5, c.cols);
    std::string clipboard;
    run(editor, clipboard, c.script);
    EXPECT_EQ(state(editor), c.expected);
}

// Up and Down aim at a remembered column: in "abcdef", "x", "abcdef", End sets column 6, the short
// line holds the cursor at column 1, and the next Down returns to 6. CR LF counts as one step and
// the cursor does not rest inside it. Thus deleting "b" from "a\rb\nc" brings CR and LF together
// and moves the cursor from after the CR to before the pair. Such a join also ends the run of
// edits, so a following undo takes back just the later edit.
const KeyCase kKeyCases[] = {
    {"Typing", "", "abc", "abc|"},
    {"InsertInMiddle", "", "abc{Left}X", "abX|c"},
    {"Backspace", "", "abc{BS}", "ab|"},
    {"BackspaceAtStart", "ab", "{BS}", "|ab"},
    {"Delete", "abc", "{Del}", "|bc"},
    {"DeleteAtEnd", "ab", "{C-End}{Del}", "ab|"},
    {"EnterInsertsCrLf", "", "ab{Enter}c", "ab\r\nc|"},
    {"LeftStepsOverCrLf", "ab\r\ncd", "{C-End}{Left}{Left}{Left}", "ab|\r\ncd"},
    {"RightStepsOverCrLf", "ab\r\ncd", "{Right}{Right}{Right}", "ab\r\n|cd"},
    {"BackspaceRemovesCrLf", "ab\r\ncd", "{Down}{Home}{BS}", "ab|cd"},
    {"DeleteRemovesCrLf", "ab\r\ncd", "{End}{Del}", "ab|cd"},
    {"LoneCrIsACharacter", "a\rb", "{C-End}{Left}{Left}", "a|\rb"},
    {"LoneCrDoesNotBreak", "a\rb", "{C-End}{Home}", "|a\rb"},
    {"LoneLfBreaks", "a\nb", "{C-End}{Home}", "a\n|b"},
    {"UpOverLoneLf", "a\nbc", "{C-End}{Up}", "a|\nbc"},
    {"HomeEndOfLine", "ab\r\ncd\r\nef", "{Down}{End}", "ab\r\ncd|\r\nef"},
    {"CtrlHomeEnd", "ab\r\ncd", "{C-End}{C-Home}{Right}", "a|b\r\ncd"},
    {"DownKeepsGoalColumn", "abcdef\r\nx\r\nabcdef", "{End}{Down}{Down}", "abcdef\r\nx\r\nabcdef|"},
    {"DownOnShortLine", "abcdef\r\nx\r\nabcdef", "{End}{Down}", "abcdef\r\nx|\r\nabcdef"},
    {"DownOnLastRowStays", "ab", "{Right}{Down}", "a|b"},
    {"UpOnFirstRowStays", "ab\r\ncd", "{Right}{Up}", "a|b\r\ncd"},
    {"DownInWrappedLine", "abcdefghij", "{Down}{Down}", "abcdefgh|ij", 4},
    {"DownToWrappedEnd", "abcdefghij", "{Right}{Right}{Right}{Down}{Down}", "abcdefghij|", 4},
    {"UpKeepsGoalAfterShortRow", "abcdefghij", "{C-End}{Up}{Up}", "ab|cdefghij", 4},
    {"EndOfWrappedLine", "abcdefghij", "{End}", "abcdefghij|", 4},
    {"FullRowBeforeBreak", "abcd\r\nef", "{Down}", "abcd\r\n|ef", 4},
    // Rows wrapped between words: "the quick " / "brown fox " / "jumps".
    {"DownKeepsTheColumnAcrossWrappedRows", "the quick brown fox jumps", "{Right}{Right}{Down}",
     "the quick br|own fox jumps", 10},
    {"DownToAShorterLastRow", "the quick brown fox jumps", "{C-Right}{C-Right}{Right}{Right}{Right}{Right}{Right}{Right}{Down}",
     "the quick brown fox jumps|", 10},
    {"UpFromTheEndThroughWrappedRows", "the quick brown fox jumps", "{C-End}{Up}", "the quick brown| fox jumps", 10},
    {"UpTwiceKeepsTheGoal", "the quick brown fox jumps", "{C-End}{Up}{Up}", "the q|uick brown fox jumps", 10},
    // "ab " / "cdefg" / "h": a row that ends at its blank is shorter than the goal.
    {"UpToARowEndingAtItsBlank", "ab cdefgh", "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Up}", "ab| cdefgh", 5},
    {"DownThroughAWordBrokenAtTheWidth", "ab cdefgh", "{Right}{Down}{Down}", "ab cdefgh|", 5},
    {"EndOfAWordWrappedLine", "the quick brown fox jumps", "{Down}{End}", "the quick brown fox jumps|", 10},
    {"WordRight", "one two  three", "{C-Right}", "one |two  three"},
    {"WordRightTwice", "one two  three", "{C-Right}{C-Right}", "one two  |three"},
    {"WordLeft", "one two  three", "{C-End}{C-Left}{C-Left}", "one |two  three"},
    {"ShiftRightMarks", "abcd", "{Right}{S-Right}{S-Right}", "a^bc|d"},
    {"ShiftLeftMarksBackwards", "abcd", "{C-End}{S-Left}{S-Left}", "ab|cd^"},
    {"ShiftHome", "ab\r\ncd", "{C-End}{S-Home}", "ab\r\n|cd^"},
    {"ShiftDownAcrossLines", "ab\r\ncd", "{Right}{S-Down}", "a^b\r\nc|d"},
    {"ShiftCtrlEnd", "ab\r\ncd", "{Right}{S-C-End}", "a^b\r\ncd|"},
    {"ShiftBackToAnchorUnmarks", "abcd", "{S-Right}{S-Left}", "|abcd"},
    {"PlainMoveClearsBlock", "abcd", "{S-Right}{S-Right}{Right}", "abc|d"},
    {"TypingReplacesBlock", "abcd", "{S-Right}{S-Right}X", "X|cd"},
    {"EnterReplacesBlock", "abcd", "{S-Right}{S-Right}{Enter}", "\r\n|cd"},
    {"BackspaceRemovesBlock", "abcd", "{S-Right}{S-Right}{BS}", "|cd"},
    {"DeleteRemovesBlock", "abcd", "{C-End}{S-Left}{S-Left}{Del}", "ab|"},
    {"DeleteAfterAJoinIsAnotherStep", "a\rb\nc", "{Right}{Right}{Del}{Del}{C-z}", "a|\r\nc"},
    {"TypedCrJoinsLoneLf", "a\nb", "{Right}\r", "a\r\n|b"},
    {"TypingAfterAJoinedCrIsAnotherStep", "a\nb", "{Right}\rx{C-z}", "a\r\n|b"},
    {"BackspaceJoiningCrLf", "a\rb\nc", "{Right}{Right}{Right}{BS}", "a|\r\nc"},
    {"BackspaceAfterAJoinIsAnotherStep", "a\rb\nc", "{Right}{Right}{Right}{BS}{BS}{C-z}", "a|\r\nc"},
    {"DeleteJoiningCrLf", "a\rb\nc", "{Right}{Right}{Del}", "a|\r\nc"},
    {"UndoTypingRun", "", "abc{C-z}", "|"},
    {"UndoOnlyLastRun", "", "ab{Left}c{C-z}", "a|b"},
    {"AltBackspaceUndoes", "", "ab{A-BS}", "|"},
    {"Redo", "", "ab{C-z}{C-y}", "ab|"},
    {"UndoEnterAlone", "", "ab{Enter}cd{C-z}{C-z}", "ab|"},
    {"UndoTypingAfterEnter", "", "ab{Enter}cd{C-z}", "ab\r\n|"},
    {"UndoBackspaceRun", "abcd", "{C-End}{BS}{BS}{BS}{C-z}", "abcd|"},
    {"UndoDeleteRun", "abcd", "{Right}{Del}{Del}{C-z}", "a|bcd"},
    {"UndoRestoresReplacedBlock", "abcd", "{S-Right}{S-Right}XY{C-z}", "^ab|cd"},
    {"RedoGoneAfterNewEdit", "", "ab{C-z}c{C-y}", "c|"},
    {"UndoAfterUndoGoesFurther", "x", "{End}a{Left}{Left}b{C-z}{C-z}", "x|"},
    {"UndoNothing", "ab", "{C-z}", "|ab"},
};

// The name field becomes part of the test's name, so it must be unique within the table and use
// only letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Keys, KeySequence, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Expects one result for one key. The view and the text are set the same way for both kinds of
// box, so the multi flag is what separates OneLineUp from an Up that moves.
struct ResultCase {
    const char* name;
    bool multi;
    std::string initial;
    std::string script;  // one key
    Result expected;
};

class KeyResult : public ::testing::TestWithParam<ResultCase> {};

// Also checks the reverse promise: a key that reports Handled or Ignored must leave the bytes of
// the text as they were.
TEST_P(KeyResult, SaysWhatHappened) {
    const ResultCase& c = GetParam();
    TextEditor editor(c.multi);
    editor.setView(3, 10);
    editor.setText(c.initial);
    std::string clipboard;
    EXPECT_EQ(run(editor, clipboard, c.script), c.expected);
    if (c.expected != Result::Changed) {
        EXPECT_EQ(editor.text(), c.initial);
    }
}

// Handled covers keys the editor takes even when they have no effect, such as Backspace at the
// start or undo with no history. Ignored marks keys it leaves alone, such as Tab, Escape and F1.
// Enter and Up fall in the second group for a one-line box, since it has no row to add or move to.
const ResultCase kResultCases[] = {
    {"Typing", true, "", "a", Result::Changed},
    {"Movement", true, "ab", "{Right}", Result::Handled},
    {"MovementAtEnd", true, "", "{Right}", Result::Handled},
    {"BackspaceAtStart", true, "ab", "{BS}", Result::Handled},
    {"UndoWithoutHistory", true, "ab", "{C-z}", Result::Handled},
    {"CopyWithoutBlock", true, "ab", "{C-Ins}", Result::Handled},
    {"CutWithoutBlock", true, "ab", "{S-Del}", Result::Handled},
    {"PasteEmptyClipboard", true, "ab", "{S-Ins}", Result::Handled},
    {"Tab", true, "ab", "{Tab}", Result::Ignored},
    {"ShiftTab", true, "ab", "{S-Tab}", Result::Ignored},
    {"Escape", true, "ab", "{Esc}", Result::Ignored},
    {"F1", true, "ab", "{F1}", Result::Ignored},
    {"F10", true, "ab", "{F10}", Result::Ignored},
    {"CtrlF4", true, "ab", "{C-F4}", Result::Ignored},
    {"AltLetter", true, "ab", "{A-f}", Result::Ignored},
    {"AltArrow", true, "ab", "{A-Right}", Result::Ignored},
    {"CtrlLetter", true, "ab", "{C-q}", Result::Ignored},
    {"OneLineEnter", false, "ab", "{Enter}", Result::Ignored},
    {"OneLineUp", false, "ab", "{Up}", Result::Ignored},
    {"OneLinePageDown", false, "ab", "{PgDn}", Result::Ignored},
    {"OneLineTyping", false, "ab", "x", Result::Changed},
    {"OneLineHome", false, "ab", "{Home}", Result::Handled},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyResult, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
    std::string text;
    std::size_t line;  // counted from 0
    std::size_t start;
};

TEST(TextEditor, LinesEndAtEachLineFeedAndPastTheLastIsTheEnd) {
    const LineCase cases[] = {
        {"", 0, 0},
        {"", 4, 0},
        {"abc", 0, 0},
        {"abc", 1, 3},
        {"one\r\ntwo\nthree", 1, 5},
        {"one\r\ntwo\nthree", 2, 9},
        {"one\r\ntwo\nthree", 3, 14},
        {"a\n", 1, 2},
        {"a\n", 2, 2},
        // A lone CR does not end a line on screen, so it does not here.
        {"a\rb\nc", 1, 4},
        {"\n\n\n", 2, 2},
        {"x\ny", std::numeric_limits<std::size_t>::max(), 3},
    };
    // The largest size_t is among the line numbers, so a lookup that adds one to the line before
    // comparing would wrap round to 0 and fail.
    for (const LineCase& c : cases) {
        const TextEditor editor = multiLine(c.text);
        EXPECT_EQ(editor.lineStartOf(c.line), c.start) << c.text << " " << c.line;
    }
}

// The cursor's line follows every way the cursor moves: keys, jumps, edits that add or
// take line breaks before it, undo and redo, a new text.
TEST(TextEditor, TheCursorsLineFollowsMovesEditsAndUndo) {
    std::string text;
    // Each of the 3000 lines ends in CR LF, so an empty line follows the last one and the count is
    // 3001. At this size a line number kept up to date step by step has plenty of distance in
    // which to drift.
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r\n";
    TextEditor editor = multiLine(text, 5, 20);
    std::string clipboard;
    // position() counts lines from 1, while lineStartOf() and the expectations here count from 0,
    // hence the subtraction.
    const auto line = [&](const std::string& script) {
        run(editor, clipboard, script);
        return (editor.position().line - 1);
    };
    EXPECT_EQ((editor.position().line - 1), 0u);
    EXPECT_EQ(editor.lineCount(), 3001u);
    EXPECT_EQ(line("{Down}{Down}"), 2u);
    EXPECT_EQ(line("{C-End}"), 3000u);
    EXPECT_EQ(line("{Up}{Up}{Up}{Up}{Up}"), 2995u);
    // Each Enter adds a line before the cursor: 2995 becomes 2997, and the count goes from 3001 to
    // 3003.
    EXPECT_EQ(line("{Enter}{Enter}"), 2997u);
    EXPECT_EQ(editor.lineCount(), 3003u);
    EXPECT_EQ(line("{C-Home}"), 0u);
    EXPECT_EQ(line("{C-z}"), 2996u);
    EXPECT_EQ(line("{C-y}"), 2997u);
    editor.setCursor(editor.lineStartOf(1500) + 2);
    EXPECT_EQ((editor.position().line - 1), 1500u);
    EXPECT_EQ(line("{S-Up}{S-Up}{S-Del}"), 1498u);
    EXPECT_EQ(editor.lineCount(), 3001u);
    // Replacing a long text with a short one must reset the line and the count together. Values
    // left from the old text would lie far past the two lines of the new one.
    editor.setText("a\nb");
    EXPECT_EQ((editor.position().line - 1), 0u);
    EXPECT_EQ(editor.lineCount(), 2u);
}

// Tab and F1 come between "ab" and "cd" but are not taken by the editor, so they must not split
// the run: one undo removes all four letters.
TEST(TextEditor, IgnoredKeyKeepsTheTypingRun) {
    TextEditor editor = multiLine("");
    std::string clipboard;
    run(editor, clipboard, "ab{Tab}{F1}cd{C-z}");
    EXPECT_EQ(state(editor), "|");
}

// The typing run joins onto the step that replaced the block, so that step removes and
// inserts the same bytes: undoing and redoing it moves only the cursor and the block.
TEST(TextEditor, RetypingABlockAsItWasUndoesWithoutAChange) {
    TextEditor editor = multiLine("xy");
    std::string clipboard;
    // Shift+End marks "xy", the typed x replaces it and the y joins the same step. The text passes
    // through "x" on the way, so typing reports Changed although it ends where it began.
    EXPECT_EQ(run(editor, clipboard, "{S-End}xy"), Result::Changed);
    EXPECT_EQ(run(editor, clipboard, "{C-z}"), Result::Handled);
    EXPECT_EQ(state(editor), "^xy|");
    EXPECT_EQ(run(editor, clipboard, "{C-y}"), Result::Handled);
    EXPECT_EQ(state(editor), "xy|");
    // The first undo goes back over the retyping and the second finds no step left. Neither alters
    // a byte.
    EXPECT_EQ(run(editor, clipboard, "{C-z}{C-z}"), Result::Handled);
    EXPECT_EQ(editor.text(), "xy");
}

// Before the new text arrives there is a typing step to undo, a cursor away from the start and a
// marked block, so each of the three has something to lose.
TEST(TextEditor, SetTextClearsHistoryCursorAndBlock) {
    TextEditor editor = multiLine("");
    std::string clipboard;
    run(editor, clipboard, "abc{S-Left}");
    editor.setText("xyz");
    EXPECT_EQ(state(editor), "|xyz");
    EXPECT_EQ(run(editor, clipboard, "{C-z}"), Result::Handled);
    EXPECT_EQ(editor.text(), "xyz");
}

TEST(TextEditor, NulAndEveryByteAreKept) {
    std::string all;
    // Pushes all 256 byte values once, with CR directly after LF by value, so no CR LF pair is
    // formed and NUL comes first.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    TextEditor editor = multiLine(all, 25, 80);
    EXPECT_EQ(editor.text(), all);
    std::string clipboard;
    // Key codes are characters, not raw bytes: U+00A0 is stored as 0xFF, its place in code page
    // 437. Code 0 goes in as a NUL byte. Both land before the old text because the cursor is still
    // at offset 0.
    editor.key({Key::Char, 0, {}}, clipboard);
    editor.key({Key::Char, 0xA0, {}}, clipboard);
    // The length is given because a literal holding a NUL would otherwise end at it and leave an
    // empty prefix.
    EXPECT_EQ(editor.text(), std::string("\0\xFF", 2) + all);
}

TEST(TextEditor, ControlAndHighBytesDrawAsThemselves) {
    // Seven bytes go into eight columns, so the one blank at the end shows that each byte took
    // exactly one cell. A tab is not widened to a tab stop and a lone CR does not break the row.
    TextEditor editor = multiLine(std::string("\0\x1B\x7F\xFF\r\t\x0C", 7), 1, 8);
    EXPECT_EQ(picture(editor, 1, 8), Rows{std::string("\0\x1B\x7F\xFF\r\t\x0C ", 8)});
}

// The text limit.

TEST(TextEditorLimit, SetTextPastTheLimitRaisesError5AndChangesNothing) {
    // A text of exactly the limit is accepted and one byte more raises the error.
    TextEditor editor = multiLine("keep");
    editor.setText(std::string(TextEditor::kLimit, 'a'));
    EXPECT_EQ(editor.text().size(), TextEditor::kLimit);
    editor.setText("keep");
    std::string clipboard;
    // Gives the editor an undo step and a cursor at the end before the failing call. The checks
    // afterwards then show that text, cursor and history all survive it.
    run(editor, clipboard, "{C-End}x");
    try {
        editor.setText(std::string(TextEditor::kLimit + 1, 'a'));
        // Reached only if setText() returned normally. Without it a missing error would let the
        // test pass.
        FAIL() << "no error raised";
    } catch (const dos::RuntimeError& error) {
        EXPECT_EQ(dos::numberOf(error.number()), 5);
    }
    EXPECT_EQ(state(editor), "keepx|");
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(editor.text(), "keep");
}

// Comparing inside EXPECT_TRUE keeps a failure from printing the whole full-length text, which
// EXPECT_EQ would do.
TEST(TextEditorLimit, TypingAtTheLimitIsRefused) {
    const std::string full(TextEditor::kLimit, 'a');
    TextEditor editor = multiLine(full);
    std::string clipboard;
    EXPECT_EQ(run(editor, clipboard, "x"), Result::Handled);
    EXPECT_TRUE(editor.text() == full);
    EXPECT_EQ(run(editor, clipboard, "{C-End}x"), Result::Handled);
    // Backspace frees one byte and the typed x uses it, so the text is back at the limit with its
    // last letter changed.
    EXPECT_EQ(run(editor, clipboard, "{BS}x"), Result::Changed);
    EXPECT_TRUE(editor.text() == std::string(TextEditor::kLimit - 1, 'a') + "x");
}

// Room is measured after the block is taken out: the limit less one marked byte plus one typed
// byte is the limit again. A check against the length before removal would refuse this key.
TEST(TextEditorLimit, TypingOverABlockAtTheLimitReplacesIt) {
    TextEditor editor = multiLine(std::string(TextEditor::kLimit, 'a'));
    std::string clipboard;
    EXPECT_EQ(run(editor, clipboard, "{S-Right}x"), Result::Changed);
    EXPECT_EQ(editor.text().substr(0, 2), "xa");
    EXPECT_EQ(editor.text().size(), TextEditor::kLimit);
}

// Enter inserts CR LF. With one byte free it would pass the limit by one and is refused without
// leaving half a break; with two bytes free it fits exactly.
TEST(TextEditorLimit, EnterNeedsRoomForBothBytes) {
    TextEditor editor = multiLine(std::string(TextEditor::kLimit - 1, 'a'));
    std::string clipboard;
    EXPECT_EQ(run(editor, clipboard, "{Enter}"), Result::Handled);
    EXPECT_EQ(editor.text().size(), TextEditor::kLimit - 1);
    editor.setText(std::string(TextEditor::kLimit - 2, 'a'));
    EXPECT_EQ(run(editor, clipboard, "{Enter}"), Result::Changed);
    EXPECT_EQ(editor.text().size(), TextEditor::kLimit);
}

TEST(TextEditorLimit, PasteThatDoesNotFitIsRefusedWhole) {
    // Leaves room for exactly three bytes, so "wxyz" fails by one and "xyz" fits.
    const std::string base(TextEditor::kLimit - 3, 'a');
    TextEditor editor = multiLine(base);
    EXPECT_EQ(editor.paste("wxyz"), Result::Handled);
    EXPECT_TRUE(editor.text() == base);
    // Three bytes as sent, four once the LF becomes CR LF.
    EXPECT_EQ(editor.paste("x\ny"), Result::Handled);
    EXPECT_TRUE(editor.text() == base);
    EXPECT_EQ(editor.paste(std::string(100000, 'b')), Result::Handled);
    EXPECT_TRUE(editor.text() == base);
    EXPECT_EQ(editor.paste("xyz"), Result::Changed);
    EXPECT_TRUE(editor.text() == "xyz" + base);
}

TEST(TextEditorLimit, ClipboardPasteThatDoesNotFitIsRefused) {
    // One byte is free and the clipboard holds two. Both paste keys must refuse the whole of it,
    // not insert the "x" that would fit.
    const std::string base(TextEditor::kLimit - 1, 'a');
    TextEditor editor = multiLine(base);
    std::string clipboard = "xy";
    EXPECT_EQ(run(editor, clipboard, "{S-Ins}"), Result::Handled);
    EXPECT_EQ(run(editor, clipboard, "{C-v}"), Result::Handled);
    EXPECT_TRUE(editor.text() == base);
}

// Cut, copy and paste.

TEST(TextEditorClipboard, CutStoresAndRemovesThePasteInsertsIt) {
    TextEditor editor = multiLine("abcd");
    std::string clipboard;
    // Cutting moves "ab" to the clipboard. Pasting does not use it up, so the second paste adds
    // the same two bytes again.
    EXPECT_EQ(run(editor, clipboard, "{S-Right}{S-Right}{S-Del}"), Result::Changed);
    EXPECT_EQ(clipboard, "ab");
    EXPECT_EQ(state(editor), "|cd");
    EXPECT_EQ(run(editor, clipboard, "{C-End}{S-Ins}"), Result::Changed);
    EXPECT_EQ(state(editor), "cdab|");
    EXPECT_EQ(run(editor, clipboard, "{C-v}"), Result::Changed);
    EXPECT_EQ(state(editor), "cdabab|");
}

TEST(TextEditorClipboard, CutThenUndoRestoresTextAndBlockAndRedoCutsAgain) {
    TextEditor editor = multiLine("one\r\ntwo\r\nthree");
    std::string clipboard;
    run(editor, clipboard, "{Down}{S-Down}{S-End}{S-Del}");
    EXPECT_EQ(state(editor), "one\r\n|");
    EXPECT_EQ(clipboard, "two\r\nthree");
    EXPECT_EQ(run(editor, clipboard, "{C-z}"), Result::Changed);
    EXPECT_EQ(state(editor), "one\r\n^two\r\nthree|");
    EXPECT_EQ(run(editor, clipboard, "{C-y}"), Result::Changed);
    EXPECT_EQ(state(editor), "one\r\n|");
    EXPECT_EQ(run(editor, clipboard, "{A-BS}"), Result::Changed);
    EXPECT_EQ(editor.text(), "one\r\ntwo\r\nthree");
}

// The block is marked from right to left, yet the clipboard receives "cd" in text order, and the
// cursor stays at the left end.
TEST(TextEditorClipboard, CopyLeavesTheTextAndBlock) {
    TextEditor editor = multiLine("abcd");
    std::string clipboard = "old";
    EXPECT_EQ(run(editor, clipboard, "{C-End}{S-Left}{S-Left}{C-Ins}"), Result::Handled);
    EXPECT_EQ(clipboard, "cd");
    EXPECT_EQ(state(editor), "ab|cd^");
}

// Cut and copy with nothing marked must not store an empty string, or a stray key would lose what
// was copied earlier.
TEST(TextEditorClipboard, CutWithoutBlockKeepsTheClipboard) {
    TextEditor editor = multiLine("abcd");
    std::string clipboard = "old";
    run(editor, clipboard, "{S-Del}{C-Ins}");
    EXPECT_EQ(clipboard, "old");
    EXPECT_EQ(editor.text(), "abcd");
}

// Removing "bc" and inserting "XYZ" count as one step, so a single undo restores the text and the
// block with its cursor end on the right.
TEST(TextEditorClipboard, PasteReplacesTheBlockInOneUndoStep) {
    TextEditor editor = multiLine("abcd");
    std::string clipboard = "XYZ";
    run(editor, clipboard, "{Right}{S-Right}{S-Right}{S-Ins}");
    EXPECT_EQ(state(editor), "aXYZ|d");
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(state(editor), "a^bc|d");
}

TEST(TextEditorClipboard, CutAndPasteMoveBytesExactly) {
    // Ten bytes with a lone CR, a lone LF, a NUL, a CR LF pair and a high byte. The explicit
    // length keeps the part after the NUL. Clipboard pastes must not change line breaks, unlike
    // paste().
    const std::string odd("a\rb\nc\0d\r\n\xFE", 10);
    TextEditor editor = multiLine(odd);
    std::string clipboard;
    run(editor, clipboard, "{S-C-End}{S-Del}");
    EXPECT_EQ(clipboard, odd);
    EXPECT_EQ(editor.text(), "");
    run(editor, clipboard, "{S-Ins}");
    EXPECT_EQ(editor.text(), odd);
}

// A one-line box takes "ab" and drops the break and everything after it, instead of refusing the
// paste.
TEST(TextEditorClipboard, OneLineBoxPastesUpToTheFirstBreak) {
    TextEditor editor(false);
    editor.setView(1, 10);
    std::string clipboard = "ab\r\ncd";
    run(editor, clipboard, "{S-Ins}");
    EXPECT_EQ(editor.text(), "ab");
}

TEST(TextEditorPaste, LineBreaksBecomeCrLfInOneUndoStep) {
    TextEditor editor = multiLine("<>");
    std::string clipboard;
    run(editor, clipboard, "{Right}");
    // CR, LF and CR LF each count as one break and become CR LF. LF followed by CR is two breaks,
    // so "d\n\re" gives an empty line between d and e.
    EXPECT_EQ(editor.paste("a\rb\nc\r\nd\n\re"), Result::Changed);
    EXPECT_EQ(state(editor), "<a\r\nb\r\nc\r\nd\r\n\r\ne|>");
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(state(editor), "<|>");
}

// A form as a Unix file kept as UTF-8 bytes would give: LF line ends, each high byte
// as two bytes, the byte 0xFE refused.
// LF, and UTF-8 as it comes but for the square U+25A0, which it refuses.
TypingForm lfAndUtf8WithoutSquares() {
    // The first member is the line break to insert. The second turns UTF-8 into the bytes to
    // store, and returning nullopt refuses the input.
    return TypingForm{"\n", [](std::string_view utf8) -> std::optional<std::string> {
                          if (utf8.find("\xe2\x96\xa0") != std::string_view::npos) return std::nullopt;
                          return std::string(utf8);
                      }};
}

// The script's byte 0x82 is é in code page 437, which this form stores as the two UTF-8 bytes C3
// A9. Enter inserts a bare LF, and the three kinds of break in the paste become LF too. Undo then
// removes the paste alone and leaves the typed text.
TEST(TextEditorTypingForm, EnterTypedCharactersAndPastesGoInInTheForm) {
    TextEditor editor = multiLine("<>");
    editor.setTypingForm(lfAndUtf8WithoutSquares());
    std::string clipboard;
    run(editor, clipboard, "{Right}a{Enter}\x82");
    EXPECT_EQ(state(editor), "<a\n\xc3\xa9|>");
    EXPECT_EQ(editor.paste("x\r\ny\rz\n\xc3\xbc"), Result::Changed);
    EXPECT_EQ(state(editor), "<a\n\xc3\xa9x\ny\nz\n\xc3\xbc|>");
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(state(editor), "<a\n\xc3\xa9|>");
}

// The script's byte 0xFE is the square U+25A0 in code page 437, so the form refuses the key. The
// same square at the end of a paste refuses all of it, and "ok" does not go in either.
TEST(TextEditorTypingForm, WhatTheFormRefusesIsNotInserted) {
    TextEditor editor = multiLine("ab");
    editor.setTypingForm(lfAndUtf8WithoutSquares());
    std::string clipboard;
    run(editor, clipboard, "{Right}\xfe");
    EXPECT_EQ(state(editor), "a|b");
    EXPECT_EQ(editor.paste("ok\xe2\x96\xa0"), Result::Handled);
    EXPECT_EQ(state(editor), "a|b");
}

// Typing 0x82 in this form would give two bytes and a typed break would be LF. Clipboard bytes
// skip that conversion, so text cut from a file goes back unchanged.
TEST(TextEditorTypingForm, TheClipboardGoesInAsItWasStored) {
    TextEditor editor = multiLine("");
    editor.setTypingForm(lfAndUtf8WithoutSquares());
    std::string clipboard = "\x82\r\n";
    run(editor, clipboard, "{S-Ins}");
    EXPECT_EQ(editor.text(), "\x82\r\n");
}

// As sent, the paste is longer than the limit, about 20 bytes over, but each CR LF shrinks to one
// LF and the result is little more than half the limit. The length must therefore be judged after
// conversion.
TEST(TextEditorTypingForm, APasteThatShrinksToFitIsTaken) {
    TextEditor editor = multiLine("");
    editor.setTypingForm(TypingForm{"\n", {}});
    std::string pasted;
    for (std::size_t i = 0; i < TextEditor::kLimit / 2 + 10; ++i) pasted += "\r\n";
    EXPECT_EQ(editor.paste(pasted), Result::Changed);
    EXPECT_EQ(editor.text(), std::string(TextEditor::kLimit / 2 + 10, '\n'));
}

// Each U+2500 is three bytes as pasted and one code page 437 byte in the text.
TEST(TextEditorTypingForm, APasteOfManyByteCharactersThatFitsIsTaken) {
    // Sets no typing form, so the default one applies. The paste is three times the limit in bytes
    // yet fills it exactly once converted, so an early refusal by raw length would be wrong.
    TextEditor editor = multiLine("");
    std::string pasted;
    for (std::size_t i = 0; i < TextEditor::kLimit; ++i) pasted += "\xe2\x94\x80";
    EXPECT_EQ(editor.paste(pasted), Result::Changed);
    EXPECT_EQ(editor.text(), std::string(TextEditor::kLimit, '\xc4'));
}

TEST(TextEditorPaste, OneLineBoxKeepsTheFirstLine) {
    TextEditor editor(false);
    editor.setView(1, 10);
    EXPECT_EQ(editor.paste("name.txt\r\nrest"), Result::Changed);
    EXPECT_EQ(editor.text(), "name.txt");
    // The first line of this paste is empty, so there is nothing to insert and the earlier name
    // stays.
    EXPECT_EQ(editor.paste("\nmore"), Result::Handled);
    EXPECT_EQ(editor.text(), "name.txt");
}

// The paste is a step of its own and also closes the run before it. The steps are therefore "ab",
// "cd" and "ef", and two undos leave "ab".
TEST(TextEditorPaste, EndsATypingRun) {
    TextEditor editor = multiLine("");
    std::string clipboard;
    run(editor, clipboard, "ab");
    editor.paste("cd");
    run(editor, clipboard, "ef{C-z}");
    EXPECT_EQ(state(editor), "abcd|");
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(state(editor), "ab|");
}

// Drawing: golden pictures of the view.

TEST(TextEditorDraw, WrapsLongLinesAndBreaksAtCrLfAndLoneLf) {
    // Five columns split "abcdefg" after e. CR LF and the lone LF end their rows without using a
    // cell, while the lone CR takes a cell between k and l.
    TextEditor editor = multiLine("abcdefg\r\nhi\njk\rl", 4, 5);
    EXPECT_EQ(picture(editor, 4, 5), (Rows{
                                         "abcde",
                                         "fg   ",
                                         "hi   ",
                                         "jk\rl ",
                                     }));
}

// The number of expected rows also sets the height of the view, so a blank last row in a case
// shows that nothing is drawn after the text.
struct WrapCase {
    const char* name;
    std::string text;
    int cols;
    Rows rows;
};

// A row ends after the last blank inside the width, and at the width itself if there is none. With
// six columns, "ab cde fgh" has its last fitting blank after "ab", so "cde" goes down although its
// letters would fit. A rest of the line that fits whole is not split, so "ab cd" fills five
// columns as one row.
TEST(TextEditorDraw, WrapsAfterTheLastBlankThatFitsOrInsideAWordLongerThanTheBox) {
    const WrapCase cases[] = {
        {"a line of words", "the quick brown fox jumps", 10, {"the quick ", "brown fox ", "jumps     ", "          "}},
        {"a word longer than the box", "a verylongwordhere b", 6, {"a     ", "verylo", "ngword", "here b", "      "}},
        {"a blank in the last column stays", "abcd efg", 5, {"abcd ", "efg  ", "     "}},
        {"a word reaching the edge goes down with its blank", "ab cde fgh", 6,
         {"ab    ", "cde   ", "fgh   ", "      "}},
        {"a blank just past a word that fills the row starts the next", "abcde fg", 5,
         {"abcde", " fg  ", "     "}},
        {"a line as wide as the box fills one row", "ab cd\r\nx", 5, {"ab cd", "x    ", "     "}},
        {"so does one ended by a lone LF", "ab cd\nx", 5, {"ab cd", "x    ", "     "}},
        {"and the text's last line", "ab\r\nab cd", 5, {"ab   ", "ab cd", "     "}},
        {"a line one wider wraps", "ab cde\r\nx", 5, {"ab   ", "cde  ", "x    "}},
        {"a word as wide as the box", "abcde\r\nx", 5, {"abcde", "x    ", "     "}},
        {"blanks in a row wrap after the last", "a  b   c", 4, {"a   ", "b   ", "c   "}},
        {"a one-column box", "a b", 1, {"a", " ", "b"}},
        {"a run of blanks longer than the box", "x        y", 3, {"x  ", "   ", "   ", "y  "}},
    };
    for (const WrapCase& c : cases) {
        const int rows = static_cast<int>(c.rows.size());
        TextEditor editor = multiLine(c.text, rows, c.cols);
        EXPECT_EQ(picture(editor, rows, c.cols), c.rows) << c.name;
    }
}

TEST(TextEditorDraw, TheCursorCrossesAWrappedRowAtTheNextWord) {
    TextEditor editor = multiLine("the quick brown fox", 3, 10);
    std::string clipboard;
    term::ScreenBuffer screen;
    // Two word moves reach offset 10, the b of "brown", and Left goes back to offset 9, the blank
    // in the last cell of the first row. Offsets 9 and 10 are neighbours in the text but lie on
    // different rows.
    run(editor, clipboard, "{C-Right}{C-Right}{Left}");
    picture(editor, 3, 10, &screen);
    EXPECT_EQ(screen.cursorRow(), 0);
    EXPECT_EQ(screen.cursorCol(), 9);
    run(editor, clipboard, "{Right}");
    picture(editor, 3, 10, &screen);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorCol(), 0);
    // A press past a row's last cell lands on its blank.
    editor.mouse({term::MouseAction::Press, 0, 0, {}}, 0, 9);
    EXPECT_EQ(state(editor), "the quick| brown fox");
    editor.mouse({term::MouseAction::Press, 0, 0, {}}, 1, 9);
    EXPECT_EQ(state(editor), "the quick brown fox|");
}

// Without a blank the eight letters break at column 5. A blank after "ab" gives the row a place to
// break, so "cdefgh" starts on the next row and its h falls below the two-row view. Backspace must
// restore the earlier rows as well as the text.
TEST(TextEditorDraw, TypingABlankMovesTheWordDown) {
    TextEditor editor = multiLine("abcdefgh", 2, 5);
    EXPECT_EQ(picture(editor, 2, 5), (Rows{"abcde", "fgh  "}));
    std::string clipboard;
    run(editor, clipboard, "{Right}{Right} ");
    EXPECT_EQ(picture(editor, 2, 5), (Rows{"ab   ", "cdefg"}));
    run(editor, clipboard, "{BS}");
    EXPECT_EQ(picture(editor, 2, 5), (Rows{"abcde", "fgh  "}));
    EXPECT_EQ(state(editor), "ab|cdefgh");
}

// The end of a full row has no cell of its own: the cursor there shows at the start of
// the row below, and moves up and down from there.
struct FullRowCase {
    const char* name;
    std::string text;
    int rows;
    const char* keys;
    Rows picture;
    // Counted from the top of the view, not from the top of the text, so a scrolled view still
    // starts at 0.
    int cursorRow;
    int cursorCol;
    const char* state;
};

// In "abcde" at five columns, offset 5 is drawn at row 1, column 0, the same cell as the start of
// the next line. Only state() can tell the two apart. Up from there lands at the start of "abcde",
// offset 0, because movement begins from the drawn cell. In a one-row view the row below has to
// scroll in, which leaves a blank row at the end of the text.
TEST(TextEditorDraw, TheEndOfAFullRowShowsAtTheStartOfTheRowBelow) {
    const FullRowCase cases[] = {
        {"before a line break", "abcde\r\nxy", 3, "{End}", {"abcde", "xy   ", "     "}, 1, 0, "abcde|\r\nxy"},
        {"the next line starts in the same cell", "abcde\r\nxy", 3, "{End}{Right}", {"abcde", "xy   ", "     "}, 1, 0,
         "abcde\r\n|xy"},
        {"down from there", "abcde\r\nxy\r\nzz", 3, "{End}{Down}", {"abcde", "xy   ", "zz   "}, 2, 0,
         "abcde\r\nxy\r\n|zz"},
        {"up from there", "abcde\r\nxy", 3, "{End}{Up}", {"abcde", "xy   ", "     "}, 0, 0, "|abcde\r\nxy"},
        {"at the text's end, on the blank row below", "ab\r\nabcde", 3, "{C-End}", {"ab   ", "abcde", "     "}, 2, 0,
         "ab\r\nabcde|"},
        {"down from the text's end stays", "abcde", 2, "{C-End}{Down}", {"abcde", "     "}, 1, 0, "abcde|"},
        {"up from the text's end", "abcde", 2, "{C-End}{Up}", {"abcde", "     "}, 0, 0, "|abcde"},
        {"the view scrolls to show it", "ab\r\nabcde\r\nx", 2, "{Down}{End}", {"abcde", "x    "}, 1, 0,
         "ab\r\nabcde|\r\nx"},
        {"a one-row view shows the row below", "abcde\r\nxy", 1, "{End}", {"xy   "}, 0, 0, "abcde|\r\nxy"},
        {"a one-row view at the text's end", "abcde", 1, "{End}", {"     "}, 0, 0, "abcde|"},
        {"a one-row view, back to the row", "abcde", 1, "{End}{Left}", {"abcde"}, 0, 4, "abcd|e"},
    };
    for (const FullRowCase& c : cases) {
        TextEditor editor = multiLine(c.text, c.rows, 5);
        std::string clipboard;
        run(editor, clipboard, c.keys);
        term::ScreenBuffer screen;
        EXPECT_EQ(picture(editor, c.rows, 5, &screen), c.picture) << c.name;
        EXPECT_TRUE(screen.cursorVisible()) << c.name;
        EXPECT_EQ(screen.cursorRow(), c.cursorRow) << c.name;
        EXPECT_EQ(screen.cursorCol(), c.cursorCol) << c.name;
        EXPECT_EQ(state(editor), c.state) << c.name;
    }
}

// The four letters leave one free column where the CR would start. The break is not drawn as a
// character, so the cell stays blank and "xy" follows on the next row with no empty row between.
TEST(TextEditorDraw, CrLfStartingInTheLastColumnEndsTheRow) {
    TextEditor editor = multiLine("abcd\r\nxy", 3, 5);
    EXPECT_EQ(picture(editor, 3, 5), (Rows{"abcd ", "xy   ", "     "}));
}

// The view moves only as far as the cursor needs. Going down to l3 shifts it by one row with the
// cursor on the bottom row, and going up three rows brings it back with the cursor on top.
TEST(TextEditorDraw, ViewFollowsTheCursorDown) {
    TextEditor editor = multiLine("l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5", 3, 4);
    std::string clipboard;
    run(editor, clipboard, "{Down}{Down}{Down}");
    term::ScreenBuffer screen;
    EXPECT_EQ(picture(editor, 3, 4, &screen), (Rows{"l1  ", "l2  ", "l3  "}));
    EXPECT_EQ(screen.cursorRow(), 2);
    run(editor, clipboard, "{Up}{Up}{Up}");
    EXPECT_EQ(picture(editor, 3, 4, &screen), (Rows{"l0  ", "l1  ", "l2  "}));
    EXPECT_EQ(screen.cursorRow(), 0);
}

TEST(TextEditorDraw, PageKeysMoveAViewAtATime) {
    TextEditor editor = multiLine("l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7", 3, 4);
    std::string clipboard;
    // Down puts the cursor on l1, then PgDn moves view and cursor by three rows each. The top goes
    // from l0 to l3 and the cursor from l1 to l4, still on the second row of the view.
    run(editor, clipboard, "{Down}{PgDn}");
    term::ScreenBuffer screen;
    EXPECT_EQ(picture(editor, 3, 4, &screen), (Rows{"l3  ", "l4  ", "l5  "}));
    EXPECT_EQ(screen.cursorRow(), 1);
    // Each line takes four bytes with its CR LF, so l4 starts at offset 16.
    EXPECT_EQ(state(editor).substr(16, 4), "|l4\r");
    // The first PgDn brings l6 to the top and the cursor to l7. The second has no row left to
    // reach and changes nothing.
    run(editor, clipboard, "{PgDn}{PgDn}");
    EXPECT_EQ(picture(editor, 3, 4, &screen), (Rows{"l6  ", "l7  ", "    "}));
    EXPECT_EQ(screen.cursorRow(), 1);
    run(editor, clipboard, "{PgUp}");
    EXPECT_EQ(picture(editor, 3, 4, &screen), (Rows{"l3  ", "l4  ", "l5  "}));
    // The first PgUp takes the top to l0 and the cursor to l1. The second cannot scroll, so it
    // moves the cursor up to the first row.
    run(editor, clipboard, "{PgUp}{PgUp}");
    EXPECT_EQ(picture(editor, 3, 4, &screen), (Rows{"l0  ", "l1  ", "l2  "}));
    EXPECT_EQ(state(editor).substr(0, 3), "|l0");
}

// A hundred letters fill ten rows of ten, and the cursor at the end needs a blank eleventh row.
// The view therefore shows the rows from offsets 80 and 90 and the blank one. Three rows up is the
// row from offset 70, where 70 % 26 is 18, the letter s.
TEST(TextEditorDraw, CtrlEndShowsTheEndOfALongWrappedLine) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += static_cast<char>('a' + i % 26);
    TextEditor editor = multiLine(text, 3, 10);
    std::string clipboard;
    run(editor, clipboard, "{C-End}");
    term::ScreenBuffer screen;
    EXPECT_EQ(picture(editor, 3, 10, &screen), (Rows{"cdefghijkl", "mnopqrstuv", "          "}));
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorCol(), 0);
    run(editor, clipboard, "{Up}{Up}{Up}");
    EXPECT_EQ(picture(editor, 3, 10, &screen)[0], "stuvwxyzab");
    EXPECT_EQ(screen.cursorRow(), 0);
}

// The block covers the 12 bytes before l3 while the view starts at l2, offset 8. Deleting it
// leaves two bytes, so the old start of the view lies past the end of the text and has to be found
// again. Undo brings back the rows that were showing.
TEST(TextEditorDraw, EditAboveTheViewKeepsItOnRowStarts) {
    TextEditor editor = multiLine("l0\r\nl1\r\nl2\r\nl3", 2, 5);
    std::string clipboard;
    run(editor, clipboard, "{S-Down}{S-Down}{S-Down}");
    EXPECT_EQ(picture(editor, 2, 5), (Rows{"l2   ", "l3   "}));
    run(editor, clipboard, "{Del}");
    EXPECT_EQ(picture(editor, 2, 5), (Rows{"l3   ", "     "}));
    run(editor, clipboard, "{C-z}");
    EXPECT_EQ(picture(editor, 2, 5), (Rows{"l2   ", "l3   "}));
    EXPECT_EQ(state(editor), "^l0\r\nl1\r\nl2\r\n|l3");
}

// Seven letters at three columns make "abc", "def" and "g". The third row pushes just the first
// out of a two-row view.
TEST(TextEditorDraw, TypingPastTheBottomScrollsOneRow) {
    TextEditor editor = multiLine("", 2, 3);
    std::string clipboard;
    run(editor, clipboard, "abcdefg");
    term::ScreenBuffer screen;
    EXPECT_EQ(picture(editor, 2, 3, &screen), (Rows{"def", "g  "}));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorCol(), 1);
}

TEST(TextEditorDraw, BlockInSwappedColoursAndBlanksInTheBoxColours) {
    TextEditor editor = multiLine("abc\r\nde", 2, 4);
    std::string clipboard;
    // Marks from offset 2 to the end of "de" on the next line: c, the line break, d and e.
    run(editor, clipboard, "{Right}{Right}{S-Down}");
    term::ScreenBuffer screen(2, 4);
    editor.draw(Painter(screen), 14, 2, false);
    // Judges a cell by its foreground alone: n for the normal 14, m for anything else, which here
    // means the swapped pair.
    const auto colours = [&](int row) {
        std::string out;
        for (int c = 0; c < 4; ++c) out += screen.at(row, c).fg == 14 ? 'n' : 'm';
        return out;
    };
    // The marked CR LF shows as one marked cell after "abc".
    EXPECT_EQ(colours(0), "nnmm");
    EXPECT_EQ(colours(1), "mmnn");
    EXPECT_EQ(screen.at(0, 3), (term::Cell{' ', 2, 14}));
    EXPECT_EQ(screen.at(1, 3), (term::Cell{' ', 14, 2}));
    EXPECT_FALSE(screen.cursorVisible());
}

TEST(TextEditorDraw, WritesOnlyItsArea) {
    // The view is three rows by six columns, placed at row 1, column 2 of a larger screen.
    TextEditor editor = multiLine("hello\r\nworld, wrapping past the width", 3, 6);
    term::ScreenBuffer screen(6, 10);
    // Blank cells of the view must differ from this mark too. They do, as the box draws them with
    // its own character and colours.
    const term::Cell mark{'#', 3, 4};
    screen.clear(mark);
    // A clip wider than the view, so a cell drawn outside the view would show.
    editor.draw(Painter(screen).area(1, 2, 5, 8), 7, 1, true);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 10; ++c) {
            const bool inside = r >= 1 && r < 4 && c >= 2 && c < 8;
            EXPECT_EQ(screen.at(r, c) == mark, !inside) << r << "," << c;
        }
    }
    EXPECT_EQ(screen.rowText(2), "##world,##");
    // The screen's cursor position includes the painter's offset: row 0, column 0 of the view is
    // row 1, column 2 of the screen.
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorCol(), 2);
}

// On the first draw l2 lies in the view but outside the clip, so it never reaches the screen.
// After scrolling one row it belongs in the second row, and a draw that took it as already shown
// would leave the wrong text there.
TEST(TextEditorDraw, ARowTheClipCutOffIsDrawnWhenItScrollsIntoView) {
    TextEditor editor = multiLine("l0\r\nl1\r\nl2\r\nl3\r\nl4", 3, 4);
    term::ScreenBuffer screen(3, 4);
    const Painter clipped = Painter(screen).area(0, 0, 2, 4);  // the view's last row cut off
    editor.draw(clipped, 7, 1, true);
    std::string clipboard;
    run(editor, clipboard, "{Down}{Down}{Down}");
    editor.draw(clipped, 7, 1, true);
    EXPECT_EQ(screen.rowText(0), "l1  ");
    EXPECT_EQ(screen.rowText(1), "l2  ");
}

// At eight columns the text is one full row. At three it becomes "abc", "def" and "gh", and the
// cursor at the end is now on the third row, so the view must scroll as well as wrap again.
TEST(TextEditorDraw, NarrowingTheViewRewraps) {
    TextEditor editor = multiLine("abcdefgh", 2, 8);
    std::string clipboard;
    run(editor, clipboard, "{C-End}");
    editor.setView(2, 3);
    term::ScreenBuffer screen;
    EXPECT_EQ(picture(editor, 2, 3, &screen), (Rows{"def", "gh "}));
    EXPECT_EQ(screen.cursorCol(), 2);
}

TEST(TextEditorOneLine, ScrollsSidewaysToKeepTheCursorVisible) {
    TextEditor editor(false);
    editor.setView(1, 5);
    std::string clipboard;
    run(editor, clipboard, "abcdefgh");
    term::ScreenBuffer screen;
    // The cursor after the last letter needs a cell too. Eight letters and that cell make nine,
    // and five columns show the last five of them, from e on.
    EXPECT_EQ(picture(editor, 1, 5, &screen), Rows{"efgh "});
    EXPECT_EQ(screen.cursorCol(), 4);
    run(editor, clipboard, "{Home}");
    EXPECT_EQ(picture(editor, 1, 5, &screen), Rows{"abcde"});
    EXPECT_EQ(screen.cursorCol(), 0);
    // End scrolls back to the right before the three letters are removed. "abcde" and the cursor
    // cell then make six, so the view starts at b.
    run(editor, clipboard, "{End}{BS}{BS}{BS}");
    // Shrinking text pulls the view back so that it stays full.
    EXPECT_EQ(picture(editor, 1, 5, &screen), Rows{"bcde "});
    EXPECT_EQ(screen.cursorCol(), 4);
}

// The break comes in through setText(), which keeps it even in a one-line box. It is drawn as two
// cells, yet the second Right crosses both bytes at once, from offset 1 to 3.
TEST(TextEditorOneLine, ShowsLineBreaksAsGlyphs) {
    TextEditor editor(false);
    editor.setView(1, 6);
    editor.setText("a\r\nb");
    EXPECT_EQ(picture(editor, 1, 6), Rows{"a\r\nb  "});
    std::string clipboard;
    run(editor, clipboard, "{Right}{Right}");
    EXPECT_EQ(editor.cursor(), 3u);
}

// Mouse.

TEST(TextEditorMouse, PressPlacesTheCursor) {
    // The last two arguments of mouse() give the row and column within the view, and pos is the
    // byte offset the cursor must take. Lines start at offsets 0, 4 and 10, so row 1, column 2 is
    // offset 6.
    struct Case {
        int row, col;
        std::size_t pos;
    };
    const std::string text = "ab\r\ncdef\r\ng";
    const Case cases[] = {
        {1, 2, 6},   // on a character
        {0, 8, 2},   // past the end of a row: its end
        {2, 9, 11},  // past the end of the last row
        {4, 0, 11},  // below the text
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        TextEditor editor = multiLine(text, 5, 10);
        EXPECT_EQ(editor.mouse({MouseAction::Press, 0, 0, {}}, c.row, c.col), Result::Handled);
        EXPECT_EQ(editor.cursor(), c.pos) << c.row << "," << c.col;
        EXPECT_FALSE(editor.hasBlock());
    }
}

// A plain press drops the old block and sets a new fixed end at offset 5. The drag goes right
// first and then back past that end, so the block turns round with the cursor at offset 0.
// Releasing the button must leave it as it is.
TEST(TextEditorMouse, ShiftPressExtendsAndDragMarksFromThePress) {
    TextEditor editor = multiLine("ab\r\ncdef\r\ng", 5, 10);
    editor.mouse({MouseAction::Press, 0, 0, {}}, 0, 1);
    editor.mouse({MouseAction::Press, 0, 0, {.shift = true}}, 1, 3);
    EXPECT_EQ(state(editor), "a^b\r\ncde|f\r\ng");
    editor.mouse({MouseAction::Press, 0, 0, {}}, 1, 1);
    editor.mouse({MouseAction::Drag, 0, 0, {}}, 1, 3);
    editor.mouse({MouseAction::Drag, 0, 0, {}}, 0, 0);
    EXPECT_EQ(editor.mouse({MouseAction::Release, 0, 0, {}}, 0, 0), Result::Handled);
    EXPECT_EQ(state(editor), "|ab\r\nc^def\r\ng");
}

// Row -1 is one above the view, whose top row is l3 after {C-End}. The drag therefore reaches l2,
// scrolls the view up by one row, and keeps the pressed place at the end of l4 as the block's
// other end.
TEST(TextEditorMouse, DragAboveTheViewScrollsUp) {
    TextEditor editor = multiLine("l0\r\nl1\r\nl2\r\nl3\r\nl4", 2, 4);
    std::string clipboard;
    run(editor, clipboard, "{C-End}");
    editor.mouse({MouseAction::Press, 0, 0, {}}, 1, 2);
    editor.mouse({MouseAction::Drag, 0, 0, {}}, -1, 0);
    EXPECT_EQ(picture(editor, 2, 4), (Rows{"l2  ", "l3  "}));
    EXPECT_EQ(state(editor), "l0\r\nl1\r\n|l2\r\nl3\r\nl4^");
}

// A press past the last letter goes to the end of the text, offset 3, as it does at the end of a
// row in a box of many lines.
TEST(TextEditorMouse, OneLineBoxPressAfterTheText) {
    TextEditor editor(false);
    editor.setView(1, 10);
    editor.setText("abc");
    editor.mouse({MouseAction::Press, 0, 0, {}}, 0, 7);
    EXPECT_EQ(editor.cursor(), 3u);
    editor.mouse({MouseAction::Press, 0, 0, {}}, 0, 1);
    editor.mouse({MouseAction::Drag, 0, 0, {}}, 0, 2);
    EXPECT_EQ(state(editor), "a^b|c");
}

// The wheel moves the cursor, and the view follows it. Three rows down from l0 is l3 at offset 12,
// while the two-row view needs to scroll by only two rows to show it.
TEST(TextEditorMouse, WheelMovesThreeRows) {
    TextEditor editor = multiLine("l0\r\nl1\r\nl2\r\nl3\r\nl4", 2, 4);
    EXPECT_EQ(editor.mouse({MouseAction::WheelDown, 0, 0, {}}, 0, 0), Result::Handled);
    EXPECT_EQ(picture(editor, 2, 4), (Rows{"l2  ", "l3  "}));
    EXPECT_EQ(editor.cursor(), 12u);
}

}  // namespace
}  // namespace krx::forms
