// Placeholder until the help viewer lands.
#include "screens/help.h"

namespace pixmora {
void show_help() {}
} // namespace pixmora
