/*
 * Passes each onion skin straight to the host, unchecked, and keeps no copy here.
 */
#include "platform/onion_skin.h"

#include "platform/host.h"

namespace pixmora {

void show_onion_skin(const OnionSkin& skin) {
    host::set_onion_skin(skin);
}

} // namespace pixmora
