/*
 * Tests the arithmetic that places a mode's picture in a window and converts positions both ways.
 * A window size gives a view, which is a whole-number scale and an offset, and a mode with that
 * view gives one map for each axis. Tables of worked positions check single values, while loops
 * over scales check the rules behind them: spans tile the picture, a mode pixel maps back to
 * itself, and text rows are equally high. The drawing relies on these rules to cover the picture
 * without gaps.
 */
#include "hosts/draw/view.h"
#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace pixmora::draw {
namespace {

TEST(SdlView, ScaleIsTheLargestThatFitsTheDesktopWithDecorations) {
    struct Case {
        int width;
        int height;
        int scale;
    };
    // The sizes round 1288x1000 pin the limit: scale 2 needs its 1280x960 plus 8 pixels across and
    // 40 down, and one pixel less either way gives 1. So 2560x1440 stays at 2, as scale 3 would
    // need 1480 rows. Desktops too small for scale 1, even an empty one, still get 1.
    const Case cases[] = {
        {1920, 1080, 2}, {1280, 1024, 1}, {2560, 1440, 2}, {3840, 2160, 4},
        {1288, 1000, 2}, {1287, 1000, 1}, {1288, 999, 1},  {800, 600, 1},
        {640, 480, 1},   {320, 200, 1},   {0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window_scale_for_desktop(c.width, c.height), c.scale)
            << c.width << "x" << c.height;
    }
}

TEST(SdlView, AreaIsCentredAtTheLargestIntegerScale) {
    struct Case {
        int width;
        int height;
        View view;
    };
    // No room is kept for decorations here, so 1920x1440 reaches scale 3 exactly. Odd leftovers
    // round down: 1919 - 1280 = 639 gives 319. A window smaller than the picture keeps scale 1 and
    // gets negative offsets, (600 - 640) / 2 = -20, so the picture is cut on both sides.
    const Case cases[] = {
        {1280, 960, {2, 0, 0}},      {1920, 1080, {2, 320, 60}}, {1000, 1000, {1, 180, 260}},
        {1919, 1439, {2, 319, 239}}, {1920, 1440, {3, 0, 0}},    {600, 400, {1, -20, -40}},
    };
    for (const Case& c : cases) {
        const View v = view_for_window(c.width, c.height);
        EXPECT_EQ(v.scale, c.view.scale) << c.width << "x" << c.height;
        EXPECT_EQ(v.x0, c.view.x0) << c.width << "x" << c.height;
        EXPECT_EQ(v.y0, c.view.y0) << c.width << "x" << c.height;
    }
}

TEST(SdlView, WindowToModeUndoesScaleAndOffsetAndClamps) {
    const View view = view_for_window(1920, 1080); // scale 2 at (320, 60)
    struct Case {
        VideoMode mode;
        int wx;
        int wy;
        int mx;
        int my;
    };
    // Positions in the bars, in the text border or outside the window go to the nearest mode
    // pixel, so callers get valid coordinates back. In the low resolution a mode row is 4.8 window
    // rows high: the centre of the fifth, 4.5, still lies in row 0 and that of the sixth, 5.5, in
    // row 1.
    const Case cases[] = {
        {VideoMode::Graphics640x480, 320, 60, 0, 0},
        {VideoMode::Graphics640x480, 321, 61, 0, 0},
        {VideoMode::Graphics640x480, 322, 62, 1, 1},
        {VideoMode::Graphics640x480, 1599, 1019, 639, 479},
        {VideoMode::Graphics640x480, 0, 0, 0, 0},
        {VideoMode::Graphics640x480, 1919, 1079, 639, 479},
        {VideoMode::Graphics640x480, -50, 5000, 0, 479},
        {VideoMode::Graphics320x200, 320, 60, 0, 0},
        {VideoMode::Graphics320x200, 323, 64, 0, 0}, // first row is 5 window rows high
        {VideoMode::Graphics320x200, 324, 65, 1, 1},
        {VideoMode::Graphics320x200, 1599, 1019, 319, 199},
        {VideoMode::Graphics320x200, 1919, 0, 319, 0},
        // The text sits 80 rows down in the area, 2 window rows per text row.
        {VideoMode::Text, 320, 60, 0, 0},
        {VideoMode::Text, 321, 60 + 80 + 1, 0, 0},
        {VideoMode::Text, 322, 60 + 80 + 2, 1, 1},
        {VideoMode::Text, 320 + 16, 60 + 80 + 32, 8, 16},
        {VideoMode::Text, 1599, 1019, 639, 399},
    };
    for (const Case& c : cases) {
        const Point p = window_to_mode(mode_map(c.mode, view), c.wx, c.wy);
        EXPECT_EQ(p.x, c.mx) << static_cast<int>(c.mode) << " at " << c.wx << "," << c.wy;
        EXPECT_EQ(p.y, c.my) << static_cast<int>(c.mode) << " at " << c.wx << "," << c.wy;
    }
}

TEST(SdlView, EveryModePixelCoversItsNearestWindowPixelsAndMapsBack) {
    for (const int scale : {1, 2, 3, 4}) {
        // The extra 30 and 10 pixels are too few for another scale but give offsets of 15 and 5,
        // so a map that forgets its offset fails.
        const View view = view_for_window(640 * scale + 30, 480 * scale + 10);
        ASSERT_EQ(view.scale, scale);
        for (const VideoMode mode :
             {VideoMode::Graphics640x480, VideoMode::Graphics320x200, VideoMode::Text}) {
            const ModeMap map = mode_map(mode, view);
            for (const AxisMap& axis : {map.x, map.y}) {
                // Each window pixel shows the mode pixel whose span holds its
                // centre, and the spans tile the picture without gaps.
                EXPECT_EQ(axis.window_start(0), axis.offset);
                // Asking for the start one past the last mode pixel has to work, since it marks
                // the end of the last span.
                EXPECT_EQ(axis.window_start(axis.source_length), axis.offset + axis.window_length);
                for (int i = 0; i < axis.window_length; ++i) {
                    // The centre (i + 1/2) scaled to mode pixels, with both sides doubled to stay
                    // in whole numbers. For 200 rows on 960, window row 4 gives 1800 / 1920 = 0
                    // and row 5 gives 2200 / 1920 = 1.
                    const long long expected =
                        (2LL * i + 1) * axis.source_length / (2LL * axis.window_length);
                    const int s = axis.source_at(axis.offset + i);
                    ASSERT_EQ(s, expected) << "scale " << scale << " window " << i;
                    // Ties the two directions together: the pixel lies at or after the start of
                    // its span and before the start of the next one.
                    ASSERT_GE(axis.offset + i, axis.window_start(s));
                    ASSERT_LT(axis.offset + i, axis.window_start(s + 1));
                }
            }
            // Samples to keep the loop short. The low-resolution row edges repeat their fractions
            // every 5 rows at scale 1, and steps of 7 reach each of those positions.
            for (int y = 0; y < map.y.source_length; y += 7) {
                for (int x = 0; x < map.x.source_length; x += 5) {
                    const Point w = mode_to_window(map, x, y);
                    // Holds in this order alone. Several window pixels share a mode pixel, so
                    // going from window to mode and back need not return to the start.
                    const Point back = window_to_mode(map, w.x, w.y);
                    ASSERT_EQ(back.x, x) << "scale " << scale;
                    ASSERT_EQ(back.y, y) << "scale " << scale;
                }
            }
        }
    }
}

TEST(SdlView, EdgesOfModePixelsAreExactFractionsOfTheWindowAxis) {
    struct Case {
        int scale;
        int s;
        int pixel;    // offset + floor(s * 2.4 * scale)
        int fraction; // the rest, in 1/200 of a window row
    };
    // Scale 1, row 1: 480 / 200 is 2 with 80 left over, so pixel 7 + 2 = 9 and fraction 80. Row
    // 200 is the end of the axis and is allowed too. Keeping the remainder as a whole number
    // avoids rounding errors that would grow down the picture.
    const Case cases[] = {
        {1, 0, 7, 0},    {1, 1, 9, 80},  {1, 2, 11, 160}, {1, 5, 19, 0},      {1, 200, 487, 0},
        {2, 1, 11, 160}, {2, 3, 21, 80}, {3, 1, 14, 40},  {4, 199, 1917, 80},
    };
    for (const Case& c : cases) {
        // 200 mode rows on the window axis, starting at 7 and marked sharp. The offset is not
        // zero, so leaving it out shows.
        const AxisMap axis{200, 480 * c.scale, 7, true};
        const AxisPlace place = axis.edge(c.s);
        EXPECT_EQ(place.pixel, c.pixel) << "scale " << c.scale << " row " << c.s;
        EXPECT_EQ(place.fraction, c.fraction) << "scale " << c.scale << " row " << c.s;
    }
}

TEST(SdlView, LowResolutionIsSharpDownAndNearestAcrossAtEveryScale) {
    for (const int scale : {1, 2, 3, 4}) {
        const ModeMap map =
            mode_map(VideoMode::Graphics320x200, view_for_window(640 * scale, 480 * scale));
        // Just the rows need blending: 200 into 480 gives 2.4 window rows each, while 320 into 640
        // gives a whole 2 columns. The other two modes have whole steps both ways and stay
        // unblended.
        EXPECT_TRUE(map.y.sharp);
        EXPECT_FALSE(map.x.sharp);
        EXPECT_EQ(map.y.window_length, 480 * scale);
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(map.x.window_start(x + 1) - map.x.window_start(x), 2 * scale);
        }
        EXPECT_FALSE(mode_map(VideoMode::Graphics640x480, view_for_window(640 * scale, 480 * scale))
                         .y.sharp);
        EXPECT_FALSE(mode_map(VideoMode::Text, view_for_window(640 * scale, 480 * scale)).y.sharp);
    }
}

