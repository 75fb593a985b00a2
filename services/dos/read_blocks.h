#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace krx::dos {

// The platform reads files in blocks of this many bytes.
inline constexpr std::size_t kReadBlock = 128;

enum class ReadAccess {
    Read,
    // As the message file is loaded: opened for reading and writing, created empty (and
    // new, never through a link) when missing, and opened for reading only when it may
    // only be read.
    ReadWriteCreating,
};

// The bytes of a regular file, read from its start in large blocks until its end or
// until more than `limit` bytes are in (limit + 1 at most); the file is closed before
// this returns or raises. Anything but a regular file (a FIFO, a pipe, a terminal,
// another device) is refused with 75 without waiting on it, and so is a file reached
// through a link another user planted in a folder others may write (throughPlantedLink).
std::string readBlocks(const std::filesystem::path& host, ReadAccess access, std::size_t limit);

}  // namespace krx::dos
