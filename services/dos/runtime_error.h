#pragma once

#include <stdexcept>
#include <string_view>

#include "services/dos/error_number.h"

namespace krx::dos {

// A failure carrying one of the platform's run-time error numbers. what() is the
// platform's message for it.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(ErrorNumber number);
    // what() adds why in brackets: "Disk full (file size limit)".
    RuntimeError(ErrorNumber number, std::string_view why);
    ErrorNumber number() const { return m_number; }

private:
    ErrorNumber m_number;
};

// The platform's message for an error number, e.g. PathNotFound -> "Path not found".
std::string_view errorMessage(ErrorNumber number);

[[noreturn]] void raise(ErrorNumber number);

// Maps a host errno to the platform's error number.
ErrorNumber errorNumberFromErrno(int hostErrno);
// Raises the platform's number for a host failure; one the file size limit caused says so.
[[noreturn]] void raiseFromErrno(int hostErrno);

}  // namespace krx::dos
