#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace krx::app {

// The line-break text of every message the editor window builds.
inline constexpr std::string_view kLineBreak = "\r\n";

// Joins the lines with CR LF; no line end after the last.
std::string joinLines(std::initializer_list<std::string_view> lines);

}  // namespace krx::app
