// Power-on state for the whole machine.
#include "platform/reset.h"

namespace pixmora {

void platform_reset() {
    disk_reset();
    errors_reset();
    process_reset();
    keyboard_reset();
    console_reset();
    screen_reset();
    kit_reset();
    resources_reset();
}

} // namespace pixmora
