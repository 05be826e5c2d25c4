// PIXMORA on a real display: open the window first, since the title
// screen is shown on the text screen before anything else happens, then
// run the program, which ends through its own exits. The entry point
// stands above every subsystem, so that none of them depends on another
// that depends on it.
#include "hosts/sdl/sdl_host.h"
#include "platform/errors.h"
#include "shell/program.h"
#include "shell/shell.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // An exception that would end the program unseen (one thrown where
    // none may pass) takes the one failure path instead.
    std::set_terminate([] {
        const pixmora::ErrorCode code = std::current_exception()
                                            ? pixmora::error_code_of_current_exception()
                                            : pixmora::ErrorCode::IllegalFunctionCall;
        pixmora::raise_error(code);
    });
    // --help, --version and a wrong option end here, before any window.
    const pixmora::StartOptions options =
        pixmora::take_arguments(std::vector<std::string>(argv + 1, argv + argc));
    pixmora::sdl::open_host();
    const auto program = std::make_unique<pixmora::Program>();
    pixmora::start_up(*program, options);
}
