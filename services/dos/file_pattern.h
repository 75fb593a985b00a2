#pragma once

#include <string_view>

namespace krx::dos {

// A file list pattern: * any run of characters, ? any one, letters without regard to
// case; several patterns separated by ";". A pattern ending in ".*" also matches names
// without a dot, so "*.*" matches every name, as the platform has it.
bool matchesPattern(std::string_view pattern, std::string_view name);

}  // namespace krx::dos
