// Power-on state for every module of the machine, so that a simulated
// machine can be started afresh between runs.
#pragma once

#include "platform/console.h"  // console_reset
#include "platform/keyboard.h" // keyboard_reset

namespace pixmora {

void screen_reset();    // text mode, framebuffer cleared
void kit_reset();       // built-in font, mouse handling stopped, pointer at (0, 0)
void disk_reset();     // every file closed, as after file_close_all
void errors_reset();    // no error handler armed
void process_reset();   // no close handler armed
void resources_reset(); // cursors and font image all zero, as before start-up reads them

// All of the above.
void platform_reset();

} // namespace pixmora
