#include "services/dos/runtime_error.h"

#include <cerrno>
#include <string>

namespace krx::dos {

namespace {

struct ErrorText {
    int number;
    std::string_view message;
};

constexpr ErrorText kErrors[] = {
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {380, "Invalid property value"},
};

}  // namespace

std::string_view errorMessage(int number) {
    for (const ErrorText& e : kErrors) {
        if (e.number == number) return e.message;
    }
    return "Unprintable error";
}

RuntimeError::RuntimeError(int number)
    : std::runtime_error(std::string(errorMessage(number))), m_number(number) {}

void raise(int number) { throw RuntimeError(number); }

int errorNumberFromErrno(int hostErrno) {
    switch (hostErrno) {
    case ENOENT: return 53;
    case ENOTDIR: return 76;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case ETXTBSY: return 75;
    case EROFS: return 70;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;
    case EMFILE:
    case ENFILE: return 67;
    case ENAMETOOLONG:
    case EINVAL: return 64;
    case ENXIO:
    case ENODEV: return 68;
    case EBADF: return 52;
    case ENOMEM: return 7;
    default: return 57;
    }
}

}  // namespace krx::dos
