// The fixed places and colours of the editor screen in the 640x480 mode.
// Rectangles include both corners. The editor screen is drawn from these
// values; the main loop derives its hit regions from the menu buttons'
// outlines and the palette strip; the prompts and progress texts of save,
// load, the help and the preview, and the pointer's range, come from here.
// The picture's size on this screen is defined here too: the zoom box
// holds 100 x 75 cells of 4 x 4 pixels and the Actual Picture Box 100 x 75
// pixels. Which cell stands where is canvas/zoom_view.h's.
#pragma once

#include "platform/rect.h"

#include <array>
#include <string_view>

namespace pixmora {

// A menu button: its outline on the menu bar and its label.
struct MenuButton {
    std::string_view label;
    Rect outline;
    int label_x = 0;
    int label_y = 0;
};

struct ScreenLayout {
    static constexpr int screen_background = 126;
    static constexpr int blank_colour = 0;

    static constexpr Rect whole_screen{0, 0, 639, 479};
    static constexpr Rect frame_outer{0, 0, 638, 478};
    static constexpr Rect frame_inner{1, 1, 639, 479};
    static constexpr int frame_outer_colour = 35;
    static constexpr int frame_inner_colour = 36;

    static constexpr Rect menu_bar{5, 5, 634, 25};
    static constexpr int menu_bar_colour = 34;
    static constexpr int menu_bar_outline_colour = 32;
    static constexpr int button_outline_colour = 54;
    static constexpr int button_label_colour = 31;

    // The picture the editor starts with and what both boxes show of it:
    // its cells, at a zoom of four in the zoom box, at true size in the
    // Actual Picture Box.
    static constexpr int picture_columns = 100;
    static constexpr int picture_rows = 75;
    static constexpr int zoom_cell_size = 4;

    // The zoom box: filled black, two outlines; the black inside holds
    // the zoom cells of the picture, from the top-left corner of
    // zoom_cells.
    static constexpr Rect zoom_box_fill{50, 50, 450, 350};
    static constexpr Rect zoom_box_outline_inner{49, 49, 450, 350};
    static constexpr Rect zoom_box_outline_outer{48, 48, 451, 351};
    static constexpr Rect zoom_cells{50, 50, 50 + zoom_cell_size* picture_columns - 1,
                                     50 + zoom_cell_size* picture_rows - 1};

    // The Actual Picture Box; its black inside holds the picture itself
    // in picture_area.
    static constexpr Rect picture_box{499, 49, 600, 125};
    static constexpr Rect picture_box_outline_outer{498, 49, 601, 126};
    static constexpr Rect picture_area{500, 50, 500 + picture_columns - 1, 50 + picture_rows - 1};

    // The Selected Colours Box.
    static constexpr Rect foreground_swatch{501, 151, 549, 175};
    static constexpr Rect background_swatch{501, 176, 549, 199};
    static constexpr Rect swatch_outline_inner{500, 150, 550, 200};
    static constexpr Rect swatch_outline_outer{499, 149, 551, 201};
    static constexpr int swatch_outline_inner_colour = 34;
    static constexpr int swatch_outline_outer_colour = 35;
    static constexpr int swatch_label_colour = 43;
    static constexpr int foreground_label_x = 488;
    static constexpr int foreground_label_y = 133;
    static constexpr int background_label_x = 485;
    static constexpr int background_label_y = 201;
    // Where a fresh screen shows the swatch numbers (digits only).
    static constexpr int foreground_number_x = 518;
    static constexpr int foreground_number_y = 155;
    static constexpr int background_number_x = 518;
    static constexpr int background_number_y = 180;
    // Where the tools draw a number with its sign place in front.
    static constexpr int signed_number_x = 510;

    static constexpr int default_foreground = 31;
    static constexpr int default_background = 0;

    // The palette strip: 248 bands, colour k at column 50 + 2k.
    static constexpr Rect palette_strip{50, 29, 545, 45};
    static constexpr int palette_colours = 248;

