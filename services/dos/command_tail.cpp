/*
 * Builds the command tail from separate arguments and takes the file name out of it, as spelled or
 * in upper case.
 */
#include "services/dos/command_tail.h"

#include "services/dos/dos_path.h"

namespace krx::dos {

std::string commandTail(std::span<const std::string_view> arguments) {
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) tail += ' ';
        tail += arguments[i];
    }
    return tail;
}

std::string commandLineName(std::string_view tail) {
    std::string name = commandLineSpelling(tail);
    // Bytes outside a to z, accented letters included, pass unchanged.
    for (char& c : name) c = upperAscii(c);
    return name;
}

std::string commandLineSpelling(std::string_view tail) {
    std::size_t start = tail.find_first_not_of(' ');
    // An empty or all-blank tail gives an empty name.
    if (start == std::string_view::npos) return {};
    return std::string(tail.substr(start));
}

}  // namespace krx::dos
