#pragma once

#include <memory>
#include <string_view>

#include "services/terminal/console_keys.h"

namespace krx::term {

// The shift state query of the Linux virtual console (TIOCLINUX) on fd, when TERM names
// the console and the console answers; else nothing, and keys are taken as they come
// (a pseudo-terminal, a console of another user, ssh).
std::unique_ptr<ShiftStateQuery> linuxConsoleShift(int fd, std::string_view term);

}  // namespace krx::term
