/*
 * Decides letters and cases by code point ranges, then works out the same answers for the 256 code
 * page bytes and keeps them in a table. The table is filled on the first question about a byte;
 * later ones are plain array reads.
 */
#include "services/text/letters.h"

#include <array>

#include "services/text/cp437.h"

namespace krx::text {

namespace {

struct Cp437Letters {
    std::array<bool, 256> letter{};
    std::array<bool, 256> upper{};
    std::array<std::uint8_t, 256> lower{};
};

// Built once from the Unicode rules, so the bytes and the characters never disagree.
const Cp437Letters& cp437Letters() {
    static const Cp437Letters table = [] {
        Cp437Letters t;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            // Below 0x80 a byte is ASCII, not the glyph the screen shows for it.
            const char32_t ch = b < 0x80 ? char32_t(b) : cp437ToUnicode(byte);
            t.letter[byte] = isLetter(ch);
            t.lower[byte] = byte;
            t.upper[byte] = isUpperCase(ch);
            // A byte that is not upper case keeps itself as its lower case.
            if (!t.upper[byte]) continue;
            // Byte 0x8E is 0xC4, lowered to 0xE4, which is byte 0x84. Byte 0xE2 is 0x393, whose
            // lower case 0x3B3 has no byte, so it stays 0xE2.
            if (const auto lower = unicodeToCp437(lowerCase(ch))) t.lower[byte] = *lower;
        }
        return t;
    }();
    return table;
}

}  // namespace

bool isUpperCase(char32_t ch) {
    // The multiplication sign 0xD7 and the unassigned 0x3A2 lie inside the ranges without being
    // letters.
    return (ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) ||
           (ch >= 0x391 && ch <= 0x3A9 && ch != 0x3A2);
}

// All three upper-case ranges lie exactly 0x20 below their lower-case ones.
char32_t lowerCase(char32_t ch) { return isUpperCase(ch) ? ch + 0x20 : ch; }

bool isLetter(char32_t ch) {
    if (isUpperCase(ch)) return true;
    return (ch >= U'a' && ch <= U'z') || ch == 0xAA || ch == 0xB5 || ch == 0xBA ||
           (ch >= 0xDF && ch <= 0xFF && ch != 0xF7) || ch == 0x192 || (ch >= 0x3B1 && ch <= 0x3C9);
}

bool isCp437Letter(std::uint8_t byte) { return cp437Letters().letter[byte]; }
bool isCp437UpperCase(std::uint8_t byte) { return cp437Letters().upper[byte]; }
std::uint8_t cp437LowerCase(std::uint8_t byte) { return cp437Letters().lower[byte]; }

}  // namespace krx::text
