// The machine's PNG calls on pixmora-png's own code, for the hosts that
// link it: the window and the simulated machine.
#include "platform/host.h"
#include "png_convert.h"

namespace pixmora::host {

bool read_png_picture(std::span<const std::uint8_t> bytes, IndexedPicture& picture,
                      std::string& error) {
    return png::read_png_picture(bytes.data(), bytes.size(), picture, error);
}

bool write_png_picture(const IndexedPicture& picture, std::vector<std::uint8_t>& bytes,
                       std::string& error) {
    return png::encode_png_picture(picture, bytes, error, png::PngEffort::Quick);
}

} // namespace pixmora::host
