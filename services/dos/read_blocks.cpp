#include "services/dos/read_blocks.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "services/dos/host_io.h"
#include "services/dos/planted_link.h"
#include "services/dos/runtime_error.h"

namespace krx::dos {

namespace {

// A long file goes in in few reads.
constexpr std::size_t kHostBlock = std::size_t{1} << 20;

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

    // Room for the file as it stands and one byte more, which shows whether it grew
    // past the limit; a file that grows while it is read gets more.
    const auto standing = static_cast<std::size_t>(std::max<off_t>(opened.status.st_size, 0));
    std::string bytes(std::min(standing, limit) + 1, '\0');
    std::size_t got = 0;
    while (got <= limit) {
        if (got == bytes.size()) bytes.resize(std::min(limit + 1, std::max(2 * got, kHostBlock)));
        const ssize_t n = ::read(opened.file.descriptor(), bytes.data() + got, std::min(bytes.size() - got, kHostBlock));
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseFromErrno(errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace krx::dos
