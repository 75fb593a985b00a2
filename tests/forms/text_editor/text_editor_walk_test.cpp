// The editing box over UTF-8 text and tabs: cursor moves, deletions, marking, wrapping
// and drawing go by whole characters as the walk reads them.

#include "services/forms/text_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/forms/text_editor/editor_script.h"

namespace krx::forms::testing {
namespace {

using Rows = std::vector<std::string>;

constexpr text::TextWalk kUtf8{text::Encoding::Utf8, 8};

TextEditor utf8Box(std::string_view text, int rows = 4, int cols = 10) {
    TextEditor editor(true);
    editor.setView(rows, cols);
    editor.setText(text);
    editor.setWalk(kUtf8);
    editor.setTypingForm(TypingForm{"\n", [](std::string_view utf8) { return std::optional<std::string>(utf8); }});
    return editor;
}

// The rows as the terminal would show them, in UTF-8 without trailing blanks.
Rows shown(const TextEditor& editor, int rows, int cols, term::ScreenBuffer* drawn = nullptr) {
    term::ScreenBuffer screen(rows, cols);
    editor.draw(Painter(screen), 7, 1, true);
    Rows out;
    for (int r = 0; r < rows; ++r) {
        std::string row = screen.rowUtf8(r);
        row.erase(row.find_last_not_of(' ') + 1);
        out.push_back(row);
    }
    if (drawn) *drawn = screen;
    return out;
}

struct WalkCase {
    const char* name;
    std::string initial;
    std::string script;
    std::string expected;  // state(): '|' the cursor, '^' the block's other end
};

TEST(TextEditorWalk, KeysMoveAndDeleteWholeCharacters) {
    const std::string euro = "\xe2\x82\xac";
    const std::string kanji = "\xe6\xbc\xa2";
    const std::string accented = "e\xcc\x81";  // e and a combining acute
    std::string marks8;  // more bytes than the box reads at a time
    for (int i = 0; i < 8; ++i) marks8 += "\xcc\x81";
    const std::vector<WalkCase> cases = {
        {"RightStepsOverAThreeByteCharacter", euro + "x", "{Right}", euro + "|x"},
        {"LeftStepsBackOverIt", euro + "x", "{End}{Left}{Left}", "|" + euro + "x"},
        {"BackspaceRemovesAWholeCharacter", "a" + euro, "{End}{BS}", "a|"},
        {"DeleteRemovesAWholeCharacter", euro + "a", "{Del}", "|a"},
        {"AMarkGoesWithItsLetter", accented + "x", "{Right}", accented + "|x"},
        {"BackspaceTakesTheLetterWithItsMark", "a" + accented, "{End}{BS}", "a|"},
        {"AWideCharacterIsOneStep", kanji + kanji, "{Right}{S-Right}", kanji + "^" + kanji + "|"},
        {"AnInvalidByteIsOneStep", "a\xff\xfe", "{End}{BS}", "a\xff|"},
        {"ACutSequenceGoesByteByByte", "\xe2\x82x", "{Right}{Right}", "\xe2\x82|x"},
        {"ATabIsOneStep", "\tx", "{Right}", "\t|x"},
        {"UndoPutsBackTheWholeCharacter", "a" + euro, "{End}{BS}{C-z}", "a" + euro + "|"},
        {"ShiftMarksWholeCharacters", euro + euro, "{S-Right}", "^" + euro + "|" + euro},
        // Edits that join bytes into one step leave the cursor on its edge.
        {"ALetterTypedBeforeALoneMarkTakesIt", "\xcc\x81x", "e", "e\xcc\x81|x"},
        {"ABackspaceThatJoinsASequenceStandsBeforeIt", "\xe2x\x82\xac", "{Right}{Right}{BS}", "|" + euro},
        {"DeleteTakesALetterWithAllItsMarks", "x" + marks8, "{Del}", "|"},
        {"ADeleteThatJoinsACutSequenceStandsBeforeIt", "x\xe2\x82\n\x80", "{Right}{Right}{Right}{Del}", "x|\xe2\x82\x80"},
    };
    for (const WalkCase& c : cases) {
        TextEditor editor = utf8Box(c.initial);
        std::string clipboard;
        run(editor, clipboard, c.script);
        EXPECT_EQ(state(editor), c.expected) << c.name;
    }
}

TEST(TextEditorWalk, TypedCharactersGoInAsTheirUtf8) {
    TextEditor editor = utf8Box("");
    std::string clipboard;
    for (const char32_t ch : std::u32string(U"5 € “q” 😀 漢")) editor.key(KeyEvent{Key::Char, ch, {}}, clipboard);
    EXPECT_EQ(editor.text(), "5 \xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d \xf0\x9f\x98\x80 \xe6\xbc\xa2");
    editor.key(KeyEvent{Key::Tab, 0, {}}, clipboard);
    EXPECT_EQ(editor.text().back(), '\t');
}

TEST(TextEditorWalk, EveryCharacterTakesItsCells) {
    TextEditor editor = utf8Box("a\xe6\xbc\xa2" "b\n\te\xcc\x81\n\xff!", 4, 12);
    EXPECT_EQ(shown(editor, 4, 12), (Rows{"a漢b", "        e\xcc\x81", "\xef\xbf\xbd!", ""}));
    term::ScreenBuffer screen(1, 1);
    shown(editor, 4, 12, &screen);
    // The invalid byte in the box's colours reversed.
    EXPECT_EQ(screen.at(2, 0).fg, 1);
    EXPECT_EQ(screen.at(2, 0).bg, 7);
    EXPECT_EQ(screen.at(0, 1).width, term::CellWidth::Two);
    EXPECT_EQ(screen.at(0, 2).width, term::CellWidth::Continuation);
}

TEST(TextEditorWalk, AWideCharacterNeverSplitsAcrossARowEnd) {
    // Nine cells of "a", then a wide one: it goes down whole.
    TextEditor editor = utf8Box(std::string(9, 'a') + "\xe6\xbc\xa2" "b", 3, 10);
    EXPECT_EQ(shown(editor, 3, 10), (Rows{"aaaaaaaaa", "漢b", ""}));
}

// A tab or a wide glyph in a box one cell wide: drawn cut at the view's edge, and the
// cursor after it on the row below, scrolled into the view.
TEST(TextEditorWalk, AStepWiderThanTheViewStaysInsideIt) {
    for (const std::string text : {"\t", "\xe6\xbc\xa2"}) {
        TextEditor editor = utf8Box(text, 1, 1);
        std::string clipboard;
        run(editor, clipboard, "{End}");
        term::ScreenBuffer screen(2, 3);
        const term::Cell mark{'#', 3, 4};
        screen.clear(mark);
        editor.draw(Painter(screen), 7, 1, true);
        EXPECT_EQ(screen.at(0, 1), mark) << text;
        EXPECT_EQ(screen.at(1, 0), mark) << text;
        EXPECT_EQ(screen.cursorRow(), 0) << text;
        EXPECT_EQ(screen.cursorCol(), 0) << text;
        run(editor, clipboard, "{Home}");
        editor.draw(Painter(screen), 7, 1, true);
        EXPECT_EQ(screen.at(0, 0), (term::Cell{' ', 7, 1})) << text;
        EXPECT_EQ(screen.at(0, 1), mark) << text;
    }
}

TEST(TextEditorWalk, WrappingCountsCellsNotBytes) {
    // Ten euro signs are thirty bytes but ten cells: one full row.
    std::string euros;
    for (int i = 0; i < 10; ++i) euros += "\xe2\x82\xac";
    TextEditor editor = utf8Box(euros + " x", 3, 10);
    EXPECT_EQ(shown(editor, 3, 10)[0], euros);
    // The blank past the edge goes down with the word, as with bytes.
    EXPECT_EQ(shown(editor, 3, 10)[1], " x");
}

TEST(TextEditorWalk, ATabReachesTheNextStopAndCountsItsCells) {
    TextEditor editor = utf8Box("ab\tc\td", 2, 20);
    EXPECT_EQ(shown(editor, 2, 20)[0], "ab      c       d");
    std::string clipboard;
    run(editor, clipboard, "{Right}{Right}{Right}");
    // The cursor after the tab stands on column 8.
    term::ScreenBuffer screen(1, 1);
    shown(editor, 2, 20, &screen);
    EXPECT_EQ(screen.cursorCol(), 8);
}

TEST(TextEditorWalk, UpAndDownKeepTheColumnInCells) {
    TextEditor editor = utf8Box("\xe6\xbc\xa2\xe6\xbc\xa2x\nabcdef", 3, 10);
    std::string clipboard;
    run(editor, clipboard, "{Right}{Right}{Down}");
    EXPECT_EQ(state(editor), "\xe6\xbc\xa2\xe6\xbc\xa2x\nabcd|ef");
    run(editor, clipboard, "{Left}{Up}");
    EXPECT_EQ(state(editor), "\xe6\xbc\xa2|\xe6\xbc\xa2x\nabcdef");
}

// Drawn into the same screen after every key, as a window draws it.
TEST(TextEditorWalk, TypingAtTheEndOfTheTextShowsInTheSameScreen) {
    TextEditor editor = utf8Box("ab\ncd\n", 4, 10);
    term::ScreenBuffer screen(4, 10);
    std::string clipboard;
    for (const char* key : {"{C-End}", "x", "\x82", "{Left}", "y", "{C-Home}", "z"}) {
        run(editor, clipboard, key);
        editor.draw(Painter(screen), 7, 1, true);
        // A copy draws afresh: what it drew before was into another screen.
        const TextEditor copy = editor;
        term::ScreenBuffer fresh(4, 10);
        copy.draw(Painter(fresh), 7, 1, true);
        EXPECT_EQ(screen, fresh) << key;
    }
    EXPECT_EQ(state(editor), "z|ab\ncd\nxy\xc3\xa9");
}

// The rows a long line's layout found under one walk are not the rows of another: after
// the walk changes, the cursor moves through the rows as the new walk lays them out.
TEST(TextEditorWalk, ANewWalkLaysOutTheRowsAnew) {
    std::string line;
    for (int i = 0; i < 12; ++i) line += "ab\tcd ";
    const text::TextWalk tabs{text::Encoding::Cp437, 8};
    const std::string keys = "{C-Home}{Down}{Down}{Down}{End}";
    std::string clipboard;
    TextEditor walked(true);
    walked.setView(3, 10);
    walked.setText(line);
    run(walked, clipboard, "{C-End}{C-Home}");  // every row start of the line learnt
    walked.setWalk(tabs);
    run(walked, clipboard, keys);
    TextEditor fresh(true);
    fresh.setView(3, 10);
    fresh.setText(line);
    fresh.setWalk(tabs);
    run(fresh, clipboard, keys);
    EXPECT_EQ(state(walked), state(fresh));
    EXPECT_EQ(shown(walked, 3, 10), shown(fresh, 3, 10));
}

// Bytes of no known set, one cell each, with tab stops: visudo's file under LANG=C.
TEST(TextEditorWalk, BytesWithTabStopsMoveThroughTheirLines) {
    TextEditor editor(true);
    editor.setView(23, 76);
    editor.setText("Defaults\tenv_reset\nroot\tALL=(ALL:ALL) ALL\n");
    editor.setWalk(text::TextWalk{text::Encoding::Cp437, 8});
    std::string clipboard;
    run(editor, clipboard, "{Down}{Down}x");
    EXPECT_EQ(state(editor), "Defaults\tenv_reset\nroot\tALL=(ALL:ALL) ALL\nx|");
}

}  // namespace
}  // namespace krx::forms::testing
