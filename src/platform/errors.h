// The machine's one failure path: every operation that fails raises an
// ErrorCode, which goes straight to the handler the program armed first.
#pragma once

#include "platform/error_code.h"

#include <functional>

namespace pixmora {

// A handler may carry what it works on (the program it keeps the picture
// of); one that holds no more than a pointer or two needs no memory.
using ErrorHandler = std::function<void(ErrorCode)>;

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
