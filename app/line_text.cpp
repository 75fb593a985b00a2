/*
 * Builds message text line by line; a flag, not emptiness, decides breaks, so empty lines survive.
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

}  // namespace krx::app
