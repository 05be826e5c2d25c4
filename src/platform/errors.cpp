// The one failure path: every failure goes to the handler armed first.
#include "platform/errors.h"

#include "platform/process.h"
#include "platform/reset.h"

namespace pixmora {

namespace {

struct Errors {
    ErrorHandler handler = nullptr;
    // Set while the handler runs: a failure inside the handler itself
    // (the fatal-error screen failing) must not start it again.
    bool handling = false;
};

Errors errors;

} // namespace

void arm_error_handler(ErrorHandler handler) {
    errors.handler = handler;
}

void raise_error(ErrorCode code) {
    if (errors.handler != nullptr && !errors.handling) {
        errors.handling = true;
        errors.handler(code);
    }
    // No handler, a handler that failed in turn, or one that returned.
    exit_program(0);
}

void errors_reset() {
    errors = Errors{};
}

} // namespace pixmora
