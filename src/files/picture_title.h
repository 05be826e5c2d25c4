// The window's title tells which picture file is open: "PIXMORA" until a
// picture is saved or loaded, then "PIXMORA — NAME", and "PIXMORA — NAME *"
// while the picture differs from what that save or load left. While the
// pointer is on a zoom cell the title ends with its column and row, both
// counted from 0: "PIXMORA — NAME * — 12,40".
#pragma once

#include "canvas/document.h"
#include "canvas/image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pixmora {

// What the title was made from last time, and what it says.
struct PictureTitle {
    bool valid = false;
    std::uint64_t serial = 0;
    std::uint64_t naming = 0;
    std::optional<Cell> cell;
    std::string shown;
};

// A new run of the editor: no picture file open, and the window told so.
void start_picture_title(PictureTitle& title);
// Brings the window's title up to date with the document and the zoom
// cell the pointer is on, if any; cheap when nothing has changed, and the
// window is told only when the title's text changes.
void show_picture_title(PictureTitle& title, const Document& document,
                        std::optional<Cell> pointer_cell);

} // namespace pixmora
