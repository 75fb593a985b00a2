#include "services/dos/unfinished_file.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include <unistd.h>

namespace krx::dos {

namespace {

// What a signal handler reaches: the path, valid while `g_known` is set.
char g_path[PATH_MAX];
std::atomic<bool> g_known{false};

}  // namespace

UnfinishedFile::UnfinishedFile(const std::filesystem::path& path) noexcept {
    g_known.store(false);
    const std::string& name = path.native();
    // A path the buffer cannot hold is not one the host could have made.
    if (name.size() >= sizeof g_path) return;
    std::copy(name.begin(), name.end(), g_path);
    g_path[name.size()] = '\0';
    g_known.store(true);
}

UnfinishedFile::~UnfinishedFile() { g_known.store(false); }

void UnfinishedFile::removeFromSignal() noexcept {
    if (g_known.exchange(false)) ::unlink(g_path);
}

}  // namespace krx::dos
