// The walk of a text into steps: a table of texts against the steps they make, the
// width table against the C library where it has a UTF-8 locale, and random bytes
// against a plain model of UTF-8.

#include "services/text/text_walk.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include "services/text/char_width.h"
#include "services/text/utf8.h"

namespace krx::text {
namespace {

using Kind = TextStep::Kind;

// What one step must come out as. The defaults let a plain character be written with three values;
// mark is compared with the first of the step's marks, so 0 demands that the step carries none.
struct Expected {
    std::size_t length;
    char32_t glyph;
    int width;
    Kind kind = Kind::Character;
    char32_t mark = 0;
};

// One row of the table: the text is walked under the given settings, and the steps must match in
// number and order.
struct WalkCase {
    const char* what;
    TextWalk walk;
    std::string text;
    int column;  // where the text starts on its row
    std::vector<Expected> steps;
};

// The second value is the distance between tab stops. With 0 a tab is shown as a control glyph one
// cell wide; with 8 it fills the row up to the next multiple of 8.
constexpr TextWalk kUtf8{Encoding::Utf8, 0};
constexpr TextWalk kUtf8Tabs{Encoding::Utf8, 8};
constexpr TextWalk kCp437{Encoding::Cp437, 0};
constexpr TextWalk kLatin1{Encoding::Latin1, 0};
// Bytes of no known set, shown in the terminal's own set.
const TextWalk kBytesOnLatin1{Encoding::Cp437, 8, ByteCharset::latin1()};
// The third value replaces the glyphs of the encoding with those of a named character set. The
// bytes are still taken one at a time, so even a mark of that set does not join the character
// before it.
const TextWalk kBytesOnKoi8{Encoding::Cp437, 8, ByteCharset::named("KOI8-R")};
const TextWalk kBytesOnThai{Encoding::Cp437, 8, ByteCharset::named("TIS-620")};

// Walks the text as a caller drawing a row would: the offset moves by the step's length in bytes,
// the column by its width in cells. The two differ for wide characters, marks and tabs. The loop
// ends only because every step covers at least one byte.
std::vector<TextStep> walkAll(const std::string& text, int column, const TextWalk& walk) {
    std::vector<TextStep> steps;
    for (std::size_t at = 0; at < text.size();) {
        const TextStep step = stepAt(text, at, column, walk);
        steps.push_back(step);
        at += step.length;
        column += step.width;
    }
    return steps;
}

TEST(TextWalkTest, TextsMakeTheirSteps) {
    // Invalid input is given up one byte at a time, so the cut sequence E2 82 makes two invalid
    // steps and the x after it survives. A well-formed C1 control is different: its two bytes make
    // one invalid step. Tab widths depend on the column: from column 3 a tab takes 8 - 3 = 5
    // cells, and after "ab" started at column 6 it sits on stop 8 and takes a full 8.
    const std::vector<WalkCase> cases = {
        {"ASCII", kUtf8, "ab", 0, {{1, 'a', 1}, {1, 'b', 1}}},
        {"two-byte letter", kUtf8, "\xC3\xBC", 0, {{2, U'ü', 1}}},
        {"euro sign", kUtf8, "\xE2\x82\xAC", 0, {{3, U'€', 1}}},
        {"en dash and quotes", kUtf8, "\xE2\x80\x93\xE2\x80\x9C", 0, {{3, U'–', 1}, {3, U'“', 1}}},
        {"emoji is wide", kUtf8, "\xF0\x9F\x98\x80", 0, {{4, U'😀', 2}}},
        {"CJK is wide", kUtf8, "\xE6\xBC\xA2\xE5\xAD\x97", 0, {{3, U'漢', 2}, {3, U'字', 2}}},
        {"a mark joins its letter", kUtf8, "e\xCC\x81x", 0, {{3, 'e', 1, Kind::Character, 0x301}, {1, 'x', 1}}},
        {"marks join a wide letter", kUtf8, "\xE6\xBC\xA2\xCC\x81\xCC\x82\xCC\x83", 0,
         {{9, U'漢', 2, Kind::Character, 0x301}}},
        {"a mark first stands alone", kUtf8, "\xCC\x81" "a", 0, {{2, ' ', 1, Kind::Character, 0x301}, {1, 'a', 1}}},
        {"a mark after a control stands alone", kUtf8, "\x01\xCC\x81", 0,
         {{1, U'☺', 1, Kind::Control}, {2, ' ', 1, Kind::Character, 0x301}}},
        {"invalid byte", kUtf8, "\xFF" "a", 0, {{1, 0xFFFD, 1, Kind::Invalid}, {1, 'a', 1}}},
        {"cut sequence", kUtf8, "\xE2\x82x", 0, {{1, 0xFFFD, 1, Kind::Invalid}, {1, 0xFFFD, 1, Kind::Invalid}, {1, 'x', 1}}},
        {"overlong form", kUtf8, "\xC0\xAF", 0, {{1, 0xFFFD, 1, Kind::Invalid}, {1, 0xFFFD, 1, Kind::Invalid}}},
        {"surrogate", kUtf8, "\xED\xA0\x80", 0,
         {{1, 0xFFFD, 1, Kind::Invalid}, {1, 0xFFFD, 1, Kind::Invalid}, {1, 0xFFFD, 1, Kind::Invalid}}},
        {"C1 control", kUtf8, "\xC2\x85", 0, {{2, 0xFFFD, 1, Kind::Invalid}}},
        {"control bytes show their glyphs", kUtf8, std::string("\x00\x1B\x7F", 3), 0,
         {{1, 0, 1, Kind::Control}, {1, U'←', 1, Kind::Control}, {1, U'⌂', 1, Kind::Control}}},
        {"tab as a glyph", kUtf8, "\t", 0, {{1, U'○', 1, Kind::Control}}},
        {"tab to the next stop", kUtf8Tabs, "\t", 0, {{1, ' ', 8, Kind::Tab}}},
        {"tab from column 3", kUtf8Tabs, "\t", 3, {{1, ' ', 5, Kind::Tab}}},
        {"tab on a stop", kUtf8Tabs, "ab\t", 6, {{1, 'a', 1}, {1, 'b', 1}, {1, ' ', 8, Kind::Tab}}},
        {"code page 437", kCp437, "\x82\xCD", 0, {{1, U'é', 1}, {1, U'═', 1}}},
        {"code page 437 has no marks", kCp437, "e\xCC\x81", 0, {{1, 'e', 1}, {1, U'╠', 1}, {1, U'ü', 1}}},
        {"Latin-1", kLatin1, "\xE9\xFF", 0, {{1, U'é', 1}, {1, U'ÿ', 1}}},
        {"Latin-1 C1 byte", kLatin1, "\x85", 0, {{1, 0xFFFD, 1, Kind::Invalid}}},
        // Each byte stays one step and one cell, whatever the terminal's set makes of it.
        {"bytes on a Latin-1 terminal", kBytesOnLatin1, "Gr\xFC\xDF", 0, {{1, 'G', 1}, {1, 'r', 1}, {1, U'ü', 1}, {1, U'ß', 1}}},
        {"bytes that look like UTF-8 stay bytes", kBytesOnLatin1, "\xC3\xBC", 0, {{1, U'Ã', 1}, {1, U'¼', 1}}},
        {"a C1 byte of the terminal's set", kBytesOnLatin1, "\x81" "a", 0, {{1, 0xFFFD, 1, Kind::Invalid}, {1, 'a', 1}}},
        {"controls and tabs as in any file", kBytesOnLatin1, "\x01\t", 0, {{1, U'☺', 1, Kind::Control}, {1, ' ', 7, Kind::Tab}}},
        {"bytes on a KOI8-R terminal", kBytesOnKoi8, "\xC4\xA0", 0, {{1, U'д', 1}, {1, U'═', 1}}},
        {"a KOI8-R character below 0xA0 is a character", kBytesOnKoi8, "\x80", 0, {{1, U'─', 1}}},
        {"a byte the terminal's set leaves out", kBytesOnThai, "\xFF", 0, {{1, 0xFFFD, 1, Kind::Invalid}}},
        {"a mark of the terminal's set shows on a blank", kBytesOnThai, "\xA1\xE8", 0,
         {{1, U'ก', 1}, {1, ' ', 1, Kind::Character, 0x0E48}}},
    };
    for (const WalkCase& c : cases) {
        const std::vector<TextStep> got = walkAll(c.text, c.column, c.walk);
        // Must stop the test on a mismatch, since the loop below indexes the expected steps by the
        // position in the actual ones.
        ASSERT_EQ(got.size(), c.steps.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Expected& want = c.steps[i];
            EXPECT_EQ(got[i].length, want.length) << c.what << ", step " << i;
            EXPECT_EQ(got[i].glyph, want.glyph) << c.what << ", step " << i;
            EXPECT_EQ(got[i].width, want.width) << c.what << ", step " << i;
            EXPECT_EQ(got[i].kind, want.kind) << c.what << ", step " << i;
            // Later marks are not compared here; for the letter with three marks, the length of 3
            // + 3 * 2 = 9 bytes shows that all of them were taken in.
            EXPECT_EQ(got[i].marks[0], want.mark) << c.what << ", step " << i;
        }
    }
}

TEST(TextWalkTest, OnlyTwoMarksAreShownButAllAreKept) {
    const TextStep step = stepAt("a\xCC\x81\xCC\x82\xCC\x83\xCC\x84", 0, 0, kUtf8);
    // One byte for the letter and two for each of the four marks, though just the first two marks
    // are stored.
    EXPECT_EQ(step.length, 9u);
    EXPECT_EQ(step.marks[0], 0x301u);
    EXPECT_EQ(step.marks[1], 0x302u);
}

TEST(TextWalkTest, TheWidthTableAgreesWithTheCLibrary) {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    // wcwidth reads the calling thread's locale, so it is switched for the loop and the old one
    // kept to be put back.
    const locale_t before = uselocale(utf8);
    int differ = 0;
    for (char32_t ch = 0xA0; ch < 0x110000; ++ch) {
        // Surrogates are not characters, so there is no width to compare.
        if (ch >= 0xD800 && ch <= 0xDFFF) continue;
        const int theirs = wcwidth(static_cast<wchar_t>(ch));
        // Characters the C library calls unprintable take one cell here.
        if (theirs < 0 || ch < 0x300) continue;
        // Every difference is counted, but only the first five are printed; the total is checked
        // at the end. The order of the two conditions matters, as the count must rise only when
        // the widths differ.
        if (charWidth(ch) != theirs && ++differ <= 5) ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(ch);
    }
    // The old locale goes back first, because a locale must not be freed while a thread still uses
    // it.
    uselocale(before);
    freelocale(utf8);
    EXPECT_EQ(differ, 0);
}

// The plain model: characters decoded one by one, the marks that follow a printable
// character added to it; a mark after anything else stands alone.
std::vector<std::size_t> modelStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    // False at the start, so a mark that opens the text gets a start of its own.
    bool afterCharacter = false;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = utf8StepAt(text, at);
        // Invalid bytes, C0 controls, DEL and C1 controls cannot carry a mark.
        const bool printable = step.valid && step.value >= 0x20 && step.value != 0x7F &&
                               !(step.value >= 0x80 && step.value < 0xA0);
        // The lower bound keeps anything below U+0300 from counting as a mark, whatever width the
        // table gives it.
        const bool mark = printable && step.value >= 0x300 && charWidth(step.value) == 0;
        // Skips the mark without touching the flag, so any number of marks in a row join the same
        // character.
        if (mark && afterCharacter) {
            at += step.length;
            continue;
        }
        starts.push_back(at);
        // A mark standing alone does not take in the next one: two marks at the start of a text
        // give starts 0 and 2.
        afterCharacter = printable && !mark;
        at += step.length;
    }
    return starts;
}

