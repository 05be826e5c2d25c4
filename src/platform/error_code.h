// The failures of the machine as numbers, on their own: the picture codec
// and pixmora-png name them too, without the machine behind them.
#pragma once

#include <cstdint>

namespace pixmora {

// The kinds of failure, with the numbers the fatal-error screen shows.
enum class ErrorCode : std::int16_t {
    IllegalFunctionCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    OutOfStringSpace = 14,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIoError = 57,
    DiskFull = 61,
    InputPastEndOfFile = 62,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    DiskMediaError = 72,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

} // namespace pixmora
