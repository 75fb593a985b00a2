/*
 * Makes a uniquely named directory on construction and deletes it on destruction, where errors are
 * dropped.
 */
#include "tests/e2e/temp_directory.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace krx::e2e {

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "krx-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace krx::e2e
