/*
 * Places the picture with whole-number arithmetic and keeps no state between calls. A window size
 * becomes a View, mode_map combines that with a video mode into two AxisMaps, and the point
 * conversions send x and y through them separately. source_at and window_start rest on the same
 * pixel-centre rule, so a change to the rounding of one must be matched in the other.
 */
#include "hosts/draw/view.h"

#include "platform/screen.h"

#include <algorithm>
#include <cstdint>

namespace pixmora::draw {

int window_scale_for_desktop(int usable_width, int usable_height) {
    // A usable area of 1920 x 1080 gives 1912 / 640 = 2 and 1040 / 480 = 2, so scale 2.
    const int by_width = (usable_width - kDecorationWidth) / kAreaWidth;
    const int by_height = (usable_height - kDecorationHeight) / kAreaHeight;
    return std::max(1, std::min(by_width, by_height));
}

View view_for_window(int window_width, int window_height) {
    View view;
    view.scale = std::max(1, std::min(window_width / kAreaWidth, window_height / kAreaHeight));
    view.x0 = (window_width - kAreaWidth * view.scale) / 2;
    view.y0 = (window_height - kAreaHeight * view.scale) / 2;
    return view;
}

int AxisMap::source_at(int window_coordinate) const {
    // The centre (i + 1/2) * source_length / window_length is doubled above and below to stay
    // whole, in 64 bits so that the product does not overflow.
    const std::int64_t i = std::clamp(window_coordinate - offset, 0, window_length - 1);
    return static_cast<int>((2 * i + 1) * source_length / (2 * std::int64_t{window_length}));
}

int AxisMap::window_start(int s) const {
    // The first i whose centre (i + 1/2) * L / M reaches s.
    const std::int64_t numerator = 2 * std::int64_t{window_length} * s - source_length;
    const std::int64_t denominator = 2 * std::int64_t{source_length};
    // The division rounds up, and a start before the axis becomes 0. With 200 rows over 480, row 1
    // gives 760 / 400, so 2.
    const std::int64_t i = numerator <= 0 ? 0 : (numerator + denominator - 1) / denominator;
    return offset + static_cast<int>(i);
}

int AxisMap::window_centre(int s) const {
    return (window_start(s) + window_start(s + 1) - 1) / 2;
}

AxisPlace AxisMap::edge(int s) const {
    const std::int64_t scaled = std::int64_t{s} * window_length;
    // With 200 rows over 480, row 1 begins at pixel 2 with fraction 80, which is 2.4.
    return {offset + static_cast<int>(scaled / source_length),
            static_cast<int>(scaled % source_length)};
}

int text_rows_per_glyph_row(int scale) {
    // At scale 2 this is 464 * 2 / 400, rounded down to 2.
    return std::max(1, (kAreaHeight - 2 * kTextBorderRows) * scale / kTextHeight);
}

int text_window_height(int scale) {
    return text_rows_per_glyph_row(scale) * kTextHeight;
}

ModeMap mode_map(VideoMode mode, const View& view) {
    const int area_width = kAreaWidth * view.scale;
    const int area_height = kAreaHeight * view.scale;
    ModeMap map;
    switch (mode) {
    case VideoMode::Graphics640x480:
        map.x = {640, area_width, view.x0};
        map.y = {480, area_height, view.y0};
        break;
    case VideoMode::Graphics320x200:
        map.x = {kLowResWidth, area_width, view.x0};
        map.y = {kLowResHeight, area_height, view.y0, true};
        break;
    case VideoMode::Text: {
        const int text_height = text_window_height(view.scale);
        map.x = {kTextWidth, area_width, view.x0};
        map.y = {kTextHeight, text_height, view.y0 + (area_height - text_height) / 2};
        break;
    }
    }
    return map;
}

Point window_to_mode(const ModeMap& map, int window_x, int window_y) {
    return {map.x.source_at(window_x), map.y.source_at(window_y)};
}

Point mode_to_window(const ModeMap& map, int mode_x, int mode_y) {
    // Clamping first keeps the s + 1 in window_centre within source_length.
    const int x = std::clamp(mode_x, 0, map.x.source_length - 1);
    const int y = std::clamp(mode_y, 0, map.y.source_length - 1);
    return {map.x.window_centre(x), map.y.window_centre(y)};
}

} // namespace pixmora::draw
