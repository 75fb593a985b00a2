/*
 * Runs the speller against a small Hunspell dictionary that the fixture writes to a temporary
 * folder. Its open() passes on the folders to search and keeps the reported failure, so a test can
 * check both the returned pointer and the reason. The dictionary is Latin-1 while the tests speak
 * UTF-8, so words are converted on the way in and suggestions on the way out.
 */
#include "services/spelling/speller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/dos/temp_drive.h"
#include "tests/spelling/test_dictionary.h"

namespace krx::spelling {
namespace {

using ::testing::Contains;

class SpellerTest : public ::testing::Test {
protected:
    SpellerTest() { testing::writeTestDictionary(m_dir.path(), "xx_TEST"); }

    std::unique_ptr<Speller> open(const std::vector<std::filesystem::path>& folders, const char* language) {
        return Speller::open(folders, language, m_failure);
    }

    test::TempDir m_dir;
    Speller::Failure m_failure = Speller::Failure::None;
};

TEST_F(SpellerTest, KnowsTheDictionarysWordsThroughItsEncoding) {
    auto speller = open({m_dir.path()}, "xx_TEST");
    ASSERT_TRUE(speller) << "libhunspell-1.7-0 missing?";
    EXPECT_EQ(m_failure, Speller::Failure::None);
    // surely comes from sure by the suffix rule. The last literal is split before its e, which the
    // hex escape would otherwise take as another digit.
    for (const char* word : {"hello", "world", "surely", "Hello", "Gr\xc3\xbc\xc3\x9f" "e"}) {
        EXPECT_TRUE(speller->known(word)) << word;
    }
    // Latin-1 has no euro sign, so the last word cannot match any entry.
    for (const char* word : {"helo", "wrld", "colr", "Gr\xc3\xbc\xc3\x9f", "\xe2\x82\xac" "uro"}) {
        EXPECT_FALSE(speller->known(word)) << word;
    }
}

TEST_F(SpellerTest, SuggestsInUtf8) {
    auto speller = open({m_dir.path()}, "xx_TEST");
    ASSERT_TRUE(speller);
    EXPECT_THAT(speller->suggestions("helo"), Contains("hello"));
    EXPECT_THAT(speller->suggestions("Gr\xc3\xbc" "e"), Contains("Gr\xc3\xbc\xc3\x9f" "e"));
    // A word the dictionary's encoding lacks gets none rather than garbage.
    EXPECT_TRUE(speller->suggestions("\xe2\x82\xac" "uro").empty());
}

TEST_F(SpellerTest, TakesTheFirstFolderThatHoldsBothFiles) {
    test::TempDir other;
    other.writeFile("xx_TEST.aff", "SET UTF-8\n");
    // The first folder was never created and the second lacks the .dic, so knowing colour shows
    // that the third was used.
    auto speller = open({other.path() / "none", other.path(), m_dir.path()}, "xx_TEST");
    ASSERT_TRUE(speller);
    EXPECT_TRUE(speller->known("colour"));
}

TEST_F(SpellerTest, AMissingDictionaryIsSaid) {
    EXPECT_FALSE(open({m_dir.path()}, "yy_NONE"));
    EXPECT_EQ(m_failure, Speller::Failure::NoDictionary);
    // A folder in the dictionary's place is no dictionary either.
    m_dir.makeDirectory("zz_DIR.aff");
    m_dir.makeDirectory("zz_DIR.dic");
    EXPECT_FALSE(open({m_dir.path()}, "zz_DIR"));
    EXPECT_EQ(m_failure, Speller::Failure::NoDictionary);
}

TEST(DictionaryPackage, IsDebiansName) {
    // The underscore becomes a hyphen and the country goes to lower case.
    EXPECT_EQ(dictionaryPackage("en_US"), "hunspell-en-us");
    EXPECT_EQ(dictionaryPackage("de_DE"), "hunspell-de-de");
}

}  // namespace
}  // namespace krx::spelling
