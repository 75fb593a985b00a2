#pragma once

#include <string>
#include <string_view>

namespace krx::forms {

// A caption with its access key: "&File" shows "File" with the F highlighted; "&&" is
// a literal "&".
struct AccessText {
    std::string shown;
    int keyPos = -1;  // index into shown, -1 when there is no access key
    char key = 0;     // the key in lower case, 0 when none
};

AccessText parseAccess(std::string_view caption);
// Whether a typed byte (any case) is this caption's access key.
bool matchesAccess(const AccessText& text, char32_t typed);

}  // namespace krx::forms
