/*
 * Picks the way to measure a word once, from the encoding, and returns it as a function: the byte
 * count, or a walk that adds up the steps' widths.
 */
#include "app/text_columns.h"

namespace krx::app {

std::function<std::size_t(std::string_view)> textColumns(text::Encoding encoding) {
    const text::TextWalk walk(encoding);
    if (walk.bytesAreCells()) return [](std::string_view word) { return word.size(); };
    // The walk is captured by value, so the function can outlive this call.
    return [walk](std::string_view word) {
        std::size_t columns = 0;
        for (std::size_t at = 0; at < word.size();) {
            const text::TextStep step = text::stepAt(word, at, static_cast<int>(columns), walk);
            columns += static_cast<std::size_t>(step.width);
            at += step.length;
        }
        return columns;
    };
}

}  // namespace krx::app
