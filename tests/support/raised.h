// Catching what the machine raises: the handler armed here throws the
// ErrorCode, so a test can call a failing operation and see its code.
#pragma once

#include "platform/errors.h"

#include <optional>

namespace pixmora::testing {

struct Raised {
    ErrorCode code = ErrorCode::IllegalFunctionCall;
};

inline void arm_throwing_handler() {
    arm_error_handler([](ErrorCode code) { throw Raised{code}; });
}

template <class Operation>
std::optional<ErrorCode> raised_by(Operation&& operation) {
    try {
        operation();
    } catch (const Raised& raised) {
        return raised.code;
    }
    return std::nullopt;
}

} // namespace pixmora::testing
