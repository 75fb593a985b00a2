#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace krx::dos {

// Text for a line written straight to the user's terminal, such as an error report
// naming a file: every byte outside printable ASCII is written as \xNN. Whether the
// terminal takes 8-bit controls or UTF-8 is not known here, so no name can move the
// cursor, set the title or make the terminal answer, whatever its encoding.
std::string printable(std::string_view bytes);

// The same into a fixed buffer, without allocating: safe in a signal handler. Writes
// as many whole bytes and escapes as fit and returns how many chars it wrote.
std::size_t printableInto(std::string_view bytes, std::span<char> out) noexcept;

}  // namespace krx::dos
