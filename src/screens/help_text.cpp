// Placeholder until the help text lands.
#include "screens/help.h"

namespace pixmora {
HelpTable help_lines;
void read_help_lines() {}
} // namespace pixmora
