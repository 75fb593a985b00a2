#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace krx::term {

enum class Key {
    Char,  // a typed character: KeyEvent::ch holds its Unicode code point
    Enter,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    Escape,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool operator==(const Modifiers&) const = default;
};

// Ctrl+letter and Alt+letter arrive as Key::Char with the lower-case letter in ch and
// the modifier set (Ctrl+Z is {Char, 'z', ctrl}). Tab, Enter, Backspace and Esc are
// never reported as Ctrl+letter.
struct KeyEvent {
    Key key = Key::Char;
    char32_t ch = 0;
    Modifiers mods;
    bool operator==(const KeyEvent&) const = default;
};

// The left button only. A second press on the same cell within 400 ms arrives as
// DoubleClick in place of Press; its release is an ordinary Release. Drag reports the
// cell under the held button, clipped to the screen.
enum class MouseAction { Press, Release, DoubleClick, Drag, WheelUp, WheelDown };

// Coordinates of the screen buffer (row 0, column 0 at the top left).
struct MouseEvent {
    MouseAction action = MouseAction::Press;
    int row = 0;
    int col = 0;
    Modifiers mods;
    bool operator==(const MouseEvent&) const = default;
};

// A bracketed paste: its characters in UTF-8, line breaks as the terminal sent them.
struct PasteEvent {
    std::string bytes;
    bool operator==(const PasteEvent&) const = default;
};

struct ResizeEvent {
    int rows = 0;
    int cols = 0;
    bool operator==(const ResizeEvent&) const = default;
};

// The terminal is gone: input reached end of file or failed for good.
struct EndOfInput {
    bool operator==(const EndOfInput&) const = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, PasteEvent, ResizeEvent, EndOfInput>;

}  // namespace krx::term
