#pragma once

#include <functional>

namespace krx::dos {

// Called around a file operation that may wait on the host: a read or write of a file
// on a stuck network or FUSE file system can take for ever. `before` and `after` come
// in pairs, `after` also when the operation raises.
struct WaitHooks {
    std::function<void()> before;
    std::function<void()> after;
};

}  // namespace krx::dos
