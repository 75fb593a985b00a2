#include "services/text/text_digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace krx::text {
namespace {

// The digest is the joined text's, wherever the pieces split it.
TEST(TextDigest, IsTheJoinedTextsWhereverThePiecesSplitIt) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>(i * 7);
    const TextDigest whole = digestOf({text, {}});
    for (std::size_t split = 0; split <= text.size(); ++split) {
        const std::string_view all(text);
        ASSERT_EQ(digestOf({all.substr(0, split), all.substr(split)}), whole) << split;
    }
    EXPECT_EQ(whole.size, text.size());
}

// Texts a user's edit could leave: each differs from the text and from the others.
TEST(TextDigest, TellsApartTextsThatDifferByOneEdit) {
    const std::string text = "Dear Ann,\r\nthanks for the note.\r\n" + std::string(40, '\0');
    std::vector<std::string> others = {"", text.substr(1), text + "x", "x" + text, text.substr(0, text.size() - 1)};
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] = static_cast<char>(changed[i] ^ 1);
        others.push_back(changed);
        std::string swapped = text;
        if (i + 1 < text.size() && swapped[i] != swapped[i + 1]) {
            std::swap(swapped[i], swapped[i + 1]);
            others.push_back(swapped);
        }
    }
    // Zero bytes that only lengthen the text.
    others.push_back(text + std::string(1, '\0'));
    others.push_back(std::string(8, '\0'));
    others.push_back(std::string(7, '\0'));
    std::vector<TextDigest> seen = {digestOf({text, {}})};
    for (const std::string& other : others) {
        const TextDigest digest = digestOf({other, {}});
        for (const TextDigest& before : seen) ASSERT_NE(digest, before) << other.size();
        seen.push_back(digest);
    }
}

}  // namespace
}  // namespace krx::text
