// The window's title: "PIXMORA", then its parts, each after " — " and left
// out when it has nothing to say: the open picture file ("HERO.DAT", and
// "HERO.DAT *" while the picture differs from what that save or load
// left; none until a picture is saved or loaded), the tool ("Line", with
// the brush's size when it is above 1 for a tool that paints with it,
// "Line 3", and ", transparent paste" while that is on), the frame shown
// of how many when there are more than one ("3/8", or for a moment the
// frames' duration, "120 ms"), and while the pointer is over either view
// the cell under it, column and row counted from 0, and the colour index
// it shows: "PIXMORA — HERO.DAT * — Line 3 — 3/8 — 12,40 #44".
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
struct FrameMade {
    int frame = 0;
    int count = 1;
    int duration_ms = 0;
    bool duration = false; // the duration shows for a moment
    bool operator==(const FrameMade&) const = default;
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
    TitlePart<FrameMade> frame;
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
// Brings the window's title up to date with the editor, the frames'
// duration in place of the frame shown while `duration` says so; cheap
// when nothing has changed, and the window is told only when the title's
// text changes.
void show_picture_title(PictureTitle& title, const Editor& editor, bool duration = false);

} // namespace pixmora
