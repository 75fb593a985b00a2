// Any sequence of keys, pastes, mouse events, view sizes and texts, played on a
// multi-line and on a one-line editing box. After every step: the text is at most
// 32767 bytes; the cursor and the block are inside it and never between a CR and its
// LF; an edit replaces exactly the range its key names (the block, or the character
// before or after the cursor, or the word Ctrl+Del or Ctrl+Backspace deletes) by exactly
// what it inserts, or is refused whole, and
// leaves every other byte as it was; the clipboard holds what was cut or copied;
// drawing touches only the inner area, fills it with glyph cells in the box's two
// colours, and shows the text as the layout lays it out; setText round-trips.
// Undo and redo are checked against each other and, at the end, undoing everything
// gives back the text last set.
//
// With bit 7 of byte 0 set, the multi-line box alone is played, set up for UTF-8 text as
// the unix host sets it up (tab stops every 8, typing taken as UTF-8, LF line ends);
// then the cursor and the block never stand inside a character, Backspace and Delete
// take one step of a reference written apart from the walk, typing puts in the
// character's UTF-8, a paste its bytes as they are, and every other byte stays.
//
// Input encoding: byte 0 gives the colours (low nibble foreground, bits 4-6 background)
// and the mode (bit 7). Then operations, each one opcode byte and its operands:
//   0x20-0xFF        type that byte (in UTF-8: 0x80-0xFF type one of a set of
//                    characters of two to four bytes, wide ones and marks)
//   0x00 K M [C]     key K % 27 in the order of term::Key (0 is Char, then C is its
//                    byte), modifiers M: bit 0 Shift, bit 1 Ctrl, bit 2 Alt
//   0x01 L H bytes   paste (L + 256 H) bytes
//   0x02 A M R C     mouse action A % 6 in the order of term::MouseAction, modifiers M,
//                    at view row R and column C (signed bytes)
//   0x03 R C         setView(R % 40 - 1, C % 100 - 1)
//   0x04 L H bytes   setText of (L + 256 H) bytes
//   0x05 N P[8]      setText of N * 160 bytes repeating the pattern P (past the limit
//                    from N = 205)
//   0x06 N P[8]      paste of N * 160 bytes repeating P
//   0x07 N K M       key K % 26 + 1 (not Char) with modifiers M, pressed N + 1 times
//   0x08 BS   0x09 Del     0x0A C-Ins   0x0B C-Left  0x0C C-Right  0x0D Enter
//   0x0E S-End 0x0F S-Home 0x10 Left    0x11 Right   0x12 Up       0x13 Down
//   0x14 Home 0x15 End     0x16 PgUp    0x17 PgDn    0x18 S-Left   0x19 S-Right
//   0x1A S-Up 0x1B S-Down  0x1C S-Del   0x1D S-Ins   0x1E C-z      0x1F C-y
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "services/dos/runtime_error.h"
#include "services/forms/text_editor.h"
#include "services/terminal/events.h"
#include "services/terminal/screen_buffer.h"
#include "services/text/charset.h"
#include "services/text/cp437.h"
#include "services/text/letters.h"
#include "tests/forms/text_editor/reference_rows.h"
#include "tests/forms/text_editor/reference_steps.h"
#include "services/text/utf8.h"

