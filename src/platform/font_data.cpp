// Placeholder until the generated font tables land.
#include "platform/font_data.h"

namespace pixmora {
const std::array<std::uint8_t, 256 * 14> kSystemFont8x14{};
const std::array<std::uint8_t, 256 * 16> kTextFont8x16{};
} // namespace pixmora
