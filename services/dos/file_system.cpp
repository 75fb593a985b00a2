#include "services/dos/file_system.h"

#include <cerrno>
#include <climits>
#include <iterator>
#include <optional>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/dos/directory_list.h"
#include "services/dos/dos_path.h"
#include "services/dos/host_io.h"
#include "services/dos/replace_file.h"
#include "services/dos/runtime_error.h"
#include "services/dos/startup_error.h"
#include "services/text/locale_charset.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

// Resolves the part of the path that exists and normalizes the rest by text; when the host reports
// an error, the whole path is normalized by text alone.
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
        // Whole components are compared, so /home/annex is not taken to lie below /home/ann.
        if (p == path.end() || *r != *p) return std::nullopt;
    }
    std::vector<std::string> parts;
    for (; p != path.end(); ++p) {
        if (!p->empty()) parts.push_back(p->native());
    }
    return parts;
}

bool isDirectory(const fs::path& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileSystem::FileSystem(DriveMap drives, const fs::path& hostWorkingDirectory, HostNames hostNames, PathRule rule)
    : m_hostNames(hostNames), m_rule(rule) {
    for (char letter : drives.letters()) m_drives.add(letter, resolvedLinks(*drives.root(letter)));
    fs::path cwd = resolvedLinks(fs::absolute(hostWorkingDirectory));
    m_hostWorkingDirectory = cwd;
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
    // Host paths need no drive: the drive list then starts on the first one.
    if (!bestDepth && rule == PathRule::Host && !m_drives.letters().empty()) {
        m_currentDrive = m_drives.letters().front();
    } else if (!bestDepth) {
        throw StartupError("krx: the working directory " + cwd.native() +
                           " lies outside every drive of KRX_DRIVES");
    }
}

FileSystem FileSystem::fromEnvironment(PathRule rule) {
    std::error_code error;
    fs::path cwd = fs::current_path(error);
    if (error) throw StartupError("krx: cannot read the working directory: " + error.message());
    return FileSystem(DriveMap::fromEnvironment(), cwd, text::localeIsUtf8() ? HostNames::Utf8 : HostNames::Bytes, rule);
}

char FileSystem::currentDrive() const { return m_currentDrive; }

std::string FileSystem::currentDirectory() const {
    if (m_rule == PathRule::Host) return dosFormOf(m_hostWorkingDirectory.native());
    return dosForm({m_currentDrive, m_currentParts});
}

std::string FileSystem::currentDirectory(char drive) const {
    const fs::path root = rootOf(drive);
    if (upperAscii(drive) == m_currentDrive) return currentDirectory();
    if (m_rule == PathRule::Host) return dosFormOf(root.native());
    return dosForm({upperAscii(drive), {}});
}

std::vector<char> FileSystem::drives() const { return m_drives.letters(); }

std::string FileSystem::directoryOfDrive(char drive) const {
    if (m_rule == PathRule::Host) return currentDirectory(drive);
    return std::string{drive, ':'};
}

char FileSystem::separator() const { return m_rule == PathRule::Host ? '/' : '\\'; }

bool FileSystem::namesAFile(std::string_view path) const {
    std::string_view last;
    if (m_rule == PathRule::Host) {
        if (path.empty() || path.back() == '/') return false;
        const std::size_t slash = path.rfind('/');
        last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    } else {
        const DosPath split = splitDosPath(path);
        if (split.components.empty() || split.endsWithSeparator) return false;
        last = split.components.back();
    }
    return last != "." && last != "..";
}

fs::path FileSystem::rootOf(char drive) const {
    std::optional<fs::path> root = m_drives.root(drive);
    if (!root) raise(ErrorNumber::DeviceUnavailable);
    return *root;
}

std::string FileSystem::dosFormOf(std::string_view host) const { return dos::dosFormOf(host, m_hostNames, m_rule); }

void FileSystem::keepCallerSpelling(std::string_view dosName, std::string_view spelling) {
    m_callerSpelling = CallerSpelling{std::string(dosName), std::string(spelling)};
}

fs::path FileSystem::hostLocate(std::string_view path, Spelling spelling) const {
    if (path.find('\0') != std::string_view::npos || path.size() >= PATH_MAX) raise(ErrorNumber::BadFileName);
    fs::path host = !path.empty() && path.front() == '/' ? fs::path("/") : m_hostWorkingDirectory;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        // "." and ".." go to the host as they are, to be followed as it follows them.
        const std::string name =
            spelling == Spelling::Host ? std::string(component) : exactHostName(host, component, m_hostNames);
        if (name.size() > NAME_MAX) raise(ErrorNumber::BadFileName);
        host /= name;
    }
    if (host.native().size() >= PATH_MAX) raise(ErrorNumber::BadFileName);
    return host;
}

