// Placeholder until keeping the picture on the way out lands.
#include "files/rescue.h"

namespace pixmora {
void rescue_arm() {}
void rescue_hold_current_picture() {}
void rescue_release() {}
void rescue_write() {}
} // namespace pixmora
