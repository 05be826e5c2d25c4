// Ending the program: the work registered for the exit first (every open
// file closed), then the host ends the run. The signals that end a desktop
// program are turned into the same request as the window's close button.
#include "platform/process.h"

#include "platform/host.h"
#include "platform/kit.h"
#include "platform/process_host.h"
#include "platform/registry.h"
#include "platform/reset.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace pixmora {

namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

// What the work for Occasion::Export handed out, while it runs.
struct Process {
    PictureInHand handed_out;
};

Process process;
const RegisteredAt process_registered{Occasion::Reset, process_reset};

// Written by the signal handler, so outside the struct: a lock-free atomic
// and the two ends of the pipe that wakes a waiting host.
std::atomic<bool> ending_signal{false};
int signal_pipe[2] = {-1, -1};

void note_ending_signal(int /*signal_number*/) {
    const int saved_errno = errno;
    ending_signal.store(true);
    if (signal_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = write(signal_pipe[1], &byte, 1);
    }
    errno = saved_errno;
}

} // namespace

void exit_program(int status) {
    run_registered(Occasion::Exit);
    host::exit(status);
}

PictureInHand current_picture() {
    process.handed_out = PictureInHand{};
    run_registered(Occasion::Export);
    return std::move(process.handed_out);
}

void hand_out_picture(PictureInHand picture) {
    process.handed_out = std::move(picture);
}

void request_close() {
    run_registered(Occasion::Close);
    // Without close work (or after work that returned) the program leaves
    // graphics mode and ends as a quit does.
    mouse_exit();
    set_text_mode();
    exit_program(0);
}

void watch_ending_signals() {
    if (signal_pipe[0] < 0 && pipe2(signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        signal_pipe[0] = signal_pipe[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = note_ending_signal;
    sigemptyset(&action.sa_mask);
    // Slow calls are restarted; the waits that matter (poll) return early
    // anyway, and the pipe wakes them when the signal came just before.
    action.sa_flags = SA_RESTART;
    for (const int signal_number : kEndingSignals) {
        sigaction(signal_number, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool ending_signal_arrived() {
    return ending_signal.load();
}

int ending_signal_fd() {
    return signal_pipe[0];
}

void keep_alive() {
    host::keep_alive();
}

void print_error_line(std::string_view line) {
    host::error_line(line);
}

void print_output_line(std::string_view line) {
    host::output_line(line);
}

void process_reset() {
    process = Process{};
    ending_signal.store(false);
    if (signal_pipe[0] >= 0) {
        char drained[64];
        while (read(signal_pipe[0], drained, sizeof drained) > 0) {
        }
    }
}

} // namespace pixmora
