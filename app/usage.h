#pragma once

#include <string>
#include <string_view>

namespace krx::app {

// What `krx --help` prints: the arguments, the keys and the environment variables.
std::string_view usageText();
// What `krx --version` prints: the program's name and version, and the build's.
std::string versionText();

}  // namespace krx::app