namespace {

// A byte of the input as the character a terminal sends for it, and that character as
// the code page 437 byte the box takes it as.
char32_t character(std::uint8_t byte) { return byte < 0x80 ? byte : krx::text::cp437ToUnicode(byte); }
std::string cp437Of(char32_t ch) {
    return std::string(1, static_cast<char>(ch < 0x80 ? ch : krx::text::unicodeToCp437(ch).value()));
}

// What a byte types in UTF-8 mode: ASCII itself, else a character of two to four bytes,
// a wide one or a combining mark.
constexpr char32_t kUtf8Characters[] = {U'é', U'ß', U'€', U'–', U'“', U'漢', U'字', U'😀', U'𝄞', 0x301, 0x308, 0x20DD};
char32_t utf8Character(std::uint8_t byte) {
    return byte < 0x80 ? byte : kUtf8Characters[byte % (sizeof kUtf8Characters / sizeof kUtf8Characters[0])];
}
std::string utf8Of(char32_t ch) {
    std::string out;
    krx::text::appendUtf8(out, ch);
    return out;
}

namespace reference = krx::forms::reference;
using krx::forms::TextEditor;
using krx::fuzz::FuzzInput;
using krx::term::Key;
using krx::term::KeyEvent;
using krx::term::Modifiers;
using krx::term::MouseAction;
using krx::term::MouseEvent;
using Result = TextEditor::Result;

// The text read where it lies, which leaves the gap where the edits put it.
std::string textOf(const TextEditor& editor) { return editor.pieces().joined(); }

constexpr std::size_t kLimit = TextEditor::kLimit;
// Undo keeps steps within 1 MiB; below this many bytes of edits nothing was dropped.
// Each step counts its bytes and its bookkeeping, far below 256 bytes.
constexpr std::size_t kUntrimmedHistory = std::size_t{1} << 20;
constexpr std::size_t kStepOverhead = 256;
// Undo and redo are checked on a copy of the box while its history is this small.
constexpr std::size_t kCopyHistoryLimit = std::size_t{1} << 16;
// The drawn rows are compared with a layout of the whole text up to this size.
constexpr std::size_t kLayoutCheckLimit = 2048;

struct KeyOp {
    KeyEvent key;
    std::size_t count = 1;
};
struct PasteOp {
    std::string bytes;
};
struct MouseOp {
    MouseEvent event;
    int row;
    int col;
};
struct ViewOp {
    int rows;
    int cols;
};
struct TextOp {
    std::string bytes;
};
using Op = std::variant<KeyOp, PasteOp, MouseOp, ViewOp, TextOp>;

// Two bytes, low first.
std::size_t length(FuzzInput& in) {
    const std::size_t low = in.byte();
    return low + 256 * std::size_t{in.byte()};
}

std::string bytes(FuzzInput& in, std::size_t count) { return std::string(in.bytes(count)); }

// N * 160 bytes repeating an 8-byte pattern: N, then the pattern.
std::string pattern(FuzzInput& in) {
    const std::size_t count = std::size_t{in.byte()} * 160;
    std::string unit = bytes(in, 8);
    if (unit.empty()) unit = "x";
    std::string out;
    out.reserve(count);
    while (out.size() < count) out += unit;
    out.resize(count);
    return out;
}

Modifiers modifiers(std::uint8_t bits) { return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}; }

KeyEvent shortcut(std::uint8_t op) {
    constexpr Modifiers kShift{.shift = true};
    constexpr Modifiers kCtrl{.ctrl = true};
    switch (op) {
    case 0x08: return {Key::Backspace, 0, {}};
    case 0x09: return {Key::Delete, 0, {}};
    case 0x0A: return {Key::Insert, 0, kCtrl};
    case 0x0B: return {Key::Left, 0, kCtrl};
    case 0x0C: return {Key::Right, 0, kCtrl};
    case 0x0D: return {Key::Enter, 0, {}};
    case 0x0E: return {Key::End, 0, kShift};
    case 0x0F: return {Key::Home, 0, kShift};
    case 0x10: return {Key::Left, 0, {}};
    case 0x11: return {Key::Right, 0, {}};
    case 0x12: return {Key::Up, 0, {}};
    case 0x13: return {Key::Down, 0, {}};
    case 0x14: return {Key::Home, 0, {}};
    case 0x15: return {Key::End, 0, {}};
    case 0x16: return {Key::PageUp, 0, {}};
    case 0x17: return {Key::PageDown, 0, {}};
    case 0x18: return {Key::Left, 0, kShift};
    case 0x19: return {Key::Right, 0, kShift};
    case 0x1A: return {Key::Up, 0, kShift};
    case 0x1B: return {Key::Down, 0, kShift};
    case 0x1C: return {Key::Delete, 0, kShift};
    case 0x1D: return {Key::Insert, 0, kShift};
    case 0x1E: return {Key::Char, 'z', kCtrl};
    default: return {Key::Char, 'y', kCtrl};
    }
}

