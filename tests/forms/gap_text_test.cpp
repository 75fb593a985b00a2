/*
 * Checks GapText, which holds its bytes in two pieces around a gap, against a std::string given
 * the same edits. One helper sets the gap at a chosen place and another compares reads over the
 * ranges of a short text; the table of edits and the random run then move the gap about by
 * replace() and compare the joined pieces after each step. The last two tests hold reads to
 * leaving the bytes where they lie, and calls outside the text to being stopped.
 */
#include "services/forms/gap_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace krx::forms {
namespace {

using namespace std::string_literals;

// A text whose gap stands at `at`, with room in it: an edit made there and taken back.
GapText withGapAt(std::string_view text, std::size_t at) {
    GapText gap;
    gap.assign(text);
    // The gap follows the edit: putting "x" in at 4 leaves it after the x, at 5, and taking that
    // byte out brings it back to 4 with the text as it was.
    gap.replace(at, 0, "x");
    gap.replace(at, 1, "");
    return gap;
}

// Every read agrees with the same bytes held flat.
void expectReads(const GapText& gap, const std::string& want) {
    // Sizes must agree before the loops below, which index the gap text by the flat text's length.
    ASSERT_EQ(gap.size(), want.size());
    EXPECT_EQ(gap.pieces().joined(), want);
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(gap[i], want[i]) << "byte " << i;
    for (std::size_t pos = 0; pos <= want.size(); ++pos) {
        for (std::size_t length = 0; pos + length <= want.size(); ++length) {
            const std::string bytes = want.substr(pos, length);
            ASSERT_EQ(gap.substr(pos, length), bytes) << pos << "+" << length;
            ASSERT_EQ(gap.pieces(pos, length).joined(), bytes) << pos << "+" << length;
            ASSERT_TRUE(gap.holdsAt(pos, bytes));
            if (length > 0) {
                // One flipped bit in the last byte makes a near miss. When the range crosses the
                // gap that byte lies in the second piece, so a comparison that stopped at the
                // first would be caught.
                std::string other = bytes;
                other.back() = static_cast<char>(other.back() ^ 1);
                ASSERT_FALSE(gap.holdsAt(pos, other));
            }
            const std::size_t first = bytes.find('\n');
            const std::size_t last = bytes.rfind('\n');
            // Positions found count from the start of the text, not of the range: in
            // "a\nb\r\n\0c\n d", the range at 2 of 4 bytes has its break at 2, so find() gives 4.
            ASSERT_EQ(gap.find('\n', pos, length), first == std::string::npos ? GapText::npos : pos + first);
            ASSERT_EQ(gap.findLast('\n', pos, length), last == std::string::npos ? GapText::npos : pos + last);
        }
    }
}

TEST(GapText, EveryReadAgreesWhereverTheGapStands) {
    for (const std::string& text : {""s, "a"s, "a\nb\r\n\0c\n d"s, "\n\n"s}) {
        for (std::size_t at = 0; at <= text.size(); ++at) {
            SCOPED_TRACE(testing::Message() << text.size() << " bytes, gap at " << at);
            const GapText gap = withGapAt(text, at);
            // Without this the reads could all pass while the gap stood somewhere else than the
            // trace says.
            EXPECT_EQ(gap.pieces().first.size(), at);
            expectReads(gap, text);
        }
    }
}

// Puts `bytes` in place of `length` bytes from `pos`. A length of 0 only inserts and empty bytes
// only delete; positions count in the text as the edits before have left it.
struct Edit {
    std::size_t pos;
    std::size_t length;
    std::string bytes;
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct EditCase {
    const char* name;
    std::string text;
    std::vector<Edit> edits;
};

class GapTextEdits : public ::testing::TestWithParam<EditCase> {};

// Each edit, applied to the gap text and to a flat copy, leaves the same bytes.
TEST_P(GapTextEdits, LeaveTheBytesAFlatTextWouldHold) {
    GapText gap;
    gap.assign(GetParam().text);
    std::string flat = GetParam().text;
    for (const Edit& edit : GetParam().edits) {
        SCOPED_TRACE(testing::Message() << "at " << edit.pos << ", " << edit.length << " bytes by " << edit.bytes.size());
        // Ranges in the table must lie inside the text: std::string cuts a length that runs past
        // the end, while the gap text stops on it.
        gap.replace(edit.pos, edit.length, edit.bytes);
        flat.replace(edit.pos, edit.length, edit.bytes);
        ASSERT_EQ(gap.pieces().joined(), flat);
        ASSERT_EQ(gap.size(), flat.size());
    }
    // The ranges grow with the square of the size: 64 bytes make 2145, but the 8002 of the long
    // case would make about 32 million.
    if (flat.size() <= 64) expectReads(gap, flat);
}

// In the last edit of its case, the y put in at 3 has moved the \r to 5001, so the two bytes from
// 5000 are the last l and the \r, and the text is left with two line feeds in a row.
const std::string kLong = std::string(5000, 'l') + "\r\n" + std::string(3000, 'm');

// The first edit often just places the gap. In ARangeAcrossTheGap the x put in at 5 leaves it at
// 6, the five bytes from 3 then lie on both sides of it, and the text goes from "01234x56789" to
// "012y789" and then "z9".
INSTANTIATE_TEST_SUITE_P(
    Cases, GapTextEdits,
    ::testing::Values(
        EditCase{"TypingOnInOnePlace", "ab", {{1, 0, "x"}, {2, 0, "y"}, {3, 0, "z"}}},
        EditCase{"BackspacesBeforeTheGap", "abcdef", {{3, 0, "x"}, {3, 1, ""}, {2, 1, ""}, {1, 1, ""}}},
        EditCase{"DeletesAfterTheGap", "abcdef", {{2, 0, "x"}, {3, 1, ""}, {3, 1, ""}}},
        EditCase{"EditsOnEachSideInTurn", "0123456789", {{8, 0, "a"}, {1, 2, "bc"}, {9, 1, ""}, {0, 0, "d"}}},
        EditCase{"ARangeAcrossTheGap", "0123456789", {{5, 0, "x"}, {3, 5, "y"}, {0, 6, "z"}}},
        EditCase{"ARangeEndingAtTheGap", "0123456789", {{6, 0, "x"}, {2, 5, ""}}},
        EditCase{"ARangeStartingAtTheGap", "0123456789", {{6, 0, "x"}, {7, 3, "yy"}}},
        EditCase{"EverythingRemovedAndTypedAgain", "abc", {{1, 0, "x"}, {0, 4, ""}, {0, 0, "new"}}},
        EditCase{"FromEmpty", "", {{0, 0, "a"}, {0, 0, "b"}, {2, 0, "c"}}},
        EditCase{"NulAndEveryOtherByte", "\0\xff"s, {{1, 0, "\0\r\n\0"s}, {0, 1, "\x80"}, {5, 0, "\0"s}}},
        // Past the spare room the gap widens, each side kept.
        EditCase{"MoreThanTheRoom", "head|tail", {{4, 0, std::string(5000, 'w')}, {2, 0, std::string(9000, 'v')}}},
        EditCase{"FarApartInALongText", kLong, {{7000, 0, "x"}, {3, 0, "y"}, {8001, 1, ""}, {5000, 2, "\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random edits against a flat copy, the gap wandering and widening.
TEST(GapText, RandomEditsKeepTheBytesOfAFlatText) {
    std::mt19937 random(20261225);
    // Gives 0 to n - 1, so n must be at least 1; callers add 1 to a size, which also lets the end
    // of the text be picked.
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    GapText gap;
    std::string flat;
    for (int i = 0; i < 3000 && !::testing::Test::HasFatalFailure(); ++i) {
        const std::size_t pos = pick(flat.size() + 1);
        // Mostly 0 to 3 bytes, one time in eight up to 299, cut to what is left after pos.
        const std::size_t length = std::min(pick(pick(8) == 0 ? 300 : 4), flat.size() - pos);
        std::string bytes;
        // Far more goes in than comes out, about 200 bytes a step against at most about 20, so the
        // text keeps growing.
        for (std::size_t n = pick(5) == 0 ? pick(2000) : pick(3); n > 0; --n) bytes += static_cast<char>(pick(256));
        gap.replace(pos, length, bytes);
        flat.replace(pos, length, bytes);
        ASSERT_EQ(gap.pieces().joined(), flat) << "step " << i;
        const std::size_t at = pick(flat.size() + 1);
        const std::size_t span = std::min(pick(90), flat.size() - at);
        ASSERT_EQ(gap.pieces(at, span).joined(), flat.substr(at, span)) << "step " << i;
        // Starts with other bytes to show that copyTo() replaces what the string held and does not
        // append.
        std::string copied = "old";
        gap.copyTo(at, span, copied);
        ASSERT_EQ(copied, flat.substr(at, span)) << "step " << i;
        // Line breaks counted from a mark anywhere, right or not near.
        const auto breaks = [&](std::size_t end) {
            return static_cast<std::size_t>(std::count(flat.begin(), flat.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        };
        ASSERT_EQ(gap.breaks(), breaks(flat.size()));
        const std::size_t markAt = pick(flat.size() + 1);
        // The mark must pair a position with its true count of breaks; it may fall before or after
        // `at`, so counting is tried both ways.
        const LineMark mark{markAt, breaks(markAt)};
        ASSERT_EQ(gap.breaksBefore(at, mark), breaks(at)) << "step " << i;
        const std::size_t line = pick(gap.breaks() + 2);
        std::size_t start = 0;
        for (std::size_t n = 0; n < line && start < flat.size(); ++n) {
            const std::size_t lf = flat.find('\n', start);
            start = lf == std::string::npos ? flat.size() : lf + 1;
        }
        ASSERT_EQ(gap.lineStartAfter(line, mark), line > gap.breaks() ? flat.size() : start) << "step " << i;
    }
}

// What a signal handler holds stays put: no read moves a byte.
TEST(GapText, NoReadMovesAByte) {
    const GapText gap = withGapAt("one\ntwo\nthree", 6);
    const text::TextPieces before = gap.pieces();
    EXPECT_EQ(gap.pieces(2, 8).joined(), "e\ntwo\nth");
    EXPECT_EQ(gap.substr(4, 5), "two\nt");
    EXPECT_EQ(gap.find('\n', 5, 8), 7u);
    EXPECT_EQ(gap.findLast('\n', 0, 13), 7u);
    const text::TextPieces after = gap.pieces();
    // Compares addresses, since equal bytes alone would not show that they had stayed in place.
    EXPECT_EQ(after.first.data(), before.first.data());
    EXPECT_EQ(after.second.data(), before.second.data());
    EXPECT_EQ(after.first, "one\ntw");
    EXPECT_EQ(after.second, "o\nthree");
}

// A call outside the text is a fault of its caller, stopped where it happens in the
// builds that test.
TEST(GapTextDeathTest, CallsOutsideTheTextAreStopped) {
#ifdef NDEBUG
    GTEST_SKIP() << "built without the checks";
#endif
    // Each death statement runs in a child process, so the replace() calls leave this text at ten
    // bytes for the lines after them.
    GapText gap = withGapAt("0123456789", 4);
    EXPECT_DEATH((void)gap[10], "");
    EXPECT_DEATH((void)gap.pieces(8, 3), "");
    // Even an empty range must start inside the text or at its end, and 11 is past 10.
    EXPECT_DEATH((void)gap.find('1', 11, 0), "");
    EXPECT_DEATH(gap.replace(9, 2, "x"), "");
    // Bytes of the text itself would be moved under the copy.
    const std::string_view inside = gap.pieces().second;
    EXPECT_DEATH(gap.replace(0, 0, inside), "");
}

}  // namespace
}  // namespace krx::forms
