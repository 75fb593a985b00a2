#pragma once

#include <string_view>

namespace krx::text {

// The character set of the user's locale (its character type, as the environment sets
// it), as nl_langinfo(CODESET) names it. Read once.
std::string_view localeCharset();

// Whether a character set name names UTF-8.
bool namesUtf8(std::string_view charset);

// Whether the user's locale writes text in UTF-8: then host names are UTF-8 and the
// terminal shows UTF-8.
bool localeIsUtf8();

// Whether the locale is UTF-8 or only named so (LANG=en_US.UTF-8 where that locale is
// not installed, as in many containers): then the character type is set to C.UTF-8
// where that exists, so that the C library reads UTF-8 too.
bool localeNamesUtf8();

}  // namespace krx::text