std::vector<Op> parse(FuzzInput& in, bool utf8) {
    const auto character = [utf8](std::uint8_t byte) { return utf8 ? utf8Character(byte) : ::character(byte); };
    std::vector<Op> ops;
    while (!in.done()) {
        const std::uint8_t op = in.byte();
        if (op >= 0x20) {
            ops.emplace_back(KeyOp{{Key::Char, character(op), {}}});
            continue;
        }
        switch (op) {
        case 0x00: {
            const auto key = static_cast<Key>(in.byte() % 27);
            const Modifiers mods = modifiers(in.byte());
            const char32_t ch = key == Key::Char ? character(in.byte()) : 0;
            ops.emplace_back(KeyOp{{key, ch, mods}});
            break;
        }
        case 0x01: ops.emplace_back(PasteOp{bytes(in, length(in))}); break;
        case 0x02: {
            const auto action = static_cast<MouseAction>(in.byte() % 6);
            const Modifiers mods = modifiers(in.byte());
            const int row = static_cast<std::int8_t>(in.byte());
            const int col = static_cast<std::int8_t>(in.byte());
            ops.emplace_back(MouseOp{{action, 0, 0, mods}, row, col});
            break;
        }
        case 0x03: {
            const int rows = in.byte() % 40 - 1;
            ops.emplace_back(ViewOp{rows, in.byte() % 100 - 1});
            break;
        }
        case 0x04: ops.emplace_back(TextOp{bytes(in, length(in))}); break;
        case 0x05: ops.emplace_back(TextOp{pattern(in)}); break;
        case 0x06: ops.emplace_back(PasteOp{pattern(in)}); break;
        case 0x07: {
            const std::size_t count = std::size_t{in.byte()} + 1;
            const auto key = static_cast<Key>(in.byte() % 26 + 1);
            ops.emplace_back(KeyOp{{key, 0, modifiers(in.byte())}, count});
            break;
        }
        default: ops.emplace_back(KeyOp{shortcut(op)}); break;
        }
    }
    return ops;
}

using reference::insidePair;

std::string firstLine(std::string_view bytes) {
    return std::string(bytes.substr(0, bytes.find_first_of("\r\n")));
}

std::string withLineEnds(std::string_view bytes, std::string_view lineEnd) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            out += lineEnd;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

bool wordByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= '0' && b <= '9') || krx::text::isCp437Letter(b);
}

bool lineEndAt(const std::string& text, std::size_t pos) {
    return text[pos] == '\n' || text.compare(pos, 2, "\r\n") == 0;
}

// Where Ctrl+Del and Ctrl+Backspace stop: the line end alone when at one, else past the
// blanks up to the line end and the word after them (before them).
std::size_t wordEndOf(const std::string& text, std::size_t pos) {
    if (pos < text.size() && lineEndAt(text, pos)) return pos + (text[pos] == '\r' ? 2 : 1);
    while (pos < text.size() && !wordByte(text[pos]) && !lineEndAt(text, pos)) ++pos;
    while (pos < text.size() && wordByte(text[pos])) ++pos;
    return pos;
}

std::size_t wordStartOf(const std::string& text, std::size_t pos) {
    if (pos > 0 && text[pos - 1] == '\n') return pos >= 2 && text[pos - 2] == '\r' ? pos - 2 : pos - 1;
    while (pos > 0 && !wordByte(text[pos - 1]) && text[pos - 1] != '\n') --pos;
    while (pos > 0 && wordByte(text[pos - 1])) --pos;
    return pos;
}

// What one step may do to the text, read from the editing box's contract.
struct Expected {
    enum class Kind {
        Same,     // the text stays as it is
        Replace,  // [from, to) becomes `inserted`, unless that passes the limit
        History,  // undo or redo
        Words,    // Ctrl+Del or Ctrl+Backspace in UTF-8: whole steps after (before) the cursor
    };
    Kind kind = Kind::Same;
    std::size_t from = 0;
    std::size_t to = 0;
    std::string inserted;
    bool copies = false;  // the block goes to the clipboard
    bool undo = false;    // History: an undo rather than a redo
    bool moves = false;   // a cursor key: Shift keeps the block's far end, else no block
    bool extends = false;
    bool backward = false;  // Words: before the cursor
};

