#pragma once

namespace krx::text {

// The cells a printable character takes on a terminal: 0 for a combining mark (and the
// other characters that show on the cell before them), 2 for a wide one (CJK, most
// emoji), else 1. Control characters are the caller's.
int charWidth(char32_t ch);

}  // namespace krx::text
