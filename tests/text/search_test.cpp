/*
 * Checks a text search that runs forward or backward from a cursor, wraps around the end once, and
 * works on a text held in two pieces. Case is ignored until the needle holds an upper-case letter,
 * and the encoding decides which bytes form a letter. The table of cases is run at each possible
 * split of the text, a separate test uses texts long enough to be searched in parts, and the last
 * two cover the case rule and the comparison at a given place.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "services/text/search.h"

namespace krx::text {
namespace {

using Dir = SearchDirection;

struct SearchCase {
    std::string name;
    // A std::string, so that a case can hold NUL bytes. Such rows need the s suffix, because a
    // plain literal would end at its first NUL.
    std::string text;
    std::string needle;
    // The cursor, in bytes from the start of both pieces together. It may lie past the end, as 99
    // does in a text of three.
    std::size_t from;
    Dir direction;
    std::optional<std::size_t> pos;  // none: not found
    // True when the match was reached only by going on from the other end of the text.
    bool wrapped = false;
    Encoding encoding = Encoding::Cp437;
};

// Googletest finds this through the argument's namespace and uses it to name a failing case;
// otherwise it would print the struct as raw bytes.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class FindText : public ::testing::TestWithParam<SearchCase> {};

// The same wherever the text is split into its two pieces.
TEST_P(FindText, FindsTheNextMatch) {
    const SearchCase& c = GetParam();
    const std::string_view text = c.text;
    // The bound is inclusive, so the first and last rounds leave one piece empty. The rounds
    // between cut through matches and through UTF-8 characters as well.
    for (std::size_t split = 0; split <= text.size(); ++split) {
        const TextPieces pieces{text.substr(0, split), text.substr(split)};
        const std::optional<Found> found = findText(pieces, c.needle, c.from, c.direction, c.encoding);
        // Has to be an ASSERT: past it, found and c.pos are both set or both empty, which makes
        // reading *c.pos below valid.
        ASSERT_EQ(found.has_value(), c.pos.has_value()) << c.name << ", split at " << split;
        if (!found) continue;
        EXPECT_EQ(found->pos, *c.pos) << c.name << ", split at " << split;
        EXPECT_EQ(found->wrapped, c.wrapped) << c.name << ", split at " << split;
    }
}

using namespace std::string_literals;

// Forward, a match starting at the cursor counts: in "one two one" cursor 0 finds 0 and cursor 1
// finds 8. Backward, a match must start before the cursor, so 8 finds 0, but it may end past it:
// "bca" from 2 in "abcabc" is found at 1. A match at the cursor itself is then reached only by
// wrapping. Tests are named by index because googletest allows no blanks or punctuation in a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindText,
    ::testing::Values(
        SearchCase{"forward at the start", "one two one", "one", 0, Dir::Forward, 0},
        SearchCase{"forward after the cursor", "one two one", "one", 1, Dir::Forward, 8},
        SearchCase{"forward wraps once", "one two one", "one", 9, Dir::Forward, 0, true},
        SearchCase{"forward from the end wraps", "one two", "two", 7, Dir::Forward, 4, true},
        SearchCase{"forward past the end", "abc", "c", 99, Dir::Forward, 2, true},
        SearchCase{"backward before the cursor", "one two one", "one", 8, Dir::Backward, 0},
        SearchCase{"backward finds one ending past the cursor", "abcabc", "bca", 2, Dir::Backward, 1},
        SearchCase{"backward wraps to the end", "one two one", "one", 0, Dir::Backward, 8, true},
        SearchCase{"backward wraps to one at the cursor", "x one", "one", 2, Dir::Backward, 2, true},
        SearchCase{"not there", "one two", "three", 0, Dir::Forward, std::nullopt},
        SearchCase{"longer than the text", "ab", "abc", 0, Dir::Forward, std::nullopt},
        SearchCase{"empty needle", "abc", "", 0, Dir::Forward, std::nullopt},
        SearchCase{"empty text", "", "a", 0, Dir::Backward, std::nullopt},
        SearchCase{"the only match is under the cursor", "abc", "abc", 0, Dir::Forward, 0},
        SearchCase{"forward over a line end", "ab\r\ncd", "b\r\nc", 0, Dir::Forward, 1},
        SearchCase{"lower case finds any case", "Hello HELLO hello", "hello", 1, Dir::Forward, 6},
        SearchCase{"an upper-case letter makes case matter", "hello HELLO Hello", "Hello", 0, Dir::Forward, 12},
        SearchCase{"digits alone ignore nothing", "a1 A1", "A1", 1, Dir::Forward, 3},
        SearchCase{"code page 437 cases: a finds A-umlaut", "Gr\x8E" "\xE1" "e gr\x84\xE1" "e", "gr\x84\xE1", 0,
                   Dir::Forward, 0},
        SearchCase{"code page 437 upper case matters", "gr\x84\xE1" "e Gr\x8E\xE1", "\x8E", 0, Dir::Forward, 8},
        SearchCase{"bytes past 0x80 are matched as they are", "\x80\xFF\xC4\xFF", "\xC4\xFF", 0, Dir::Forward, 2},
        SearchCase{"graphics have no case", "\xB0\xB1", "\xB1", 0, Dir::Forward, 1},
        SearchCase{"NUL in the text and the needle", "a\0b\0c"s, "\0c"s, 0, Dir::Forward, 3},
        SearchCase{"NUL does not match a blank", "a b\0"s, "\0"s, 0, Dir::Forward, 3},
        SearchCase{"overlapping matches, forward", "aaaa", "aa", 1, Dir::Forward, 1},
        SearchCase{"overlapping matches, backward", "aaaa", "aa", 3, Dir::Backward, 2},
        // Latin-1: one byte a character, its own letters.
        SearchCase{"Latin-1 cases", "GR\xDC\xDF gr\xFC\xDF", "gr\xFC\xDF", 6, Dir::Forward, 0, true, Encoding::Latin1},
        SearchCase{"Latin-1 upper case matters", "gr\xFC\xDF GR\xDC\xDF", "GR\xDC", 0, Dir::Forward, 5, false,
                   Encoding::Latin1},
        SearchCase{"code page 437 bytes are no Latin-1 case", "\x8E \x84", "\x84", 0, Dir::Forward, 2, false,
                   Encoding::Latin1},
        // UTF-8: characters, not bytes.
        SearchCase{"UTF-8 cases", "Gr\xC3\x9C\xC3\x9F" "e gr\xC3\xBC\xC3\x9F" "e", "gr\xC3\xBC\xC3\x9F" "e", 9,
                   Dir::Forward, 0, true, Encoding::Utf8},
        SearchCase{"UTF-8 upper case matters", "gr\xC3\xBC GR\xC3\x9C", "\xC3\x9C", 0, Dir::Forward, 7, false,
                   Encoding::Utf8},
        SearchCase{"UTF-8 Greek cases", "\xCE\xA3\xCE\xB1 \xCF\x83\xCE\xB1", "\xCF\x83\xCE\xB1", 0, Dir::Forward,
                   0, false, Encoding::Utf8},
        SearchCase{"UTF-8 characters without case match exactly", "\xE2\x82\xAC 5 \xE2\x82\xAC", "\xE2\x82\xAC", 1,
                   Dir::Forward, 6, false, Encoding::Utf8},
        SearchCase{"UTF-8 invalid bytes match only themselves", "a\xFF\xC3 a\xFF", "a\xFF", 1, Dir::Forward, 4, false,
                   Encoding::Utf8},
        SearchCase{"UTF-8 lower case does not match a cut character", "\xC3 \xC3\xA4", "\xC3\xA4", 0, Dir::Forward, 2,
                   false, Encoding::Utf8},
        SearchCase{"UTF-8 backward", "\xC3\x84x \xC3\xA4x", "\xC3\xA4x", 7, Dir::Backward, 4, false, Encoding::Utf8}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return "case" + std::to_string(info.index); });

// The text is searched a piece at a time: matches across the pieces' edges are found,
// going either way, and a long needle of one repeated letter in a long run of it is
// found, or not, without comparing it at every place.
TEST(FindTextInALongText, FindsMatchesAcrossItsSearchPieces) {
    // The six bytes of the match run across 65536, start exactly on it, and run across 131072,
    // twice that.
    for (const std::size_t at : {std::size_t{65533}, std::size_t{65536}, std::size_t{131070}}) {
        std::string text(200000, 'x');
        // Six bytes replace six, so the text keeps its length and the match starts at the given
        // offset.
        text.replace(at, 6, "N\xC3\x84" "dle");
        for (const Encoding encoding : {Encoding::Cp437, Encoding::Utf8}) {
            // In UTF-8 the small letters must find N and Ä. In code page 437 the bytes 0xC3 and
            // 0x84 are two characters, and 0xA4 is no small form of 0x84, so there the needle
            // repeats the bytes of the text, and its N makes case matter.
            const std::string needle = encoding == Encoding::Utf8 ? "n\xC3\xA4" "dle" : "N\xC3\x84" "dle";
            // substr is called on a view, not on the string, whose substr would return a temporary
            // and leave the pieces dangling.
            const TextPieces pieces{std::string_view(text).substr(0, 1000), std::string_view(text).substr(1000)};
            const auto forward = findText(pieces, needle, 0, SearchDirection::Forward, encoding);
            ASSERT_TRUE(forward) << at;
            EXPECT_EQ(forward->pos, at);
            const auto backward = findText(pieces, needle, text.size(), SearchDirection::Backward, encoding);
            ASSERT_TRUE(backward) << at;
            EXPECT_EQ(backward->pos, at);
        }
    }
    const std::string run(300000, 'a');
    // The "b" at the end makes a plain comparison go through 20000 letters before it fails, at
    // each of 280000 places: 5.6 billion steps. No time is measured, so a slow search would show
    // only in how long the test runs.
    const std::string needle = std::string(20000, 'a') + "b";
    EXPECT_FALSE(findText({run, {}}, needle, 0, SearchDirection::Forward, Encoding::Cp437));
    EXPECT_FALSE(findText({run, {}}, needle, run.size(), SearchDirection::Backward, Encoding::Latin1));
    // Capital letters make case matter, so a run of small ones holds no match.
    const auto last = findText({run, {}}, std::string(20000, 'A'), run.size(), SearchDirection::Backward,
                               Encoding::Cp437);
    EXPECT_FALSE(last);
    const auto lower = findText({run, {}}, std::string(20000, 'a'), run.size(), SearchDirection::Backward,
                                Encoding::Cp437);
    ASSERT_TRUE(lower);
    // The last place where the needle still fits, 280000, is the first one met going backward.
    EXPECT_EQ(lower->pos, run.size() - 20000);
}

TEST(CaseRule, OnlyAnUpperCaseLetterMakesCaseMatter) {
    EXPECT_FALSE(caseMatters("hello 42 ?", Encoding::Cp437));
    EXPECT_TRUE(caseMatters("hellO", Encoding::Cp437));
    EXPECT_TRUE(caseMatters("\x9A", Encoding::Cp437));    // Ü
    EXPECT_FALSE(caseMatters("\x81", Encoding::Cp437));   // ü
    EXPECT_FALSE(caseMatters("\xC4", Encoding::Cp437));   // ─
    // The same byte as in the line before: a frame line in code page 437, a capital letter in
    // Latin-1.
    EXPECT_TRUE(caseMatters("\xC4", Encoding::Latin1));   // Ä
    EXPECT_TRUE(caseMatters("\xC3\x84", Encoding::Utf8)); // Ä
    EXPECT_FALSE(caseMatters("\xC3\xA4", Encoding::Utf8)); // ä
    EXPECT_FALSE(caseMatters("\xC3", Encoding::Utf8));     // a cut character
}

TEST(MatchesAt, FollowsTheCaseRule) {
    // The needle is compared across the edge of the pieces, "HE" in the first and "LLO" in the
    // second.
    EXPECT_TRUE(matchesAt({"say HE", "LLO"}, 4, "hello", Encoding::Cp437));
    EXPECT_FALSE(matchesAt({"say HELLO", ""}, 4, "Hello", Encoding::Cp437));
    // Only "y" is left at offset 2, so a needle of two bytes cannot match; an offset past the end
    // gives false in the same way.
    EXPECT_FALSE(matchesAt({"s", "ay"}, 2, "ay", Encoding::Cp437));
    EXPECT_FALSE(matchesAt({"say", ""}, 9, "a", Encoding::Cp437));
    // The two bytes of Ä lie in different pieces and must be joined into one character before its
    // case can be ignored.
    EXPECT_TRUE(matchesAt({"x\xC3", "\x84"}, 1, "\xC3\xA4", Encoding::Utf8));
}

}  // namespace
}  // namespace krx::text
