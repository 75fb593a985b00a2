#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

#include <sys/types.h>

namespace krx::dos {

// What tells one state of a file from another without reading it: which file the name
// reaches (its device and inode), its length and its modification time. Another
// program's write, or a file renamed into its place, changes it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& other) const;
};

// The stamp of the file the path reaches, links followed; nothing when there is none.
std::optional<FileStamp> stampOf(const std::filesystem::path& host);

}  // namespace krx::dos
