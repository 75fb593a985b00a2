// Random sessions on a box set up for UTF-8 text as the unix host sets it up: the walk
// in UTF-8 with tab stops every 8 columns, typing taken as the terminal's UTF-8, LF
// line ends. Held after every step to a model of the text and to the steps of a
// reference written apart from the walk.

#include "services/forms/text_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "services/text/utf8.h"
#include "tests/forms/text_editor/editor_script.h"
#include "tests/forms/text_editor/random_session.h"
#include "tests/forms/text_editor/reference_steps.h"

namespace krx::forms {
namespace {

using namespace krx::forms::testing;
using Result = TextEditor::Result;

TextEditor utf8Box() {
    TextEditor editor(true);
    editor.setWalk(text::TextWalk{text::Encoding::Utf8, 8});
    editor.setTypingForm(TypingForm{"\n", [](std::string_view utf8) { return std::optional<std::string>(utf8); }});
    return editor;
}

std::string utf8Of(char32_t ch) {
    std::string out;
    text::appendUtf8(out, ch);
    return out;
}

// A paste's line breaks (CR, LF or CR LF) become LF.
std::string withLf(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        out += bytes[i] == '\r' ? '\n' : bytes[i];
    }
    return out;
}

// Characters of every length: ASCII, two, three and four bytes, wide ones, combining
// marks (one of three bytes), tabs and line ends.
constexpr char32_t kCharacters[] = {U'a', U'b', U' ', U'.', U'\t', U'é', U'ß', U'€', U'–', U'“',
                                    U'漢', U'字', U'😀', U'𝄞', 0x301, 0x308, 0x20DD};

// Pieces of text that are not UTF-8, or only parts of it: stray continuation bytes,
// bytes that never start a character, sequences cut short, an overlong form, a
// surrogate, a C1 control; with a CR and a NUL.
constexpr std::string_view kBroken[] = {"\x80", "\xbf", "\xff", "\xc0\xaf", "\xe2\x82", "\xf0\x9f\x98",
                                        "\xed\xa0\x80", "\xc2\x85", "\xcc", "\r", std::string_view("\0", 1)};

class Session {
public:
    explicit Session(std::uint32_t seed) : m_editor(utf8Box()), m_random(seed) { m_editor.setView(m_rows, m_cols); }

    TextEditor& editor() { return m_editor; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // Mixed text: characters, line ends and, when asked, broken pieces.
    std::string randomText(int count, bool broken) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            const int choice = pick(20);
            if (broken && choice < 4) {
                out += kBroken[pick(sizeof kBroken / sizeof kBroken[0])];
            } else if (choice < 6) {
                out += pick(2) == 0 ? "\n" : "\r\n";
            } else {
                out += utf8Of(kCharacters[pick(sizeof kCharacters / sizeof kCharacters[0])]);
            }
        }
        return out;
    }

    char32_t randomCharacter() { return kCharacters[pick(sizeof kCharacters / sizeof kCharacters[0])]; }
    KeyEvent randomKey() { return testing::randomKey(*this, [this] { return randomCharacter(); }); }

    void step() {
        const std::string before = textOf(m_editor);
        const int kind = pick(100);
        Result result = Result::Handled;
        std::optional<std::string> expected;
        bool byWords = false;
        if (kind < 60) {
            const KeyEvent key = randomKey();
            const bool history = takesHistory(key);
            byWords = key.mods == Modifiers{.ctrl = true} && (key.key == Key::Delete || key.key == Key::Backspace);
            std::string clipboard = m_clipboard;
            if (!history && !byWords) expected = afterKey(before, key, clipboard);
            result = m_editor.key(key, m_clipboard);
            if (!history) {
                ASSERT_EQ(m_clipboard, clipboard);
            }
        } else if (kind < 72) {
            const std::string pasted = randomText(pick(100) < 3 ? 2000 : 5, false);
            expected = replaced(before, withLf(pasted));
            result = m_editor.paste(pasted);
        } else if (kind < 88) {
            result = randomMouse(*this, m_editor, m_rows, m_cols);
            expected = before;
        } else if (kind < 94) {
            m_rows = 1 + pick(6);
            m_cols = 1 + pick(12);
            m_editor.setView(m_rows, m_cols);
        } else {
            const std::string text = randomText(pick(10) == 0 ? 1500 : pick(30), true);
            m_editor.setText(text);
            expected = text;
        }
        const std::string after = textOf(m_editor);
        if (kind < 88) {
            EXPECT_EQ(result == Result::Changed, after != before);
        }
        if (expected) {
            ASSERT_EQ(after, *expected);
        }
        if (byWords) checkOneRangeRemoved(before, after);
        checkInvariants();
    }

private:
    // The block (or the cursor's place) replaced by `bytes`; an empty insertion, or one
    // past the limit, changes nothing.
    std::string replaced(const std::string& before, std::string_view bytes) const {
        const std::size_t from = m_editor.blockStart();
        const std::size_t to = m_editor.blockEnd();
        if (bytes.empty() || before.size() - (to - from) + bytes.size() > TextEditor::kLimit) return before;
        std::string after = before;
        after.replace(from, to - from, bytes);
        return after;
    }

    std::string removed(const std::string& before, std::size_t from, std::size_t to) const {
        std::string after = before;
        after.erase(from, to - from);
        return after;
    }

