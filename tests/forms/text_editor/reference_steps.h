#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "services/text/char_width.h"

// The steps the cursor takes through UTF-8 text, written apart from the walk, for the
// property test and the fuzz target to hold the editing box to. Only which characters
// have no width of their own comes from the project's width table (tested against the
// C library's on its own). No test framework: the fuzz target uses it too.
namespace krx::forms::reference {

struct Decoded {
    char32_t value = 0;
    std::size_t length = 0;  // 0: no well-formed character starts here
};

// The well-formed UTF-8 character at text[at]: shortest form, no surrogate, at most
// U+10FFFF, all of it inside the text.
inline Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) -> unsigned {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

inline bool zeroWidth(char32_t ch) { return ch >= 0x300 && text::charWidth(ch) == 0; }

// The bytes of the step at text[at]: CR LF together; a control byte, tab or line end
// alone; an invalid byte alone; a C1 control (no text) as its sequence; a character of
// no width with nothing before it alone; any other character with the marks after it.
inline std::size_t stepLength(std::string_view text, std::size_t at) {
    if (text.substr(at, 2) == "\r\n") return 2;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return 1;
    const Decoded first = decodeAt(text, at);
    if (first.length == 0) return 1;
    if ((first.value >= 0x80 && first.value < 0xA0) || zeroWidth(first.value)) return first.length;
    std::size_t length = first.length;
    while (at + length < text.size()) {
        const Decoded next = decodeAt(text, at + length);
        if (next.length == 0 || !zeroWidth(next.value)) break;
        length += next.length;
    }
    return length;
}

// Where steps start, and the text's end: the places the cursor and the block's ends may be.
inline std::vector<bool> stepStarts(std::string_view text) {
    std::vector<bool> starts(text.size() + 1, false);
    for (std::size_t at = 0; at < text.size(); at += stepLength(text, at)) starts[at] = true;
    starts[text.size()] = true;
    return starts;
}

// The start of the step that ends at pos (a step start), or 0.
inline std::size_t stepBefore(const std::vector<bool>& starts, std::size_t pos) {
    if (pos == 0) return 0;
    do --pos;
    while (!starts[pos]);
    return pos;
}

}  // namespace krx::forms::reference
