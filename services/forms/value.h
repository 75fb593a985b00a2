#pragma once

#include <string>
#include <variant>

namespace krx::forms {

// A setting's value when read or written by name: numbers for colours, positions and
// yes/no settings (-1 or 0), text for the rest.
using Value = std::variant<int, std::string>;

}  // namespace krx::forms
