#pragma once

#include <filesystem>

namespace krx::e2e {

// A fresh directory under the system's temporary directory, removed with its content.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace krx::e2e
