#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "services/text/search.h"

namespace krx::text {
namespace {

using Dir = SearchDirection;

struct SearchCase {
    std::string name;
    std::string text;
    std::string needle;
    std::size_t from;
    Dir direction;
    std::optional<std::size_t> pos;  // none: not found
    bool wrapped = false;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class FindText : public ::testing::TestWithParam<SearchCase> {};

// The same wherever the text is split into its two pieces.
TEST_P(FindText, FindsTheNextMatch) {
    const SearchCase& c = GetParam();
    const std::string_view text = c.text;
    for (std::size_t split = 0; split <= text.size(); ++split) {
        const TextPieces pieces{text.substr(0, split), text.substr(split)};
        const std::optional<Found> found = findText(pieces, c.needle, c.from, c.direction);
        ASSERT_EQ(found.has_value(), c.pos.has_value()) << c.name << ", split at " << split;
        if (!found) continue;
        EXPECT_EQ(found->pos, *c.pos) << c.name << ", split at " << split;
        EXPECT_EQ(found->wrapped, c.wrapped) << c.name << ", split at " << split;
    }
}

using namespace std::string_literals;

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
        SearchCase{"overlapping matches, backward", "aaaa", "aa", 3, Dir::Backward, 2}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return "case" + std::to_string(info.index); });

TEST(CaseRule, OnlyAnUpperCaseLetterMakesCaseMatter) {
    EXPECT_FALSE(caseMatters("hello 42 ?"));
    EXPECT_TRUE(caseMatters("hellO"));
    EXPECT_TRUE(caseMatters("\x9A"));    // Ü
    EXPECT_FALSE(caseMatters("\x81"));   // ü
    EXPECT_FALSE(caseMatters("\xC4"));   // ─
}

TEST(MatchesAt, FollowsTheCaseRule) {
    EXPECT_TRUE(matchesAt({"say HE", "LLO"}, 4, "hello"));
    EXPECT_FALSE(matchesAt({"say HELLO", ""}, 4, "Hello"));
    EXPECT_FALSE(matchesAt({"s", "ay"}, 2, "ay"));
    EXPECT_FALSE(matchesAt({"say", ""}, 9, "a"));
}

}  // namespace
}  // namespace krx::text
