#pragma once

#include <string>
#include <string_view>

namespace krx::dos {

// The platform's command tail: the program's arguments joined by single blanks.
std::string commandTail(int argc, char** argv);

// The message file name taken from a command tail: leading blanks (code 32 only)
// removed and a to z upper-cased; nothing else changes, the rest is taken whole.
std::string commandLineName(std::string_view tail);

}  // namespace krx::dos
