#include "services/forms/text_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "services/dos/runtime_error.h"
#include "services/text/charset.h"
#include "tests/forms/text_editor/editor_script.h"
#include "tests/forms/text_editor/random_session.h"
#include "tests/forms/text_editor/reference_rows.h"

namespace krx::forms {
namespace {

using namespace krx::forms::testing;
using Result = TextEditor::Result;

using reference::insidePair;

// The reference cell of a position; a position on none fails the test.
reference::Place refPlaceOf(const std::vector<reference::Row>& rows, std::size_t cols, std::size_t pos) {
    const reference::Place place = reference::placeOf(rows, cols, pos);
    if (!place.found) ADD_FAILURE() << "position " << pos << " is on no row";
    return place;
}

// What a key or paste should make of the text, the clipboard with it: the block (or,
// without one, the byte or line break beside the cursor) replaced. Undo and redo are
// not modelled here; each is checked against the other.
struct Model {
    std::string text;
    std::string clipboard;
};

std::string_view firstLine(std::string_view bytes) { return bytes.substr(0, bytes.find_first_of("\r\n")); }

// Bytes [from, to) become `bytes`; an empty insertion, or one past the limit, is refused.
Model replaced(const Model& before, std::size_t from, std::size_t to, std::string_view bytes) {
    if (bytes.empty() || before.text.size() - (to - from) + bytes.size() > TextEditor::kLimit) return before;
    Model after = before;
    after.text.replace(from, to - from, bytes);
    return after;
}

Model removed(const Model& before, std::size_t from, std::size_t to) {
    Model after = before;
    after.text.erase(from, to - from);
    return after;
}

bool pairAt(const std::string& text, std::size_t pos) { return text.compare(pos, 2, "\r\n") == 0; }

bool wordByte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Where Ctrl+Del and Ctrl+Backspace stop: the line end alone when at one, else past the
// blanks up to the line end and the word after them.
std::size_t wordEndOf(const std::string& text, std::size_t pos) {
    const auto lineEnd = [&](std::size_t at) { return text[at] == '\n' || pairAt(text, at); };
    if (pos < text.size() && lineEnd(pos)) return pos + (pairAt(text, pos) ? 2 : 1);
    while (pos < text.size() && !wordByte(text[pos]) && !lineEnd(pos)) ++pos;
    while (pos < text.size() && wordByte(text[pos])) ++pos;
    return pos;
}

std::size_t wordStartOf(const std::string& text, std::size_t pos) {
    if (pos > 0 && text[pos - 1] == '\n') return pos >= 2 && pairAt(text, pos - 2) ? pos - 2 : pos - 1;
    while (pos > 0 && !wordByte(text[pos - 1]) && text[pos - 1] != '\n') --pos;
    while (pos > 0 && wordByte(text[pos - 1])) --pos;
    return pos;
}

Model afterKey(const Model& before, const KeyEvent& key, bool multiLine, std::size_t cursor, std::size_t from,
               std::size_t to) {
    const Modifiers mods = key.mods;
    const bool plain = !mods.ctrl && !mods.alt;
    const bool block = from != to;
    const std::string_view clip = multiLine ? std::string_view(before.clipboard) : firstLine(before.clipboard);
    switch (key.key) {
    case Key::Char:
        // The character's code page 437 byte, as the box takes typing unless told.
        if (plain) {
            const auto byte = key.ch < 0x80 ? static_cast<std::uint8_t>(key.ch) : text::unicodeToCp437(key.ch).value();
            return replaced(before, from, to, std::string(1, static_cast<char>(byte)));
        }
        if (mods == Modifiers{.ctrl = true} && key.ch == 'v') return replaced(before, from, to, clip);
        return before;
    case Key::Enter:
        return multiLine && plain ? replaced(before, from, to, "\r\n") : before;
    case Key::Backspace:
        if (mods == Modifiers{.ctrl = true}) {
            return block ? removed(before, from, to) : removed(before, wordStartOf(before.text, cursor), cursor);
        }
        if (!plain) return before;
        if (block) return removed(before, from, to);
        if (cursor == 0) return before;
        return removed(before, cursor >= 2 && pairAt(before.text, cursor - 2) ? cursor - 2 : cursor - 1, cursor);
    case Key::Delete:
        if (mods == Modifiers{.shift = true}) {
            Model after = removed(before, from, to);
            if (block) after.clipboard = before.text.substr(from, to - from);
            return after;
        }
        if (mods == Modifiers{.ctrl = true}) {
            return block ? removed(before, from, to) : removed(before, cursor, wordEndOf(before.text, cursor));
        }
        if (mods != Modifiers{}) return before;
        if (block) return removed(before, from, to);
        if (cursor == before.text.size()) return before;
        return removed(before, cursor, cursor + (pairAt(before.text, cursor) ? 2 : 1));
    case Key::Insert:
        if (mods == Modifiers{.shift = true}) return replaced(before, from, to, clip);
        if (mods == Modifiers{.ctrl = true} && block) return {before.text, before.text.substr(from, to - from)};
        return before;
    default:
        return before;
    }
}

// A paste's line breaks become CR LF in a multi-line box; a one-line box keeps its first line.
Model afterPaste(const Model& before, std::string_view bytes, bool multiLine, std::size_t from, std::size_t to) {
    if (!multiLine) return replaced(before, from, to, firstLine(bytes));
    std::string inserted;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            inserted += "\r\n";
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            inserted += bytes[i];
        }
    }
    return replaced(before, from, to, inserted);
}

