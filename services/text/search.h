#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "services/text/text_pieces.h"
#include "services/text/text_walk.h"

namespace krx::text {

enum class SearchDirection { Forward, Backward };

struct Found {
    std::size_t pos;
    // The search went past the end of the text (the start, going back) to find it.
    bool wrapped;
};

// Whether a search for `needle` tells cases apart: only when it holds an upper-case
// letter. Letters and cases are those of the text's character set, read character by
// character: in code page 437 `Ä` and `ä` are one letter, one byte each; in UTF-8 a
// byte that forms no character is no letter.
bool caseMatters(std::string_view needle, Encoding encoding);

// Whether `needle` stands in `text` at `pos`, under the case rule of caseMatters.
bool matchesAt(TextPieces text, std::size_t pos, std::string_view needle, Encoding encoding);

// The next place `needle` stands in `text`, under the case rule of caseMatters. Forward:
// the first match starting at `from` or after it, else the first one before it.
// Backward: the last match starting before `from`, else the last one at or after it.
// None for an empty needle or when the text does not hold it. Any byte may occur in
// either, NUL too. The text is read where it lies, a match may span its two pieces. A
// match is as long as the needle.
std::optional<Found> findText(TextPieces text, std::string_view needle, std::size_t from,
                              SearchDirection direction, Encoding encoding);

}  // namespace krx::text
