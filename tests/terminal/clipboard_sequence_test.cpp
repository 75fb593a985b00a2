#include "services/terminal/clipboard_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krx::term {
namespace {

struct Case {
    std::string cp437;
    std::string expected;
};

TEST(ClipboardSequenceTest, TextAsOtherProgramsTakeIt) {
    const std::vector<Case> cases = {
        {"", ""},
        {"plain text", "plain text"},
        {"> quoted\r\nline two\r\n", "> quoted\nline two\n"},
        {"cr\ronly\nlf", "cr\nonly\nlf"},
        {"\r\r\n", "\n\n"},
        {"a\tb", "a\tb"},
        {"Gr\x81\xe1" "e \x82", "Grüße é"},
        {"\xc9\xcd\xbb", "╔═╗"},
        // Control bytes as their glyphs: no ESC, no bracketed-paste end ever leaves.
        {"\x1b[201~", "←[201~"},
        {std::string("\x00\x01\x7f", 3), " ☺⌂"},
    };
    for (const Case& test : cases) EXPECT_EQ(clipboardText(test.cp437), test.expected) << test.cp437;
}

TEST(ClipboardSequenceTest, Osc52WithTheTextInBase64) {
    const std::vector<Case> cases = {
        {"", "\x1b]52;c;\a"},
        {"a", "\x1b]52;c;YQ==\a"},
        {"ab", "\x1b]52;c;YWI=\a"},
        {"abc", "\x1b]52;c;YWJj\a"},
        {"\x82\r\n", "\x1b]52;c;w6kK\a"},
        {"any carnal pleasure.", "\x1b]52;c;YW55IGNhcm5hbCBwbGVhc3VyZS4=\a"},
    };
    for (const Case& test : cases) EXPECT_EQ(clipboardSequence(test.cp437), test.expected) << test.cp437;
}

// The limit is on the base64, which counts the UTF-8 form: box drawing takes three bytes
// a glyph, so fewer glyphs fit.
TEST(ClipboardSequenceTest, ABlockTooLargeForTheTerminalIsNotSent) {
    EXPECT_TRUE(clipboardSequence(std::string(75'000, 'x')));
    EXPECT_FALSE(clipboardSequence(std::string(75'001, 'x')));
    EXPECT_TRUE(clipboardSequence(std::string(25'000, '\xcd')));
    EXPECT_FALSE(clipboardSequence(std::string(25'001, '\xcd')));
    EXPECT_EQ(clipboardSequence("abc", 3), std::nullopt);
    EXPECT_TRUE(clipboardSequence("abc", 4));
}

}  // namespace
}  // namespace krx::term
