#include "services/dos/file_system.h"

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/dos/dos_path.h"
#include "services/dos/host_io.h"
#include "services/dos/runtime_error.h"
#include "services/dos/startup_error.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

constexpr int kBadFileName = 64;
constexpr int kDeviceUnavailable = 68;
constexpr int kDiskNotReady = 71;
constexpr int kPathNotFound = 76;

fs::path resolvedLinks(const fs::path& path) {
    std::error_code error;
    fs::path result = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : result;
}

// The components of path below root, or nothing when root is not a prefix of it.
std::optional<std::vector<std::string>> partsBelow(const fs::path& root, const fs::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // the empty last element of a path ending in "/"
        if (p == path.end() || *r != *p) return std::nullopt;
    }
    std::vector<std::string> parts;
    for (; p != path.end(); ++p) {
        if (!p->empty()) parts.push_back(p->native());
    }
    return parts;
}

// The spelling of name in directory: the exact name when it exists, else the first
// entry (in byte order) equal to it without regard to case.
std::optional<std::string> matchEntry(const fs::path& directory, const std::string& name) {
    struct stat st {};
    if (::lstat((directory / name).c_str(), &st) == 0) return name;
    if (errno != ENOENT) return std::nullopt;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view candidate(entry->d_name);
        if (candidate == "." || candidate == "..") continue;
        if (equalIgnoringCase(candidate, name) && (!best || candidate < *best)) {
            best = std::string(candidate);
        }
    }
    ::closedir(dir);
    return best;
}

bool isDirectory(const fs::path& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileSystem::FileSystem(DriveMap drives, const fs::path& hostWorkingDirectory) {
    for (char letter : drives.letters()) m_drives.add(letter, resolvedLinks(*drives.root(letter)));
    fs::path cwd = resolvedLinks(fs::absolute(hostWorkingDirectory));
    std::optional<std::size_t> bestDepth;
    for (char letter : m_drives.letters()) {
        fs::path root = *m_drives.root(letter);
        auto parts = partsBelow(root, cwd);
        std::size_t depth = std::distance(root.begin(), root.end());
        if (parts && (!bestDepth || depth > *bestDepth)) {
            bestDepth = depth;
            m_currentDrive = letter;
            m_currentParts = std::move(*parts);
        }
    }
    if (!bestDepth) {
        throw StartupError("krx: the working directory " + cwd.native() +
                           " lies outside every drive of KRX_DRIVES");
    }
}

FileSystem FileSystem::fromEnvironment() {
    std::error_code error;
    fs::path cwd = fs::current_path(error);
    if (error) throw StartupError("krx: cannot read the working directory: " + error.message());
    return FileSystem(DriveMap::fromEnvironment(), cwd);
}

char FileSystem::currentDrive() const { return m_currentDrive; }

std::string FileSystem::currentDirectory() const {
    return dosForm({m_currentDrive, m_currentParts});
}

std::string FileSystem::currentDirectory(char drive) const {
    rootOf(drive);
    if (upperAscii(drive) == m_currentDrive) return currentDirectory();
    return dosForm({upperAscii(drive), {}});
}

std::vector<char> FileSystem::drives() const { return m_drives.letters(); }

fs::path FileSystem::rootOf(char drive) const {
    std::optional<fs::path> root = m_drives.root(drive);
    if (!root) raise(kDeviceUnavailable);
    return *root;
}

FileSystem::Location FileSystem::locate(std::string_view dosPath) const {
    if (dosPath.find('\0') != std::string_view::npos || dosPath.size() >= PATH_MAX) {
        raise(kBadFileName);
    }
    DosPath split = splitDosPath(dosPath);
    Location location{split.drive.value_or(m_currentDrive), {}};
    fs::path directory = rootOf(location.drive);
    if (!split.fromRoot && location.drive == m_currentDrive) location.parts = m_currentParts;
    for (std::string_view component : split.components) {
        if (component == ".") continue;
        if (component == "..") {
            if (!location.parts.empty()) location.parts.pop_back();
            continue;
        }
        if (component.size() > NAME_MAX) raise(kBadFileName);
        location.parts.emplace_back(component);
    }
    bool matching = true;
    for (std::string& part : location.parts) {
        if (matching) {
            std::optional<std::string> spelling = matchEntry(directory, part);
            if (spelling) {
                part = std::move(*spelling);
            } else {
                matching = false;
            }
        }
        if (!matching && !isCreatableName(part)) raise(kBadFileName);
        directory /= part;
    }
    if (directory.native().size() >= PATH_MAX) raise(kBadFileName);
    return location;
}

fs::path FileSystem::hostPath(const Location& location) const {
    fs::path host = rootOf(location.drive);
    for (const std::string& part : location.parts) host /= part;
    return host;
}

std::string FileSystem::dosForm(const Location& location) const {
    std::string form{location.drive, ':', '\\'};
    for (std::size_t i = 0; i < location.parts.size(); ++i) {
        if (i > 0) form += '\\';
        form += location.parts[i];
    }
    return form;
}

fs::path FileSystem::hostFile(std::string_view dosPath) const {
    DosPath split = splitDosPath(dosPath);
    if (split.components.empty() || split.endsWithSeparator) raise(kBadFileName);
    return hostPath(locate(dosPath));
}

fs::path FileSystem::resolve(std::string_view dosPath) const { return hostPath(locate(dosPath)); }

FileSystem::Location FileSystem::locateDirectory(std::string_view dosPath) const {
    Location location = locate(dosPath);
    if (!isDirectory(rootOf(location.drive))) raise(kDiskNotReady);
    if (!isDirectory(hostPath(location))) raise(kPathNotFound);
    return location;
}

std::string FileSystem::fullDirectory(std::string_view dosPath) const {
    return dosForm(locateDirectory(dosPath));
}

void FileSystem::remove(std::string_view dosPath) {
    fs::path host = hostFile(dosPath);
    if (::unlink(host.c_str()) != 0) raiseForPath(errno, host);
}

}  // namespace krx::dos
