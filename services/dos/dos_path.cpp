#include "services/dos/dos_path.h"

#include <algorithm>

namespace krx::dos {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

char upperAscii(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // Compared as unsigned, bytes from 0x80 up sort after ASCII even where char is signed.
            return static_cast<unsigned char>(upperAscii(x)) <
                   static_cast<unsigned char>(upperAscii(y));
        });
}

// The components are views into path, so the caller's text must outlive the result.
DosPath splitDosPath(std::string_view path) {
    DosPath result;
    if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') {
        result.drive = upperAscii(path[0]);
        path.remove_prefix(2);
    }
    // Tested after the drive is cut off: "C:\" is from the root and ends with a separator yet has
    // no components, while "C:X.TXT" is not from the root.
    result.fromRoot = !path.empty() && isSeparator(path.front());
    result.endsWithSeparator = !path.empty() && isSeparator(path.back());
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        // Doubled, leading and trailing separators leave end equal to start and add nothing.
        if (end > start) result.components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

std::string_view withoutEmptyExtension(std::string_view name) {
    const bool emptyExtension = name.size() > 1 && name.find('.') == name.size() - 1;
    return emptyExtension ? name.substr(0, name.size() - 1) : name;
}

bool isCreatableName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    if (std::count(name.begin(), name.end(), '.') > 1) return false;
    // Separators are not among the refused characters, so the name should already be a single
    // component.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 ||
               std::string_view("*?<>|\":").find(c) != std::string_view::npos;
    });
}

}  // namespace krx::dos
