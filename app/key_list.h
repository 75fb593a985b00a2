#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/help_texts.h"

namespace krx::app {

// One line of the F1 box: the keys, and what they do.
struct KeyEntry {
    std::string_view keys;
    std::string_view does;
};

// Keys that belong together, under a heading.
struct KeyGroup {
    std::string_view heading;
    std::vector<KeyEntry> entries;
};

// Every key krx knows, leaving and saving first. A new key is one more entry of its
// group, or a group of its own.
const std::vector<KeyGroup>& keyGroups();

// The groups laid out for a message box: each heading on a line of its own, then its
// entries two to a line (one alone when it is too long for half a line).
std::string keyListText(const std::vector<KeyGroup>& groups);

// F1's box.
HelpBox keyListBox();

}  // namespace krx::app
