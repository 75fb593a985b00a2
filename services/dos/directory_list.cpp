#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "services/dos/dos_path.h"
#include "services/dos/file_pattern.h"
#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"

namespace krx::dos {

std::vector<std::string> FileSystem::subdirectories(std::string_view dosDirectory) const {
    return entries(dosDirectory, true, {});
}

std::vector<std::string> FileSystem::files(std::string_view dosDirectory,
                                           std::string_view pattern) const {
    return entries(dosDirectory, false, pattern);
}

std::vector<std::string> FileSystem::entries(std::string_view dosDirectory, bool directories,
                                             std::string_view pattern) const {
    const Waiting waiting(*this);
    DIR* dir = ::opendir(hostPath(locateDirectory(dosDirectory)).c_str());
    if (dir == nullptr) raise(errno == ENOENT || errno == ENOTDIR ? ErrorNumber::PathNotFound : errorNumberFromErrno(errno));
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0) continue;
        std::string name = dosFormOf(entry->d_name);
        bool wanted = directories ? S_ISDIR(st.st_mode)
                                  : S_ISREG(st.st_mode) && matchesPattern(pattern, name);
        if (wanted) names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        if (lessIgnoringCase(a, b)) return true;
        if (lessIgnoringCase(b, a)) return false;
        return a < b;
    });
    return names;
}

}  // namespace krx::dos
