// Power-on state for every module of the machine, so that a simulated
// machine can be started afresh between runs. Each module registers its
// own reset beside its state (registry.h); a test may also reset one
// module alone.
#pragma once

namespace pixmora {

void screen_reset();    // text mode, framebuffer cleared
void console_reset();   // blank screen, colours 7 on 0, border 0, cursor (1, 1)
void keyboard_reset();  // queue empty, press count 0
void kit_reset();       // built-in font, mouse handling stopped, pointer at (0, 0)
void disk_reset();      // every file closed, as after file_close_all
void errors_reset();    // no error handler armed
void process_reset();   // no ending signal noted
void resources_reset(); // cursors and font image all zero, as before start-up reads them

// Every module's registered reset, the latest registered first, and then
// every registration of the run dropped (the program's close, hide and
// export work, the modules' ending work): a machine as after power-on.
void platform_reset();

} // namespace pixmora
