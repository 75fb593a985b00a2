// Any text, cursor, block and width for the reply tools: the rewrap replaces a range
// inside the text, puts the cursor inside the new one and writes no line wider than the
// width but for one word alone after its prefix; the spelling walk finds words inside
// the range it is given, each after the one before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "services/text/quote_prefix.h"
#include "services/text/reflow.h"
#include "services/text/spell_words.h"

namespace {

using namespace krx;

void checkLines(std::string_view replacement, std::size_t width) {
    std::size_t start = 0;
    while (start <= replacement.size()) {
        std::size_t end = replacement.find('\n', start);
        if (end == std::string_view::npos) end = replacement.size();
        std::string_view line = replacement.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view words = line.substr(text::quotePrefixLength(line));
        while (!words.empty() && text::isBlank(words.front())) words.remove_prefix(1);
        while (!words.empty() && text::isBlank(words.back())) words.remove_suffix(1);
        const bool oneWord = words.find_first_of(" \t") == std::string_view::npos;
        if (line.size() > width && !oneWord) __builtin_trap();
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::size_t width = 20 + input.byte() % 181;
    const std::size_t from = input.byte();
    const std::size_t to = from + input.byte() % 4 * input.byte();
    const bool crlf = input.byte() % 2 == 0;
    const std::string text(input.bytes(size));

    text::ReflowStyle style;
    style.width = width;
    style.lineEnd = crlf ? "\r\n" : "\n";
    if (const auto rewrap = text::reflow(text, from, to, style)) {
        if (rewrap->from > text.size() || rewrap->length > text.size() - rewrap->from) __builtin_trap();
        const std::size_t newSize = text.size() - rewrap->length + rewrap->replacement.size();
        if (rewrap->cursor > newSize) __builtin_trap();
        checkLines(rewrap->replacement, width);
    }

    const std::size_t end = text::signatureStart(text);
    for (const auto form : {text::Encoding::Cp437, text::Encoding::Latin1, text::Encoding::Utf8}) {
        std::size_t at = from % (text.size() + 1);
        while (const auto word = text::nextWordToCheck(text, at, end, form)) {
            if (word->from < at || word->to <= word->from || word->from >= end || word->to > text.size()) {
                __builtin_trap();
            }
            at = word->to;
        }
    }
    return 0;
}