fs::path FileSystem::hostPathOf(std::string_view path) const {
    if (m_rule == PathRule::Dos) return hostPath(locate(path));
    if (m_callerSpelling && path == m_callerSpelling->dosName) return hostLocate(m_callerSpelling->spelling, Spelling::Host);
    return hostLocate(path, Spelling::Dos);
}

fs::path FileSystem::hostDirectory(std::string_view path) const {
    if (m_rule == PathRule::Dos) return hostPath(locateDirectory(path));
    std::error_code error;
    fs::path directory = fs::canonical(hostPathOf(path), error);
    if (error || !isDirectory(directory)) raise(ErrorNumber::PathNotFound);
    return directory;
}

FileSystem::Location FileSystem::locate(std::string_view dosPath) const {
    // The comparison is exact, byte for byte; the same file written in another case or with
    // another path takes the ordinary DOS route.
    if (m_callerSpelling && dosPath == m_callerSpelling->dosName) {
        return locate(m_callerSpelling->spelling, Spelling::Host);
    }
    return locate(dosPath, Spelling::Dos);
}

FileSystem::Location FileSystem::locate(std::string_view path, Spelling spelling) const {
    if (path.find('\0') != std::string_view::npos || path.size() >= PATH_MAX) {
        raise(ErrorNumber::BadFileName);
    }
    DosPath split = splitDosPath(path);
    Location location{split.drive.value_or(m_currentDrive), {}};
    fs::path directory = rootOf(location.drive);
    if (!split.fromRoot && location.drive == m_currentDrive) location.parts = m_currentParts;
    std::size_t given = location.parts.size();
    for (std::string_view component : split.components) {
        if (component == ".") continue;
        if (component == "..") {
            if (!location.parts.empty()) location.parts.pop_back();
            given = std::min(given, location.parts.size());
            continue;
        }
        location.parts.emplace_back(withoutEmptyExtension(component));
    }
    // The parts taken from the working directory are host spellings already.
    bool matching = true;
    for (std::size_t i = 0; i < location.parts.size(); ++i) {
        std::string& part = location.parts[i];
        const bool hostSpelled = i < given || spelling == Spelling::Host;
        if (matching) {
            std::optional<std::string> entry = hostSpelled ? matchHostName(directory, part)
                                                           : matchDosName(directory, part, m_hostNames);
            if (entry) {
                part = std::move(*entry);
            } else {
                matching = false;
            }
        }
        if (!matching) {
            if (!isCreatableName(part)) raise(ErrorNumber::BadFileName);
            if (!hostSpelled) part = hostFormOf(part, m_hostNames);
        }
        if (part.size() > NAME_MAX) raise(ErrorNumber::BadFileName);
        directory /= part;
    }
    if (directory.native().size() >= PATH_MAX) raise(ErrorNumber::BadFileName);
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
        form += dosFormOf(location.parts[i]);
    }
    return form;
}

fs::path FileSystem::hostFile(std::string_view dosPath) const {
    if (m_rule == PathRule::Host) {
        if (dosPath.empty() || dosPath.back() == '/') raise(ErrorNumber::BadFileName);
    } else {
        DosPath split = splitDosPath(dosPath);
        if (split.components.empty() || split.endsWithSeparator) raise(ErrorNumber::BadFileName);
    }
    return hostPathOf(dosPath);
}