class Session {
public:
    Session(bool multiLine, int fg, int bg, bool utf8 = false) : m_editor(multiLine), m_fg(fg), m_bg(bg), m_utf8(utf8) {
        if (!utf8) return;
        m_editor.setWalk(krx::text::TextWalk{krx::text::Encoding::Utf8, 8});
        m_editor.setTypingForm({"\n", [](std::string_view typed) { return std::optional<std::string>(typed); }});
    }

    void play(const std::vector<Op>& ops) {
        for (const Op& op : ops) {
            std::visit([this](const auto& o) { step(o); }, op);
            checkState();
            checkDrawing();
        }
        checkUndoAll();
    }

private:
    struct Snapshot {
        std::string text;
        std::size_t cursor;
        std::size_t blockStart;
        std::size_t blockEnd;
        bool operator==(const Snapshot&) const = default;
    };

    void step(const KeyOp& op) {
        for (std::size_t i = 0; i < op.count; ++i) {
            const Expected expected = expectKey(op.key);
            apply(expected, [&] { return m_editor.key(op.key, m_clipboard); });
        }
    }

    void step(const PasteOp& op) {
        Expected expected;
        if (m_utf8) {
            apply(replaceBlock(withLineEnds(op.bytes, "\n")), [&] { return m_editor.paste(op.bytes); });
            return;
        }
        const bool tooLong = m_editor.multiLine() && op.bytes.size() > kLimit;
        if (!tooLong) {
            expected = replaceBlock(m_editor.multiLine() ? withLineEnds(op.bytes, "\r\n") : firstLine(op.bytes));
        }
        apply(expected, [&] { return m_editor.paste(krx::text::utf8FromCp437(op.bytes)); });
    }

    void step(const MouseOp& op) {
        const Snapshot before = snapshot();
        const Result result = m_editor.mouse(op.event, op.row, op.col);
        if (textOf(m_editor) != before.text || result == Result::Changed) __builtin_trap();
        if (result == Result::Ignored && snapshot() != before) __builtin_trap();
        switch (op.event.action) {
        case MouseAction::Press:
        case MouseAction::DoubleClick: checkMove(before, op.event.mods.shift); break;
        case MouseAction::Drag: checkMove(before, true); break;
        case MouseAction::Release:
            if (snapshot() != before) __builtin_trap();
            break;
        case MouseAction::WheelUp:
        case MouseAction::WheelDown:
            if (result == Result::Handled) checkMove(before, false);
            break;
        }
    }

    // After a move the block runs from where it was anchored when extending, and there
    // is none otherwise.
    void checkMove(const Snapshot& before, bool extend) const {
        if (!extend) {
            if (m_editor.hasBlock()) __builtin_trap();
            return;
        }
        const std::size_t anchor = before.cursor == before.blockStart ? before.blockEnd : before.blockStart;
        const std::size_t now = m_editor.cursor() == m_editor.blockStart() ? m_editor.blockEnd() : m_editor.blockStart();
        if (m_editor.hasBlock() ? now != anchor : m_editor.cursor() != anchor) __builtin_trap();
    }

    void step(const ViewOp& op) {
        const Snapshot before = snapshot();
        m_editor.setView(op.rows, op.cols);
        m_rows = std::max(op.rows, 1);
        m_cols = std::max(op.cols, 1);
        if (snapshot() != before) __builtin_trap();
    }

    void step(const TextOp& op) {
        if (op.bytes.size() > kLimit) {
            const Snapshot before = snapshot();
            try {
                m_editor.setText(op.bytes);
                __builtin_trap();
            } catch (const krx::dos::RuntimeError& error) {
                if (error.number() != krx::dos::ErrorNumber::IllegalFunctionCall) __builtin_trap();
            }
            if (snapshot() != before) __builtin_trap();
            return;
        }
        m_editor.setText(op.bytes);
        if (textOf(m_editor) != op.bytes || m_editor.cursor() != 0 || m_editor.hasBlock()) __builtin_trap();
        m_baseline = op.bytes;
        m_historyBytes = 0;
        m_steps = 0;
    }

