// The machine's one failure path: every operation that fails raises an
// ErrorCode, which goes straight to the handler the program armed first.
#pragma once

#include "platform/error_code.h"

namespace pixmora {

using ErrorHandler = void (*)(ErrorCode);

// Installs the handler that every later failure is handed to. The handler
// must not return: it ends the program.
void arm_error_handler(ErrorHandler handler);

// Hands a failure to the armed handler. Without one, the program ends with
// exit status 0 (nothing else is ever reported).
[[noreturn]] void raise_error(ErrorCode code);

} // namespace pixmora
