// Catching what the machine raises: the handler armed here throws the
// ErrorCode, so a test can call a failing operation and see its code.
#pragma once

#include "platform/errors.h"
#include "platform/reset.h"

#include <optional>

namespace pixmora::test {

struct Raised {
    ErrorCode code = ErrorCode::IllegalFunctionCall;
};

// The error path hands a failure to its handler only once, since a real
// handler ends the program; this one returns by throwing, so the path is
// made fresh before every operation.
inline void arm_throwing_handler() {
    errors_reset();
    arm_error_handler([](ErrorCode code) { throw Raised{code}; });
}

template <class Operation>
std::optional<ErrorCode> raised_by(Operation&& operation) {
    arm_throwing_handler();
    try {
        operation();
    } catch (const Raised& raised) {
        return raised.code;
    }
    return std::nullopt;
}

} // namespace pixmora::test
