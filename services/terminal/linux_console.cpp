/*
 * Reads the modifier keys of the Linux virtual console with an ioctl; a query object is handed out
 * just when the terminal name fits and one trial call has succeeded.
 */
#include "services/terminal/linux_console.h"

#include <linux/tiocl.h>
#include <sys/ioctl.h>

namespace krx::term {
namespace {

class LinuxConsoleShift final : public ShiftStateQuery {
public:
    explicit LinuxConsoleShift(int fd) : m_fd(fd) {}

    std::optional<std::uint8_t> shiftState() override {
        // The subcode goes in, the state comes back in the same byte.
        char request = TIOCL_GETSHIFTSTATE;
        if (::ioctl(m_fd, TIOCLINUX, &request) != 0) return std::nullopt;
        return static_cast<std::uint8_t>(request);
    }

private:
    // Borrowed: the class never closes it, so the descriptor must outlive the object.
    int m_fd;
};

// The hyphen counts: "linux-16color" matches, "linuxvt" does not.
bool namesTheConsole(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

}  // namespace

std::unique_ptr<ShiftStateQuery> linuxConsoleShift(int fd, std::string_view term) {
    if (!namesTheConsole(term)) return nullptr;
    auto console = std::make_unique<LinuxConsoleShift>(fd);
    if (!console->shiftState()) return nullptr;
    return console;
}

}  // namespace krx::term