TEST(SdlView, TextPixelRowsAreAllOneWholeNumberOfWindowRowsWithBorderAround) {
    for (const int scale : {1, 2, 3, 4, 5, 6, 7}) {
        const View view = view_for_window(640 * scale, 480 * scale);
        const ModeMap map = mode_map(VideoMode::Text, view);
        // Text rows are a whole number of window rows high so that glyph strokes come out equally
        // thick; the height left over becomes border. At scale 2 that is 2 window rows each, 800
        // of 960.
        const int rows = text_rows_per_glyph_row(scale);
        EXPECT_EQ(text_window_height(scale), 400 * rows);
        // The most rows that leave the border its rows above and below.
        EXPECT_LE(400 * rows, (480 - 2 * kTextBorderRows) * scale) << "scale " << scale;
        // One more window row per text row would eat into the border, so the count above is the
        // largest that fits.
        EXPECT_GT(400 * (rows + 1), (480 - 2 * kTextBorderRows) * scale) << "scale " << scale;
        EXPECT_EQ(map.x.window_length, 640 * scale);
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(map.x.window_start(x + 1) - map.x.window_start(x), scale);
        }
        for (int y = 0; y < 400; ++y) {
            ASSERT_EQ(map.y.window_start(y + 1) - map.y.window_start(y), rows)
                << "scale " << scale << " text row " << y;
        }
        const int top = map.y.window_start(0);
        // The window is exactly the size of the area, so its offset is zero and the border below
        // is what remains after the end of the last text row.
        const int bottom = 480 * scale - map.y.window_start(400);
        EXPECT_GE(top, kTextBorderRows * scale);
        EXPECT_LE(std::abs(top - bottom), 1);
    }
}

} // namespace
} // namespace pixmora::draw
