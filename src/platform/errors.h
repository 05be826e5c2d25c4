// The machine's one failure path: every operation that fails raises an
// ErrorCode, which goes straight to the handler the program armed first.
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

using ErrorHandler = void (*)(ErrorCode);

// Installs the handler that every later failure is handed to. The handler
// must not return: it ends the program. From then on an allocation that
// fails is the failure OutOfMemory too: a block of memory is put aside
// now and given back first, so that the handler (and the picture's
// rescue in it) has room to run when memory is exhausted.
void arm_error_handler(ErrorHandler handler);

// Inside a catch block: the ErrorCode of the exception being handled: OutOfMemory for a failed
// allocation, OutOfStringSpace for a text or table grown past its limit,
// IllegalFunctionCall for anything else.
ErrorCode error_code_of_current_exception();

// Hands a failure to the armed handler. Without one, the program ends with
// exit status 0 (nothing else is ever reported).
[[noreturn]] void raise_error(ErrorCode code);

} // namespace pixmora
