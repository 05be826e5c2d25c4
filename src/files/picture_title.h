// The window's title: "PIXMORA", then its parts, each after " — " and left
// out when it has nothing to say: the open picture file ("HERO.DAT", and
// "HERO.DAT *" while the picture differs from what that save or load
// left; none until a picture is saved or loaded), the tool ("Line", with
// the brush's size when it is above 1 for a tool that paints with it,
// "Line 3", and ", transparent paste" while that is on), and while the
// pointer is over either view the cell under it, column and row counted
// from 0, and the colour index it shows: "PIXMORA — HERO.DAT * — Line 3 —
// 12,40 #44".
#pragma once

#include "canvas/editor.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pixmora {

// A part of the title and what it was made from; it is made again only
// when that changes.
template <typename Made>
struct TitlePart {
    std::optional<Made> made;
    std::string text;
};

struct FileMade {
    std::uint64_t serial = 0; // the history's
    std::uint64_t naming = 0; // the document's
    bool operator==(const FileMade&) const = default;
};
struct ToolMade {
    Tool tool = Tool::Brush;
    int tip = 0;
    bool transparent = false;
    bool operator==(const ToolMade&) const = default;
};
struct PointerMade {
    std::optional<Cell> cell;
    int colour = 0;
    bool operator==(const PointerMade&) const = default;
};

// The parts, in the order the title shows them.
struct TitleParts {
    TitlePart<FileMade> file;
    TitlePart<ToolMade> tool;
    TitlePart<PointerMade> pointer;
};

// What the title says, and what it was made from.
struct PictureTitle {
    TitleParts parts;
    std::string shown;
};

// A new run of the editor: "PIXMORA", and the window told so.
void start_picture_title(PictureTitle& title);
// The title the parts make.
std::string title_text(const TitleParts& parts);
// Brings the window's title up to date with the editor; cheap when
// nothing has changed, and the window is told only when the title's text
// changes.
void show_picture_title(PictureTitle& title, const Editor& editor);

} // namespace pixmora
