#pragma once

#include <filesystem>
#include <string_view>

#include "services/dos/error_number.h"

namespace krx::dos {

// Thin wrappers over the host's calls, shared by the file services. Each returns 0 or
// the host's errno and retries on EINTR.
int writeAll(int descriptor, std::string_view bytes);

struct Opened {
    int descriptor = -1;  // -1 when the open failed
    int error = 0;
};

// Opens without blocking on a FIFO or a terminal line, then blocks as usual. A
// directory is refused with EISDIR: the platform opens files only.
Opened openHostFile(const std::filesystem::path& host, int flags);
int closeDescriptor(int descriptor);

// The platform's number for a host failure on a path: a missing entry is FileNotFound
// when its directory exists, PathNotFound when the directory does not.
ErrorNumber errorNumberForPath(int hostErrno, const std::filesystem::path& host);
[[noreturn]] void raiseForPath(int hostErrno, const std::filesystem::path& host);

}  // namespace krx::dos
