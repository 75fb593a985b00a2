/*
 * Checks the rewrapping of paragraphs in a mail text and the recognition of quote prefixes it
 * depends on. Test texts carry their cursor or block as marks, which are parsed out into offsets
 * before the call. The result is applied to the text and the new cursor written back in as a mark,
 * so that one string comparison covers the replaced range, the replacement and the cursor.
 */
#include "services/text/reflow.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "services/text/quote_prefix.h"

namespace krx::text {
namespace {

// A text with its cursor written as '|', or its block as '[' to ']'.
struct Marked {
    std::string text;
    // Offsets into text with the marks already removed. They are equal for a cursor, and both stay
    // 0 when there is no mark.
    std::size_t from = 0;
    std::size_t to = 0;
};

// Each offset is the length of the text collected so far, so marks do not count: "a b|" gives "a
// b" with both offsets 3. The characters |, [ and ] therefore cannot be part of a test's own text.
Marked parse(std::string_view marked) {
    Marked m;
    for (const char c : marked) {
        if (c == '|') {
            m.from = m.to = m.text.size();
        } else if (c == '[') {
            m.from = m.text.size();
        } else if (c == ']') {
            m.to = m.text.size();
        } else {
            m.text += c;
        }
    }
    return m;
}

// Returns the word "unchanged" when reflow finds nothing to rewrap, which sets that case apart
// from a rewrap that yields the same text and just moves the cursor.
std::string reflowed(std::string_view marked, std::size_t width, std::string_view lineEnd = "\n") {
    const Marked m = parse(marked);
    ReflowStyle style;
    style.width = width;
    style.lineEnd = lineEnd;
    const auto rewrap = reflow(m.text, m.from, m.to, style);
    if (!rewrap) return "unchanged";
    std::string out = m.text;
    out.replace(rewrap->from, rewrap->length, rewrap->replacement);
    // The cursor counts in the text after the replacement, so the mark can go in only once the
    // replacement is done.
    return out.insert(rewrap->cursor, "|");
}

TEST(QuotePrefix, FindsTheMarksOfOfflineAndUnixReaders) {
    struct Case {
        std::string_view line;
        std::string_view prefix;
    };
    // Up to three initials may stand before the >, so "ABC> " is a prefix and "ABCD> " is not. One
    // blank after the marks belongs to the prefix; a second one is already text.
    const Case cases[] = {
        {"> text", "> "},      {">> text", ">> "},      {"> > text", "> > "},  {" JD> text", " JD> "},
        {"JD>> text", "JD>> "}, {">text", ">"},          {"ABC> x", "ABC> "},   {"ABCD> x", ""},
        {"plain text", ""},    {"  indented", ""},      {"a > b", ""},         {">", ">"},
        {">  two blanks", "> "}, {"\t> tab", "\t> "},   {"", ""},              {"JD", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line.substr(0, quotePrefixLength(c.line)), c.prefix) << c.line;
    }
    // The key ignores the blank after the mark but keeps the depth, which lets ">text" and ">
    // text" share a paragraph while ">>" starts another.
    EXPECT_EQ(quoteKey("> a"), quoteKey(">a"));
    EXPECT_NE(quoteKey("> a"), quoteKey(">> a"));
    EXPECT_TRUE(blankAfterPrefix(" JD>  "));
    EXPECT_FALSE(blankAfterPrefix("JD> x"));
}

// A block is widened to the whole paragraphs it touches, so lines before its start and after its
// end can be joined too. A block that ends at the very start of a line does not touch that line,
// as with "]tail".
TEST(Reflow, RewrapsParagraphsKeepingTheirQuotePrefix) {
    struct Case {
        std::string_view name;
        std::string_view text;
        std::size_t width;
        std::string_view expected;
    };
    // The width is the longest line allowed: at 10, "one two three" (13) breaks before "three",
    // while "three four" fills its line exactly. The prefix counts as well, so at 12 "> three
    // four" just fits. After a rewrap the cursor stands at the start of the line that follows, or
    // at the end of the text if no line end is left.
    const Case cases[] = {
        {"plain", "one two three| four five six\nnext\n\nafter\n", 10,
         "one two\nthree four\nfive six\nnext\n|\nafter\n"},
        {"joins short lines", "a\nb\nc|\n", 72, "a b c\n|"},
        {"from the first line of the paragraph", "x\ny y y y y y y y y|\n", 8, "x y y y\ny y y y\ny y\n|"},
        {"blanks become one", "a   b\t\tc  |\n", 72, "a b c\n|"},
        {"quote", "> one two three four five six|\n", 12, "> one two\n> three four\n> five six\n|"},
        {"double quote", ">> one two three four|\n", 12, ">> one two\n>> three\n>> four\n|"},
        {"spaced quote", "> > one two three four|\n", 12, "> > one two\n> > three\n> > four\n|"},
        {"initials", " JD> one two three four|\n", 12, " JD> one two\n JD> three\n JD> four\n|"},
        {"initials twice", "JD>> one two three four|\n", 12, "JD>> one two\nJD>> three\nJD>> four\n|"},
        {"quote without blank", ">one two three|\n>four\n", 10, ">one two\n>three\n>four\n|"},
        {"\">text\" and \"> text\" are one quote", "> one|\n>two\n", 72, "> one two\n|"},
        {"a change of prefix ends a paragraph", "> a|\n> b\n>> c\n>> d\n", 72, "> a b\n|>> c\n>> d\n"},
        {"a line of only a prefix is blank", "> a|\n>\n> b\n", 72, "> a\n|>\n> b\n"},
        {"a word longer than the width stands alone", "a abcdefghijkl b|\n", 6, "a\nabcdefghijkl\nb\n|"},
        {"the prefix counts", "> abcdefgh ab|\n", 10, "> abcdefgh\n> ab\n|"},
        {"a blank cursor line goes on to the next paragraph", "a\nb\n|\n\nc\nd\n", 72, "a\nb\n\n\nc d\n|"},
        {"the last line without a line end", "a|\nb", 72, "a b|"},
        {"the signature is never rewrapped", "-- \nJohn|\nDoe\n", 72, "unchanged"},
        {"the paragraph stops at the signature", "a|\nb\n-- \nJohn\nDoe\n", 72, "a b\n|-- \nJohn\nDoe\n"},
        {"the separator itself", "a\n-- |\nJohn\n", 72, "unchanged"},
        {"empty paragraph at the end", "a\n|\n\n", 72, "unchanged"},
        {"empty text", "|", 72, "unchanged"},
        {"already wrapped: the cursor moves on", "a b|\n\nc\n", 72, "a b\n|\nc\n"},
        {"mixed prefixes in one block", "[a\nb\n> c\n> d\n\n JD> e\n JD> f\n]tail\nend\n", 72,
         "a b\n> c d\n\n JD> e f\n|tail\nend\n"},
        {"a block takes the whole paragraphs it touches", "a\nb[\nc\n\nd]\ne\n\nf\ng\n", 72, "a b c\n\nd e\n|\nf\ng\n"},
        {"a block over the signature", "[a\nb\n-- \nc\nd\n]", 72, "a b\n|-- \nc\nd\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reflowed(c.text, c.width), c.expected) << c.name;
    }
}

TEST(Reflow, WritesTheTextsOwnLineEnds) {
    // The line end does not count towards the width: "> one two" is 9 columns and stays within 10,
    // though CR LF makes it 11 bytes.
    EXPECT_EQ(reflowed("> one two three|\r\n> four\r\n\r\nnext\r\n", 10, "\r\n"),
              "> one two\r\n> three\r\n> four\r\n|\r\nnext\r\n");
    // A lone LF still breaks a line, and the paragraph's last line keeps its own end.
    EXPECT_EQ(reflowed("a|\nb\r\n", 72, "\r\n"), "a b\r\n|");
}

TEST(Reflow, CountsColumnsAsTheStyleSays) {
    // Two-byte characters of one column each: "éé éé éé" is 8 columns, not 14.
    ReflowStyle style;
    style.width = 8;
    style.lineEnd = "\n";
    style.columns = [](std::string_view word) {
        std::size_t n = 0;
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). Of é, 0xC3 0xA9, the
        // first counts and the second does not.
        for (const char c : word) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    const std::string text = "\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9 x\n";
    const auto rewrap = reflow(text, 0, 0, style);
    ASSERT_TRUE(rewrap);
    // The replacement ends without a line end, since the paragraph's last one stays in the text
    // outside the replaced range.
    EXPECT_EQ(rewrap->replacement, "\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9\nx");
}

}  // namespace
}  // namespace krx::text
