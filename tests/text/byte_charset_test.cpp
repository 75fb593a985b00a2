/*
 * Looks up single-byte character sets by name and converts with them both ways, a byte to its
 * character and UTF-8 text to the set's bytes. Lookup and conversion to bytes both return an
 * optional, empty for a refused name or a character the set lacks. That character comes back
 * through a pointer the caller may leave out.
 */
#include "services/text/byte_charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace krx::text {
namespace {

TEST(ByteCharsetTest, ASetOfOneByteACharacterMapsItsHighBytes) {
    struct Case {
        std::string name;
        unsigned byte;
        // 0 where the set gives the byte no character, as CP1252 for 0x81.
        char32_t character;
    };
    const std::vector<Case> cases = {
        {"ISO-8859-1", 0xFC, U'ü'},  {"ISO-8859-1", 0xA0, 0xA0},   {"ISO-8859-1", 0x85, 0x85},
        {"ISO-8859-15", 0xA4, U'€'}, {"ISO-8859-15", 0xFC, U'ü'},  {"KOI8-R", 0xC1, U'а'},
        {"CP1252", 0x80, U'€'},      {"CP1252", 0x81, 0},          {"ISO-8859-1", 0x41, U'A'},
    };
    for (const Case& c : cases) {
        const std::optional<ByteCharset> set = ByteCharset::named(c.name);
        ASSERT_TRUE(set) << c.name;
        EXPECT_EQ(set->character(static_cast<std::uint8_t>(c.byte)), c.character) << c.name << " " << c.byte;
    }
}

TEST(ByteCharsetTest, Latin1IsTheSetOfThatName) {
    // An empty optional never equals a set, so a failed lookup fails here too.
    EXPECT_EQ(ByteCharset::latin1(), ByteCharset::named("ISO-8859-1"));
}

TEST(ByteCharsetTest, NoSetForSeveralBytesACharacterNothingPastAsciiOrAnUnknownName) {
    for (const char* name : {"UTF-8", "EUC-JP", "SHIFT_JIS", "GB18030", "ANSI_X3.4-1968", "no-such-set", ""}) {
        EXPECT_FALSE(ByteCharset::named(name)) << name;
    }
}

TEST(ByteCharsetTest, TextGoesIntoTheSetsBytesOrNamesTheCharacterItLacks) {
    const std::optional<ByteCharset> latin9 = ByteCharset::named("ISO-8859-15");
    ASSERT_TRUE(latin9);
    EXPECT_EQ(latin9->bytesOf("5 € für"), "5 \xa4 f\xfcr");
    // Latin-9 put € where Latin-1 has ¤.
    char32_t lacking = 0;
    EXPECT_EQ(latin9->bytesOf("a ¤ b", &lacking), std::nullopt);
    EXPECT_EQ(lacking, U'¤');
    // 0xFF cannot occur in UTF-8. It is dropped and the rest converted, whereas a valid character
    // without a byte refuses the whole text.
    EXPECT_EQ(latin9->bytesOf("\xffok"), "ok");
}

}  // namespace
}  // namespace krx::text
