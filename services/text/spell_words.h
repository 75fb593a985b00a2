#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "services/text/text_walk.h"

namespace krx::text {

// A word of the text: the bytes [from, to).
struct WordSpan {
    std::size_t from = 0;
    std::size_t to = 0;
};

// The first word that starts in [from, to) and is one to check: letters, with
// apostrophes between them (don't). Quoted lines (quote_prefix.h) are skipped, and so
// is every blank-separated run that holds a digit, an '@' or "://" (numbers, addresses,
// links). `to` must not pass the signature (signatureStart), whose lines are not
// checked either.
std::optional<WordSpan> nextWordToCheck(std::string_view text, std::size_t from, std::size_t to, Encoding encoding);

}  // namespace krx::text
