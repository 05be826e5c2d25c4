// Ending the process: the program's own exit, what runs when the user
// closes the window or the process is asked to terminate, what a long
// operation does to stay answerable meanwhile, and a line on standard
// error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {

// Runs the work registered for the exit (registry.h: every open file
// closed, among others) and ends the program with the given status. On
// the simulated host this ends the run, not the test process.
[[noreturn]] void exit_program(int status);

// The picture as it stands, for a host that hands it out (a page's
// export): its file in the picture file format (every frame), the frame
// shown as the views show it (its colour indices in the file's order), how
// long a frame lasts when they are played, and the name it was last saved
// or loaded under (empty: none).
struct PictureInHand {
    std::string file;
    std::vector<std::uint8_t> shown;
    int frame_duration_ms = 0;
    std::string name;
};
// What the work registered for Occasion::Export hands out; an empty file
// when none does (the editor screen is not up).
PictureInHand current_picture();
// Called by that work.
void hand_out_picture(PictureInHand picture);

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
