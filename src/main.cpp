// PIXMORA on a real display: open the window first, since the title
// screen is shown on the text screen before anything else happens, then
// run the program, which ends through its own exits. The entry point
// stands above every subsystem, so that none of them depends on another
// that depends on it.
#include "platform/sdl/sdl_host.h"
#include "shell/shell.h"

int main(int, char**) {
    pixmora::sdl::open_host();
    pixmora::start_up();
}
