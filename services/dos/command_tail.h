#pragma once

#include <span>
#include <string>
#include <string_view>

namespace krx::dos {

// The platform's command tail: the arguments after the program's name, joined by single
// blanks.
std::string commandTail(std::span<const std::string_view> arguments);

// The message file name taken from a command tail: leading blanks (code 32 only)
// removed and a to z upper-cased; nothing else changes, the rest is taken whole.
std::string commandLineName(std::string_view tail);

// The same name as the caller spelled it, only the leading blanks removed: the host
// file is found with this spelling first.
std::string commandLineSpelling(std::string_view tail);

}  // namespace krx::dos
