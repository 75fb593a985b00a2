#pragma once

#include <filesystem>
#include <string_view>

#include <sys/stat.h>

#include "services/dos/error_number.h"
#include "services/dos/host_file.h"

namespace krx::dos {

// Thin wrappers over the host's calls, shared by the file services.

struct Opened {
    HostFile file;          // not open when the open failed
    struct stat status {};  // of the open file
    int error = 0;
};

// Opens without ever waiting: a FIFO without a writer, a terminal line or a device
// answers at once. Symbolic links are followed by the kernel alone, so its protection
// of links in shared folders holds. A regular file is then read and written as usual;
// anything else stays non-blocking.
Opened openHostFile(const std::filesystem::path& host, int flags);
int closeDescriptor(int descriptor);

// The platform's number for a host failure on a path: a missing entry is FileNotFound
// when its directory exists, PathNotFound when the directory does not.
ErrorNumber errorNumberForPath(int hostErrno, const std::filesystem::path& host);
[[noreturn]] void raiseForPath(int hostErrno, const std::filesystem::path& host);

}  // namespace krx::dos