    Snapshot snapshot() const {
        return {textOf(m_editor), m_editor.cursor(), m_editor.blockStart(), m_editor.blockEnd()};
    }

    Expected replaceBlock(std::string inserted) {
        Expected e;
        if (inserted.empty()) return e;
        e.kind = Expected::Kind::Replace;
        e.from = m_editor.blockStart();
        e.to = m_editor.blockEnd();
        e.inserted = std::move(inserted);
        return e;
    }

    Expected removeRange(std::size_t from, std::size_t to) {
        Expected e;
        if (from == to) return e;
        e.kind = Expected::Kind::Replace;
        e.from = from;
        e.to = to;
        return e;
    }

    Expected removeWords(bool backward) {
        Expected e;
        e.kind = Expected::Kind::Words;
        e.backward = backward;
        return e;
    }

    // The step before or after pos, as the reference reads the text.
    std::size_t stepBackFrom(const std::string& text, std::size_t pos) const {
        if (!m_utf8) return pos - (pos >= 2 && text.compare(pos - 2, 2, "\r\n") == 0 ? 2 : 1);
        return reference::stepBefore(reference::stepStarts(text), pos);
    }
    std::size_t stepOnFrom(const std::string& text, std::size_t pos) const {
        if (!m_utf8) return pos + (text.compare(pos, 2, "\r\n") == 0 ? 2 : 1);
        return pos + reference::stepLength(text, pos);
    }

    Expected expectKey(const KeyEvent& key) {
        const std::string& text = textOf(m_editor);
        const Modifiers mods = key.mods;
        const bool plain = !mods.ctrl && !mods.alt;
        const bool ctrlOnly = mods == Modifiers{.ctrl = true};
        const bool block = m_editor.hasBlock();
        const std::size_t cursor = m_editor.cursor();
        const std::string clip = m_editor.multiLine() ? m_clipboard : firstLine(m_clipboard);
        Expected history;
        history.kind = Expected::Kind::History;
        history.undo = key.key == Key::Backspace || key.ch == 'z';
        switch (key.key) {
        case Key::Char:
            if (plain) return replaceBlock(m_utf8 ? utf8Of(key.ch) : cp437Of(key.ch));
            if (ctrlOnly && (key.ch == 'z' || key.ch == 'y')) return history;
            if (ctrlOnly && key.ch == 'v') return replaceBlock(clip);
            return {};
        case Key::Enter:
            return m_editor.multiLine() && plain ? replaceBlock(m_utf8 ? "\n" : "\r\n") : Expected{};
        case Key::Backspace:
            if (mods == Modifiers{.alt = true}) return history;
            if (ctrlOnly) {
                if (block) return removeRange(m_editor.blockStart(), m_editor.blockEnd());
                if (m_utf8) return removeWords(true);
                return removeRange(wordStartOf(text, cursor), cursor);
            }
            if (!plain) return {};
            if (block) return removeRange(m_editor.blockStart(), m_editor.blockEnd());
            if (cursor == 0) return {};
            return removeRange(stepBackFrom(text, cursor), cursor);
        case Key::Delete: {
            if (ctrlOnly) {
                if (block) return removeRange(m_editor.blockStart(), m_editor.blockEnd());
                if (m_utf8) return removeWords(false);
                return removeRange(cursor, wordEndOf(text, cursor));
            }
            if (!plain) return {};
            if (!mods.shift) {
                if (block) return removeRange(m_editor.blockStart(), m_editor.blockEnd());
                if (cursor == text.size()) return {};
                return removeRange(cursor, stepOnFrom(text, cursor));
            }
            Expected e = removeRange(m_editor.blockStart(), m_editor.blockEnd());
            e.copies = block;
            return e;
        }
        case Key::Tab:
            if (m_utf8 && mods == Modifiers{}) return replaceBlock("\t");
            return Expected{};
        case Key::Insert: {
            if (mods == Modifiers{.shift = true}) return replaceBlock(clip);
            Expected e;
            e.copies = ctrlOnly && block;
            return e;
        }
        default: {
            Expected e;
            e.moves = true;
            e.extends = mods.shift;
            return e;
        }
        }
    }

