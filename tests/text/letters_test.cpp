/*
 * Checks which characters count as letters, which of those are upper case, and what their lower
 * case is, first for code page 437 bytes and then for Unicode characters. The byte cases run as
 * one parameterized test, each row giving all three answers for a byte. Characters that are no
 * letters must come back from lower-casing unchanged.
 */
#include <cstdint>

#include <gtest/gtest.h>

#include "services/text/letters.h"

namespace krx::text {
namespace {

struct LetterCase {
    std::uint8_t byte;
    bool letter;
    bool upper;
    // The byte itself when there is nothing to change: for lower case, for non-letters, and for an
    // upper-case letter whose small form the code page lacks, such as Γ (0xE2).
    std::uint8_t lower;
};

// Holds no state; it ties the parameter type to the test so that each row is reported as a test of
// its own.
class Cp437Letters : public ::testing::TestWithParam<LetterCase> {};

TEST_P(Cp437Letters, HaveTheirCase) {
    const LetterCase& c = GetParam();
    EXPECT_EQ(isCp437Letter(c.byte), c.letter);
    EXPECT_EQ(isCp437UpperCase(c.byte), c.upper);
    EXPECT_EQ(cp437LowerCase(c.byte), c.lower);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp437Letters,
    ::testing::Values(LetterCase{'A', true, true, 'a'}, LetterCase{'z', true, false, 'z'},
                      LetterCase{'5', false, false, '5'}, LetterCase{' ', false, false, ' '},
                      LetterCase{0x00, false, false, 0x00},
                      // Below 0x80 the bytes are ASCII, not the glyphs the screen shows.
                      LetterCase{0x01, false, false, 0x01},
                      LetterCase{0x8E, true, true, 0x84},   // Ä, ä
                      LetterCase{0x84, true, false, 0x84},  // ä
                      LetterCase{0x9A, true, true, 0x81},   // Ü, ü
                      LetterCase{0x90, true, true, 0x82},   // É, é
                      LetterCase{0x80, true, true, 0x87},   // Ç, ç
                      LetterCase{0xA5, true, true, 0xA4},   // Ñ, ñ
                      LetterCase{0x92, true, true, 0x91},   // Æ, æ
                      LetterCase{0xE4, true, true, 0xE5},   // Σ, σ
                      LetterCase{0xE8, true, true, 0xED},   // Φ, φ
                      LetterCase{0xE2, true, true, 0xE2},   // Γ: no γ in code page 437
                      LetterCase{0x98, true, false, 0x98},  // ÿ
                      LetterCase{0xE1, true, false, 0xE1},  // ß
                      LetterCase{0xC4, false, false, 0xC4}, // ─
                      LetterCase{0xB0, false, false, 0xB0}, // ░
                      LetterCase{0xFF, false, false, 0xFF}));

TEST(UnicodeLetters, LowerCaseOnlyChangesUpperCaseLetters) {
    EXPECT_EQ(lowerCase(U'Q'), U'q');
    // × lies among the Latin-1 capitals, whose small forms are 0x20 higher. Shifting the whole
    // range would turn U+00D7 into U+00F7, which is ÷, so it has to be left out.
    EXPECT_EQ(lowerCase(U'\u00D7'), U'\u00D7');  // ×
    EXPECT_EQ(lowerCase(U'\u00C0'), U'\u00E0');
    EXPECT_EQ(lowerCase(U'\u03A9'), U'\u03C9');
    EXPECT_FALSE(isLetter(U'\u00F7'));            // ÷
    EXPECT_TRUE(isLetter(U'\u00E9'));
}

}  // namespace
}  // namespace krx::text
