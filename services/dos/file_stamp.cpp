#include "services/dos/file_stamp.h"

#include <sys/stat.h>

namespace krx::dos {

bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<FileStamp> stampOf(const std::filesystem::path& host) {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

}  // namespace krx::dos
