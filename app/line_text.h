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

// A count as messages write it, its thousands grouped: 32,767.
std::string groupedNumber(std::size_t number);

// Where line `line` (counted from 1; 0 counts as 1) of the text starts, lines ending at
// each LF as they do on screen; the text's end when it has fewer lines.
std::size_t startOfLine(std::string_view text, std::size_t line);

}  // namespace krx::app
