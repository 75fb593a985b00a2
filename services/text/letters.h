#pragma once

#include <cstdint>

namespace krx::text {

// Letters and their cases as Unicode has them, for the characters krx's character sets
// hold: ASCII, Latin-1 and the Greek letters (code page 437 has some of each).
bool isLetter(char32_t ch);
bool isUpperCase(char32_t ch);
// The lower-case letter of an upper-case one; any other character as it is.
char32_t lowerCase(char32_t ch);

// The same for the editor's text, where a byte is one code page 437 character: `Ä` and
// `ä` are one letter. An upper-case letter whose lower case code page 437 lacks (`Γ`)
// keeps its own byte as its lower case.
bool isCp437Letter(std::uint8_t byte);
bool isCp437UpperCase(std::uint8_t byte);
std::uint8_t cp437LowerCase(std::uint8_t byte);

}  // namespace krx::text