class Fuzz {
public:
    // Long lines are text with few line breaks, so that lines wrap over many rows.
    explicit Fuzz(bool multi, bool longLines = false, std::uint32_t seed = 20261223)
        : m_editor(multi), m_random(seed), m_longLines(longLines) {}

    void step() {
        const std::string before = textOf(m_editor);
        const std::size_t from = m_editor.blockStart();
        const std::size_t to = m_editor.blockEnd();
        const int kind = pick(100);
        bool local = false;  // the change must stay near the cursor or block
        Result result = Result::Handled;
        std::optional<Model> expected;
        if (kind < 60) {
            const KeyEvent key = randomKey();
            const bool undoes = (key.key == Key::Char && key.mods.ctrl && key.ch == 'z') ||
                                (key.key == Key::Backspace && key.mods.alt);
            const bool redoes = key.key == Key::Char && key.mods.ctrl && key.ch == 'y';
            // A word deleted may reach far from the cursor.
            const bool byWords = key.mods == Modifiers{.ctrl = true} &&
                                 (key.key == Key::Delete || key.key == Key::Backspace);
            local = !undoes && !redoes && !byWords;
            if (local) {
                expected = afterKey({before, m_clipboard}, key, m_editor.multiLine(), m_editor.cursor(), from, to);
            }
            result = m_editor.key(key, m_clipboard);
            if ((undoes || redoes) && result == Result::Changed) checkTakenBack(undoes, before);
        } else if (kind < 72) {
            const std::string bytes = randomBytes(pick(100) < 3 ? 20000 : 6);
            expected = afterPaste({before, m_clipboard}, bytes, m_editor.multiLine(), from, to);
            // Pasted as a terminal pastes the characters of these bytes.
            result = m_editor.paste(text::utf8FromCp437(bytes));
            local = true;
        } else if (kind < 90) {
            result = randomMouse(*this, m_editor, m_rows, m_cols);
            local = true;
        } else if (kind < 95) {
            m_rows = m_editor.multiLine() ? 1 + pick(6) : 1;
            m_cols = 1 + pick(12);
            m_editor.setView(m_rows, m_cols);
        } else if (kind < 99) {
            // Now and then a long text, so that edits move the gap far.
            const std::string text = randomBytes(pick(10) == 0 ? 3000 : pick(40));
            m_editor.setText(text);
            EXPECT_EQ(textOf(m_editor), text);
        } else {
            const std::string kept = textOf(m_editor);
            EXPECT_THROW(m_editor.setText(std::string(TextEditor::kLimit + 1 + pick(3), 'z')),
                         dos::RuntimeError);
            EXPECT_EQ(textOf(m_editor), kept);
        }
        if (kind < 90) {
            EXPECT_EQ(result == Result::Changed, textOf(m_editor) != before);
        }
        if (expected) {
            ASSERT_EQ(textOf(m_editor), expected->text);
            ASSERT_EQ(m_clipboard, expected->clipboard);
        }
        if (local && textOf(m_editor) != before) checkLocal(before, from, to);
        // Read whole now and then, which closes the gap; editing goes on from there.
        if (pick(16) == 0) {
            ASSERT_EQ(m_editor.text(), textOf(m_editor));
        }
        checkInvariants();
    }

