/*
 * Joins and measures text by lines, writing CR LF but counting at LF alone, so text with either
 * line end is counted alike.
 */
#include "app/line_text.h"

namespace krx::app {

std::string joinLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) text += kLineBreak;
        text += line;
        first = false;
    }
    return text;
}

std::size_t startOfLine(std::string_view text, std::size_t line) {
    std::size_t start = 0;
    for (std::size_t n = 1; n < line; ++n) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return text.size();
        start = end + 1;
    }
    return start;
}

}  // namespace krx::app
