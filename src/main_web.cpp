// PIXMORA in a web page: the page has made its canvas and loaded the
// picture folder before this runs; the program then runs as on a real
// display, and ends through its own exits.
#include "hosts/web/web_host.h"
#include "platform/errors.h"
#include "shell/program.h"
#include "shell/shell.h"

#include <exception>
#include <memory>

int main(int, char**) {
    std::set_terminate([] {
        const pixmora::ErrorCode code = std::current_exception()
                                            ? pixmora::error_code_of_current_exception()
                                            : pixmora::ErrorCode::IllegalFunctionCall;
        pixmora::raise_error(code);
    });
    pixmora::web::open_host();
    const auto program = std::make_unique<pixmora::Program>();
    pixmora::start_up(*program);
}
