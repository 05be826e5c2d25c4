/*
 * Forwards PNG reading and writing to the host and returns its verdict.
 */
#include "platform/png_pictures.h"

#include "platform/host.h"

namespace pixmora {

bool png_to_picture(std::span<const std::uint8_t> bytes, IndexedPicture& picture,
                    std::string& error) {
    return host::read_png_picture(bytes, picture, error);
}

bool picture_to_png(const IndexedPicture& picture, std::vector<std::uint8_t>& bytes,
                    std::string& error) {
    // Nothing is checked here first: the picture goes on as given.
    return host::write_png_picture(picture, bytes, error);
}

} // namespace pixmora
