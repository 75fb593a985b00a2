#pragma once

#include <string_view>

namespace krx::dialogs {

// The editor window as the dialogs reach it: by its name, then its controls' settings.
inline constexpr std::string_view kEditform = "Editform";

// What Quit puts in the editor window's Text3: while Text3 holds it, leaving the file
// dialog ends the program.
inline constexpr std::string_view kLeaveMarker = "wegermee";

}  // namespace krx::dialogs
