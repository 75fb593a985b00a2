#include "services/text/text_lines.h"

#include <algorithm>

namespace krx::text {

namespace {

bool separates(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::size_t lineCount(TextPieces text) {
    return 1 + static_cast<std::size_t>(std::count(text.first.begin(), text.first.end(), '\n') +
                                        std::count(text.second.begin(), text.second.end(), '\n'));
}

std::size_t startOfLine(TextPieces text, std::size_t line) {
    std::size_t offset = 0;  // of the piece being read
    std::size_t start = 0;   // of the line, in the piece
    for (std::string_view piece : {text.first, text.second}) {
        for (; line > 1; --line) {
            const std::size_t end = piece.find('\n', start);
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (line <= 1) return offset + start;
        // The line goes on into the next piece.
        offset += piece.size();
        start = 0;
    }
    return text.size();
}

std::size_t wordCount(TextPieces text) {
    std::size_t words = 0;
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
