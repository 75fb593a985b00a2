#include <cerrno>
#include <climits>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "services/dos/file_system.h"
#include "services/dos/host_io.h"
#include "services/dos/runtime_error.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

// How long a FIFO or a device may take no byte at all before the write gives up.
constexpr int kDeviceWaitMilliseconds = 3000;

[[noreturn]] void raiseHostError(int hostErrno) { raise(errorNumberFromErrno(hostErrno)); }

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// path names the file whose status this is, itself and not through a link.
bool stillNames(const fs::path& path, const struct stat& status) {
    struct stat now {};
    return ::lstat(path.c_str(), &now) == 0 && sameFile(now, status);
}

// Where the open file lies, as the kernel followed the links to it; nothing when the
// host cannot tell or that name no longer leads to this file.
std::optional<fs::path> realPath(const Opened& opened) {
    const std::string link = "/proc/self/fd/" + std::to_string(opened.file.descriptor());
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
    fs::path path(std::string(buffer, static_cast<std::size_t>(length)));
    if (!path.is_absolute() || !stillNames(path, opened.status)) return std::nullopt;
    return path;
}

// A FIFO, a terminal or a device is written as it stands. Its descriptor does not
// wait, so a reader that takes nothing ends the write with 57 instead of a hang.
void writeDevice(Opened& target, std::string_view bytes) {
    const int fd = target.file.descriptor();
    int error = 0;
    while (error == 0 && !bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd room{fd, POLLOUT, 0};
            const int ready = ::poll(&room, 1, kDeviceWaitMilliseconds);
            if (ready == 0) error = EIO;
            if (ready < 0 && errno != EINTR) error = errno;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    const int closeError = target.file.close();
    if (error == 0) error = closeError;
    if (error != 0) raiseHostError(error);
}

// Rewrites the open file itself: its owner, group, mode, links and place stay as they
// are. The new length is reserved first, so that a full disk or a file size limit
// fails before one byte of the old content changes.
void writeInPlace(Opened& target, std::string_view bytes) {
    const int fd = target.file.descriptor();
    if (!bytes.empty()) {
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (error != 0) {
            // A reservation that failed part of the way may have lengthened the file.
            [[maybe_unused]] const int restored = ::ftruncate(fd, target.status.st_size);
            raiseHostError(error);
        }
    }
    int error = writeAll(fd, bytes);
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
    // A file system that cannot flush (EINVAL) has still taken the bytes.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    const int closeError = target.file.close();
    if (error == 0) error = closeError;
    if (error != 0) raiseHostError(error);
}

struct Temporary {
    fs::path path;
    HostFile file;
};

// A new file beside the target; nothing when the folder may not be written.
std::optional<Temporary> createTemporary(const fs::path& directory) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path path = directory / (".krx-" + std::to_string(random()) + ".tmp");
        HostFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (file.isOpen()) return Temporary{std::move(path), std::move(file)};
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// Made to look as the target does; false when the host does not let it.
bool matchTarget(const Temporary& temporary, const struct stat& target) {
    const int fd = temporary.file.descriptor();
    // Only root may give a file away; the check below tells whether it worked.
    [[maybe_unused]] const int owned = ::fchown(fd, target.st_uid, target.st_gid);
    if (::fchmod(fd, target.st_mode & 07777) != 0) return false;
    struct stat made {};
    return ::fstat(fd, &made) == 0 && made.st_dev == target.st_dev &&
           made.st_uid == target.st_uid && made.st_gid == target.st_gid &&
           (made.st_mode & 07777) == (target.st_mode & 07777);
}

bool hasAccessList(const Opened& target) {
    return ::fgetxattr(target.file.descriptor(), "system.posix_acl_access", nullptr, 0) > 0;
}

void syncDirectory(const fs::path& directory) {
    HostFile folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) ::fsync(folder.descriptor());
}

// Writes a temporary file beside the target and renames it over the target, which
// keeps the old content whole even through a crash. Only where the renamed file is
// the target in every way that shows: its only name, the same owner, group and mode,
// a folder that may be written, no mount on the name. False, with nothing changed,
// where it would not be.
bool replaceByRename(const fs::path& real, const Opened& target, std::string_view bytes) {
    if (target.status.st_nlink != 1 || hasAccessList(target)) return false;
    std::optional<Temporary> temporary = createTemporary(real.parent_path());
    if (!temporary) return false;
    const auto discard = [&temporary] {
        temporary->file.close();
        ::unlink(temporary->path.c_str());
    };
    if (!matchTarget(*temporary, target.status)) {
        discard();
        return false;
    }
    int error = writeAll(temporary->file.descriptor(), bytes);
    if (error == 0 && ::fsync(temporary->file.descriptor()) != 0 && errno != EINVAL) error = errno;
    const int closeError = temporary->file.close();
    if (error == 0) error = closeError;
    if (error != 0) {
        discard();
        // Too little room for a second copy: in place needs only the difference.
        if (error == ENOSPC || error == EDQUOT) return false;
        raiseHostError(error);
    }
    // The name was given to another file meanwhile: that one is not ours to replace.
    if (!stillNames(real, target.status)) {
        discard();
        return false;
    }
    if (::rename(temporary->path.c_str(), real.c_str()) != 0) {
        error = errno;
        discard();
        // A file mounted on its name cannot be renamed over.
        if (error == EBUSY || error == EXDEV) return false;
        raiseHostError(error);
    }
    syncDirectory(real.parent_path());
    return true;
}

// Opens the target for writing, creating it when missing (through a dangling link
// too: the kernel creates the file it points to). `created` tells that there was no
// file, so that a failed write may remove it again.
Opened openTarget(const fs::path& host, bool& created) {
    created = false;
    Opened target = openHostFile(host, O_WRONLY);
    if (target.file.isOpen() || target.error != ENOENT) return target;
    target = openHostFile(host, O_WRONLY | O_CREAT | O_EXCL);
    if (target.file.isOpen()) {
        created = true;
    } else if (target.error == EEXIST) {
        target = openHostFile(host, O_WRONLY | O_CREAT);
        // Empty, it holds nothing to lose; with content it was there after all.
        created = target.file.isOpen() && S_ISREG(target.status.st_mode) && target.status.st_size == 0;
    }
    return target;
}

}  // namespace

void FileSystem::replaceFile(std::string_view dosPath, std::string_view bytes) {
    replaceHostFile(hostFile(dosPath), bytes);
}

void FileSystem::replaceHostFile(const fs::path& host, std::string_view bytes) {
    bool created = false;
    Opened target = openTarget(host, created);
    if (!target.file.isOpen()) raiseForPath(target.error, host);
    if (!S_ISREG(target.status.st_mode)) {
        writeDevice(target, bytes);
        return;
    }
    // The owner's write bit decides for every user, root included.
    if (!created && (target.status.st_mode & S_IWUSR) == 0) raise(ErrorNumber::PathFileAccessError);

    const std::optional<fs::path> real = realPath(target);
    if (created) {
        try {
            writeInPlace(target, bytes);
        } catch (...) {
            if (real) ::unlink(real->c_str());
            throw;
        }
        return;
    }
    if (real && replaceByRename(*real, target, bytes)) return;
    writeInPlace(target, bytes);
}

}  // namespace krx::dos