    template <typename Action>
    void apply(const Expected& expected, Action action) {
        const Snapshot before = snapshot();
        std::string clipboard = m_clipboard;
        if (expected.copies) clipboard = before.text.substr(before.blockStart, before.blockEnd - before.blockStart);
        const Result result = action();
        const std::string& after = textOf(m_editor);
        if ((result == Result::Changed) != (after != before.text)) __builtin_trap();
        if (result == Result::Ignored && snapshot() != before) __builtin_trap();
        if (m_clipboard != clipboard) __builtin_trap();
        if (expected.moves && result == Result::Handled) checkMove(before, expected.extends);

        switch (expected.kind) {
        case Expected::Kind::Same:
            if (after != before.text) __builtin_trap();
            break;
        case Expected::Kind::Replace:
            checkReplace(before, expected);
            break;
        case Expected::Kind::History:
            if (result == Result::Changed && m_historyBytes < kCopyHistoryLimit) {
                checkReversible(expected.undo, before.text);
            }
            break;
        case Expected::Kind::Words:
            checkWordsRemoved(before, expected.backward);
            break;
        }
    }

    // One run of whole steps ending (starting) at the cursor is gone; the rest stays.
    void checkWordsRemoved(const Snapshot& before, bool backward) {
        const std::string& after = textOf(m_editor);
        if (after.size() > before.text.size()) __builtin_trap();
        const std::size_t cut = before.text.size() - after.size();
        if (backward && cut > before.cursor) __builtin_trap();
        const std::size_t from = backward ? before.cursor - cut : before.cursor;
        if (after.compare(0, from, before.text, 0, from) != 0) __builtin_trap();
        if (after.compare(from, std::string::npos, before.text, from + cut, std::string::npos) != 0) __builtin_trap();
        const std::vector<bool> starts = reference::stepStarts(before.text);
        if (!starts[from] || !starts[from + cut]) __builtin_trap();
        if (cut > 0) {
            m_historyBytes += cut + kStepOverhead;
            ++m_steps;
        }
    }

    // The bytes before `from` and from `to` on are as they were, and between them stands
    // exactly what was inserted; or, past the limit, nothing changed at all.
    void checkReplace(const Snapshot& before, const Expected& e) {
        const std::string& after = textOf(m_editor);
        const std::size_t removed = e.to - e.from;
        if (before.text.size() - removed + e.inserted.size() > kLimit) {
            if (snapshot() != before) __builtin_trap();
            return;
        }
        const std::size_t kept = before.text.size() - e.to;
        if (after.size() != e.from + e.inserted.size() + kept) __builtin_trap();
        if (after.compare(0, e.from, before.text, 0, e.from) != 0) __builtin_trap();
        if (after.compare(e.from + e.inserted.size(), kept, before.text, e.to, kept) != 0) __builtin_trap();
        if (after.compare(e.from, e.inserted.size(), e.inserted) != 0) __builtin_trap();
        // The cursor follows what was inserted, stepping off a CR LF the edit has joined
        // towards the side it came from.
        std::size_t cursor = e.from + e.inserted.size();
        if (insidePair(after, cursor)) cursor = e.inserted.empty() ? cursor - 1 : cursor + 1;
        // So it steps off a character the edit has joined.
        if (m_utf8 && !reference::stepStarts(after)[cursor]) {
            const std::vector<bool> starts = reference::stepStarts(after);
            const std::size_t start = reference::stepBefore(starts, cursor);
            cursor = e.inserted.empty() ? start : start + reference::stepLength(after, start);
        }
        if (m_editor.cursor() != cursor || m_editor.hasBlock()) __builtin_trap();
        if (after != before.text) {
            m_historyBytes += removed + e.inserted.size() + kStepOverhead;
            ++m_steps;
        }
    }

