#include "services/dos/command_interpreter.h"

#include <string>
#include <utility>
#include <vector>

#include "services/dos/dos_path.h"
#include "services/dos/host_io.h"

namespace krx::dos {

namespace {

constexpr std::string_view kClear = "\x1b[H\x1b[2J";
constexpr std::string_view kResetAttributes = "\x1b[0m";
constexpr std::string_view kBadCommand = "Bad command or file name\r\n";

// The words of a command line as the platform's interpreter splits them: blanks, tabs,
// commas, semicolons and equals signs separate.
std::vector<std::string_view> words(std::string_view command) {
    constexpr std::string_view kDelimiters = " \t,;=";
    std::vector<std::string_view> result;
    std::size_t start = command.find_first_not_of(kDelimiters);
    while (start != std::string_view::npos) {
        std::size_t end = command.find_first_of(kDelimiters, start);
        result.push_back(command.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = command.find_first_not_of(kDelimiters, end);
    }
    return result;
}

// What the command prints on the user's terminal.
std::string outputOf(std::string_view command) {
    std::vector<std::string_view> parts = words(command);
    if (!parts.empty() && equalIgnoringCase(parts[0], "CLS")) return std::string(kClear);
    if (parts.size() == 2 && equalIgnoringCase(parts[0], "MODE") &&
        equalIgnoringCase(parts[1], "CO80")) {
        return std::string(kResetAttributes) + std::string(kClear);
    }
    return std::string(kBadCommand);
}

}  // namespace

CommandInterpreter::CommandInterpreter(Trace& trace, std::function<void()> releaseTerminal,
                                       int outputFd)
    : m_trace(trace), m_releaseTerminal(std::move(releaseTerminal)), m_outputFd(outputFd) {}

void CommandInterpreter::run(std::string_view command) {
    m_trace.line(std::string("shell ") + std::string(command));
    if (m_releaseTerminal) m_releaseTerminal();
    writeAll(m_outputFd, outputOf(command));
}

}  // namespace krx::dos
