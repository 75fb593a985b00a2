/*
 * Checks how bytes are made fit to show on a terminal: control characters and invalid UTF-8 become
 * \x escapes, and valid UTF-8 passes unchanged when the terminal takes it. The same rows go
 * through the function that returns a string and the one that fills a caller's buffer, so the two
 * must agree. A last test covers a buffer too small for the text.
 */
#include "services/text/printable.h"

#include <gtest/gtest.h>

namespace krx::text {
namespace {

struct Case {
    std::string_view bytes;
    std::string_view ascii;  // on a terminal of unknown encoding
    std::string_view utf8;   // on a UTF-8 terminal
};

TEST(Printable, ControlsAndBrokenBytesAreEscapedUtf8PassesOnlyToAUtf8Terminal) {
    const Case cases[] = {
        {"C:\\MAIL\\REPLY.MSG ~!", "C:\\MAIL\\REPLY.MSG ~!", "C:\\MAIL\\REPLY.MSG ~!"},
        {"a\x1b]0;pwned\ab", "a\\x1b]0;pwned\\x07b", "a\\x1b]0;pwned\\x07b"},
        {"n\nl\r\t\x7f", "n\\x0al\\x0d\\x09\\x7f", "n\\x0al\\x0d\\x09\\x7f"},
        {std::string_view("\0z", 2), "\\x00z", "\\x00z"},
        {"\x9b" "2J", "\\x9b2J", "\\x9b2J"},                     // 8-bit CSI
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J", "\\xc2\\x9b2J"},       // the same in UTF-8
        {"j\xc3\xbcrgen", "j\\xc3\\xbcrgen", "j\xc3\xbcrgen"},
        {"\xe2\x82\xac \xf0\x9f\x98\x80", "\\xe2\\x82\\xac \\xf0\\x9f\\x98\\x80", "\xe2\x82\xac \xf0\x9f\x98\x80"},
        {"caf\xe9.txt", "caf\\xe9.txt", "caf\\xe9.txt"},         // Latin-1
        {"\xe2\x82" "x", "\\xe2\\x82x", "\\xe2\\x82x"},          // cut short
        {"\xc0\xaf", "\\xc0\\xaf", "\\xc0\\xaf"},                // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},  // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable(c.bytes, TerminalText::Ascii), c.ascii) << c.ascii;
        EXPECT_EQ(printable(c.bytes, TerminalText::Utf8), c.utf8) << c.ascii;
        // The longest result here is 29 characters, seven escapes of four and a blank, so this
        // buffer cuts nothing off.
        char out[64];
        // printableInto returns the number of characters written, and the view is built from that
        // count, so no terminating NUL is needed.
        EXPECT_EQ(std::string_view(out, printableInto(c.bytes, TerminalText::Ascii, out)), c.ascii) << c.ascii;
        EXPECT_EQ(std::string_view(out, printableInto(c.bytes, TerminalText::Utf8, out)), c.utf8) << c.ascii;
    }
}

TEST(Printable, AFixedBufferTakesOnlyWholeCharactersAndEscapes) {
    char out[6];
    // "ab" and the four characters of the escape fill the six places exactly.
    EXPECT_EQ(std::string_view(out, printableInto("ab\x1b" "cd", TerminalText::Ascii, out)), "ab\\x1b");
    // Three letters and an escape would need seven places, so the escape is left out whole. The
    // "d" after it would fit but is not written either: output stops at the first item without
    // room.
    EXPECT_EQ(std::string_view(out, printableInto("abc\x1b" "d", TerminalText::Ascii, out)), "abc");
    // The same for a UTF-8 character: four letters and the three bytes of € make seven.
    EXPECT_EQ(std::string_view(out, printableInto("abcd\xe2\x82\xac", TerminalText::Utf8, out)), "abcd");
}

}  // namespace
}  // namespace krx::text
