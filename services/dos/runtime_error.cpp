/*
 * Turns the platform's error numbers and the host's errno values into one exception type.
 * errorNumberFromErrno picks the number, errorMessage supplies its text, and raise throws the two
 * together as a RuntimeError. raiseFromErrno runs that whole path for a failed host call, with one
 * errno handled apart so that its message can carry a reason. Several errno values share a number,
 * so the exception does not tell which one caused it.
 */
#include "services/dos/runtime_error.h"

#include <cerrno>
#include <string>

namespace krx::dos {

// The views point at string literals, so they stay valid for the whole run. The switch has no
// default, which lets a compiler warn when a new enumerator lacks a message.
std::string_view errorMessage(ErrorNumber number) {
    switch (number) {
    case ErrorNumber::IllegalFunctionCall: return "Illegal function call";
    case ErrorNumber::Overflow: return "Overflow";
    case ErrorNumber::OutOfMemory: return "Out of memory";
    case ErrorNumber::BadFileNameOrNumber: return "Bad file name or number";
    case ErrorNumber::FileNotFound: return "File not found";
    case ErrorNumber::BadFileMode: return "Bad file mode";
    case ErrorNumber::FileAlreadyOpen: return "File already open";
    case ErrorNumber::DeviceIoError: return "Device I/O error";
    case ErrorNumber::FileAlreadyExists: return "File already exists";
    case ErrorNumber::DiskFull: return "Disk full";
    case ErrorNumber::InputPastEndOfFile: return "Input past end of file";
    case ErrorNumber::BadFileName: return "Bad file name";
    case ErrorNumber::TooManyFiles: return "Too many files";
    case ErrorNumber::DeviceUnavailable: return "Device unavailable";
    case ErrorNumber::PermissionDenied: return "Permission denied";
    case ErrorNumber::DiskNotReady: return "Disk not ready";
    case ErrorNumber::PathFileAccessError: return "Path/File access error";
    case ErrorNumber::PathNotFound: return "Path not found";
    case ErrorNumber::InvalidPropertyValue: return "Invalid property value";
    }
    // The platform's text for a number it has no message for.
    return "Unprintable error";
}

RuntimeError::RuntimeError(ErrorNumber number)
    : std::runtime_error(std::string(errorMessage(number))), m_number(number) {}

// The reason goes only into the text: number() gives the same value as without it, so a handler
// that tests the number needs no extra case.
RuntimeError::RuntimeError(ErrorNumber number, std::string_view why)
    : std::runtime_error(std::string(errorMessage(number)) + " (" + std::string(why) + ")"), m_number(number) {}

void raise(ErrorNumber number) { throw RuntimeError(number); }

void raiseFromErrno(int hostErrno) {
    // The disk may have room: the limit is the user's, and worth naming.
    if (hostErrno == EFBIG) throw RuntimeError(ErrorNumber::DiskFull, "file size limit");
    raise(errorNumberFromErrno(hostErrno));
}

// Gives a number for any value, even 0, which falls to the default as a device error, so call it
// only after a real failure. EFBIG is listed here as well as in raiseFromErrno because a caller
// may map without raising; both must keep giving DiskFull.
ErrorNumber errorNumberFromErrno(int hostErrno) {
    switch (hostErrno) {
    case ENOENT: return ErrorNumber::FileNotFound;
    case ENOTDIR: return ErrorNumber::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case ETXTBSY: return ErrorNumber::PathFileAccessError;
    case EROFS: return ErrorNumber::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrorNumber::DiskFull;
    case EMFILE:
    case ENFILE: return ErrorNumber::TooManyFiles;
    case ENAMETOOLONG:
    case EINVAL: return ErrorNumber::BadFileName;
    case ENXIO:
    case ENODEV: return ErrorNumber::DeviceUnavailable;
    case EBADF: return ErrorNumber::BadFileNameOrNumber;
    case ENOMEM: return ErrorNumber::OutOfMemory;
    default: return ErrorNumber::DeviceIoError;
    }
}

}  // namespace krx::dos
