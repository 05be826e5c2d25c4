/*
 * Passes the title straight to the host and keeps nothing here.
 */
#include "platform/window_title.h"

#include "platform/host.h"

namespace pixmora {

void set_window_title(std::string_view title) {
    host::set_window_title(title);
}

} // namespace pixmora
