// The window's title tells which picture file is open: "PIXMORA" until a
// picture is saved or loaded, then "PIXMORA — NAME", and "PIXMORA — NAME *"
// while the picture differs from what that save or load left.
#pragma once

#include "canvas/history.h"

namespace pixmora {

// A new run of the editor: no picture file open.
void start_picture_title();
// The picture was written to picture_file_name as given.
void picture_saved(const PicturePixels& picture);
// The picture was read from picture_file_name.
void picture_loaded();
// A new, blank picture: no file open.
void picture_renewed();
// Brings the window's title up to date; cheap when nothing has changed.
void show_picture_title();

} // namespace pixmora
