#pragma once

#include <string>
#include <string_view>

namespace krx::forms {

// Window, control and setting names match without regard to case (ASCII letters only).
bool sameName(std::string_view a, std::string_view b);
std::string foldName(std::string_view name);

}  // namespace krx::forms
