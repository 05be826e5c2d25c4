// Ending the process: the program's own exit, the handler that runs when
// the user closes the window or the process is asked to terminate, what a
// long operation does to stay answerable meanwhile, and a line on standard
// error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pixmora {

// Closes every open file and ends the program with the given status.
// On the simulated host this ends the run, not the test process.
[[noreturn]] void exit_program(int status);

// Called (on the program's own thread, from inside an input poll) when the
// user closes the window, the X server goes away or the process gets a
// signal that ends a desktop program. Without a handler the program leaves
// graphics mode and exits with status 0.
using CloseHandler = std::function<void()>;
void arm_close_handler(CloseHandler handler);

// Called (on the program's own thread, from inside an input poll) when the
// page the program runs in is hidden, which may be the last the program
// sees of it: the handler keeps the picture and the program goes on.
// Hosts with a window never call it.
using HideHandler = std::function<void()>;
void arm_hide_handler(HideHandler handler);
// Runs the armed hide handler, if any (for the hosts).
void run_hide_handler();

// The picture as it stands, in the picture file format, for a host that
// hands it out (a page's export); empty while the editor screen is not up.
using PictureSource = std::function<std::string()>;
void arm_picture_source(PictureSource source);
std::string current_picture_file();

// A long operation (a save, a load) calls this now and then: the host shows
// what is due at the display's refresh and honours a close or an ending
// signal, which never returns. Costs a clock read when nothing is due.
void keep_alive();

// One line on standard error (the SDL host prints it; the simulated host
// records it).
void print_error_line(std::string_view line);
// One line on standard output, likewise.
void print_output_line(std::string_view line);

} // namespace pixmora
