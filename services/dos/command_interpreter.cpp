/*
 * Answers a command line without starting a process: CLS and MODE CO80 act through the screen
 * callbacks given at construction, and anything else, an empty line included, gets the error text.
 * Each run traces the line first, then picks the command, then acts. The terminal is released once
 * per run, before or after the action.
 */
#include "services/dos/command_interpreter.h"

#include <string>
#include <utility>
#include <vector>

#include "services/dos/dos_path.h"
#include "services/text/write_all.h"

namespace krx::dos {

namespace {

constexpr std::string_view kBadCommand = "Bad command or file name\r\n";

// The words of a command line as the platform's interpreter splits them: blanks, tabs,
// commas, semicolons and equals signs separate.
std::vector<std::string_view> words(std::string_view command) {
    constexpr std::string_view kDelimiters = " \t,;=";
    std::vector<std::string_view> result;
    std::size_t start = command.find_first_not_of(kDelimiters);
    while (start != std::string_view::npos) {
        std::size_t end = command.find_first_of(kDelimiters, start);
        // For the last word end can be npos; substr then cuts the count to what is left. MODE=CO80
        // gives MODE and CO80.
        result.push_back(command.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = command.find_first_not_of(kDelimiters, end);
    }
    return result;
}

enum class Command { Cls, ModeCo80, Unknown };

Command commandOf(std::string_view line) {
    std::vector<std::string_view> parts = words(line);
    // Words after CLS are ignored, while MODE needs exactly two words: MODE CO80 X is Unknown.
    if (!parts.empty() && equalIgnoringCase(parts[0], "CLS")) return Command::Cls;
    if (parts.size() == 2 && equalIgnoringCase(parts[0], "MODE") && equalIgnoringCase(parts[1], "CO80")) {
        return Command::ModeCo80;
    }
    return Command::Unknown;
}

}  // namespace

CommandInterpreter::CommandInterpreter(Trace& trace, ScreenActions screen, bool keepCallerScreen, int outputFd)
    : m_trace(trace), m_screen(std::move(screen)), m_keepCallerScreen(keepCallerScreen), m_outputFd(outputFd) {}

void CommandInterpreter::run(std::string_view line) {
    m_trace.line(std::string("shell ") + std::string(line));
    const Command command = commandOf(line);
    // Kept, the caller's screen is never touched: the commands act on the program's own.
    const bool releaseFirst = !m_keepCallerScreen || command == Command::Unknown;
    // The error text goes straight to m_outputFd, not through m_screen, so an unknown command
    // releases the terminal first even when the caller's screen is kept.
    if (releaseFirst) m_screen.releaseTerminal();
    switch (command) {
    case Command::Cls:
        m_screen.clear();
        break;
    case Command::ModeCo80:
        m_screen.resetAttributes();
        m_screen.clear();
        break;
    case Command::Unknown:
        text::writeAll(m_outputFd, kBadCommand);
        break;
    }
    if (!releaseFirst) m_screen.releaseTerminal();
}

}  // namespace krx::dos
