#include "services/text/charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace krx::text {
namespace {

using namespace std::string_view_literals;

std::string allBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(Charset, Utf8ConvertsOnlyWhenEveryCharacterHasAByte) {
    struct Case {
        std::string_view utf8;
        std::optional<std::string_view> cp437;
    };
    const Case cases[] = {
        {"", ""sv},
        {"plain\r\n\ttext\x7f", "plain\r\n\ttext\x7f"sv},
        {"\0x"sv, "\0x"sv},
        {"caf\xc3\xa9", "caf\x82"sv},                          // é
        {"Gr\xc3\xbc\xc3\x9f" "e", "Gr\x81\xe1" "e"sv},        // Grüße
        {"\xe2\x95\x90\xe2\x96\x88", "\xcd\xdb"sv},            // ═█
        {"\xc2\xa0", "\xff"sv},                                // no-break space
        {"\xe2\x82\xac", std::nullopt},                        // € has no byte
        {"ok \xf0\x9f\x98\x80", std::nullopt},                 // an emoji
        {"\xe2\x98\xba", std::nullopt},                        // ☺ is the screen's glyph of 0x01, not a character of the text
        {"\xce\xb2", std::nullopt},                            // β: typing takes it for ß, a file does not
        {"caf\xe9", std::nullopt},                             // Latin-1, not UTF-8
        {"\xa9", std::nullopt},                                // a lone continuation byte
        {"\xc3", std::nullopt},                                // cut at the end
        {"\xe2\x95", std::nullopt},
        {"\xc3x", std::nullopt},                               // cut by an ASCII byte
        {"\xc0\xaf", std::nullopt},                            // overlong /
        {"\xe0\x80\xaf", std::nullopt},
        {"\xf0\x80\x80\xaf", std::nullopt},
        {"\xc1\xbf", std::nullopt},
        {"\xed\xa0\x80", std::nullopt},                        // a surrogate
        {"\xed\xbf\xbf", std::nullopt},
        {"\xf4\x90\x80\x80", std::nullopt},                    // past U+10FFFF
        {"\xf8\x88\x80\x80\x80", std::nullopt},
        {"\xff", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437FromUtf8(c.utf8), c.cp437) << testing::PrintToString(std::string(c.utf8));
    }
}

TEST(Charset, EveryByteGoesToUtf8AndBackUnchanged) {
    const std::string bytes = allBytes();
    const std::string utf8 = utf8FromCp437(bytes);
    EXPECT_EQ(utf8.substr(0, 128), bytes.substr(0, 128));
    EXPECT_EQ(cp437FromUtf8(utf8), std::optional<std::string>(bytes));
    EXPECT_EQ(utf8FromCp437("caf\x82\r\n\xc9\xcd\xbb"), "caf\xc3\xa9\r\n\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97");
}

// Long runs of ASCII, at every alignment, with other characters between them.
TEST(Charset, AsciiRunsAroundOtherCharactersConvertWhole) {
    for (std::size_t run = 0; run < 20; ++run) {
        const std::string ascii(run, 'a');
        const std::string cp437 = ascii + "\x81" + ascii + "b\xe1" + ascii + "\x82";
        const std::string utf8 = ascii + "\xc3\xbc" + ascii + "b\xc3\x9f" + ascii + "\xc3\xa9";
        EXPECT_EQ(utf8FromCp437(cp437), utf8) << run;
        EXPECT_EQ(cp437FromUtf8(utf8), cp437) << run;
        // A character without a byte, or a broken one, after a run still refuses the whole.
        EXPECT_EQ(cp437FromUtf8(ascii + "\xe2\x82\xac"), std::nullopt) << run;
        EXPECT_EQ(cp437FromUtf8(ascii + "\xc3"), std::nullopt) << run;
    }
}

TEST(Charset, Latin1ConvertsOnlyWhenEveryCharacterHasAByte) {
    struct Case {
        std::string_view latin1;
        std::optional<std::string_view> cp437;
    };
    const Case cases[] = {
        {"", ""sv},
        {"plain\r\n\x7f", "plain\r\n\x7f"sv},
        {"caf\xe9 Gr\xfc\xdf" "e", "caf\x82 Gr\x81\xe1" "e"sv},
        {"\xa0\xb0\xbd\xff", "\xff\xf8\xab\x98"sv},  // no-break space, °, ½, ÿ
        {"\xa9", std::nullopt},                       // © has no byte
        {"\xc0", std::nullopt},                       // À neither
        {"\x85", std::nullopt},                       // a C1 control
        {"\x9b" "2J", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437FromLatin1(c.latin1), c.cp437) << testing::PrintToString(std::string(c.latin1));
    }
}

TEST(Charset, Cp437GoesToLatin1OnlyWithoutGlyphsLatin1Lacks) {
    struct Case {
        std::string_view cp437;
        std::optional<std::string_view> latin1;
    };
    const Case cases[] = {
        {"", ""sv},
        {"caf\x82\r\n", "caf\xe9\r\n"sv},
        {"\xff\xf8\xab\x98", "\xa0\xb0\xbd\xff"sv},
        {"\xcd", std::nullopt},  // ═
        {"\xe0", std::nullopt},  // α
        {"\x9e", std::nullopt},  // ₧
    };
    for (const Case& c : cases) {
        EXPECT_EQ(latin1FromCp437(c.cp437), c.latin1) << testing::PrintToString(std::string(c.cp437));
    }
}

TEST(Charset, WhatConvertsToLatin1ComesBackTheSame) {
    const std::string bytes = allBytes();
    int converted = 0;
    for (char c : bytes) {
        const std::string one(1, c);
        if (std::optional<std::string> latin1 = latin1FromCp437(one)) {
            ++converted;
            EXPECT_EQ(cp437FromLatin1(*latin1), std::optional<std::string>(one)) << int{static_cast<unsigned char>(c)};
        }
    }
    // ASCII and the 53 upper glyphs Latin-1 also has.
    EXPECT_EQ(converted, 128 + 53);
}

}  // namespace
}  // namespace krx::text
