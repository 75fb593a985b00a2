#pragma once

#include <stdexcept>
#include <string_view>

namespace krx::dos {

// A failure carrying one of the platform's run-time error numbers (5, 6, 53, 57, 61,
// 64, 67, 68, 70, 75, 76, 380, ...). what() is the platform's message for it.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int number);
    int number() const { return m_number; }

private:
    int m_number;
};

// The platform's message for an error number, e.g. 76 -> "Path not found".
std::string_view errorMessage(int number);

[[noreturn]] void raise(int number);

// Maps a host errno to the platform's error number.
int errorNumberFromErrno(int hostErrno);

}  // namespace krx::dos
