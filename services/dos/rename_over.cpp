#include "services/dos/rename_over.h"

#include <cerrno>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "services/dos/unfinished_file.h"
#include "services/dos/whole_file_write.h"
#include "services/text/write_all.h"

namespace krx::dos {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

bool replaceByRename(const fs::path& real, const Opened& target, std::string_view bytes) {
    if (target.status.st_nlink != 1 || hasAccessList(target)) return false;
    std::optional<Temporary> temporary = createTemporary(real.parent_path());
    if (!temporary) return false;
    const UnfinishedFile unfinished(temporary->path);
    const auto discard = [&temporary] {
        temporary->file.close();
        ::unlink(temporary->path.c_str());
    };
    if (!matchTarget(*temporary, target.status)) {
        discard();
        return false;
    }
    int error = text::writeAll(temporary->file.descriptor(), bytes);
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

}  // namespace krx::dos
