// Loaded into krx with LD_PRELOAD: a read of the file that KRX_TEST_STUCK_READ names never
// returns, as on a stuck network or FUSE file system. Only a signal whose handler does not
// return ends the wait.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadCall = ssize_t (*)(int, void*, size_t);

bool isTheStuckFile(int descriptor) {
    const char* stuck = std::getenv("KRX_TEST_STUCK_READ");
    if (stuck == nullptr || *stuck == '\0') return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    return std::strcmp(path, stuck) == 0;
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
    static const auto real = reinterpret_cast<ReadCall>(::dlsym(RTLD_NEXT, "read"));
    if (isTheStuckFile(descriptor)) {
        for (;;) ::pause();
    }
    return real(descriptor, buffer, count);
}
