#pragma once

#include <cstdint>
#include <optional>

namespace krx::text {

// Code page 437 as the screen shows it: every byte is one printable glyph, so no byte
// of a file ever reaches the terminal as a control character.

// The Unicode glyph of a byte: 0x00 is a blank, 0x01-0x1F and 0x7F the classic symbols.
char32_t cp437ToUnicode(std::uint8_t byte);

// The glyph a screen cell holds for a byte: its Unicode glyph, but 0 for the blank of
// 0x00, so that a cell of it stays apart from a space.
char32_t cp437CellGlyph(std::uint8_t byte);

// The byte a typed character is stored as, or none when code page 437 lacks it.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// A printable ASCII stand-in for terminals without UTF-8: box drawing as + - |,
// letters without their accents, everything else '?' or a look-alike.
char cp437ToAscii(std::uint8_t byte);

// The same for any character, as a cell holds it (0 is a blank): the stand-in of its
// code page 437 byte, a look-alike for common punctuation, else '?'.
char asciiStandIn(char32_t ch);

}  // namespace krx::text
