/*
 * Finds the next word for a spelling check by walking lines, then blank-separated runs, then the
 * letters within a run. Whole lines and whole runs are judged before a word is picked from them,
 * so the walk begins at the start of the line holding `from`, not at `from` itself. It keeps no
 * state between calls: passing the end of the last word as the new `from` goes on to the next one.
 */
#include "services/text/spell_words.h"

#include "services/text/letters.h"
#include "services/text/quote_prefix.h"
#include "services/text/utf8.h"

namespace krx::text {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Past Latin-1, what is not punctuation, a symbol or a space counts as a letter.
bool isLetterPastLatin1(char32_t c) {
    // The right single quote, U+2019, falls in the first range. It is thus no letter, and the word
    // loop gets to test it as an apostrophe.
    return !(c >= 0x2000 && c <= 0x2BFF) && !(c >= 0x3000 && c <= 0x303F) && c != 0xFEFF;
}

// The length of the letter at text[at], 0 when none starts there.
std::size_t letterAt(std::string_view text, std::size_t at, Encoding encoding) {
    const auto b = static_cast<unsigned char>(text[at]);
    switch (encoding) {
    case Encoding::Cp437:
        return isCp437Letter(b) ? 1 : 0;
    case Encoding::Latin1:
        return isLetter(b) ? 1 : 0;
    case Encoding::Utf8: {
        const Utf8Step step = utf8StepAt(text, at);
        if (!step.valid) return 0;
        const bool letter = step.value < 0x100 ? isLetter(step.value) : isLetterPastLatin1(step.value);
        return letter ? step.length : 0;
    }
    }
    return 0;
}

// The length of an apostrophe at text[at]: ' or, in UTF-8, the right single quote.
std::size_t apostropheAt(std::string_view text, std::size_t at, Encoding encoding) {
    if (text[at] == '\'') return 1;
    // Near the end of the text substr returns fewer than 3 bytes, which simply do not match.
    if (encoding == Encoding::Utf8 && text.substr(at, 3) == "\xe2\x80\x99") return 3;
    return 0;
}

// A run that is no prose: a number, an address, a link.
bool skippedRun(std::string_view run) {
    for (const char c : run) {
        if ((c >= '0' && c <= '9') || c == '@') return true;
    }
    return run.find("://") != std::string_view::npos;
}

}  // namespace

std::optional<WordSpan> nextWordToCheck(std::string_view text, std::size_t from, std::size_t to, Encoding encoding) {
    to = std::min(to, text.size());
    std::size_t lineStart = from == 0 ? 0 : text.rfind('\n', from - 1) + 1;
    while (lineStart < to) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (quotePrefixLength(line) == 0) {
            for (std::size_t at = lineStart; at < lineEnd && at < to;) {
                if (isSpace(text[at])) {
                    ++at;
                    continue;
                }
                std::size_t runEnd = at;
                while (runEnd < lineEnd && !isSpace(text[runEnd])) ++runEnd;
                // The whole run goes, not just the part that gives it away: "beta-v2" yields no
                // word, since its digit rules out "beta" too.
                if (skippedRun(text.substr(at, runEnd - at))) {
                    at = runEnd;
                    continue;
                }
                while (at < runEnd && at < to) {
                    if (letterAt(text, at, encoding) == 0) {
                        ++at;
                        continue;
                    }
                    const std::size_t start = at;
                    // Bounded by the run and not by `to`, so a word that starts before `to` is
                    // returned whole even when it ends after it.
                    while (at < runEnd) {
                        if (const std::size_t n = letterAt(text, at, encoding)) {
                            at += n;
                            continue;
                        }
                        const std::size_t quote = apostropheAt(text, at, encoding);
                        // An apostrophe joins only when a letter follows in the same run. "don't"
                        // is one word of 5 bytes, while in "dogs' " the word ends before the mark.
                        // The bounds test must come first, as letterAt reads the byte it is given.
                        if (quote == 0 || at + quote >= runEnd || letterAt(text, at + quote, encoding) == 0) break;
                        at += quote;
                    }
                    // A word begun before `from` is scanned to its end and passed over, so a
                    // `from` in the middle of a word does not yield its tail.
                    if (start >= from) return WordSpan{start, at};
                }
            }
        }
        // On the last line this goes one past the text's size, which ends the loop because `to` is
        // at most that size.
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

}  // namespace krx::text
