#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace krx::dos {

// Drive letters (upper case) mapped to host directories, as KRX_DRIVES gives them:
// "C=/;D=/mnt/floppy". Roots are absolute host paths in lexically normal form.
class DriveMap {
public:
    DriveMap() = default;

    // Raises StartupError on bad syntax, a relative root or a letter given twice.
    static DriveMap parse(std::string_view text);
    // KRX_DRIVES, or "C=/" when it is unset or empty.
    static DriveMap fromEnvironment();

    // Any case of letter; replaces an earlier root of the same letter.
    void add(char letter, const std::filesystem::path& root);
    std::optional<std::filesystem::path> root(char letter) const;
    std::vector<char> letters() const;

private:
    std::map<char, std::filesystem::path> m_roots;
};

}  // namespace krx::dos