TEST(TextWalkTest, RandomBytesWalkAsTheModelSaysForwardAndBack) {
    // Pieces that make the interesting cases meet at random.
    const std::vector<std::string> pieces = {"a", " ", "\t", "\x01", "\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                             "\xCC\x81", "\xFF", "\xE2\x82", "\x80", "\xC2\x85", "\xE6\xBC\xA2"};
    // The fixed seed makes every run build the same texts, so a failure can be repeated.
    std::mt19937 random(17);
    for (int round = 0; round < 500; ++round) {
        std::string text;
        // Joins 0 to 11 pieces. Neighbours can combine into something new: E2 82 followed by 80
        // becomes one valid character, while either piece alone is invalid.
        for (int n = static_cast<int>(random() % 12); n > 0; --n) text += pieces[random() % pieces.size()];
        std::vector<std::size_t> starts;
        // The column can stay 0 because this walk has no tab stops to measure against.
        for (std::size_t at = 0; at < text.size(); at += stepAt(text, at, 0, kUtf8).length) starts.push_back(at);
        ASSERT_EQ(starts, modelStarts(text)) << testing::PrintToString(text);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // A step ends where the next one starts, and the last at the end of the text. Going
            // back from that end must land on the step's start, not on a mark inside it: for "a"
            // plus a two-byte mark, 3 leads back to 0, not 1.
            const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
            EXPECT_EQ(stepStartBefore(text, end, kUtf8), starts[i]) << testing::PrintToString(text) << " at " << end;
        }
    }
}

}  // namespace
}  // namespace krx::text