    TextEditor& editor() { return m_editor; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::string randomBytes(int count) {
        static constexpr char kBytes[] = {'a', 'b', ' ', '\r', '\n', '\0', '\xFF', '.'};
        std::string out;
        for (int i = 0; i < count; ++i) {
            const char byte = kBytes[pick(sizeof kBytes)];
            out += m_longLines && (byte == '\r' || byte == '\n') && pick(200) != 0 ? 'w' : byte;
        }
        return out;
    }

    char32_t randomCharacter() { return character(randomBytes(1)[0]); }
    KeyEvent randomKey() { return testing::randomKey(*this, [this] { return randomCharacter(); }); }

private:
    // A key, paste or mouse event changes the text only around where the cursor and
    // block were: bytes before and after that stay as they were.
    void checkLocal(const std::string& before, std::size_t from, std::size_t to) {
        const std::string after = textOf(m_editor);
        const std::size_t keptBefore = from >= 2 ? from - 2 : 0;
        const std::size_t keptAfter = before.size() - std::min(before.size(), to + 2);
        ASSERT_GE(after.size(), keptBefore + keptAfter);
        EXPECT_EQ(before.compare(0, keptBefore, after, 0, keptBefore), 0);
        EXPECT_EQ(before.compare(before.size() - keptAfter, keptAfter, after,
                                 after.size() - keptAfter, keptAfter), 0);
    }

    // An undo is taken back by a redo and a redo by an undo, to the very same text.
    void checkTakenBack(bool undid, const std::string& before) {
        TextEditor copy = m_editor;
        std::string clipboard;
        copy.key({Key::Char, static_cast<char32_t>(undid ? 'y' : 'z'), {.ctrl = true}}, clipboard);
        ASSERT_EQ(textOf(copy), before);
    }

    void checkInvariants() {
        const std::string text = textOf(m_editor);
        ASSERT_LE(text.size(), TextEditor::kLimit);
        ASSERT_LE(m_editor.cursor(), text.size());
        ASSERT_LE(m_editor.blockEnd(), text.size());
        ASSERT_LE(m_editor.blockStart(), m_editor.blockEnd());
        ASSERT_FALSE(insidePair(text, m_editor.cursor()));
        ASSERT_FALSE(insidePair(text, m_editor.blockStart()));
        ASSERT_FALSE(insidePair(text, m_editor.blockEnd()));
        checkLines(text);
        const std::size_t cursor = m_editor.cursor();
        const std::size_t lineStart = cursor == 0 ? 0 : text.rfind('\n', cursor - 1) + 1;
        const TextEditor::Position position{
            1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cursor), '\n')),
            cursor - lineStart + 1};
        ASSERT_EQ(m_editor.position(), position);
        checkDrawing();
    }

    // The count of lines and where a line starts, against the text.
    void checkLines(const std::string& text) {
        const auto breaks = [&](std::size_t end) {
            return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        };
        const std::size_t lines = breaks(text.size()) + 1;
        ASSERT_EQ(m_editor.lineCount(), lines);
        const auto line = static_cast<std::size_t>(pick(static_cast<int>(lines) + 2));
        std::size_t start = 0;
        for (std::size_t n = 0; n < line && start < text.size(); ++n) {
            const std::size_t lf = text.find('\n', start);
            start = lf == std::string::npos ? text.size() : lf + 1;
        }
        ASSERT_EQ(m_editor.lineStartOf(line), line >= lines ? text.size() : start) << "line " << line;
    }

    // Drawn at (2, 3) on a screen marked all over: only the view changes, the screen
    // cursor lands inside it, and the rows are a window of the whole text's layout.
    void checkDrawing() {
        term::ScreenBuffer screen = markedScreen();
        // A copy draws the fresh screen, so the editor's own drawing stays the kept one's.
        drawAt(TextEditor(m_editor), screen);
        // The same drawn over the editor's last drawing; now and then several steps come
        // between two drawings, as in a burst of keys.
        if (pick(3) != 0) expectDrawnOverAsFresh(m_editor, m_kept, screen, m_rows, m_cols);
        expectOnlyTheViewDrawn(screen, m_rows, m_cols);
        const int cursorRow = screen.cursorRow() - kTop;
        const int cursorCol = screen.cursorCol() - kLeft;
        const auto shown = [&](int r) { return screen.rowText(kTop + r).substr(kLeft, m_cols); };
        const auto padded = [&](std::string bytes) {
            bytes.resize(static_cast<std::size_t>(m_cols), ' ');
            return bytes;
        };
        const std::string text = textOf(m_editor);
        const auto cols = static_cast<std::size_t>(m_cols);
        if (!m_editor.multiLine()) {
            ASSERT_GE(m_editor.cursor(), static_cast<std::size_t>(cursorCol));
            const std::size_t left = m_editor.cursor() - static_cast<std::size_t>(cursorCol);
            ASSERT_EQ(shown(0), padded(text.substr(left, cols)));
            return;
        }
        const std::vector<reference::Row> rows = reference::rowsOf(text, cols);
        const reference::Place cursorRef = refPlaceOf(rows, cols, m_editor.cursor());
        ASSERT_EQ(cursorRef.col, static_cast<std::size_t>(cursorCol));
        ASSERT_GE(cursorRef.row, static_cast<std::size_t>(cursorRow));
        const std::size_t top = cursorRef.row - static_cast<std::size_t>(cursorRow);
        for (int r = 0; r < m_rows; ++r) {
            const std::size_t ref = top + static_cast<std::size_t>(r);
            ASSERT_EQ(shown(r), padded(ref < rows.size() ? text.substr(rows[ref].start, rows[ref].length) : ""))
                << "row " << r;
        }
    }

    TextEditor m_editor;
    term::ScreenBuffer m_kept = markedScreen();
    std::mt19937 m_random;
    std::string m_clipboard;
    int m_rows = 1;
    int m_cols = 1;
    bool m_longLines;
};

