#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace krx::text {

// File text and host names in another character set, and the code page 437 bytes the
// editor holds. A conversion is exact or refused: a text converts only when every one
// of its characters has a form on the other side, so converting back gives the same
// bytes; refused, the caller keeps the bytes as they are. Bytes below 0x80 are ASCII on
// every side, control characters included, and the glyphs the screen shows for them
// stand for nothing else here. No length limit applies; that is the caller's.

// UTF-8 to code page 437; none when the text is not valid UTF-8 or holds a character
// code page 437 lacks.
std::optional<std::string> cp437FromUtf8(std::string_view utf8);

// Typed or pasted UTF-8 as the platform takes it: each character as its code page 437
// byte, those code page 437 lacks (and bytes that form no character) left out.
std::string cp437FromTyped(std::string_view utf8);

// Code page 437 to UTF-8; every byte has a form.
std::string utf8FromCp437(std::string_view cp437);

// Latin-1 (ISO 8859-1) to code page 437; none when the text holds a character code page
// 437 lacks (the C1 controls 0x80-0x9F among them).
std::optional<std::string> cp437FromLatin1(std::string_view latin1);

// Code page 437 to Latin-1; none when the text holds a glyph Latin-1 lacks (box drawing).
std::optional<std::string> latin1FromCp437(std::string_view cp437);

}  // namespace krx::text
