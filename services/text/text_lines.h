#pragma once

#include <cstddef>

#include "services/text/text_pieces.h"

namespace krx::text {

// The runs of characters between blanks, tabs and line ends, as wc counts words.
std::size_t wordCount(TextPieces text);

}  // namespace krx::text
