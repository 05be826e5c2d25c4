// Ending the program: every open file is closed first, then the host ends
// the run.
#include "platform/process.h"

#include "platform/disk.h"
#include "platform/host.h"
#include "platform/kit.h"
#include "platform/process_host.h"
#include "platform/reset.h"

namespace pixmora {

namespace {

struct Process {
    CloseHandler close_handler = nullptr;
};

Process process;

} // namespace

void exit_program(int status) {
    file_close_all();
    host::exit(status);
}

void arm_close_handler(CloseHandler handler) {
    process.close_handler = handler;
}

void request_close() {
    if (process.close_handler != nullptr) {
        process.close_handler();
    }
    // Without a handler (or after one that returned) the program leaves
    // graphics mode and ends as a quit does.
    mouse_exit();
    set_text_mode();
    exit_program(0);
}

void print_error_line(std::string_view line) {
    host::error_line(line);
}

void process_reset() {
    process = Process{};
}

} // namespace pixmora
