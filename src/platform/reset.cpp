// Power-on state for the whole machine: what each module registered.
#include "platform/reset.h"

#include "platform/registry.h"

namespace pixmora {

void platform_reset() {
    run_registered(Occasion::Reset);
    drop_run_registrations();
}

} // namespace pixmora
