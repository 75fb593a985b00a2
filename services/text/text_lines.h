#pragma once

#include <cstddef>
#include <string_view>

#include "services/text/text_pieces.h"

namespace krx::text {

// Lines end at each LF, as they do on screen (a CR LF ends one too); a text has one
// line more than it has LFs, the empty text one.
std::size_t lineCount(TextPieces text);

// Where line `line` (counted from 1; 0 counts as 1) starts; the text's end when the
// text has fewer lines.
std::size_t startOfLine(TextPieces text, std::size_t line);
inline std::size_t startOfLine(std::string_view text, std::size_t line) { return startOfLine({text, {}}, line); }

// The runs of characters between blanks, tabs and line ends, as wc counts words.
std::size_t wordCount(TextPieces text);

}  // namespace krx::text
