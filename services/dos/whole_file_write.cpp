/*
 * Checks open files against their paths by device and inode, and replaces their content in one of
 * two ways, for targets that may stall and for files rewritten in place. Both writers keep the
 * first errno value they meet and hand it to raiseHostError().
 */
#include "services/dos/whole_file_write.h"

#include <cerrno>
#include <climits>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "services/dos/runtime_error.h"
#include "services/text/write_all.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

// How long a FIFO or a device may take no byte at all before the write gives up.
constexpr int kDeviceWaitMilliseconds = 3000;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void raiseHostError(int hostErrno) { raiseFromErrno(hostErrno); }

bool stillNames(const fs::path& path, const struct stat& status) {
    struct stat now {};
    return ::lstat(path.c_str(), &now) == 0 && sameFile(now, status);
}

std::optional<fs::path> realPath(const Opened& opened) {
    const std::string link = "/proc/self/fd/" + std::to_string(opened.file.descriptor());
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    // readlink() adds no terminator and cuts a long target silently, so a result that fills the
    // buffer counts as cut.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
    fs::path path(std::string(buffer, static_cast<std::size_t>(length)));
    // A pipe reads as something like "pipe:[123]", which is not absolute.
    if (!path.is_absolute() || !stillNames(path, opened.status)) return std::nullopt;
    return path;
}

void writeDevice(Opened& target, std::string_view bytes) {
    const int fd = target.file.descriptor();
    int error = 0;
    while (error == 0 && !bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd room{fd, POLLOUT, 0};
            // The limit covers one stall, not the whole write: a later stall gets its full 3000 ms
            // again. An interrupted poll leaves error at 0, so the loop retries the write.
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

void writeInPlace(Opened& target, std::string_view bytes) {
    const int fd = target.file.descriptor();
    if (!bytes.empty()) {
        // This call returns its error instead of setting errno, and rejects a length of 0, hence
        // the test for empty bytes.
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (error != 0) {
            // A reservation that failed part of the way may have lengthened the file.
            [[maybe_unused]] const int restored = ::ftruncate(fd, target.status.st_size);
            raiseHostError(error);
        }
    }
    int error = text::writeAll(fd, bytes);
    // With 10 old bytes and 4 new ones the reservation leaves the length at 10; this cut to 4
    // drops the old tail.
    if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error = errno;
    // A file system that cannot flush (EINVAL) has still taken the bytes.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    const int closeError = target.file.close();
    if (error == 0) error = closeError;
    if (error != 0) raiseHostError(error);
}

}  // namespace krx::dos
