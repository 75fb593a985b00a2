/*
 * Counts the words of a two-piece text in one pass, byte by byte.
 */
#include "services/text/text_lines.h"

#include <algorithm>

namespace krx::text {

namespace {

bool separates(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::size_t wordCount(TextPieces text) {
    std::size_t words = 0;
    // Outlives the piece loop, so a word split by the gap, "he" then "llo", counts once.
    bool inWord = false;
    for (std::string_view piece : {text.first, text.second}) {
        for (char c : piece) {
            const bool wordByte = !separates(c);
            if (wordByte && !inWord) ++words;
            inWord = wordByte;
        }
    }
    return words;
}

}  // namespace krx::text
