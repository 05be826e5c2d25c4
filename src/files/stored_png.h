// A PNG picture written without compressing it, by hand: the form the
// rescue keeps a picture of its own palette in when the program ends
// unasked, which needs no library and no memory but the text it is
// written into. Any PNG reader takes it (the editor's Load among them);
// it is larger than what a save writes.
#pragma once

#include "canvas/image.h"
#include "canvas/picture_colours.h"

#include <cstddef>
#include <string>

namespace pixmora {

// The most bytes the PNG of a picture of 256 x 256 pixels in 256 colours
// takes.
std::size_t longest_stored_png();

// Appends the picture's PNG to out: 8 bits a pixel, its colours in the
// palette chunk and their alpha in a tRNS chunk, the image data in
// deflate's stored blocks. Appends nothing that would not fit out's
// capacity: with room for longest_stored_png() bytes it allocates nothing.
void append_stored_png(std::string& out, const Image& picture, const PictureColours& colours);

} // namespace pixmora
