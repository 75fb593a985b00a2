/*
 * Prints terminal input events as one-line text: the InputEvent operator finds which alternative
 * the variant holds and hands it to that type's operator, and key and mouse events end with their
 * modifiers.
 */
#include "tests/terminal/event_print.h"

#include <array>
#include <cstdint>
#include <iomanip>

namespace krx::term {
namespace {

// Indexed by the numeric value of Key, so the order must match the enum; at() throws
// std::out_of_range for a value past the table.
constexpr std::array<const char*, 27> kKeyNames = {
    "Char", "Enter", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp",
    "PageDown", "Up", "Down", "Left", "Right", "Escape", "F1", "F2", "F3",
    "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

constexpr std::array<const char*, 6> kMouseNames = {"Press", "Release", "DoubleClick", "Drag", "WheelUp", "WheelDown"};

}  // namespace

// The order is fixed, so Ctrl and Shift together give "+Shift+Ctrl"; no modifiers print nothing.
std::ostream& operator<<(std::ostream& out, const Modifiers& mods) {
    if (mods.shift) out << "+Shift";
    if (mods.ctrl) out << "+Ctrl";
    if (mods.alt) out << "+Alt";
    return out;
}

std::ostream& operator<<(std::ostream& out, const KeyEvent& event) {
    out << "Key " << kKeyNames.at(static_cast<std::size_t>(event.key));
    // Ctrl with 'A' gives "Key Char 0x41+Ctrl"; std::dec keeps later numbers on the stream out of
    // hex.
    if (event.key == Key::Char) out << " 0x" << std::hex << static_cast<std::uint32_t>(event.ch) << std::dec;
    return out << event.mods;
}

std::ostream& operator<<(std::ostream& out, const MouseEvent& event) {
    return out << "Mouse " << kMouseNames.at(static_cast<std::size_t>(event.action)) << " " << event.row << ","
               << event.col << event.mods;
}

std::ostream& operator<<(std::ostream& out, const PasteEvent& event) {
    out << "Paste \"";
    // Unsigned, so that byte 0xE9 prints as \xe9 and not sign-extended as \xffffffe9.
    for (unsigned char c : event.bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out << c;
        } else {
            out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int{c} << std::dec;
        }
    }
    return out << "\"";
}

std::ostream& operator<<(std::ostream& out, const InputEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) return out << *key;
    if (const auto* mouse = std::get_if<MouseEvent>(&event)) return out << *mouse;
    if (const auto* paste = std::get_if<PasteEvent>(&event)) return out << *paste;
    if (const auto* resize = std::get_if<ResizeEvent>(&event)) {
        return out << "Resize " << resize->rows << "x" << resize->cols;
    }
    return out << "EndOfInput";
}

}  // namespace krx::term
