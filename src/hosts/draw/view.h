// Where the picture of each video mode lies in the window: the 4:3 area at
// an integer scale, centred, and the mapping between mode pixels and window
// pixels along each axis. Pure arithmetic, so it can be checked without a
// window.
#pragma once

#include "platform/screen.h"

#include <array>

namespace pixmora::draw {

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

// 320 x 200 pixels shown over the 4:3 area are 1.2 times as tall as wide.
constexpr int kLowResWidth = 320;
constexpr int kLowResHeight = 200;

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

// A place on a window axis: a whole window pixel and a fraction of the
// next one, in units of 1 / source_length.
struct AxisPlace {
    int pixel = 0;
    int fraction = 0;
};

// One axis of a mode's picture: source_length mode pixels shown over
// window_length window pixels from window pixel offset. For the pointer,
// window pixel i stands on the mode pixel whose span holds its centre.
// Drawn nearest, a mode pixel covers floor or ceil of the ratio; drawn
// sharp, every mode pixel covers exactly the ratio: the window pixels
// wholly inside it show its pure colour, and the one window pixel a seam
// between two mode pixels crosses blends the two by how much of it each
// covers (an integer upscale by nearest followed by a linear blend across
// the seams).
struct AxisMap {
    int source_length = 1;
    int window_length = 1;
    int offset = 0;
    bool sharp = false;

    // The mode pixel a window coordinate falls on, clamped to the axis.
    int source_at(int window_coordinate) const;
    // The first window coordinate whose centre falls on mode pixel s
    // (0..length); window_start(source_length) is the end of the picture.
    int window_start(int s) const;
    // The window coordinate in the middle of mode pixel s.
    int window_centre(int s) const;
    // Where mode pixel s begins on the window axis, exactly:
    // offset + s * window_length / source_length.
    AxisPlace edge(int s) const;
};

// The two axes of a mode's picture in a view. 640 x 480 is nearest at the
// scale on both axes; 320 x 200 is nearest across (two window pixels per
// mode pixel and scale) and sharp down, 2.4 window rows per mode row and
// scale. For the text mode the picture is the 640 x 400 text pixels (cells
// of 8 x 16), each text pixel row the same whole number of window rows; the
// rest of the area is border.
struct ModeMap {
    AxisMap x;
    AxisMap y;
};
ModeMap mode_map(VideoMode mode, const View& view);

// The window rows of each text pixel row at a scale: the most that leaves
// the border its rows, never below 1.
int text_rows_per_glyph_row(int scale);
// The height of the text in window rows for a scale.
int text_window_height(int scale);

// Window position -> mode position, clamped to the mode's picture.
struct Point {
    int x = 0;
    int y = 0;
};
Point window_to_mode(const ModeMap& map, int window_x, int window_y);
// Mode position -> the window pixel at the middle of that mode pixel.
Point mode_to_window(const ModeMap& map, int mode_x, int mode_y);

} // namespace pixmora::draw
