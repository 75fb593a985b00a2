#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace krx::text {

// How rewrapped lines are made: at most `width` columns each (a word longer than that
// stands alone), `lineEnd` between them, and the columns a word takes.
struct ReflowStyle {
    std::size_t width = 72;
    std::string_view lineEnd = "\r\n";
    std::function<std::size_t(std::string_view)> columns = [](std::string_view word) { return word.size(); };
};

// One rewrap as a replacement of the text's bytes [from, from + length), and where the
// cursor goes in the new text: the start of the line after the last paragraph.
struct Rewrap {
    std::size_t from = 0;
    std::size_t length = 0;
    std::string replacement;
    std::size_t cursor = 0;
};

// Rewraps the paragraphs of the lines from the one holding `from` to the one holding
// `to` (a `to` at the start of a line ends the lines before it); from == to names the
// paragraph at the cursor, or the next one when the cursor's line is blank. A paragraph
// is a run of non-blank lines with the same quote prefix (quote_prefix.h), and each of
// its new lines carries the prefix of its first line; runs of blanks between words
// become one. Lines break at LF (a CR before it belongs to the line end); each
// paragraph's last line keeps its own line end. The signature separator "-- " and the
// lines after it are never rewrapped. None when no paragraph is there to rewrap.
std::optional<Rewrap> reflow(std::string_view text, std::size_t from, std::size_t to, const ReflowStyle& style);

}  // namespace krx::text