    // Prompts of the text space below the zoom box.
    static constexpr int prompt_x = 10;
    static constexpr int prompt_y = 355;
    static constexpr int prompt_colour = 31;

    // The progress text of a save, a load and the preview's paint-back, in
    // the same text space; that many blanks erase it.
    static constexpr int progress_x = 25;
    static constexpr int progress_y = 360;
    static constexpr int progress_colour = 31;
    static constexpr int progress_blank_length = 76;

    // The file name runs down the left of the zoom box from here.
    static constexpr int file_name_strip_x = 35;
    static constexpr int file_name_strip_y = 27;

    // The pointer's range in the editor and the point it starts at.
    static constexpr Rect pointer_range{4, 18, 622, 477};
    static constexpr int pointer_start_x = 313;
    static constexpr int pointer_start_y = 247;
};

// Both views lie within the black inside of their boxes.
static_assert(ScreenLayout::picture_area.x1 > ScreenLayout::picture_box.x1 &&
              ScreenLayout::picture_area.x2 < ScreenLayout::picture_box.x2 &&
              ScreenLayout::picture_area.y1 > ScreenLayout::picture_box.y1 &&
              ScreenLayout::picture_area.y2 < ScreenLayout::picture_box.y2);
static_assert(ScreenLayout::zoom_cells.x1 > ScreenLayout::zoom_box_outline_inner.x1 &&
              ScreenLayout::zoom_cells.x2 < ScreenLayout::zoom_box_outline_inner.x2 &&
              ScreenLayout::zoom_cells.y1 > ScreenLayout::zoom_box_outline_inner.y1 &&
              ScreenLayout::zoom_cells.y2 < ScreenLayout::zoom_box_outline_inner.y2);

// In drawing order; Help comes last, and its label is drawn before its
// outline.
inline constexpr std::array<MenuButton, 9> menu_buttons{{
    {"Exit", {7, 6, 60, 24}, 10, 7},
    {"New", {66, 6, 122, 24}, 69, 7},
    {"Load", {128, 6, 184, 24}, 131, 7},
    {"Save", {190, 6, 246, 24}, 193, 7},
    {"Idrop", {252, 6, 314, 24}, 258, 7},
    {"Brush", {320, 6, 382, 24}, 324, 7},
    {"Eraser", {388, 6, 448, 24}, 392, 7},
    {"320 Res", {454, 6, 518, 24}, 458, 7},
    {"Help", {576, 6, 633, 24}, 580, 7},
}};

// The colour the palette strip shows at screen column x (50..545). The
// band drawn at column i (50..544) is two pixels wide and takes the
// nearest integer to (i - 50) / 2, a half going to the even one; each band
// covers the right half of the one before, so column 545 keeps the last
// band's colour.
constexpr int palette_colour_at(int x) {
    const int twice = (x > 544 ? 544 : x) - 50;
    const int lower = twice / 2;
    if (twice % 2 == 0) {
        return lower;
    }
    return lower % 2 == 0 ? lower : lower + 1;
}

// A ramp of the palette strip: a run of its colours that Shade steps
// along, each up to the next as the "=" step goes, and no further than its
// ends. The default palette's runs: the sixteen first colours, the sixteen
// greys from black to white, then nine runs of 24 hues each. A colour the
// strip does not offer is a ramp of its own.
struct ColourRamp {
    int first = 0;
    int last = 0;
};
constexpr ColourRamp palette_ramp(int colour) {
    constexpr int kFirstHues = 32;
    constexpr int kHues = 24;
    if (colour < 0 || colour >= ScreenLayout::palette_colours) {
        return {colour, colour};
    }
    if (colour < kFirstHues) {
        const int first = colour < 16 ? 0 : 16;
        return {first, first + 15};
    }
    const int first = kFirstHues + (colour - kFirstHues) / kHues * kHues;
    return {first, first + kHues - 1};
}
static_assert(palette_ramp(ScreenLayout::palette_colours - 1).last ==
              ScreenLayout::palette_colours - 1);

} // namespace pixmora
