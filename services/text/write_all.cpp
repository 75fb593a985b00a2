/*
 * Repeats write until the bytes are all taken or an error it cannot wait out or retry is returned.
 */
#include "services/text/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace krx::text {

int writeAll(int descriptor, std::string_view bytes, WhenFull whenFull) noexcept {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if ((errno == EAGAIN || errno == EWOULDBLOCK) && whenFull == WhenFull::Wait) {
            pollfd room{descriptor, POLLOUT, 0};
            // No time limit; once there is room, or a signal interrupts, the loop tries write
            // again.
            if (::poll(&room, 1, -1) < 0 && errno != EINTR) return errno;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

}  // namespace krx::text
