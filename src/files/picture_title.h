// The window's title tells which picture file is open: "PIXMORA" until a
// picture is saved or loaded, then "PIXMORA — NAME", and "PIXMORA — NAME *"
// while the picture differs from what that save or load left. Parts follow
// the name, each after " — ", in a fixed order, a part with nothing to
// say left out: the frame shown of how many, when there are more than
// one ("3/8"), or for a moment the frames' duration ("120 ms"); and while
// the pointer is on a zoom cell its column and row, both counted from 0:
// "PIXMORA — WALK.DAT * — 3/8 — 12,40".
#pragma once

#include "canvas/document.h"
#include "canvas/image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pixmora {

// The parts of the title after the program's name, in their order.
enum class TitlePart : std::uint8_t { Name, Frame, Cell };
inline constexpr std::size_t kTitlePartCount = static_cast<std::size_t>(TitlePart::Cell) + 1;
using TitleParts = std::array<std::string, kTitlePartCount>;

// "PIXMORA", then each part that is not empty after " — ".
std::string title_text(const TitleParts& parts);

// What the title tells beside the document: the zoom cell the pointer is
// on, if any, and whether the frames' duration shows for a moment.
struct TitleView {
    std::optional<Cell> cell;
    bool duration = false;
};

// What the name part was made from last time, and what the title says.
struct PictureTitle {
    bool valid = false;
    std::uint64_t serial = 0;
    std::uint64_t naming = 0;
    std::string name;
    std::string shown;
};

// A new run of the editor: no picture file open, and the window told so.
void start_picture_title(PictureTitle& title);
// Brings the window's title up to date with the document and the view;
// cheap when nothing has changed, and the window is told only when the
// title's text changes.
void show_picture_title(PictureTitle& title, const Document& document, const TitleView& view);

} // namespace pixmora
