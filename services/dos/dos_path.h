#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace krx::dos {

// A DOS path split without looking at any disk: C:\MAIL\..\X.TXT gives drive 'C',
// fromRoot, and the components MAIL, .., X.TXT. Empty components are dropped.
struct DosPath {
    std::optional<char> drive;  // upper case, when the path begins with a letter and ":"
    bool fromRoot = false;      // a separator follows the drive (or starts the path)
    std::vector<std::string_view> components;
    bool endsWithSeparator = false;
};

DosPath splitDosPath(std::string_view path);

char upperAscii(char c);
bool equalIgnoringCase(std::string_view a, std::string_view b);
bool lessIgnoringCase(std::string_view a, std::string_view b);

// The name as the platform takes it: one that ends in its only dot ("LETTER.") names the
// file without an extension ("LETTER"); any other name stays as it is.
std::string_view withoutEmptyExtension(std::string_view name);

// Whether the platform would take the name for a file or directory it creates: no
// wildcard, no < > | " :, no control character, at most one dot and not in front.
bool isCreatableName(std::string_view name);

}  // namespace krx::dos
