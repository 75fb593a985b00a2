#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace krx::text {

// One step through UTF-8 text: the character that starts at a position and its length.
// A byte that starts no well-formed character (a stray continuation, a cut sequence,
// an overlong form, a surrogate, a value past U+10FFFF) is one invalid step of length 1,
// so that the text after it is read afresh.
struct Utf8Step {
    char32_t value = 0;
    std::size_t length = 1;
    bool valid = false;
};

// The step at text[at]; at must be inside the text.
Utf8Step utf8StepAt(std::string_view text, std::size_t at);

// ch appended in UTF-8; ch is a Unicode scalar value.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace krx::text
