#include "services/dos/replace_file.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/dos/planted_link.h"
#include "services/dos/rename_over.h"
#include "services/dos/runtime_error.h"
#include "services/dos/unfinished_file.h"
#include "services/dos/whole_file_write.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

// Opens the target for writing, creating it new (O_EXCL) when missing: never through a
// link, so a dangling one is refused. `created` tells that there was no file, so that a
// failed write may remove it again.
Opened openTarget(const fs::path& host, bool& created) {
    created = false;
    Opened target = openHostFile(host, O_WRONLY);
    if (target.file.isOpen() || target.error != ENOENT) return target;
    target = openHostFile(host, O_WRONLY | O_CREAT | O_EXCL);
    if (target.file.isOpen()) {
        created = true;
    } else if (target.error == EEXIST) {
        // Made meanwhile by another, or a link to nothing: only an existing file is opened.
        target = openHostFile(host, O_WRONLY);
        if (!target.file.isOpen() && target.error == ENOENT) target.error = EACCES;
    }
    return target;
}

}  // namespace

void replaceFile(const fs::path& host, std::string_view bytes) {
    refusePlantedLink(host);
    bool created = false;
    Opened target = openTarget(host, created);
    if (!target.file.isOpen()) raiseForPath(target.error, host);
    // A link put in its place between the look and the open.
    refusePlantedLink(host);
    if (!S_ISREG(target.status.st_mode)) {
        writeDevice(target, bytes);
        return;
    }
    // The owner's write bit decides for every user, root included.
    if (!created && (target.status.st_mode & S_IWUSR) == 0) raise(ErrorNumber::PathFileAccessError);

    const std::optional<fs::path> real = realPath(target);
    if (created) {
        const UnfinishedFile unfinished(real.value_or(host));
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
