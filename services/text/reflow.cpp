/*
 * Rewraps quoted or plain paragraphs to a column width and reports the change as one replacement
 * of a byte range. The block is first settled as a starting line and the start of its last line.
 * Then each paragraph is widened to its full extent, split into words and laid out again, while
 * the text between paragraphs is copied unchanged. Words and prefixes are views into the caller's
 * text, so that text must stay in place during the call.
 */
#include "services/text/reflow.h"

#include <vector>

#include "services/text/quote_prefix.h"

namespace krx::text {

namespace {

// One line: its bytes [start, end) without the line end, and where the next one starts.
struct Line {
    std::size_t start;
    std::size_t end;
    std::size_t next;
};

class Lines {
public:
    explicit Lines(std::string_view text) : m_text(text) {}

    // A position on an LF belongs to the line which that LF ends. When no LF lies before `pos`,
    // rfind gives npos and adding 1 wraps it to 0, the start of the text.
    Line at(std::size_t pos) const {
        const std::size_t start = pos == 0 ? 0 : m_text.rfind('\n', pos - 1) + 1;
        return from(start);
    }
    // The line that starts at `start`, which must be a line start.
    Line from(std::size_t start) const {
        const std::size_t lf = m_text.find('\n', start);
        if (lf == std::string_view::npos) return {start, m_text.size(), m_text.size()};
        const std::size_t end = lf > start && m_text[lf - 1] == '\r' ? lf - 1 : lf;
        return {start, end, lf + 1};
    }
    // An LF puts `next` past `end`; on the last line both equal the text's size. A text ending in
    // LF therefore has one more line, an empty one.
    bool hasNext(const Line& line) const { return line.next > line.end; }
    std::string_view bytes(const Line& line) const { return m_text.substr(line.start, line.end - line.start); }
    bool blank(const Line& line) const { return blankAfterPrefix(bytes(line)); }
    std::string_view key(const Line& line) const { return quoteKey(bytes(line)); }

private:
    std::string_view m_text;
};

struct Paragraph {
    Line first;
    Line last;
};

// The paragraph holding `line`, a non-blank line before the signature.
Paragraph paragraphOf(const Lines& lines, Line line, std::size_t signature) {
    const std::string_view key = lines.key(line);
    Paragraph p{line, line};
    // The position before a line's start is the LF of the line above, so at() yields that line. No
    // signature test is needed in this direction, as the paragraph's given line already lies
    // before it.
    while (p.first.start > 0) {
        const Line before = lines.at(p.first.start - 1);
        if (lines.blank(before) || lines.key(before) != key) break;
        p.first = before;
    }
    while (lines.hasNext(p.last) && p.last.next < signature) {
        const Line after = lines.from(p.last.next);
        if (after.start >= signature || lines.blank(after) || lines.key(after) != key) break;
        p.last = after;
    }
    return p;
}

// Puts line ends only between lines, never after the last, because the paragraph's old line end
// stays in the text.
void appendWords(std::string& out, std::string_view prefix, const std::vector<std::string_view>& words,
                 const ReflowStyle& style) {
    const std::size_t prefixColumns = style.columns(prefix);
    std::size_t columns = 0;
    bool lineEmpty = true;
    out += prefix;
    for (const std::string_view word : words) {
        const std::size_t wide = style.columns(word);
        // The 1 is the joining blank. With width 10 and prefix "> ", a line holding 4 columns
        // still takes a word of 3 (2 + 4 + 1 + 3 = 10), but a word of 4 goes to the next line. The
        // test is skipped on an empty line, so an overlong word does not leave an empty line
        // before it.
        if (!lineEmpty && prefixColumns + columns + 1 + wide > style.width) {
            out += style.lineEnd;
            out += prefix;
            lineEmpty = true;
            columns = 0;
        }
        if (!lineEmpty) {
            out += ' ';
            ++columns;
        }
        out += word;
        columns += wide;
        lineEmpty = false;
    }
}

}  // namespace

std::optional<Rewrap> reflow(std::string_view text, std::size_t from, std::size_t to, const ReflowStyle& style) {
    const Lines lines(text);
    const std::size_t signature = signatureStart(text);
    Line line = lines.at(std::min(from, text.size()));
    // The last line of the block; a block that ends at a line's start leaves that line out.
    std::size_t lastStart = lines.at(std::min(to, text.size())).start;
    // The last condition keeps the cursor's own line in the block.
    if (to > from && lastStart == to && lastStart > line.start) lastStart = lines.at(to - 1).start;
    // From a blank cursor line on to the next paragraph.
    while (lines.blank(line) && line.start < signature && lines.hasNext(line)) {
        line = lines.from(line.next);
        // The end moves along with the line, so that the paragraph found past the blank lines
        // counts as part of the block.
        if (lastStart < line.start) lastStart = line.start;
    }
    if (line.start >= signature || lines.blank(line)) return std::nullopt;

    Rewrap result;
    Paragraph p = paragraphOf(lines, line, signature);
    result.from = p.first.start;
    std::size_t copiedTo = p.first.start;
    for (;;) {
        // Nothing on the first pass; later it carries over the previous paragraph's line end and
        // the blank lines up to this paragraph.
        result.replacement.append(text.substr(copiedTo, p.first.start - copiedTo));
        const std::string_view prefixLine = lines.bytes(p.first);
        const std::string_view prefix = prefixLine.substr(0, quotePrefixLength(prefixLine));
        std::vector<std::string_view> words;
        for (Line l = p.first;; l = lines.from(l.next)) {
            std::string_view rest = lines.bytes(l);
            rest.remove_prefix(quotePrefixLength(rest));
            while (!rest.empty()) {
                std::size_t blank = 0;
                while (blank < rest.size() && !isBlank(rest[blank])) ++blank;
                if (blank > 0) words.push_back(rest.substr(0, blank));
                while (blank < rest.size() && isBlank(rest[blank])) ++blank;
                rest.remove_prefix(blank);
            }
            if (l.start == p.last.start) break;
        }
        appendWords(result.replacement, prefix, words, style);
        // Stops before the line end, which is either copied on the next pass or left outside the
        // replaced range.
        copiedTo = p.last.end;
        // The next paragraph of the block, past the blank lines between.
        Line next = p.last;
        bool found = false;
        // Paragraphs with different quote prefixes may touch without a blank line; the next line
        // then starts a new paragraph at once. One that starts inside the block is rewrapped
        // whole, even where it runs on past the block's end.
        while (lines.hasNext(next) && next.next <= lastStart && next.next < signature) {
            next = lines.from(next.next);
            if (!lines.blank(next)) {
                found = true;
                break;
            }
        }
        if (!found) break;
        p = paragraphOf(lines, next, signature);
    }
    result.length = copiedTo - result.from;
    // Shifts the old start of the following line by the change in size. With from 10, length 50,
    // 46 new bytes and that line at 62, the cursor is 58. Adding before subtracting keeps the
    // unsigned sum from going below zero.
    result.cursor = p.last.next + result.replacement.size() - result.length;
    return result;
}

}  // namespace krx::text
