// PNG pictures for tests: pictures in palettes of their own made up from
// their size, their PNG as pixmora-png writes it, and the editor driven
// to load and save them.
#pragma once

#include "canvas/image.h"
#include "platform/indexed_picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pixmora::test {

// A picture of width x height in colours of its own, every colour
// distinct, the pixels running through all of them, the first colour
// fully transparent and the second half so when asked.
IndexedPicture made_up_picture(int width, int height, int colours, bool transparency);
// Its pixels as an Image.
Image image_of(const IndexedPicture& picture);
// The PNG pixmora-png writes for it.
std::string png_of(const IndexedPicture& picture);
// The PNG file, or the bytes of one, read back as pixmora-png reads it; a
// picture of no pixels when it is none.
IndexedPicture read_png(const std::string& path);
IndexedPicture read_png_bytes(const std::string& bytes);

// Ctrl+L without saving first, then the name, in the running editor; and
// Ctrl+S with the name.
void load_in_editor(const std::string& name);
void save_in_editor(const std::string& name);

} // namespace pixmora::test
