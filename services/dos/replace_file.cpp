#include <cerrno>
#include <climits>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/dos/file_system.h"
#include "services/dos/host_io.h"
#include "services/dos/runtime_error.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

// The file a chain of symbolic links ends at; a dangling link gives the missing name
// it points to, which the write then creates.
fs::path followLinks(fs::path path) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) raiseForPath(errno, path);
        target.resize(static_cast<std::size_t>(length));
        path = fs::path(target).is_absolute() ? fs::path(target) : path.parent_path() / target;
    }
    raise(errorNumberFromErrno(ELOOP));
}

// Devices and pipes cannot be replaced by renaming: they are written as they are.
void writeDirectly(const fs::path& target, std::string_view bytes) {
    Opened opened = openHostFile(target, O_WRONLY);
    if (opened.descriptor < 0) raiseForPath(opened.error, target);
    int error = writeAll(opened.descriptor, bytes);
    int closeError = closeDescriptor(opened.descriptor);
    if (error == 0) error = closeError;
    if (error != 0) raise(errorNumberFromErrno(error));
}

// Renaming over a file needs only the directory's permission: the file itself must
// refuse the write when it is read-only, as a direct write would.
void requireWritable(const fs::path& target) {
    Opened opened = openHostFile(target, O_WRONLY);
    if (opened.descriptor < 0) raiseForPath(opened.error, target);
    closeDescriptor(opened.descriptor);
}

struct Temporary {
    fs::path path;
    int descriptor;
};

Temporary createTemporary(const fs::path& target, mode_t mode) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path path = target.parent_path() / (".krx-" + std::to_string(random()) + ".tmp");
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) return {path, fd};
        if (errno != EEXIST) raiseForPath(errno, target);
    }
    raise(errorNumberFromErrno(EEXIST));
}

void syncDirectory(const fs::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    closeDescriptor(fd);
}

}  // namespace

void FileSystem::replaceFile(std::string_view dosPath, std::string_view bytes) {
    replaceHostFile(hostFile(dosPath), bytes);
}

void FileSystem::replaceHostFile(const fs::path& host, std::string_view bytes) {
    fs::path target = followLinks(host);
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) raise(errorNumberFromErrno(EISDIR));
    if (exists && !S_ISREG(st.st_mode)) {
        writeDirectly(target, bytes);
        return;
    }
    if (exists) requireWritable(target);

    Temporary temporary = createTemporary(target, exists ? S_IRUSR | S_IWUSR : 0666);
    int error = 0;
    if (exists) {
        // Ownership is kept where the host allows it; the mode bits always are.
        [[maybe_unused]] bool ownerKept = ::fchown(temporary.descriptor, st.st_uid, st.st_gid) == 0;
        if (::fchmod(temporary.descriptor, st.st_mode & 07777) != 0) error = errno;
    }
    if (error == 0) error = writeAll(temporary.descriptor, bytes);
    if (error == 0 && ::fsync(temporary.descriptor) != 0) error = errno;
    int closeError = closeDescriptor(temporary.descriptor);
    if (error == 0) error = closeError;
    if (error == 0 && ::rename(temporary.path.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.path.c_str());
        raise(errorNumberFromErrno(error));
    }
    syncDirectory(target.parent_path());
}

}  // namespace krx::dos
