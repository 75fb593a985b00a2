/*
 * Reads a semicolon-separated list of drive letters and host directories into a map, raising
 * StartupError at the first bad entry. parse checks the syntax and hands each entry to add, which
 * normalises the root and stores it under the upper-case letter. Lookups fold the letter the same
 * way.
 */
#include "services/dos/drive_map.h"

#include <cstdlib>
#include <string>

#include "services/dos/startup_error.h"

namespace krx::dos {

namespace {

char upperLetter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

[[noreturn]] void badEntry(std::string_view entry, const char* why) {
    throw StartupError("KRX_DRIVES: bad entry \"" + std::string(entry) + "\": " + why +
                       " (expected LETTER=/absolute/dir, entries separated by ;)");
}

}  // namespace

DriveMap DriveMap::parse(std::string_view text) {
    DriveMap map;
    while (!text.empty()) {
        std::size_t end = text.find(';');
        std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Empty entries are allowed, so a trailing ";" does no harm.
        if (entry.empty()) continue;
        // The minimum of three characters also guarantees that root is not empty when front() is
        // read below.
        if (entry.size() < 3 || !isLetter(entry[0]) || entry[1] != '=') {
            badEntry(entry, "not a drive letter followed by =");
        }
        std::string_view root = entry.substr(2);
        if (root.find('\0') != std::string_view::npos) badEntry(entry, "the directory holds a NUL");
        if (root.front() != '/') badEntry(entry, "the directory is not absolute");
        // Checked before add, which would silently replace the earlier root. Case does not matter
        // here: "C=/;c=/mnt" is refused.
        if (map.root(entry[0])) badEntry(entry, "the drive letter is given twice");
        map.add(entry[0], std::filesystem::path(std::string(root)));
    }
    // Reached with nothing stored for an empty text or one made of semicolons.
    if (map.m_roots.empty()) throw StartupError("KRX_DRIVES: no drive given");
    return map;
}

DriveMap DriveMap::fromEnvironment() {
    const char* text = std::getenv("KRX_DRIVES");
    if (text == nullptr || *text == '\0') return parse("C=/");
    return parse(text);
}

void DriveMap::add(char letter, const std::filesystem::path& root) {
    if (!isLetter(letter)) throw StartupError("a drive letter must be A to Z");
    if (!root.is_absolute()) throw StartupError("a drive's root must be an absolute directory");
    // Normalising keeps a trailing slash, so it is stripped afterwards: "/mnt/a/../b/" becomes
    // "/mnt/b/" and then "/mnt/b". The size check leaves the host root "/" intact.
    std::filesystem::path normal = root.lexically_normal();
    std::string text = normal.native();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    m_roots[upperLetter(letter)] = std::filesystem::path(text);
}

std::optional<std::filesystem::path> DriveMap::root(char letter) const {
    auto found = m_roots.find(upperLetter(letter));
    if (found == m_roots.end()) return std::nullopt;
    return found->second;
}

std::vector<char> DriveMap::letters() const {
    std::vector<char> result;
    // The map is ordered by key, so the letters come out in alphabetical order.
    for (const auto& entry : m_roots) result.push_back(entry.first);
    return result;
}

}  // namespace krx::dos
