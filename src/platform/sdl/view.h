// Where the picture of each video mode lies in the window: the 4:3 area at
// an integer scale, centred, and the nearest-neighbour mapping between mode
// pixels and window pixels along each axis. Pure arithmetic, so it can be
// checked without a window.
#pragma once

#include "platform/screen.h"

#include <array>

namespace pixmora::sdl {

// The 4:3 area every mode is shown in, in units of the scale.
constexpr int kAreaWidth = 640;
constexpr int kAreaHeight = 480;

// The text screen: 80 x 25 cells of 8 x 16 pixels.
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kTextWidth = 80 * kGlyphWidth;
constexpr int kTextHeight = 25 * kGlyphHeight;
// The border colour shows above and below the text, like a monitor's
// overscan: at least this many area rows (times the scale) on each side.
constexpr int kTextBorderRows = 8;

// Room that window decorations take from the desktop's usable area.
constexpr int kDecorationWidth = 8;
constexpr int kDecorationHeight = 40;

// The largest integer scale at which a 640 x 480 window with decorations
// fits a desktop's usable area; never below 1.
int window_scale_for_desktop(int usable_width, int usable_height);

// The 4:3 area inside a window of the given size: the largest integer
// scale that fits (never below 1), centred.
struct View {
    int scale = 1;
    int x0 = 0; // top-left window pixel of the area (negative when cropped)
    int y0 = 0;
};
View view_for_window(int window_width, int window_height);

// One axis of a mode's picture: source_length mode pixels shown over
// window_length window pixels from window pixel offset. Window pixel i
// shows the mode pixel whose centre lies nearest, so a pixel covers either
// floor or ceil of the ratio, never a blend.
struct AxisMap {
    int source_length = 1;
    int window_length = 1;
    int offset = 0;

    // The mode pixel a window coordinate falls on, clamped to the axis.
    int source_at(int window_coordinate) const;
    // The first window coordinate that shows mode pixel s (0..length);
    // window_start(source_length) is the end of the picture.
    int window_start(int s) const;
    // The window coordinate in the middle of mode pixel s.
    int window_centre(int s) const;
};

// The two axes of a mode's picture in a view. For the text mode the
// picture is the 640 x 400 text pixels (cells of 8 x 16); the rest of the
// area is border.
struct ModeMap {
    AxisMap x;
    AxisMap y;
};
ModeMap mode_map(VideoMode mode, const View& view);

// The height of the text in window rows for a scale: a whole number of
// rows per cell, so that every cell is drawn alike.
int text_window_height(int scale);

// Window position -> mode position, clamped to the mode's picture.
struct Point {
    int x = 0;
    int y = 0;
};
Point window_to_mode(const ModeMap& map, int window_x, int window_y);
// Mode position -> the window pixel at the middle of that mode pixel.
Point mode_to_window(const ModeMap& map, int mode_x, int mode_y);

} // namespace pixmora::sdl
