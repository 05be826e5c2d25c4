// Power-on state for every module of the machine, so that a simulated
// machine can be started afresh between runs.
#pragma once

namespace pixmora {

void screen_reset();    // text mode, framebuffer cleared
void console_reset();   // blank screen, colours 7 on 0, border 0, cursor (1, 1)
void keyboard_reset();  // queue empty, press count 0
void kit_reset();       // built-in font, mouse handling stopped, pointer at (0, 0)
void disk_reset();      // every file closed, as after file_close_all
void errors_reset();    // no error handler armed
void process_reset();   // no close handler armed
void resources_reset(); // cursors and font image all zero, as before start-up reads them

// All of the above.
void platform_reset();

} // namespace pixmora
