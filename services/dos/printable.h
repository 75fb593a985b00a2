#pragma once

#include <string>
#include <string_view>

namespace krx::dos {

// Text for a line written straight to the user's terminal, such as an error report
// naming a file: every byte outside printable ASCII is written as \xNN. Whether the
// terminal takes 8-bit controls or UTF-8 is not known here, so no name can move the
// cursor, set the title or make the terminal answer, whatever its encoding.
std::string printable(std::string_view bytes);

}  // namespace krx::dos
