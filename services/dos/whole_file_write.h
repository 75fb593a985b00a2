#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <sys/stat.h>

#include "services/dos/host_io.h"

namespace krx::dos {

// The pieces of a whole-file write; each raises the platform's number for a host failure.

// path names the file whose status this is, itself and not through a link.
bool stillNames(const std::filesystem::path& path, const struct stat& status);
// Where the open file lies, as the kernel followed the links to it; nothing when the
// host cannot tell or that name no longer leads to this file.
std::optional<std::filesystem::path> realPath(const Opened& opened);

// A FIFO, a terminal or a device is written as it stands. Its descriptor does not
// wait, so a reader that takes nothing ends the write with 57 instead of a hang.
void writeDevice(Opened& target, std::string_view bytes);
// Rewrites the open file itself: its owner, group, mode, links and place stay as they
// are. The new length is reserved first, so that a full disk or a file size limit
// fails before one byte of the old content changes.
void writeInPlace(Opened& target, std::string_view bytes);
[[noreturn]] void raiseHostError(int hostErrno);

}  // namespace krx::dos
