#pragma once

namespace krx::dos {

// Whether the user's locale (its character type, as the environment sets it) writes
// text in UTF-8: then host names are UTF-8 and the terminal shows UTF-8. Read once.
bool localeIsUtf8();

}  // namespace krx::dos
