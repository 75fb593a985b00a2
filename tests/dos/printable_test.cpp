/*
 * Checks that printable() and printableInto() give the same escaped text for the same bytes.
 */
#include "services/dos/printable.h"

#include <gtest/gtest.h>

namespace krx::dos {
namespace {

TEST(Printable, OnlyPrintableAsciiPassesEveryOtherByteIsEscaped) {
    struct Case {
        std::string_view bytes;
        std::string_view shown;
    };
    // Literals are split after a hex escape where the next character would be read as part of it.
    const Case cases[] = {
        {"C:\\MAIL\\REPLY.MSG ~!", "C:\\MAIL\\REPLY.MSG ~!"},
        {"a\x1b]0;pwned\ab", "a\\x1b]0;pwned\\x07b"},
        {"n\nl\r\t\x7f", "n\\x0al\\x0d\\x09\\x7f"},
        {std::string_view("\0z", 2), "\\x00z"},
        {"\x9b" "2J", "\\x9b2J"},           // 8-bit CSI
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},  // the same in UTF-8
        {"j\xc3\xbcrgen", "j\\xc3\\xbcrgen"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printable(c.bytes), c.shown) << c.shown;
        char out[64];
        EXPECT_EQ(std::string_view(out, printableInto(c.bytes, out)), c.shown) << c.shown;
    }
}

TEST(Printable, AFixedBufferTakesOnlyWholeEscapes) {
    // An escape takes four bytes: after ab it just fills the six, after abc only three are left,
    // so the output stops there and d is dropped too.
    char out[6];
    EXPECT_EQ(std::string_view(out, printableInto("ab\x1b" "cd", out)), "ab\\x1b");
    EXPECT_EQ(std::string_view(out, printableInto("abc\x1b" "d", out)), "abc");
}

}  // namespace
}  // namespace krx::dos
