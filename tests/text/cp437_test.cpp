#include "services/text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace krx::text {
namespace {

// Besides the C0 and C1 ranges and DEL this takes in U+2028 and U+2029, the Unicode line and
// paragraph separators, which are no printable glyphs either.
bool isControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0x2028 || ch == 0x2029; }

TEST(Cp437Test, EveryByteIsOnePrintableGlyph) {
    std::set<char32_t> seen;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int byte = 0; byte < 256; ++byte) {
        char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(byte));
        EXPECT_FALSE(isControl(glyph)) << "byte " << byte;
        EXPECT_FALSE(glyph >= 0xD800 && glyph <= 0xDFFF) << "byte " << byte;
        EXPECT_LT(glyph, 0x10000u) << "byte " << byte;
        // 0x00 is left out since its blank would collide with that of 0x20. For the others
        // insert() reports false in second when an earlier byte already had the glyph.
        if (byte != 0) {
            EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " repeats a glyph";
        }
    }
    EXPECT_EQ(cp437ToUnicode(0x00), U' ');
}

TEST(Cp437Test, KnownGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    for (Case c : {Case{0x01, U'☺'}, Case{0x02, U'☻'}, Case{0x03, U'♥'}, Case{0x0D, U'♪'}, Case{0x1B, U'←'},
                   Case{0x41, U'A'}, Case{0x7F, U'⌂'}, Case{0x80, U'Ç'}, Case{0x82, U'é'}, Case{0x9E, U'₧'},
                   Case{0xB0, U'░'}, Case{0xB3, U'│'}, Case{0xC4, U'─'}, Case{0xC9, U'╔'}, Case{0xCD, U'═'},
                   Case{0xDB, U'█'}, Case{0xE1, U'ß'}, Case{0xE6, U'µ'}, Case{0xFE, U'■'}, Case{0xFF, U'\u00A0'}}) {
        EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << "byte " << int{c.byte};
    }
}

TEST(Cp437Test, ReverseMappingRoundTrips) {
    // Starts at 1: the blank can go back to one byte only, and the loop requires that to be 0x20.
    for (int byte = 1; byte < 256; ++byte) {
        auto b = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(b)), std::optional<std::uint8_t>(b)) << "byte " << byte;
    }
}

TEST(Cp437Test, CharactersWithoutAByteAreRefused) {
    // U+0000 and U+001B are refused although bytes 0x00 and 0x1B exist, because those bytes stand
    // for the glyphs blank and ←, not for the control characters.
    for (char32_t ch : {U'€', U'ã', U'ő', U'😀', U'\u0000', U'\u001B', U'\u0085', U'\u00AD', U'\uFFFD'}) {
        EXPECT_EQ(unicodeToCp437(ch), std::nullopt) << "U+" << std::hex << static_cast<unsigned>(ch);
    }
}

TEST(Cp437Test, LookAlikesAreAccepted) {
    // These go one way: β is taken for byte 0xE1, but that byte maps back to ß.
    EXPECT_EQ(unicodeToCp437(U'β'), std::optional<std::uint8_t>(0xE1));
    EXPECT_EQ(unicodeToCp437(U'μ'), std::optional<std::uint8_t>(0xE6));
    EXPECT_EQ(unicodeToCp437(U'Ω'), std::optional<std::uint8_t>(0xEA));
}

TEST(Cp437Test, AsciiStandInsArePrintable) {
    const std::u32string_view boxDrawing = U"│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌";
    for (int byte = 0; byte < 256; ++byte) {
        auto b = static_cast<std::uint8_t>(byte);
        char ascii = cp437ToAscii(b);
        EXPECT_GE(ascii, 0x20) << "byte " << byte;
        EXPECT_LT(ascii, 0x7F) << "byte " << byte;
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(ascii, static_cast<char>(byte));
        }
        // A box-drawing glyph must become one of +, - and |, so that frames keep their shape in
        // ASCII.
        if (boxDrawing.find(cp437ToUnicode(b)) != std::u32string_view::npos) {
            EXPECT_NE(std::string_view("+-|").find(ascii), std::string_view::npos) << "byte " << byte;
        }
    }
    EXPECT_EQ(cp437ToAscii(0xC9), '+');
    EXPECT_EQ(cp437ToAscii(0xCD), '-');
    EXPECT_EQ(cp437ToAscii(0xBA), '|');
    EXPECT_EQ(cp437ToAscii(0x82), 'e');
}

}  // namespace
}  // namespace krx::text
