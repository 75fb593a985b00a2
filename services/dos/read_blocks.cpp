#include "services/dos/read_blocks.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "services/dos/host_io.h"
#include "services/dos/runtime_error.h"

namespace krx::dos {

namespace {

bool mayOnlyBeRead(int hostErrno) {
    return hostErrno == EACCES || hostErrno == EPERM || hostErrno == EROFS ||
           hostErrno == ETXTBSY;
}

Opened openForReading(const std::filesystem::path& host, ReadAccess access) {
    if (access == ReadAccess::Read) return openHostFile(host, O_RDONLY);
    Opened opened = openHostFile(host, O_RDWR | O_CREAT);
    if (!opened.file.isOpen() && mayOnlyBeRead(opened.error)) {
        Opened readOnly = openHostFile(host, O_RDONLY);
        if (readOnly.file.isOpen()) return readOnly;
    }
    return opened;
}

}  // namespace

std::string readBlocks(const std::filesystem::path& host, ReadAccess access, std::size_t limit) {
    const Opened opened = openForReading(host, access);
    if (!opened.file.isOpen()) raiseForPath(opened.error, host);
    // Reading a FIFO, a terminal or a device could wait for ever, or never end.
    if (!S_ISREG(opened.status.st_mode)) raise(ErrorNumber::PathFileAccessError);

    std::string bytes;
    char block[kReadBlock];
    std::size_t got = 0;
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(opened.file.descriptor(), block + got, kReadBlock - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            raise(errorNumberFromErrno(errno));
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