    // An undo is taken back by a redo and a redo by an undo, to the very same text.
    void checkReversible(bool undo, const std::string& before) const {
        TextEditor copy = m_editor;
        std::string clipboard;
        copy.key({Key::Char, undo ? std::uint8_t{'y'} : std::uint8_t{'z'}, {.ctrl = true}}, clipboard);
        if (textOf(copy) != before) __builtin_trap();
    }

    void checkState() const {
        const std::string& text = textOf(m_editor);
        if (text.size() > kLimit) __builtin_trap();
        if (m_editor.cursor() > text.size() || m_editor.blockEnd() > text.size()) __builtin_trap();
        if (m_editor.blockStart() > m_editor.blockEnd()) __builtin_trap();
        if (m_editor.cursor() != m_editor.blockStart() && m_editor.cursor() != m_editor.blockEnd()) __builtin_trap();
        if (insidePair(text, m_editor.blockStart()) || insidePair(text, m_editor.blockEnd())) __builtin_trap();
        if (m_utf8) {
            const std::vector<bool> starts = reference::stepStarts(text);
            if (!starts[m_editor.blockStart()] || !starts[m_editor.blockEnd()]) __builtin_trap();
            if (m_editor.position().column != columnOf(text, m_editor.cursor())) __builtin_trap();
        }
    }

    // The cursor's column in steps from its line's start, from 1.
    static std::size_t columnOf(const std::string& text, std::size_t cursor) {
        const std::size_t lf = cursor == 0 ? std::string::npos : text.rfind('\n', cursor - 1);
        std::size_t column = 1;
        for (std::size_t at = lf == std::string::npos ? 0 : lf + 1; at < cursor; at += reference::stepLength(text, at)) {
            ++column;
        }
        return column;
    }

    // Drawn at (2, 3) on a larger screen marked all over with a cell the box cannot make.
    void checkDrawing() const {
        constexpr int kTop = 2;
        constexpr int kLeft = 3;
        const krx::term::Cell mark{0xB0, 200, 200};
        krx::term::ScreenBuffer focused(m_rows + 2 * kTop, m_cols + 2 * kLeft);
        focused.clear(mark);
        krx::term::ScreenBuffer unfocused = focused;
        // Clipped only by the screen, so a cell drawn outside the view would show.
        const auto area = [&](krx::term::ScreenBuffer& screen) {
            return krx::forms::Painter(screen).area(kTop, kLeft, screen.rows() - kTop, screen.cols() - kLeft);
        };
        m_editor.draw(area(focused), m_fg, m_bg, true);
        m_editor.draw(area(unfocused), m_fg, m_bg, false);

        for (int r = 0; r < focused.rows(); ++r) {
            for (int c = 0; c < focused.cols(); ++c) {
                const krx::term::Cell& cell = focused.at(r, c);
                const bool inside = r >= kTop && r < kTop + m_rows && c >= kLeft && c < kLeft + m_cols;
                if (!inside) {
                    if (cell != mark) __builtin_trap();
                    continue;
                }
                const bool plain = cell.fg == m_fg && cell.bg == m_bg;
                const bool marked = cell.fg == m_bg && cell.bg == m_fg;
                if (!plain && !marked) __builtin_trap();
            }
        }
        if (!focused.cursorVisible()) __builtin_trap();
        const int cursorRow = focused.cursorRow() - kTop;
        const int cursorCol = focused.cursorCol() - kLeft;
        if (cursorRow < 0 || cursorRow >= m_rows || cursorCol < 0 || cursorCol >= m_cols) __builtin_trap();
        // Unfocused, the same cells and no cursor.
        if (unfocused.cursorVisible()) __builtin_trap();
        unfocused.setCursor(focused.cursorRow(), focused.cursorCol(), true);
        if (unfocused != focused) __builtin_trap();

        if (m_utf8) {
            // The layout in cells is the walk's own; the cursor at least is on a glyph's first cell.
            if (focused.at(focused.cursorRow(), focused.cursorCol()).width == krx::term::CellWidth::Continuation) {
                __builtin_trap();
            }
        } else if (m_editor.multiLine()) {
            if (textOf(m_editor).size() <= kLayoutCheckLimit) checkRows(focused, kTop, kLeft, cursorRow, cursorCol);
        } else {
            checkLine(focused, kTop, kLeft, cursorCol);
        }
    }

