#pragma once

#include <cstddef>
#include <string>

namespace krx::dialogs {

// A count as the dialogs show it, its thousands set off by commas: 32,767.
std::string figure(std::size_t count);

}  // namespace krx::dialogs
