// The simulated host. The program runs on a thread of its own, but the
// test and the program hand a baton back and forth so that exactly one of
// them runs at any moment: the program gets the baton for a slice of
// virtual time and gives it back from inside the poll that uses the slice
// up. Time is virtual and advances only by polls and waits, so every run
// is the same.
#include "hosts/sim/sim_internal.h"
#include "platform/console_host.h"
#include "platform/host.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/process_host.h"
#include "platform/reset.h"
#include "platform/screen.h"

#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <poll.h>
#include <thread>

namespace pixmora {

namespace {

// Thrown by host::exit to unwind the program thread; never seen outside.
struct ExitRun {
    int status = 0;
};
// Thrown into a program that is still running when its run is ended.
struct AbortRun {};

enum class Turn { Test, Program };

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kPollStep_ns = static_cast<std::int64_t>(sim::kPollStep_s * 1e9 + 0.5);

std::int64_t to_ns(double seconds) {
    return seconds > 0 ? static_cast<std::int64_t>(std::llround(seconds * 1e9)) : 0;
}

struct Machine {
    sim::Config config{};
    std::int64_t now_ns = 0;
    // The end of the slice of time the program was given.
    std::int64_t deadline_ns = 0;

    std::mutex mutex;
    std::condition_variable turn_changed;
    Turn turn = Turn::Test;
    std::thread program;
    bool finished = true;
    bool aborting = false;
    std::exception_ptr failure;

    bool exited = false;
    bool exiting = false; // exit has begun in this run
    int exit_status = 0;
    std::uint64_t input_serial = 0;
    bool close_pending = false;
    std::uint64_t presses = 0;
    bool holding_message = false;

    int bells = 0;
    // How many of the next file syncs the storage refuses.
    int refused_syncs = 0;
    std::string window_title = "PIXMORA";
    int window_title_calls = 0;
    CellGrid cell_grid{};
    int cell_grid_calls = 0;
    PicturePalette picture_palette{};
    int picture_palette_calls = 0;
    OnionSkin onion_skin{};
    std::string stdout_text;
    std::string stderr_text;
    int pointer_x = 0;
    int pointer_y = 0;

