/*
 * Measures the quote marks at the start of a line and finds where a text's signature begins. The
 * key and the blank test both rest on the measured prefix length, so they agree on where a line's
 * own text starts.
 */
#include "services/text/quote_prefix.h"

namespace krx::text {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::size_t quotePrefixLength(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    // Counting goes on to a fourth letter so that longer words are told from initials: "JOHN>"
    // counts 4, the position stays on the 'J', and the line has no prefix.
    std::size_t letters = 0;
    while (at + letters < line.size() && letters < 4 && isAsciiLetter(line[at + letters])) ++letters;
    if (letters <= 3) at += letters;
    if (at >= line.size() || line[at] != '>') return 0;
    // For " JD> > hi" the marks at 3 and 5 move this to 4 and then 6, and the one blank taken
    // after the run makes the prefix 7 long.
    std::size_t end = at;
    // Marks and the blanks between them; the last mark ends the run.
    for (std::size_t i = at; i < line.size() && (line[i] == '>' || isBlank(line[i])); ++i) {
        if (line[i] == '>') end = i + 1;
    }
    if (end < line.size() && isBlank(line[end])) ++end;
    return end;
}

std::string_view quoteKey(std::string_view line) {
    std::string_view prefix = line.substr(0, quotePrefixLength(line));
    while (!prefix.empty() && isBlank(prefix.back())) prefix.remove_suffix(1);
    return prefix;
}

bool blankAfterPrefix(std::string_view line) {
    for (std::size_t i = quotePrefixLength(line); i < line.size(); ++i) {
        if (!isBlank(line[i])) return false;
    }
    return true;
}

std::size_t signatureStart(std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        // Only a CR with an LF after it is dropped; one that ends the text stays part of its line.
        if (end > start && text[end - 1] == '\r' && end < text.size()) --end;
        if (isSignatureSeparator(text.substr(start, end - start))) return start;
        start = next;
    }
    return text.size();
}

}  // namespace krx::text
