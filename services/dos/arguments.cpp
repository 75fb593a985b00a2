/*
 * Reads the arguments two ways at once, as a list of separate names and as one command tail, and
 * leaves the choice to filesToEdit. Both ways share one test for +N but part over --: the names
 * drop the first one wherever it stands, the tail only at the front or right after a leading +N.
 */
#include "services/dos/arguments.h"

#include <limits>

#include "services/dos/command_tail.h"

namespace krx::dos {

namespace {

// "+N" with at least one digit and nothing else; "+" and "+abc" are names.
std::optional<std::size_t> lineArgument(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '+') return std::nullopt;
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    std::size_t line = 0;
    for (char c : argument.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::size_t>(c - '0');
        // Testing before multiplying keeps the sum from wrapping, and once line is kMost it stays
        // there whatever digits follow.
        line = line > (kMost - digit) / 10 ? kMost : line * 10 + digit;
    }
    return line;
}

std::vector<NamedFile> unixNames(std::span<const std::string_view> arguments) {
    std::vector<NamedFile> names;
    bool optionsEnded = false;
    // The +N waiting for its name, and how it was spelled.
    std::optional<std::size_t> pendingLine;
    std::string_view pendingSpelling;
    for (std::string_view argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded) {
            if (const std::optional<std::size_t> line = lineArgument(argument)) {
                pendingLine = line;
                pendingSpelling = argument;
                continue;
            }
        }
        names.push_back(NamedFile{std::string(argument), pendingLine});
        pendingLine.reset();
    }
    // The number can't give the spelling back: a trailing +007 has to become the name +007, not 7.
    if (pendingLine) names.push_back(NamedFile{std::string(pendingSpelling), std::nullopt});
    return names;
}

}  // namespace

Arguments readArguments(std::span<const std::string_view> arguments) {
    Arguments result;
    if (!arguments.empty()) {
        if (arguments[0] == "--help") {
            result.request = Arguments::Request::Help;
            return result;
        }
        if (arguments[0] == "--version") {
            result.request = Arguments::Request::Version;
            return result;
        }
    }
    // Must come before the subspan calls below, which cut the leading forms off arguments.
    result.names = unixNames(arguments);
    if (!arguments.empty()) {
        if (arguments[0] == "--") {
            arguments = arguments.subspan(1);
        } else if (arguments.size() >= 2) {
            result.startLine = lineArgument(arguments[0]);
            if (result.startLine) arguments = arguments.subspan(1);
            // `+N -- NAME`: what follows the -- is the name.
            if (result.startLine && arguments.size() >= 2 && arguments[0] == "--") arguments = arguments.subspan(1);
        }
    }
    result.commandTail = commandTail(arguments);
    return result;
}

std::vector<NamedFile> filesToEdit(const Arguments& arguments, bool severalNames) {
    if (severalNames && !arguments.names.empty()) return arguments.names;
    // A lone -- leaves no names, so the tail is used even when several are allowed.
    return {NamedFile{arguments.commandTail, arguments.startLine}};
}

}  // namespace krx::dos