    // One cell of text position `pos` (or of the line break after a row, when `pos`
    // is where the break starts and `glyph` is a blank).
    void checkCell(const krx::term::Cell& cell, std::uint8_t glyph, bool marked) const {
        const krx::term::Cell want = krx::term::Cell::cp437(glyph, marked ? m_bg : m_fg, marked ? m_fg : m_bg);
        if (cell != want) __builtin_trap();
    }

    bool inBlock(std::size_t pos) const { return pos >= m_editor.blockStart() && pos < m_editor.blockEnd(); }

    void checkLine(const krx::term::ScreenBuffer& screen, int top, int left, int cursorCol) const {
        const std::string& text = textOf(m_editor);
        const std::size_t start = m_editor.cursor() - static_cast<std::size_t>(cursorCol);
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_cols; ++c) {
                const std::size_t pos = start + static_cast<std::size_t>(c);
                const bool shown = r == 0 && pos < text.size();
                checkCell(screen.at(top + r, left + c), shown ? static_cast<std::uint8_t>(text[pos]) : ' ',
                          shown && inBlock(pos));
            }
        }
    }

    void checkRows(const krx::term::ScreenBuffer& screen, int top, int left, int cursorRow, int cursorCol) const {
        const std::string& text = textOf(m_editor);
        const std::vector<reference::Row> rows = reference::rowsOf(text, static_cast<std::size_t>(m_cols));
        const std::size_t cursor = m_editor.cursor();
        const reference::Place at = reference::placeOf(rows, static_cast<std::size_t>(m_cols), cursor);
        if (!at.found) __builtin_trap();
        if (at.col != static_cast<std::size_t>(cursorCol)) __builtin_trap();
        if (at.row < static_cast<std::size_t>(cursorRow)) __builtin_trap();
        const std::size_t first = at.row - static_cast<std::size_t>(cursorRow);
        for (int r = 0; r < m_rows; ++r) {
            const std::size_t ref = first + static_cast<std::size_t>(r);
            for (int c = 0; c < m_cols; ++c) {
                const krx::term::Cell& cell = screen.at(top + r, left + c);
                const auto col = static_cast<std::size_t>(c);
                if (ref >= rows.size() || col > rows[ref].length) {
                    checkCell(cell, ' ', false);
                } else if (col < rows[ref].length) {
                    const std::size_t pos = rows[ref].start + col;
                    checkCell(cell, static_cast<std::uint8_t>(text[pos]), inBlock(pos));
                } else {
                    const std::size_t pos = rows[ref].start + col;
                    checkCell(cell, ' ', rows[ref].broken && inBlock(pos));
                }
            }
        }
    }

    // Undoing every step since the text was set gives that text back.
    void checkUndoAll() const {
        if (m_historyBytes >= kUntrimmedHistory) return;
        TextEditor copy = m_editor;
        std::string clipboard;
        for (std::size_t i = 0; i <= m_steps; ++i) copy.key({Key::Char, 'z', {.ctrl = true}}, clipboard);
        if (textOf(copy) != m_baseline) __builtin_trap();
    }

    TextEditor m_editor;
    int m_fg;
    int m_bg;
    bool m_utf8;
    int m_rows = 1;
    int m_cols = 1;
    std::string m_clipboard;
    std::string m_baseline;
    std::size_t m_historyBytes = 0;
    std::size_t m_steps = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const int head = input.byte();
    const bool utf8 = (head & 0x80) != 0;
    const std::vector<Op> ops = parse(input, utf8);
    const int fg = head & 15;
    const int bg = (head >> 4) & 7;
    Session(true, fg, bg, utf8).play(ops);
    // The host sets the walk on its multi-line box alone.
    if (!utf8) Session(false, fg, bg).play(ops);
    return 0;
}
