#pragma once

#include <string_view>

#include "services/dos/runtime_error.h"

namespace krx::dos {

// The exit status of a run stopped by a run-time error.
inline constexpr int kRuntimeErrorStatus = 255;

// Prints "krx: run-time error N: MESSAGE" and the suffix on one line, in printable
// form, and returns the exit status. The caller restores the terminal first and exits with the status.
int reportRuntimeError(const RuntimeError& error, int fd = 2);
int reportRuntimeError(const RuntimeError& error, std::string_view suffix, int fd = 2);

}  // namespace krx::dos
