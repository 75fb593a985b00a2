/*
 * Writes both Hunspell files through temporary streams, which close as each statement ends, so the
 * files are complete on return.
 */
#include "tests/spelling/test_dictionary.h"

#include <fstream>
#include <string>

namespace krx::spelling::testing {

void writeTestDictionary(const std::filesystem::path& folder, const char* language) {
    std::ofstream(folder / (std::string(language) + ".aff"), std::ios::binary)
        << "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwz\xe4\xf6\xfc\xdf\n\nSFX Y Y 1\nSFX Y 0 ly .\n";
    // The leading 6 counts the entries; flag Y lets sure also form surely.
    std::ofstream(folder / (std::string(language) + ".dic"), std::ios::binary)
        << "6\nhello\nworld\ncolour\nGr\xfc\xdf" "e\nmail\nsure/Y\n";
}

}  // namespace krx::spelling::testing