    // A run still going when the test process ends is unwound first.
    ~Machine() { sim::detail::end_run(); }
};

Machine machine;

// Per thread, so it cannot live in Machine: true on the program thread.
thread_local bool on_program_thread = false;

// Program side: gives the baton to the test and waits to get it back.
void yield_to_test() {
    std::unique_lock lock(machine.mutex);
    machine.turn = Turn::Test;
    machine.turn_changed.notify_all();
    machine.turn_changed.wait(lock, [] { return machine.turn == Turn::Program; });
}

// Test side: gives the baton to the program and waits to get it back.
void hand_to_program() {
    std::unique_lock lock(machine.mutex);
    machine.turn = Turn::Program;
    machine.turn_changed.notify_all();
    machine.turn_changed.wait(lock, [] { return machine.turn == Turn::Test; });
}

// Unwinds an aborted program; does nothing while it is already unwinding
// (a destructor that polls).
void abort_if_ending() {
    if (machine.aborting && std::uncaught_exceptions() == 0) {
        throw AbortRun{};
    }
}

void close_if_asked() {
    if (machine.close_pending || ending_signal_arrived()) {
        machine.close_pending = false;
        request_close();
    }
}

// Program side: lets virtual time run up to the end of the slice and hands
// over; false when the run is being ended.
bool wait_for_the_test() {
    machine.now_ns = std::max(machine.now_ns, machine.deadline_ns);
    yield_to_test();
    abort_if_ending();
    return !machine.aborting;
}

// The last text screen stays until a key, a click, a close or an ending
// signal; a blank one, or one without a window, ends the run at once.
void keep_last_message_on_view() {
    if (!machine.config.svga || !machine.config.last_message_stays ||
        video_mode() != VideoMode::Text || console_dump_utf8().empty()) {
        return;
    }
    machine.holding_message = true;
    machine.close_pending = false;
    const std::uint64_t keys = keyboard_press_count();
    const std::uint64_t presses = machine.presses;
    while (!machine.close_pending && !ending_signal_arrived() && keyboard_press_count() == keys &&
           machine.presses == presses) {
        if (!wait_for_the_test()) {
            return;
        }
    }
    machine.holding_message = false;
}

void program_main(std::function<void()> fn) {
    on_program_thread = true;
    bool aborted = false;
    {
        std::unique_lock lock(machine.mutex);
        machine.turn_changed.wait(lock, [] { return machine.turn == Turn::Program; });
        aborted = machine.aborting;
    }
    if (!aborted) {
        try {
            fn();
        } catch (const ExitRun&) {
        } catch (const AbortRun&) {
        } catch (...) {
            machine.failure = std::current_exception();
        }
    }
    std::lock_guard lock(machine.mutex);
    machine.finished = true;
    machine.turn = Turn::Test;
    machine.turn_changed.notify_all();
}

} // namespace

namespace sim::detail {

void end_run() {
    if (!machine.program.joinable()) {
        return;
    }
    {
        std::unique_lock lock(machine.mutex);
        if (!machine.finished) {
            machine.aborting = true;
            machine.turn = Turn::Program;
            machine.turn_changed.notify_all();
            machine.turn_changed.wait(lock, [] { return machine.finished; });
        }
    }
    machine.program.join();
    machine.aborting = false;
    machine.failure = nullptr;
}

void reset_machine(const Config& config) {
    end_run();
    platform_reset();
    watch_ending_signals();
    machine.config = config;
    machine.now_ns = 0;
    machine.deadline_ns = 0;
    machine.exited = false;
    machine.exiting = false;
    machine.exit_status = 0;
    machine.input_serial = 0;
    machine.close_pending = false;
    machine.presses = 0;
    machine.holding_message = false;
    machine.bells = 0;
    machine.refused_syncs = 0;
    machine.window_title = "PIXMORA";
    machine.window_title_calls = 0;
    machine.cell_grid = CellGrid{};
    machine.cell_grid_calls = 0;
    machine.picture_palette = PicturePalette{};
    machine.picture_palette_calls = 0;
    machine.onion_skin = OnionSkin{};
    machine.stdout_text.clear();
    machine.stderr_text.clear();
    // Room for the lines of a run whose memory is exhausted, as a
    // terminal takes them without asking the program for any.
    machine.stderr_text.reserve(16 * 1024);
    machine.window_title.reserve(4 * 1024);
    machine.pointer_x = 0;
    machine.pointer_y = 0;
}

void start_run(std::function<void()> fn) {
    end_run();
    machine.finished = false;
    machine.exited = false;
    machine.exiting = false;
    machine.exit_status = 0;
    machine.turn = Turn::Test;
    machine.program = std::thread(program_main, std::move(fn));
}

void give_time(double seconds) {
    if (!run_in_progress()) {
        return;
    }
    machine.deadline_ns = machine.now_ns + to_ns(seconds);
    hand_to_program();
    if (machine.failure) {
        std::exception_ptr failure = machine.failure;
        machine.failure = nullptr;
        std::rethrow_exception(failure);
    }
}

bool run_in_progress() {
    return machine.program.joinable() && !machine.finished;
}
bool run_exited() {
    return machine.exited;
}
int run_exit_status() {
    return machine.exit_status;
}
std::int64_t now_ns() {
    return machine.now_ns;
}

void note_input() {
    ++machine.input_serial;
}

void close_at_next_poll() {
    machine.close_pending = true;
    note_input();
}

void note_press() {
    ++machine.presses;
}

bool holding_message() {
    return machine.holding_message;
}

int bell_count() {
    return machine.bells;
}

void refuse_file_syncs(int count) {
    machine.refused_syncs = count;
}
const std::string& window_title() {
    return machine.window_title;
}
int window_title_calls() {
    return machine.window_title_calls;
}
const CellGrid& cell_grid() {
    return machine.cell_grid;
}
int cell_grid_calls() {
    return machine.cell_grid_calls;
}
const PicturePalette& picture_palette() {
    return machine.picture_palette;
}
int picture_palette_calls() {
    return machine.picture_palette_calls;
}
const OnionSkin& onion_skin() {
    return machine.onion_skin;
}
const std::string& captured_stdout() {
    return machine.stdout_text;
}
const std::string& captured_stderr() {
    return machine.stderr_text;
}

void host_pointer(int& x, int& y) {
    x = machine.pointer_x;
    y = machine.pointer_y;
}

void set_host_pointer(int x, int y) {
    machine.pointer_x = x;
    machine.pointer_y = y;
}

} // namespace sim::detail

namespace host {

bool display_available() {
    return machine.config.svga;
}
int video_memory_kb() {
    return machine.config.video_memory_kb;
}
bool mouse_driver_present() {
    return machine.config.mouse;
}

void poll(PollSource /*source*/) {
    mouse_host_poll();
    // Called on the test's own thread (a test driving the kit directly),
    // a poll only takes its time.
    if (!on_program_thread) {
        machine.now_ns += kPollStep_ns;
        return;
    }
    if (machine.aborting) {
        abort_if_ending();
        return;
    }
    machine.now_ns += kPollStep_ns;
    if (machine.now_ns >= machine.deadline_ns) {
        yield_to_test();
        abort_if_ending();
        if (machine.aborting) {
            return;
        }
    }
    close_if_asked();
}

void wait_for_input(double timeout_s) {
    mouse_host_timed_wait();
    // At least one step, so that a loop of zero waits still moves time on.
    const std::int64_t wait_ns = std::max(to_ns(timeout_s), kPollStep_ns);
    if (!on_program_thread) {
        machine.now_ns += wait_ns;
        return;
    }
    if (machine.aborting) {
        abort_if_ending();
        return;
    }
    const std::int64_t until_ns = machine.now_ns + wait_ns;
    const std::uint64_t serial = machine.input_serial;
    for (;;) {
        if (until_ns <= machine.deadline_ns) {
            machine.now_ns = until_ns;
            break;
        }
        machine.now_ns = std::max(machine.now_ns, machine.deadline_ns);
        yield_to_test();
        abort_if_ending();
        if (machine.aborting) {
            return;
        }
        if (machine.input_serial != serial || ending_signal_arrived()) {
            break;
        }
    }
    close_if_asked();
}

// A long operation takes no virtual time of its own (a save or a load of a
// file is over at once, as before); it only notices a close.
void keep_alive() {
    if (on_program_thread && !machine.aborting) {
        close_if_asked();
    }
}

void wait_for_descriptor(int fd, Readiness readiness, double timeout_s) {
    const short events = readiness == Readiness::Read ? POLLIN : POLLOUT;
    pollfd ready{fd, events, 0};
    if (fd < 0 || ::poll(&ready, 1, 0) == 0) {
        wait_for_input(timeout_s);
        return;
    }
    keep_alive();
}

double time_of_day_s() {
    const double elapsed_s = static_cast<double>(machine.now_ns) / kNsPerSecond;
    const double day_s = std::fmod(machine.config.start_seconds + elapsed_s, 86400.0);
    return day_s < 0 ? day_s + 86400.0 : day_s;
}

void warp_pointer(int x, int y) {
    sim::detail::set_host_pointer(x, y);
}

bool sync_files() {
    if (machine.refused_syncs > 0) {
        --machine.refused_syncs;
        return false;
    }
    return true;
}

void bell() {
    ++machine.bells;
}

void set_window_title(std::string_view title) {
    machine.window_title = title;
    ++machine.window_title_calls;
}

void set_cell_grid(const CellGrid& grid) {
    machine.cell_grid = grid;
    ++machine.cell_grid_calls;
}

void set_picture_palette(const PicturePalette& palette) {
    machine.picture_palette = palette;
    ++machine.picture_palette_calls;
}
void set_onion_skin(const OnionSkin& skin) {
    machine.onion_skin = skin;
}

void error_line(std::string_view line) {
    machine.stderr_text.append(line);
    machine.stderr_text.push_back('\n');
}

void output_line(std::string_view line) {
    machine.stdout_text.append(line);
    machine.stdout_text.push_back('\n');
}

void exit(int status) {
    if (machine.exiting) {
        // The way out itself failed: the run ends at once.
        machine.exited = true;
        throw ExitRun{status};
    }
    machine.exiting = true;
    if (on_program_thread) {
        keep_last_message_on_view();
    }
    machine.exited = true;
    machine.exit_status = status;
    machine.stdout_text += console_dump_utf8();
    throw ExitRun{status};
}

} // namespace host

} // namespace pixmora
