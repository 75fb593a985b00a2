#pragma once

namespace krx::dos {

// The platform's run-time error numbers; each value is the number the user sees.
enum class ErrorNumber {
    IllegalFunctionCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIoError = 57,
    FileAlreadyExists = 58,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    PathFileAccessError = 75,
    PathNotFound = 76,
    InvalidPropertyValue = 380,
};

// The number as the user sees it, in the report and the load-failure title.
constexpr int numberOf(ErrorNumber number) { return static_cast<int>(number); }

}  // namespace krx::dos
