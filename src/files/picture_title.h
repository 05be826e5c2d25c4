// The window's title tells which picture file is open: "PIXMORA" until a
// picture is saved or loaded, then "PIXMORA — NAME", and "PIXMORA — NAME *"
// while the picture differs from what that save or load left. While the
// pointer is on a zoom cell the title ends with its column and row, both
// counted from 0: "PIXMORA — NAME * — 12,40".
#pragma once

#include "canvas/history.h"
#include "canvas/tools.h"

#include <optional>

namespace pixmora {

// A new run of the editor: no picture file open.
void start_picture_title();
// The picture was written to picture_file_name as given.
void picture_saved(const PicturePixels& picture);
// The picture was read from picture_file_name.
void picture_loaded();
// A new, blank picture: no file open.
void picture_renewed();
// Brings the window's title up to date, with the zoom cell the pointer is
// on, if any; cheap when nothing has changed, and the window is told only
// when the title's text changes.
void show_picture_title(std::optional<ZoomCell> pointer_cell);

} // namespace pixmora
