// The one failure path: every failure goes to the handler armed first,
// an exhausted memory included.
#include "platform/errors.h"

#include "platform/process.h"
#include "platform/registry.h"
#include "platform/reset.h"

#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>

namespace pixmora {

namespace {

// Room for the way out once memory is exhausted: the fatal-error screen,
// the picture's file and the names it tries, the window's last frames.
constexpr std::size_t kReserveBytes = 512 * 1024;

struct Errors {
    ErrorHandler handler = nullptr;
    // Set while the handler runs: a failure inside the handler itself
    // (the fatal-error screen failing) must not start it again.
    bool handling = false;
    void* reserve = nullptr;
    std::new_handler previous_new_handler = nullptr;
    bool new_handler_installed = false;
};

Errors errors;
const RegisteredAt errors_registered{Occasion::Reset, errors_reset};

void release_reserve() {
    ::operator delete(errors.reserve);
    errors.reserve = nullptr;
}

// operator new calls this when an allocation fails; it never returns, so
// no allocation failure is ever thrown.
void out_of_memory() {
    release_reserve();
    raise_error(ErrorCode::OutOfMemory);
}

} // namespace

void arm_error_handler(ErrorHandler handler) {
    errors.handler = handler;
    if (errors.reserve == nullptr) {
        errors.reserve = ::operator new(kReserveBytes, std::nothrow);
        // Touched, so that the pages are really there to give back.
        if (errors.reserve != nullptr) {
            std::memset(errors.reserve, 0, kReserveBytes);
        }
    }
    if (!errors.new_handler_installed) {
        errors.previous_new_handler = std::set_new_handler(out_of_memory);
        errors.new_handler_installed = true;
    }
}

ErrorCode error_code_of_current_exception() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return ErrorCode::OutOfMemory;
    } catch (const std::length_error&) {
        return ErrorCode::OutOfStringSpace;
    } catch (...) {
        return ErrorCode::IllegalFunctionCall;
    }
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
    if (errors.new_handler_installed) {
        std::set_new_handler(errors.previous_new_handler);
    }
    release_reserve();
    errors = Errors{};
}

} // namespace pixmora
