/*
 * Opens and closes host files and puts host failures into the platform's numbers. A failure
 * travels as an errno value: openHostFile leaves it in Opened::error, and errorNumberForPath or
 * raiseForPath turns it, together with the path, into an ErrorNumber.
 */
#include "services/dos/host_io.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/dos/runtime_error.h"

namespace krx::dos {

Opened openHostFile(const std::filesystem::path& host, int flags) {
    Opened opened;
    opened.file = HostFile(::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    if (!opened.file.isOpen()) {
        opened.error = errno;
        return opened;
    }
    const int fd = opened.file.descriptor();
    if (::fstat(fd, &opened.status) != 0) {
        // Saved before the next line closes the descriptor, since a close may change errno.
        opened.error = errno;
        opened.file = HostFile();
        return opened;
    }
    if (S_ISREG(opened.status.st_mode)) {
        // The open needed O_NONBLOCK only so as not to wait. The flags are read first so that
        // clearing this one bit keeps the others.
        const int status = ::fcntl(fd, F_GETFL);
        if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    return opened;
}

int closeDescriptor(int descriptor) {
    // Linux releases the descriptor even when close reports EINTR: never retry.
    if (::close(descriptor) == 0 || errno == EINTR) return 0;
    return errno;
}

ErrorNumber errorNumberForPath(int hostErrno, const std::filesystem::path& host) {
    if (hostErrno != ENOENT) return errorNumberFromErrno(hostErrno);
    struct stat parent {};
    if (::stat(host.parent_path().c_str(), &parent) == 0 && S_ISDIR(parent.st_mode)) return ErrorNumber::FileNotFound;
    return ErrorNumber::PathNotFound;
}

void raiseForPath(int hostErrno, const std::filesystem::path& host) {
    if (hostErrno != ENOENT) raiseFromErrno(hostErrno);
    raise(errorNumberForPath(hostErrno, host));
}

}  // namespace krx::dos
