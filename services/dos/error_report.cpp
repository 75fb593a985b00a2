#include "services/dos/error_report.h"

#include <string>

#include "services/text/printable.h"
#include "services/text/write_all.h"

namespace krx::dos {

int reportRuntimeError(const RuntimeError& error, int fd) {
    return reportRuntimeError(error, {}, fd);
}

int reportRuntimeError(const RuntimeError& error, std::string_view suffix, int fd) {
    const std::string line = "krx: run-time error " + std::to_string(numberOf(error.number())) + ": " +
                             error.what() + std::string(suffix);
    text::writeAll(fd, text::printable(line, text::userTerminalText()) + "\n");
    return kRuntimeErrorStatus;
}

}  // namespace krx::dos
