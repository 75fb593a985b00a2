#include "services/dos/read_blocks.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "services/dos/host_io.h"
#include "services/dos/planted_link.h"
#include "services/dos/runtime_error.h"

namespace krx::dos {

namespace {

bool mayOnlyBeRead(int hostErrno) {
    return hostErrno == EACCES || hostErrno == EPERM || hostErrno == EROFS ||
           hostErrno == ETXTBSY;
}

// A missing file is made new (O_EXCL), never through a link: a dangling link is refused.
Opened openCreating(const std::filesystem::path& host) {
    Opened opened = openHostFile(host, O_RDWR);
    if (opened.file.isOpen() || opened.error != ENOENT) return opened;
    opened = openHostFile(host, O_RDWR | O_CREAT | O_EXCL);
    if (opened.file.isOpen() || opened.error != EEXIST) return opened;
    // Made meanwhile by another, or a link to nothing: only an existing file is opened.
    opened = openHostFile(host, O_RDWR);
    if (!opened.file.isOpen() && opened.error == ENOENT) opened.error = EACCES;
    return opened;
}

Opened openForReading(const std::filesystem::path& host, ReadAccess access) {
    if (access == ReadAccess::Read) return openHostFile(host, O_RDONLY);
    Opened opened = openCreating(host);
    if (!opened.file.isOpen() && mayOnlyBeRead(opened.error)) {
        Opened readOnly = openHostFile(host, O_RDONLY);
        if (readOnly.file.isOpen()) return readOnly;
    }
    return opened;
}

}  // namespace

std::string readBlocks(const std::filesystem::path& host, ReadAccess access, std::size_t limit) {
    refusePlantedLink(host);
    const Opened opened = openForReading(host, access);
    if (!opened.file.isOpen()) raiseForPath(opened.error, host);
    // A link put in its place between the look and the open.
    refusePlantedLink(host);
    // Reading a FIFO, a terminal or a device could wait for ever, or never end.
    if (!S_ISREG(opened.status.st_mode)) raise(ErrorNumber::PathFileAccessError);

    std::string bytes;
    char block[kReadBlock];
    std::size_t got = 0;
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(opened.file.descriptor(), block + got, kReadBlock - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseFromErrno(errno);
        }
        got += static_cast<std::size_t>(n);
        if (n > 0 && got < kReadBlock) continue;
        bytes.append(block, got);
        if (got < kReadBlock) break;
        got = 0;
    }
    return bytes;
}

}  // namespace krx::dos