    // The text after a key, and in `clipboard` what the clipboard then holds.
    std::string afterKey(const std::string& before, const KeyEvent& key, std::string& clipboard) const {
        const Modifiers mods = key.mods;
        const bool plain = !mods.ctrl && !mods.alt;
        const bool block = m_editor.hasBlock();
        const std::size_t cursor = m_editor.cursor();
        const std::vector<bool> at = reference::stepStarts(before);
        switch (key.key) {
        case Key::Char:
            if (plain) return replaced(before, utf8Of(key.ch));
            if (mods == Modifiers{.ctrl = true} && key.ch == 'v') return replaced(before, clipboard);
            return before;
        case Key::Tab:
            return mods == Modifiers{} ? replaced(before, "\t") : before;
        case Key::Enter:
            return plain ? replaced(before, "\n") : before;
        case Key::Backspace:
            if (!plain) return before;
            if (block) return removed(before, m_editor.blockStart(), m_editor.blockEnd());
            return removed(before, reference::stepBefore(at, cursor), cursor);
        case Key::Delete:
            if (mods == Modifiers{.shift = true}) {
                if (block) clipboard = before.substr(m_editor.blockStart(), m_editor.blockEnd() - m_editor.blockStart());
                return removed(before, m_editor.blockStart(), m_editor.blockEnd());
            }
            if (mods != Modifiers{}) return before;
            if (block) return removed(before, m_editor.blockStart(), m_editor.blockEnd());
            if (cursor == before.size()) return before;
            return removed(before, cursor, cursor + reference::stepLength(before, cursor));
        case Key::Insert:
            if (mods == Modifiers{.shift = true}) return replaced(before, clipboard);
            if (mods == Modifiers{.ctrl = true} && block) {
                clipboard = before.substr(m_editor.blockStart(), m_editor.blockEnd() - m_editor.blockStart());
            }
            return before;
        default:
            return before;
        }
    }

    // Ctrl+Del and Ctrl+Backspace take out one run of whole steps. Where it slides
    // along equal bytes, one of its placings must be whole steps.
    void checkOneRangeRemoved(const std::string& before, const std::string& after) {
        ASSERT_LE(after.size(), before.size());
        const std::size_t cut = before.size() - after.size();
        if (cut == 0) return;
        std::size_t head = 0;
        while (head < after.size() && after[head] == before[head]) ++head;
        const std::vector<bool> at = reference::stepStarts(before);
        bool whole = false;
        for (std::size_t from = head + 1; from-- > 0 && !whole;) {
            if (before.compare(from + cut, std::string::npos, after, from) != 0) break;
            whole = at[from] && at[from + cut];
        }
        ASSERT_TRUE(whole) << "removed " << cut << " bytes at " << head;
    }

    void checkInvariants() {
        const std::string text = textOf(m_editor);
        m_starts = reference::stepStarts(text);
        ASSERT_LE(m_editor.cursor(), text.size());
        ASSERT_LE(m_editor.blockStart(), m_editor.blockEnd());
        ASSERT_LE(m_editor.blockEnd(), text.size());
        ASSERT_TRUE(m_starts[m_editor.cursor()]) << "cursor inside a character at " << m_editor.cursor() << " in " << ::testing::PrintToString(text);
        ASSERT_TRUE(m_starts[m_editor.blockStart()]) << "block start inside a character";
        ASSERT_TRUE(m_starts[m_editor.blockEnd()]) << "block end inside a character";
        // The line counted by LFs, the column by steps from the line's start.
        const std::size_t cursor = m_editor.cursor();
        const std::size_t lineStart = cursor == 0 ? 0 : text.rfind('\n', cursor - 1) + 1;
        std::size_t column = 1;
        for (std::size_t at = lineStart; at < cursor; at += reference::stepLength(text, at)) ++column;
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cursor), '\n'));
        ASSERT_EQ(m_editor.position(), (TextEditor::Position{lines + 1, column}));
        checkDrawing();
    }

    // Only the view is drawn, the cursor is inside it and never on the second cell of a
    // wide character, and drawing over the last drawing gives what a fresh one does.
    void checkDrawing() {
        term::ScreenBuffer fresh = markedScreen();
        drawAt(TextEditor(m_editor), fresh);
        expectOnlyTheViewDrawn(fresh, m_rows, m_cols);
        ASSERT_NE(fresh.at(fresh.cursorRow(), fresh.cursorCol()).width, term::CellWidth::Continuation)
            << "cursor " << m_editor.cursor() << " in " << ::testing::PrintToString(textOf(m_editor));
        if (pick(3) == 0) return;
        expectDrawnOverAsFresh(m_editor, m_kept, fresh, m_rows, m_cols);
    }

    TextEditor m_editor;
    term::ScreenBuffer m_kept = markedScreen();
    std::mt19937 m_random;
    std::string m_clipboard;
    std::vector<bool> m_starts{true};
    int m_rows = 1;
    int m_cols = 1;
};

class TextEditorWalkProperty : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(TextEditorWalkProperty, StepsAndTextHoldAfterEveryStep) {
    Session session(GetParam());
    for (int i = 0; i < 4000 && !::testing::Test::HasFatalFailure(); ++i) {
        SCOPED_TRACE(i);
        session.step();
    }
}

// Undoing every edit of a random session over broken UTF-8 gives back the text it
// started from byte for byte, and redoing them all gives the session's end.
TEST_P(TextEditorWalkProperty, UndoAllAndRedoAllRetraceTheSession) {
    Session session(GetParam());
    TextEditor& editor = session.editor();
    editor.setView(4, 7);
    const std::string start = session.randomText(40, true);
    editor.setText(start);
    expectUndoAllAndRedoAllRetrace(
        session, editor, start, 600, [&session] { return session.randomCharacter(); },
        [&session] { return session.randomText(3, false); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextEditorWalkProperty, ::testing::Values(20270102u, 7u, 1234u));

}  // namespace
}  // namespace krx::forms