class TextEditorProperty : public ::testing::TestWithParam<bool> {};

TEST_P(TextEditorProperty, InvariantsHoldAfterEveryStep) {
    Fuzz fuzz(GetParam());
    for (int i = 0; i < 4000 && !::testing::Test::HasFatalFailure(); ++i) {
        SCOPED_TRACE(i);
        fuzz.step();
    }
}

// Undoing every step of a random session gives back the text it started from, and
// redoing them all gives the session's end. A step that retyped its block as it was
// undoes without a change, so undo and redo are pressed more times than the session
// has steps rather than until one reports no change. The session stays far below the
// bytes of history undo keeps.
TEST_P(TextEditorProperty, UndoAllAndRedoAllRetraceTheSession) {
    // 23 and 297 retype a block as it was with more steps below it.
    static constexpr std::uint32_t kSeeds[] = {20261223, 23, 297};
    constexpr int kSteps = 600;
    for (const std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        Fuzz fuzz(GetParam(), false, seed);
        TextEditor& editor = fuzz.editor();
        editor.setView(4, 7);
        editor.setText("start\r\nof the\ntext");
        expectUndoAllAndRedoAllRetrace(
            fuzz, editor, "start\r\nof the\ntext", kSteps, [&fuzz] { return fuzz.randomCharacter(); },
            [&fuzz] { return fuzz.randomBytes(4); });
    }
}

// Lines that wrap over many rows, where the rows walked are held (RowStarts): the view
// stays a window of the whole text's layout after every step.
TEST(TextEditorLongLines, InvariantsHoldAfterEveryStep) {
    Fuzz fuzz(true, true);
    for (int i = 0; i < 4000 && !::testing::Test::HasFatalFailure(); ++i) {
        SCOPED_TRACE(i);
        fuzz.step();
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, TextEditorProperty, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MultiLine" : "OneLine"; });

}  // namespace
}  // namespace krx::forms
