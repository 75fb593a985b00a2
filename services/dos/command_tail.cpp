#include "services/dos/command_tail.h"

#include "services/dos/dos_path.h"

namespace krx::dos {

std::string commandTail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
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
