#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace krx::text {

// What the user's terminal takes past ASCII: nothing known, or UTF-8 (a UTF-8 locale).
enum class TerminalText { Ascii, Utf8 };

// The user's terminal as the locale tells it.
TerminalText userTerminalText();

// Text for a line written straight to the user's terminal, such as an error report
// naming a file: no byte of it can move the cursor, set the title or make the terminal
// answer. Control characters and bytes that form no character are written as \xNN;
// so is every byte past ASCII unless the terminal takes UTF-8, where a well-formed
// character other than a C1 control is written as it is.
std::string printable(std::string_view bytes, TerminalText terminal);

// The same into a fixed buffer, without allocating: safe in a signal handler. Writes
// as many whole characters and escapes as fit and returns how many chars it wrote.
std::size_t printableInto(std::string_view bytes, TerminalText terminal, std::span<char> out) noexcept;

}  // namespace krx::text
