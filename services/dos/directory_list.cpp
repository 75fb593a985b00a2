#include "services/dos/directory_list.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "services/dos/dos_path.h"
#include "services/dos/file_pattern.h"
#include "services/dos/runtime_error.h"

namespace krx::dos {

std::vector<std::string> listDirectory(const std::filesystem::path& host, EntryKind kind, std::string_view pattern,
                                       HostNames hostNames, PathRule rule) {
    DIR* dir = ::opendir(host.c_str());
    if (dir == nullptr) raise(errno == ENOENT || errno == ENOTDIR ? ErrorNumber::PathNotFound : errorNumberFromErrno(errno));
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0) continue;
        std::string name = dosFormOf(entry->d_name, hostNames, rule);
        const bool wanted = kind == EntryKind::Directories ? S_ISDIR(st.st_mode)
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
