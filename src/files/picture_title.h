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

#include <string>

namespace pixmora {

// The parts, in the order the title shows them.
struct TitleParts {
    std::string file;
    std::string tool;
    std::string pointer;
};

// What the title says, and what it was made from last time.
struct PictureTitle {
    TitleParts parts;
    std::string text; // room to make the title in
    std::string shown;
};

// A new run of the editor: "PIXMORA", and the window told so.
void start_picture_title(PictureTitle& title);
// The parts for the editor as it stands, and the title they make.
void make_title_parts(TitleParts& parts, const Editor& editor);
void make_title(std::string& text, const TitleParts& parts);
// Brings the window's title up to date with the editor; cheap when
// nothing has changed, and the window is told only when the title's text
// changes.
void show_picture_title(PictureTitle& title, const Editor& editor);

} // namespace pixmora
