// Loaded into krx with LD_PRELOAD: a read of the file that KRX_TEST_STUCK_READ names, or a
// write to the one KRX_TEST_STUCK_WRITE names, never returns, as on a stuck network or
// FUSE file system. Only a signal whose handler does not return ends the wait.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using ReadCall = ssize_t (*)(int, void*, size_t);
using WriteCall = ssize_t (*)(int, const void*, size_t);

bool isStuck(int descriptor, const char* variable) {
    const char* stuck = std::getenv(variable);
    if (stuck == nullptr || *stuck == '\0') return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    return std::strcmp(path, stuck) == 0;
}

void waitForEver() {
    for (;;) ::pause();
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, size_t count) {
    static const auto real = reinterpret_cast<ReadCall>(::dlsym(RTLD_NEXT, "read"));
    if (isStuck(descriptor, "KRX_TEST_STUCK_READ")) waitForEver();
    return real(descriptor, buffer, count);
}

extern "C" ssize_t write(int descriptor, const void* buffer, size_t count) {
    static const auto real = reinterpret_cast<WriteCall>(::dlsym(RTLD_NEXT, "write"));
    if (isStuck(descriptor, "KRX_TEST_STUCK_WRITE")) waitForEver();
    return real(descriptor, buffer, count);
}