fs::path FileSystem::resolve(std::string_view dosPath) const { return hostPathOf(dosPath); }

bool FileSystem::reachesAnotherSpellingOf(std::string_view dosPath, std::string_view other) const {
    if (m_rule == PathRule::Host) return false;
    try {
        const Location path = locate(dosPath);
        const Location given = locate(other);
        return hostPath(path) != hostPath(given) && equalIgnoringCase(dosForm(path), dosForm(given));
    } catch (const RuntimeError&) {
        return false;
    }
}

FileSystem::Location FileSystem::locateDirectory(std::string_view dosPath) const {
    Location location = locate(dosPath);
    // The root is tested first, so a drive whose root is gone raises DiskNotReady rather than
    // PathNotFound.
    if (!isDirectory(rootOf(location.drive))) raise(ErrorNumber::DiskNotReady);
    if (!isDirectory(hostPath(location))) raise(ErrorNumber::PathNotFound);
    return location;
}

std::string FileSystem::fullDirectory(std::string_view dosPath) const {
    if (m_rule == PathRule::Host) return dosFormOf(hostDirectory(dosPath).native());
    return dosForm(locateDirectory(dosPath));
}

void FileSystem::setWaitHooks(WaitHooks hooks) { m_waitHooks = std::move(hooks); }

FileSystem::Waiting::Waiting(const FileSystem& files) : m_files(files) {
    if (m_files.m_waitDepth++ == 0 && m_files.m_waitHooks.before) m_files.m_waitHooks.before();
}

FileSystem::Waiting::~Waiting() {
    if (--m_files.m_waitDepth == 0 && m_files.m_waitHooks.after) m_files.m_waitHooks.after();
}

std::vector<std::string> FileSystem::subdirectories(std::string_view dosDirectory) const {
    const Waiting waiting(*this);
    return listDirectory(hostDirectory(dosDirectory), EntryKind::Directories, {}, m_hostNames, m_rule);
}

std::vector<std::string> FileSystem::files(std::string_view dosDirectory, std::string_view pattern) const {
    const Waiting waiting(*this);
    return listDirectory(hostDirectory(dosDirectory), EntryKind::Files, pattern, m_hostNames, m_rule);
}

std::string FileSystem::readBlocks(std::string_view dosPath, ReadAccess access, std::size_t limit) const {
    const fs::path host = hostFile(dosPath);
    const Waiting waiting(*this);
    return dos::readBlocks(host, access, limit);
}

std::string FileSystem::readHostBlocks(const fs::path& host, ReadAccess access, std::size_t limit) const {
    const Waiting waiting(*this);
    return dos::readBlocks(host, access, limit);
}

void FileSystem::replaceFile(std::string_view dosPath, std::string_view bytes) {
    const fs::path host = hostFile(dosPath);
    const Waiting waiting(*this);
    dos::replaceFile(host, bytes);
}

void FileSystem::replaceHostFile(const fs::path& host, std::string_view bytes) {
    const Waiting waiting(*this);
    dos::replaceFile(host, bytes);
}

std::optional<FileStamp> FileSystem::stampOf(std::string_view dosPath) const {
    fs::path host;
    try {
        host = hostFile(dosPath);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
    const Waiting waiting(*this);
    return dos::stampOf(host);
}

void FileSystem::makeHostDirectories(const fs::path& host, std::size_t most) {
    const Waiting waiting(*this);
    const auto parts = static_cast<std::size_t>(std::distance(host.begin(), host.end()));
    std::size_t part = 0;
    fs::path made;
    for (const fs::path& name : host) {
        made /= name;
        ++part;
        struct stat st {};
        if (::stat(made.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) raiseForPath(ENOTDIR, made);
            continue;
        }
        if (errno != ENOENT) raiseForPath(errno, made);
        // This one and all after it are missing.
        if (parts - part + 1 > most) raiseForPath(ENOENT, made);
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) raiseForPath(errno, made);
    }
}

}  // namespace krx::dos
