#include "services/dos/replace_file.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/dos/rename_over.h"
#include "services/dos/runtime_error.h"
#include "services/dos/whole_file_write.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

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

void replaceFile(const fs::path& host, std::string_view bytes) {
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
