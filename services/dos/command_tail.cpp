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
    std::size_t start = tail.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    std::string name(tail.substr(start));
    for (char& c : name) c = upperAscii(c);
    return name;
}

}  // namespace krx::dos
