/*
 * Busy loops over mouse_status, ending on a press or on full release.
 */
#include "screens/mouse_waits.h"

#include "platform/kit.h"

namespace pixmora {

int wait_for_button(int& x, int& y) {
    int buttons = 0;
    while (buttons == 0) {
        mouse_status(x, y, buttons);
    }
    return buttons;
}

void wait_until_no_button() {
    int x = 0;
    int y = 0;
    // Starts non-zero so that the mouse is read at least once.
    int buttons = 1;
    while (buttons != 0) {
        mouse_status(x, y, buttons);
    }
}

} // namespace pixmora
