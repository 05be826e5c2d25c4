// PNG pictures: a PNG's bytes as a picture in a palette of its own and back,
// through the converter's own code wherever the program runs.
#pragma once

#include "platform/indexed_picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pixmora {

// False with the reason in error, for a person: a PNG larger than 256x256,
// one of more than 256 colours, a damaged one.
bool png_to_picture(std::span<const std::uint8_t> bytes, IndexedPicture& picture,
                    std::string& error);
bool picture_to_png(const IndexedPicture& picture, std::vector<std::uint8_t>& bytes,
                    std::string& error);

} // namespace pixmora
