/*
 * Checks file names and joins or splits paths as plain strings, without touching the disk.
 */
#include "dialogs/file_names.h"

namespace krx::dialogs {

bool acceptedFileName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return !name.empty();
    const std::size_t length = name.size();
    // Counted from 1: README.TXT has length 10 and its dot at position 7, leaving 10 - 7 = 3
    // characters after it, so it passes.
    const std::size_t position = dot + 1;
    return length <= 12 && position <= 9 && length - position <= 3;
}

std::string targetPath(std::string_view directory, std::string_view name, char separator) {
    if (!directory.empty() && directory.back() == separator) directory.remove_suffix(1);
    std::string target(directory);
    target += separator;
    target += name;
    return target;
}

std::string namePart(std::string_view fullName, char separator) {
    const std::size_t slash = fullName.rfind(separator);
    // Without this case npos + 1 would wrap to 0.
    if (slash == std::string_view::npos) return std::string(fullName);
    return std::string(fullName.substr(slash + 1));
}

}  // namespace krx::dialogs
