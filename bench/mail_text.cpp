/*
 * Builds repeatable mail text from a small linear congruential generator. Each draw advances the
 * one shared state, so the seed and the order of calls together decide the bytes. message() wraps
 * sentences into paragraphs until it has enough, then keeps the whole lines that fit and fills the
 * exact rest with phrase().
 */
#include "bench/mail_text.h"

#include <array>
#include <string_view>
#include <vector>

namespace krx::bench {

namespace {

// Each word has to start with a lower-case ASCII letter, as capitals are made by arithmetic on the
// first one. Adding or reordering words changes the text for a given seed.
constexpr auto kWords = std::to_array<std::string_view>({
    "the", "of", "and", "to", "a", "in", "is", "that", "for", "it", "as", "was", "with",
    "be", "by", "on", "not", "he", "this", "are", "or", "his", "from", "at", "which", "but",
    "have", "an", "had", "they", "you", "were", "their", "one", "all", "we", "can", "her",
    "has", "there", "been", "if", "more", "when", "will", "would", "who", "so", "no",
    "meeting", "message", "reply", "letter", "tomorrow", "morning", "thanks", "office",
    "weekend", "program", "machine", "printer", "floppy", "modem", "evening", "report",
    "question", "answer", "board", "club", "mail", "news", "please", "again", "later",
    "soon", "weather", "train", "station", "garden", "kitchen", "sister", "brother",
    "friend", "picture", "number", "address", "holiday", "summer", "winter", "coffee",
    "money", "paper", "music", "school", "market", "because", "really",
});

constexpr auto kHeader = std::to_array<std::string_view>({
    "From: Ann Baker <ann@moorside.example>",
    "To: Tom Fielding <tom@harbour.example>",
    "Subject: Re: the club meeting and the new modem",
    "Date: Sat, 14 Mar 1998 10:42:07 +0100",
    "",
    "Hello Tom,",
});

}  // namespace

MailText::MailText(std::uint32_t seed) : m_state(seed) {}

std::uint32_t MailText::next(std::uint32_t bound) {
    m_state = m_state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the upper 24 are used. bound
    // must not be 0.
    return (m_state >> 8) % bound;
}

std::string MailText::word() {
    return std::string(kWords[next(static_cast<std::uint32_t>(kWords.size()))]);
}

std::string MailText::sentence() {
    std::string text = word();
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    // Gives 5 to 16 further words, so a sentence has 6 to 17.
    const std::uint32_t count = 5 + next(12);
    for (std::uint32_t i = 0; i < count; ++i) {
        text += (i > 0 && next(9) == 0) ? ", " : " ";
        text += word();
    }
    text += next(6) == 0 ? "?" : ".";
    return text;
}

std::string MailText::message(std::size_t bytes, std::size_t width) {
    std::vector<std::string> lines(kHeader.begin(), kHeader.end());
    lines.emplace_back();
    std::size_t total = 0;
    for (const auto& line : lines) total += line.size() + 2;
    while (total < bytes) {
        const bool quoted = next(4) == 0;
        const std::string prefix = quoted ? "> " : "";
        std::string line = prefix;
        const std::uint32_t sentences = 2 + next(5);
        std::string paragraph;
        for (std::uint32_t i = 0; i < sentences; ++i) {
            if (i > 0) paragraph += ' ';
            paragraph += sentence();
        }
        std::size_t start = 0;
        while (start < paragraph.size()) {
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string::npos) end = paragraph.size();
            const std::string_view piece(paragraph.data() + start, end - start);
            // The first word goes on a line whatever its length, so no line is left with the
            // prefix alone. At width 72, a line of 66 still takes a blank and five letters, but
            // not six.
            if (line.size() > prefix.size() && line.size() + 1 + piece.size() > width) {
                lines.push_back(line);
                total += line.size() + 2;
                line = prefix;
            }
            if (line.size() > prefix.size()) line += ' ';
            line += piece;
            start = end + 1;
        }
        lines.push_back(line);
        lines.emplace_back();
        // Two bytes for this line's CR LF and two for the empty line after it.
        total += line.size() + 4;
    }
    // Whole lines while a final line of at least one byte still fits, then that line.
    std::string text;
    for (const auto& line : lines) {
        // Reserves 2 bytes for this line's CR LF and 3 for the final line, a letter and CR LF. The
        // length passed to phrase() is therefore at least 1, provided bytes is at least 3.
        if (text.size() + line.size() + 2 + 3 > bytes) break;
        text += line + "\r\n";
    }
    std::string last = phrase(bytes - text.size() - 2);
    last[0] = static_cast<char>(last[0] - 'a' + 'A');
    return text + last + "\r\n";
}

std::string MailText::phrase(std::size_t length) {
    std::string text;
    while (text.size() < length) {
        if (!text.empty()) text += ' ';
        text += word();
    }
    text.resize(length);
    // The cut may fall just after a blank: "the of" cut to 4 becomes "thes", so the line does not
    // end in a blank. back() needs a length of at least 1.
    if (text.back() == ' ') text.back() = 's';
    return text;
}

}  // namespace krx::bench
