#include "services/dos/planted_link.h"

#include <climits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "services/dos/runtime_error.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

// As the kernel's own limit on the links followed in one path.
constexpr int kMostLinks = 40;

bool othersMayWrite(const fs::path& folder) {
    struct stat st {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether path is such a link, or the first of a chain of links with one among them.
bool plantedChain(const fs::path& start) {
    fs::path path = start;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
        const fs::path folder = path.parent_path();
        if (st.st_uid != ::geteuid() && st.st_uid != 0 && othersMayWrite(folder)) return true;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return false;
        const fs::path next(std::string(target, static_cast<std::size_t>(length)));
        path = next.is_absolute() ? next : folder / next;
    }
    return false;
}

}  // namespace

bool throughPlantedLink(const fs::path& host) {
    // A folder on the way may be such a link as well as the file's own name.
    fs::path prefix;
    for (const fs::path& part : host) {
        prefix /= part;
        if (plantedChain(prefix)) return true;
    }
    return false;
}

void refusePlantedLink(const fs::path& host) {
    if (throughPlantedLink(host)) raise(ErrorNumber::PathFileAccessError);
}

}  // namespace krx::dos
