// The simulated host's machinery as the test API (sim.cpp) drives it: the
// program thread, the hand-over between it and the test, virtual time and
// what the program left behind.
#pragma once

#include "hosts/sim/sim.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pixmora::sim::detail {

// Ends any run, brings every platform module to power-on and takes config.
void reset_machine(const Config& config);
// Stops a run that is still in progress by unwinding the program thread.
void end_run();
// A new run of fn, waiting for its first hand-over.
void start_run(std::function<void()> fn);
// Lets the program run until it has used seconds of virtual time, or has
// returned or ended. Rethrows what the program threw, other than its exit.
void give_time(double seconds);

bool run_in_progress();
bool run_exited();
int run_exit_status();
std::int64_t now_ns();

// Input was scripted: a program waiting for input wakes up.
void note_input();
// The program's next poll runs request_close.
void close_at_next_poll();
// A mouse button went down.
void note_press();
bool holding_message();

int bell_count();
void refuse_file_syncs(int count);
const std::string& window_title();
int window_title_calls();
const CellGrid& cell_grid();
int cell_grid_calls();
const PicturePalette& picture_palette();
int picture_palette_calls();
const OnionSkin& onion_skin();
const std::string& captured_stdout();
const std::string& captured_stderr();
void host_pointer(int& x, int& y);
void set_host_pointer(int x, int y);

} // namespace pixmora::sim::detail
