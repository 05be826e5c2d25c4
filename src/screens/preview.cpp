// Placeholder until the preview lands.
#include "screens/preview.h"

namespace pixmora {
std::array<std::int16_t, 100 * 75> preview_pixels{};
void show_preview() {}
} // namespace pixmora
