/*
 * Checks which words nextWordToCheck picks out of a text, in which encodings and from which
 * offsets. The helper words() searches from an offset, takes the range found and resumes at its
 * end, never looking past the offset signatureStart gives. The first tests therefore see both
 * functions at work together, while the last one also calls nextWordToCheck with limits of its
 * own.
 */
#include "services/text/spell_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/text/quote_prefix.h"

namespace krx::text {
namespace {

std::vector<std::string> words(std::string_view text, Encoding form = Encoding::Cp437, std::size_t from = 0) {
    std::vector<std::string> out;
    const std::size_t end = signatureStart(text);
    while (auto word = nextWordToCheck(text, from, end, form)) {
        out.emplace_back(text.substr(word->from, word->to - word->from));
        from = word->to;
    }
    return out;
}

using Words = std::vector<std::string>;

TEST(SpellWords, FindsTheWordsOfTheWritersOwnLines) {
    struct Case {
        std::string_view text;
        Words expected;
    };
    // Literals are split after \xe1 because a hex escape would swallow the following e as one more
    // digit.
    const Case cases[] = {
        {"Hello, wrld!", {"Hello", "wrld"}},
        {"don't 'quote' it's", {"don't", "quote", "it's"}},
        {"> quoted line\r\nmine\r\n JD> theirs\r\nJD>> deeper\r\n", {"mine"}},
        {"see mail@example.org or https://example.org/x and ftp://host", {"see", "or", "and"}},
        {"abc123 3rd 42 word", {"word"}},
        {"e-mail well-known", {"e", "mail", "well", "known"}},
        {"body\r\n-- \r\nJohn Doe\r\n", {"body"}},
        {"body\n--\nnot a separator", {"body", "not", "a", "separator"}},
        {"Gr\x81\xe1" "e \xb0\xb1 caf\x82", {"Gr\x81\xe1" "e", "caf\x82"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words(c.text), c.expected) << c.text;
    }
}

TEST(SpellWords, ReadsLettersInTheTextsCharacterSet) {
    // The dash (E2 80 94) separates words, while the curly apostrophe (E2 80 99) stays inside one.
    EXPECT_EQ(words("Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x94 don\xe2\x80\x99t", Encoding::Utf8),
              (Words{"Gr\xc3\xbc\xc3\x9f" "e", "don\xe2\x80\x99t"}));
    EXPECT_EQ(words("Gr\xfc\xdf" "e \xd7 x", Encoding::Latin1), (Words{"Gr\xfc\xdf" "e", "x"}));
}

TEST(SpellWords, StartsAtTheGivenPlace) {
    // A word the start falls inside is left to the pass that wraps around.
    EXPECT_EQ(words("one two three", Encoding::Cp437, 5), (Words{"three"}));
    // Offset 3 lies inside the quoted line, which must still be recognised as quoted from there.
    EXPECT_EQ(words("> one\r\ntwo", Encoding::Cp437, 3), (Words{"two"}));
    const auto first = nextWordToCheck("one two three", 0, 5, Encoding::Cp437);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->from, 0u);
    // The word "two" begins at 4, which is already the end.
    EXPECT_FALSE(nextWordToCheck("one two three", 1, 4, Encoding::Cp437));
}

}  // namespace
}  // namespace krx::text
