// Any name over a temporary drive: resolving either fails with a run-time error or
// gives a host path inside the drive's root; it never reaches outside.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "services/dos/file_system.h"
#include "services/dos/runtime_error.h"

namespace {

// A small tree made to provoke mistakes: Mail and mail differ only in case, drive D lies inside
// drive C's root, and the current directory is Mail, not the root.
struct TemporaryDrive {
    std::filesystem::path root;
    krx::dos::FileSystem* files = nullptr;

    TemporaryDrive() {
        std::string pattern = (std::filesystem::temp_directory_path() / "krx-fuzz-XXXXXX").string();
        // Symbolic links in the temporary path are resolved first, because inside() compares paths
        // as text.
        root = std::filesystem::canonical(mkdtemp(pattern.data()));
        std::filesystem::create_directories(root / "Mail" / "Old");
        std::filesystem::create_directories(root / "mail");
        std::filesystem::create_directories(root / "Work");
        krx::dos::DriveMap drives;
        drives.add('C', root);
        drives.add('D', root / "Work");
        files = new krx::dos::FileSystem(drives, root / "Mail");
    }
    ~TemporaryDrive() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

// A matching prefix is not enough: with root /tmp/a, the path /tmp/ab matches but is followed by
// b, not a slash. Normalising first turns /tmp/a/../b into /tmp/b, which fails.
bool inside(const std::filesystem::path& path, const std::filesystem::path& root) {
    const std::string p = path.lexically_normal().string();
    const std::string r = root.string();
    return p.compare(0, r.size(), r) == 0 && (p.size() == r.size() || p[r.size()] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and shared by all inputs, so the directories are not made again for each run.
    static TemporaryDrive drive;
    std::string_view name(reinterpret_cast<const char*>(data), size);
    try {
        const std::filesystem::path host = drive.files->resolve(name);
        if (!inside(host, drive.root)) __builtin_trap();
    } catch (const krx::dos::RuntimeError&) {
    }
    return 0;
}
