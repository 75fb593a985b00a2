#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/forms/text_editor.h"
#include "services/terminal/screen_buffer.h"
#include "services/text/cp437.h"

namespace krx::forms::testing {

using term::Key;
using term::KeyEvent;
using term::Modifiers;

// A typed byte of a script: code page 437, as the character the terminal sends for it.
inline char32_t character(char byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    return b < 0x80 ? b : text::cp437ToUnicode(b);
}

// One key by name: "Left", "S-Left" (Shift), "C-Home" (Ctrl), "A-BS" (Alt), "S-C-End",
// "C-z"; a single character names Key::Char.
inline KeyEvent keyNamed(std::string_view name) {
    Modifiers mods;
    while (name.size() > 2 && name[1] == '-') {
        switch (name[0]) {
        case 'S': mods.shift = true; break;
        case 'C': mods.ctrl = true; break;
        case 'A': mods.alt = true; break;
        default: throw std::invalid_argument("unknown modifier");
        }
        name.remove_prefix(2);
    }
    if (name.size() == 1) return {Key::Char, character(name[0]), mods};
    static const std::pair<std::string_view, Key> kNames[] = {
        {"Left", Key::Left},   {"Right", Key::Right},     {"Up", Key::Up},
        {"Down", Key::Down},   {"Home", Key::Home},       {"End", Key::End},
        {"PgUp", Key::PageUp}, {"PgDn", Key::PageDown},   {"Enter", Key::Enter},
        {"BS", Key::Backspace}, {"Del", Key::Delete},     {"Ins", Key::Insert},
        {"Tab", Key::Tab},     {"Esc", Key::Escape},      {"F1", Key::F1},
        {"F4", Key::F4},       {"F10", Key::F10},
    };
    for (const auto& [text, key] : kNames) {
        if (text == name) return {key, 0, mods};
    }
    throw std::invalid_argument("unknown key name");
}

// A key script: plain bytes are typed, "{Name}" is keyNamed(Name).
inline std::vector<KeyEvent> keys(std::string_view script) {
    std::vector<KeyEvent> out;
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            out.push_back({Key::Char, character(script[i]), {}});
            continue;
        }
        const std::size_t close = script.find('}', i);
        out.push_back(keyNamed(script.substr(i + 1, close - i - 1)));
        i = close;
    }
    return out;
}

// Runs a script and returns the result of its last key.
inline TextEditor::Result run(TextEditor& editor, std::string& clipboard, std::string_view script) {
    TextEditor::Result result = TextEditor::Result::Ignored;
    for (const KeyEvent& key : keys(script)) result = editor.key(key, clipboard);
    return result;
}

// The text, read where it lies: reading it leaves the gap where the edits put it.
inline std::string textOf(const TextEditor& editor) { return editor.pieces().joined(); }

// The text with '|' at the cursor and, when a block is marked, '^' at its other end.
inline std::string state(const TextEditor& editor) {
    std::string out = textOf(editor);
    const std::size_t cursor = editor.cursor();
    if (!editor.hasBlock()) return out.insert(cursor, "|");
    const bool cursorAtEnd = cursor == editor.blockEnd();
    out.insert(editor.blockEnd(), cursorAtEnd ? "|" : "^");
    out.insert(editor.blockStart(), cursorAtEnd ? "^" : "|");
    return out;
}

// The rows drawn by a focused editor filling a screen of exactly its view size.
inline std::vector<std::string> picture(const TextEditor& editor, int rows, int cols,
                                        term::ScreenBuffer* drawn = nullptr) {
    term::ScreenBuffer screen(rows, cols);
    editor.draw(Painter(screen), 7, 1, true);
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) out.push_back(screen.rowText(r));
    if (drawn) *drawn = screen;
    return out;
}

}  // namespace krx::forms::testing
