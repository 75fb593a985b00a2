#include "services/dos/error_report.h"

#include <string>

#include "services/dos/host_io.h"

namespace krx::dos {

int reportRuntimeError(const RuntimeError& error, int fd) {
    return reportRuntimeError(error, {}, fd);
}

int reportRuntimeError(const RuntimeError& error, std::string_view suffix, int fd) {
    std::string line = "krx: run-time error " + std::to_string(error.number()) + ": " +
                       error.what() + std::string(suffix) + "\n";
    writeAll(fd, line);
    return kRuntimeErrorStatus;
}

}  // namespace krx::dos
