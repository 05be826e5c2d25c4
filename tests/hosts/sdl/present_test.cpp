/*
 * Tests the software drawing that turns palette-indexed framebuffers and text cells into 32-bit
 * window pixels, without opening a window. The fixture makes a surface, paints it with a marker
 * colour and derives the view from its size; the frame tests then draw through frame_spans() and
 * compare pixels with colours worked out here. Pixels that still hold the marker show what the
 * drawing left alone, which is how returned rectangles and borders are checked. open() has to come
 * before spans() and at(), since they use the surface and view it sets up.
 */
#include "hosts/draw/present.h"
#include "platform/console_host.h"
#include "platform/palette.h"
#include "platform/screen_host.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace pixmora::draw {
namespace {

// A made-up palette whose entries all differ, so a wrong index shows.
Rgb test_rgb(int i) {
    // Red alone tells the 256 indices apart. Green falls as red rises and blue steps by 7, so
    // swapped channels tend to show as well. Index 200 gives (200, 55, 120), as 1400 & 255 is 120.
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>((i * 7) & 255)};
}

// Packs by hand what SDL_MapRGB gives for an ARGB8888 surface, so the expected pixels do not come
// from the colour table handed to the drawing. Index 1 gives 0xFF01FE07.
std::uint32_t argb(int i) {
    const Rgb c = test_rgb(i);
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// The top byte is 0x12 where argb() puts 0xFF, so no colour from the test palette can be mistaken
// for it.
constexpr std::uint32_t kUntouched = 0x12345678;

// Owns one surface at a time. dest_ merely points into its pixels and is stale once the surface is
// freed.
class SdlPresent : public ::testing::Test {
  protected:
    // Overwrites surface_ without freeing the old one, so a test that opens several sizes frees it
    // and resets the pointer between them. It has to return void, because a failing ASSERT_NE
    // returns from here.
    void open(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        for (int i = 0; i < 256; ++i) {
            const Rgb c = test_rgb(i);
            colours_[i] = SDL_MapRGB(surface_->format, c.r, c.g, c.b);
        }
        // SDL gives the pitch in bytes while at() steps in pixels, hence the division by the 4
        // bytes of a pixel: 5120 bytes become 1280.
        dest_ = {static_cast<std::uint32_t*>(surface_->pixels), surface_->pitch / 4, width, height};
        fill_window_rect(dest_, {0, 0, width, height}, kUntouched);
        view_ = view_for_window(width, height);
    }
    // Runs after a failed assertion too. SDL_FreeSurface accepts null, which covers a test that
    // opened nothing or has already freed its last surface.
    void TearDown() override { SDL_FreeSurface(surface_); }

    std::uint32_t at(int x, int y) const {
        return dest_.pixels[static_cast<std::ptrdiff_t>(y) * dest_.pitch + x];
    }
    // The spans depend on the view and the window as well as the mode, so they have to be made
    // again after another open().
    FrameSpans spans(VideoMode mode) const { return frame_spans(mode_map(mode, view_), dest_); }

    SDL_Surface* surface_ = nullptr;
    WindowPixels dest_;
    ColourTable colours_{};
    View view_;
};

// Fills a framebuffer in which neighbours differ both across and down, so a picture shifted by one
// pixel cannot pass. At 640x480 a step across adds 7 to 103 and a step down 13 to 141, never a
// multiple of 256. Pixel (3, 2) holds 21 + 26 + 1 = 48.
std::vector<std::uint8_t> pattern(int width, int height) {
    std::vector<std::uint8_t> fb(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            fb[static_cast<std::size_t>(y * width + x)] =
                static_cast<std::uint8_t>((x * 7 + y * 13 + (x * y) / 5) & 255);
        }
    }
    return fb;
}

TEST_F(SdlPresent, FullScreenAtScaleTwoHasEveryPixelInItsColour) {
    open(1280, 960);
    const auto fb = pattern(640, 480);
    // The changed area is given by its first and last pixel, both included, while the rectangle
    // that comes back has a width and height: 0 to 639 at scale 2 becomes 1280 wide.
    const WindowRect written = render_graphics(dest_, spans(VideoMode::Graphics640x480), fb.data(),
                                               640, CursorView{}, {0, 0, 639, 479}, colours_);
    EXPECT_EQ(written.x, 0);
    EXPECT_EQ(written.y, 0);
    EXPECT_EQ(written.w, 1280);
    EXPECT_EQ(written.h, 960);
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            // Halving undoes the scale: window pixel (5, 3) shows framebuffer pixel (2, 1), at
            // index 642.
            ASSERT_EQ(at(x, y), argb(fb[static_cast<std::size_t>((y / 2) * 640 + x / 2)]))
                << x << "," << y;
        }
    }
}

TEST_F(SdlPresent, ChangedCellIsAllThatIsWritten) {
    open(1920, 1080); // scale 2 at (320, 60)
    const auto fb = pattern(640, 480);
    // Columns 100 to 103 and rows 50 to 53 are 4 by 4 pixels, so 8 by 8 in the window, starting at
    // (520, 160).
    const WindowRect written = render_graphics(dest_, spans(VideoMode::Graphics640x480), fb.data(),
                                               640, CursorView{}, {100, 50, 103, 53}, colours_);
    EXPECT_EQ(written.x, 320 + 200);
    EXPECT_EQ(written.y, 60 + 100);
    EXPECT_EQ(written.w, 8);
    EXPECT_EQ(written.h, 8);
    // The margin of two window pixels is one mode pixel at this scale, enough to catch drawing
    // that runs one pixel too far on any side.
    for (int y = written.y - 2; y < written.y + written.h + 2; ++y) {
        for (int x = written.x - 2; x < written.x + written.w + 2; ++x) {
            const bool inside = x >= written.x && x < written.x + written.w && y >= written.y &&
                                y < written.y + written.h;
            const int mx = (x - 320) / 2;
            const int my = (y - 60) / 2;
            ASSERT_EQ(at(x, y),
                      inside ? argb(fb[static_cast<std::size_t>(my * 640 + mx)]) : kUntouched)
                << x << "," << y;
        }
    }
}

TEST_F(SdlPresent, CursorIsDrawnOverTheFramebufferExceptWhereTransparent) {
    open(640, 480);
    const auto fb = pattern(640, 480);
    std::array<std::uint8_t, 16 * 24> shape{};
    for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < 16; ++c) {
            // Index 255 is the transparent one. The opaque pixels hold 200 plus their row, so a
            // shape drawn with its rows displaced shows: row 1 is transparent at column 2 and
            // holds 201 at column 0.
            shape[static_cast<std::size_t>(r * 16 + c)] =
                (r + c) % 3 == 0 ? 255 : static_cast<std::uint8_t>(200 + r);
        }
    }
    // The second cursor hangs over the right and bottom edges and the third over the left and top,
    // so the clipping is tested on four sides. At (-5, -3) the first visible shape pixel is column
    // 5 of row 3.
    for (const auto& [cx, cy] : {std::pair{10, 20}, std::pair{630, 470}, std::pair{-5, -3}}) {
        const CursorView cursor{true, cx, cy, shape.data()};
        // No shown frame is passed, so the whole picture is drawn again and the cursor of the
        // round before is wiped out.
        render_graphics(dest_, spans(VideoMode::Graphics640x480), fb.data(), 640, cursor,
                        {0, 0, 639, 479}, colours_);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                int expected = fb[static_cast<std::size_t>(y * 640 + x)];
                if (x >= cx && x < cx + 16 && y >= cy && y < cy + 24) {
                    const int c = shape[static_cast<std::size_t>((y - cy) * 16 + (x - cx))];
                    expected = c == 255 ? expected : c;
                }
                ASSERT_EQ(at(x, y), argb(expected)) << x << "," << y << " cursor " << cx;
            }
        }
    }
    const CursorView hidden{false, 10, 20, shape.data()};
    render_graphics(dest_, spans(VideoMode::Graphics640x480), fb.data(), 640, hidden,
                    {0, 0, 639, 479}, colours_);
    // Column 1 of shape row 0 is opaque, so a cursor drawn in spite of the false flag would show
    // index 200 here instead of the framebuffer's 125.
    EXPECT_EQ(at(11, 20), argb(fb[20 * 640 + 11]));
}

// The share of window row i (of h rows over 200 mode rows) that mode row s
// covers, in 1/200 of a window row.
int coverage_200(int s, int i, int h) {
    // Both rows are measured on one scale of 200 * h units, where a window row is 200 long and a
    // mode row h long, so the sum stays in whole numbers. With h = 480, window row 2 spans 400 to
    // 600: mode row 0 covers 80 of it and mode row 1 the other 120. Rows that do not meet give 0.
    const int top = std::max(200 * i, s * h);
    const int bottom = std::min(200 * (i + 1), (s + 1) * h);
    return std::max(0, bottom - top);
}

TEST_F(SdlPresent, LowResolutionRowsAllWeighTheSameAndAreSharpInside) {
    // Alternate rows of black and white: what a window row shows of white
    // is what the white rows cover of it, and the same for black.
    std::vector<std::uint8_t> fb(320 * 200);
    for (int y = 0; y < 200; ++y) {
        std::fill_n(fb.begin() + y * 320, 320, static_cast<std::uint8_t>(y % 2));
    }
    for (const int scale : {1, 2, 3, 4}) {
        open(640 * scale, 480 * scale);
        // Has to follow open(), which fills the table from the test palette.
        colours_[0] = 0xFF000000u;
        colours_[1] = 0xFFFFFFFFu;
        const int h = 480 * scale;
        const ModeMap map = mode_map(VideoMode::Graphics320x200, view_);
        const WindowRect written =
            render_graphics(dest_, spans(VideoMode::Graphics320x200), fb.data(), 320, CursorView{},
                            {0, 0, 319, 199}, colours_);
        EXPECT_EQ(written.y, 0);
        EXPECT_EQ(written.h, h);
        for (int s = 0; s < 200; ++s) {
            // The window rows the mode row touches.
            const int first = s * h / 200;
            // Rounded up, so that a window row covered in part is counted. At h = 480 mode row 0
            // ends at 2.4 and the loop visits rows 0, 1 and 2.
            const int end = ((s + 1) * h + 199) / 200;
            double weight = 0.0;
            for (int i = first; i < end; ++i) {
                const std::uint32_t pixel = at(0, i);
                // The picture is the same all the way across, so a column that differs from column
                // 0 means the blend went wrong part of the way along a row.
                for (const int x : {1, 640 * scale / 2, 640 * scale - 1}) {
                    ASSERT_EQ(at(x, i), pixel) << "scale " << scale << " row " << i;
                }
                // The pixels are greys, so one channel is enough to tell the share of white.
                const double white = static_cast<double>(pixel & 0xFF) / 255.0;
                // A mode row is at least 2.4 window rows high, so a window row meets at most two
                // of them, one black and one white. What is not white therefore belongs to the
                // black one. Mode row 0 at scale 1 adds up 1 + 1 + 0.4.
                weight += s % 2 == 1 ? white : 1.0 - white;
                if (coverage_200(s, i, h) == 200) {
                    ASSERT_EQ(pixel, colours_[s % 2]) << "scale " << scale << " row " << i;
                }
            }
            // The tolerance leaves room for the rounding of the seam rows to 8-bit channels.
            EXPECT_NEAR(weight, 2.4 * scale, 1.0 / 64) << "scale " << scale << " mode row " << s;
            // The row that mode_to_window() picks has to lie wholly inside the mode row, so it
            // shows the pure colour and maps back to the same row.
            const int centre = mode_to_window(map, 0, s).y;
            EXPECT_EQ(at(0, centre), colours_[s % 2]) << "scale " << scale << " mode row " << s;
            EXPECT_EQ(map.y.source_at(centre), s);
        }
        SDL_FreeSurface(surface_);
        // Without the reset, TearDown() would free the last surface a second time.
        surface_ = nullptr;
    }
}

TEST_F(SdlPresent, LowResolutionPixelsAreTwiceAsWideWithSeamRowsBlended) {
    open(1280, 960);
    const auto fb = pattern(320, 200);
    render_graphics(dest_, spans(VideoMode::Graphics320x200), fb.data(), 320, CursorView{},
                    {0, 0, 319, 199}, colours_);
    const auto channel = [](std::uint32_t pixel, int shift) {
        return static_cast<int>((pixel >> shift) & 0xFF);
    };
    for (int y = 0; y < 960; ++y) {
        const int upper = y * 200 / 960;
        // The share of the upper of the two mode rows that may meet in this window row. Window row
        // 4 lies between 800 and 1000 units and mode row 0 ends at 960, so it shows 160/200 of row
        // 0 and 40/200 of row 1.
        const int cover = coverage_200(upper, y, 960);
        for (int x = 0; x < 1280; ++x) {
            const std::uint32_t a = argb(fb[static_cast<std::size_t>(upper * 320 + x / 4)]);
            if (cover == 200) {
                ASSERT_EQ(at(x, y), a) << x << "," << y;
                // Leaving here also keeps the read of the next mode row inside the framebuffer:
                // the last window row is covered in full by mode row 199.
                continue;
            }
            const std::uint32_t b = argb(fb[static_cast<std::size_t>((upper + 1) * 320 + x / 4)]);
            for (const int shift : {0, 8, 16}) {
                const double want =
                    (channel(a, shift) * cover + channel(b, shift) * (200 - cover)) / 200.0;
                // One level of tolerance lets the drawing round its weights and channels in its
                // own way.
                ASSERT_NEAR(channel(at(x, y), shift), want, 1.0) << x << "," << y;
            }
        }
    }
    // One changed pixel: its 4 columns, its own rows (5 to 9 are within it,
    // from 4.8 to 9.6) and the seam rows on either side that it shares.
    fill_window_rect(dest_, {0, 0, 1280, 960}, kUntouched);
    const WindowRect written = render_graphics(dest_, spans(VideoMode::Graphics320x200), fb.data(),
                                               320, CursorView{}, {1, 1, 1, 1}, colours_);
    EXPECT_EQ(written.x, 4);
    EXPECT_EQ(written.w, 4);
    EXPECT_EQ(written.y, 4);
    EXPECT_EQ(written.h, 6);
    EXPECT_EQ(at(4, 3), kUntouched);
    // A seam row mixes two mode rows, so it is checked just for having been written; row 6 below
    // lies wholly in mode row 1 and has its exact colour.
    EXPECT_NE(at(4, 4), kUntouched);
    EXPECT_NE(at(7, 9), kUntouched);
    EXPECT_EQ(at(4, 10), kUntouched);
    EXPECT_EQ(at(8, 6), kUntouched);
    EXPECT_EQ(at(4, 6), argb(fb[320 + 1]));
}

TEST_F(SdlPresent, ShownFrameConvertsOnlyWhatChangedAndShowsTheSame) {
    // After each change the window drawn through the shown frame must be
    // the window a full conversion draws, and what was not changed must
    // not be written at all.
    std::vector<std::uint8_t> cursor_shape(16 * 24, 9);
    cursor_shape[0] = 255;
    struct Case {
        VideoMode mode;
        int width;
        int height;
        int scale;
    };
    for (const Case c : {Case{VideoMode::Graphics640x480, 640, 480, 2},
                         Case{VideoMode::Graphics320x200, 320, 200, 1},
                         Case{VideoMode::Graphics320x200, 320, 200, 2}}) {
        open(640 * c.scale, 480 * c.scale);
        const FrameSpans frame = spans(c.mode);
        const Rect whole{0, 0, c.width - 1, c.height - 1};
        auto fb = pattern(c.width, c.height);
        // Describes what one window holds, so each newly opened window starts with a fresh one.
        ShownFrame shown;
        render_graphics(dest_, frame, fb.data(), c.width, CursorView{}, whole, colours_, &shown);
        EXPECT_TRUE(shown.valid);
        const auto window_now = [&] {
            return std::vector<std::uint32_t>(dest_.pixels,
                                              dest_.pixels + dest_.pitch * dest_.height);
        };
        const std::vector<std::uint32_t> first = window_now();
        // Nothing changed: nothing is written, and no rectangle comes back.
        fill_window_rect(dest_, {0, 0, dest_.width, dest_.height}, kUntouched);
        // The whole picture is offered as changed, so it is the comparison with the shown frame
        // that has to find nothing to do.
        EXPECT_TRUE(
            render_graphics(dest_, frame, fb.data(), c.width, CursorView{}, whole, colours_, &shown)
                .empty());
        const std::vector<std::uint32_t> untouched = window_now();
        // Counts the whole buffer, which works because rows of 32-bit pixels have no padding here:
        // the pitch equals the width.
        EXPECT_EQ(std::count(untouched.begin(), untouched.end(), kUntouched),
                  dest_.pitch * dest_.height);
        std::vector<std::uint32_t> window = first;
        // The marker was painted without the shown frame knowing, and it still describes the first
        // picture. Unless that picture is put back, later draws would skip unchanged pixels and
        // leave the marker standing.
        std::copy(window.begin(), window.end(), dest_.pixels);

        struct Change {
            int x;
            int y;
            int length;
            CursorView cursor;
        };
        const CursorView cursor{true, 40, 30, cursor_shape.data()};
        const CursorView moved{true, 41, 33, cursor_shape.data()};
        // The changes build on each other. Pixels change first, up to a full row; then the cursor
        // appears and moves by (1, 3). Two pixels change under its opaque part, and the last step
        // hides it, which has to bring those two into view.
        for (const Change& change :
             {Change{5, 1, 3, {}}, Change{100, 0, 1, {}}, Change{c.width - 1, c.height - 1, 1, {}},
              Change{0, 10, c.width, {}}, Change{0, 0, 0, cursor}, Change{0, 0, 0, moved},
              Change{50, 34, 2, moved}, Change{0, 0, 0, {}}}) {
            for (int i = 0; i < change.length; ++i) {
                auto& pixel = fb[static_cast<std::size_t>(change.y * c.width + change.x + i)];
                // Adding 1 gives a different index even at 255, which wraps to 0.
                pixel = static_cast<std::uint8_t>(pixel + 1);
            }
            const WindowRect written = render_graphics(dest_, frame, fb.data(), c.width,
                                                       change.cursor, whole, colours_, &shown);
            const std::vector<std::uint32_t> incremental = window_now();
            // Draws over the same window without the shown frame, so it has to come after the
            // incremental picture is copied. Equal results leave the window as the shown frame
            // describes it, ready for the next change.
            render_graphics(dest_, frame, fb.data(), c.width, change.cursor, whole, colours_);
            const std::vector<std::uint32_t> full = window_now();
            ASSERT_TRUE(incremental == full) << "scale " << c.scale << " width " << c.width
                                             << " change at " << change.x << "," << change.y;
            // Whatever differs from before lies in the rectangle returned.
            for (int y = 0; y < dest_.height; ++y) {
                for (int x = 0; x < dest_.width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y * dest_.pitch + x);
                    // Tested one way: the rectangle may hold pixels that did not change, but a
                    // changed pixel outside it would not reach the screen.
                    if (full[i] != window[i]) {
                        ASSERT_TRUE(x >= written.x && x < written.x + written.w && y >= written.y &&
                                    y < written.y + written.h)
                            << x << "," << y << " changed outside the rectangle";
                    }
                }
            }
            window = full;
        }
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

TEST_F(SdlPresent, BlendWeighsEachChannel) {
    struct Case {
        std::uint32_t a;
        std::uint32_t b;
        int weight_b;
        std::uint32_t want;
    };
    // The weight counts in 256ths, so 256 is the second colour alone. At 64, red goes from 0x20 a
    // quarter of the way to 0x60, to 0x30. At 51, 255 gives 204.2 and 50.8, which round to 0xCC
    // and 0x33.
    const Case cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 0, 0xFF000000u},   {0xFF000000u, 0xFFFFFFFFu, 256, 0xFFFFFFFFu},
        {0xFF000000u, 0xFFFFFFFFu, 128, 0xFF808080u}, {0xFF204060u, 0xFF6040A0u, 64, 0xFF304070u},
        {0x00FF0000u, 0x0000FF00u, 51, 0x00CC3300u},  {0x000000FFu, 0x00FF0000u, 205, 0x00CC0033u},
    };
    // Rows longer than a vector and of an odd length, blended between 5
    // and 30 only.
    constexpr int kLength = 37;
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out(kLength, c.a);
        const std::vector<std::uint32_t> below(kLength, c.b);
        // Blends in place: out holds the first colour and receives the result. The end is not
        // included, so 25 pixels change, a count that leaves a remainder after groups of 4 or 8.
        blend_rows(below.data(), 5, 30, c.weight_b, out.data());
        for (int p = 0; p < kLength; ++p) {
            EXPECT_EQ(out[static_cast<std::size_t>(p)], p >= 5 && p < 30 ? c.want : c.a)
                << std::hex << c.a << " " << c.b << " " << std::dec << c.weight_b << " at " << p;
        }
    }
}

TEST_F(SdlPresent, TextCellsShowGlyphBitsInTheirColoursWithTheUnderlineCursor) {
    open(640, 480);
    std::vector<std::uint8_t> font(256 * 16, 0);
    for (int g = 0; g < 16; ++g) {
        // One byte per glyph row with the leftmost pixel in the top bit. The letter becomes a
        // diagonal, so a wrong row or mirrored bits show: row 0 lights column 0 and row 9 column
        // 1.
        font[static_cast<std::size_t>('A' * 16 + g)] = static_cast<std::uint8_t>(0x80u >> (g % 8));
    }
    std::array<TextCell, kTextColumns * kTextRows> cells{};
    // The low four bits pick the colour of the glyph and the high four the background, with the
    // top bit as part of the colour: 0xF0 has background 15.
    cells[2 * 80 + 5] = {'A', 0x1E}; // yellow on blue
    cells[2 * 80 + 6] = {'A', 0xF0}; // black on bright white
    const FrameSpans frame = spans(VideoMode::Text);
    const ModeMap map = mode_map(VideoMode::Text, view_);
    const TextCursor cursor{true, 2, 6};
    // Draws text row 2, columns 5 to 6 with both included. The cursor stands in column 6, so the
    // first cell also shows that it does not spread.
    const WindowRect written =
        render_text_cells(dest_, frame, cells, 2, 5, 6, cursor, font.data(), colours_);
    EXPECT_EQ(written.x, 40);
    EXPECT_EQ(written.w, 16);
    EXPECT_EQ(written.y, map.y.window_start(32));
    EXPECT_EQ(written.h, map.y.window_start(48) - map.y.window_start(32));
    for (int y = written.y; y < written.y + written.h; ++y) {
        // Text row 2 starts at pixel row 2 * 16 = 32, so this is the row within the glyph.
        const int g = map.y.source_at(y) - 32;
        for (int x = 40; x < 56; ++x) {
            const bool second = x >= 48;
            // The cursor lights the full width of its rows in the cell's own glyph colour.
            const bool bit =
                (x % 8) == g % 8 || (second && g >= kCursorFirstRow && g <= kCursorLastRow);
            const int expected = second ? (bit ? 0x0 : 0xF) : (bit ? 0xE : 0x1);
            ASSERT_EQ(at(x, y), argb(expected)) << x << "," << y;
        }
    }
    EXPECT_EQ(at(39, written.y), kUntouched);
    EXPECT_EQ(at(56, written.y), kUntouched);
}

TEST_F(SdlPresent, BorderFillsTheAreaAroundTheText) {
    open(1920, 1080); // scale 2 at (320, 60)
    const FrameSpans frame = spans(VideoMode::Text);
    render_text_border(dest_, view_, frame, argb(3));
    const int text_top = frame.y.start[0];
    // One entry past the last of the 400 rows, which gives the end of the text. At scale 2 the
    // text is 800 of the area's 960 rows high, leaving 80 above and 80 below.
    const int text_bottom = frame.y.start[400];
    EXPECT_EQ(text_top, 60 + 80);
    EXPECT_EQ(text_bottom, 60 + 80 + 800);
    // The first column of the area, one inside and the last; the columns just outside are checked
    // after the loop.
    for (const int x : {320, 700, 1599}) {
        EXPECT_EQ(at(x, 60), argb(3));
        EXPECT_EQ(at(x, text_top - 1), argb(3));
        EXPECT_EQ(at(x, text_top), kUntouched);
        EXPECT_EQ(at(x, text_bottom - 1), kUntouched);
        EXPECT_EQ(at(x, text_bottom), argb(3));
        EXPECT_EQ(at(x, 1019), argb(3));
        EXPECT_EQ(at(x, 1020), kUntouched); // black bars belong to the window
        EXPECT_EQ(at(x, 59), kUntouched);
    }
    EXPECT_EQ(at(319, 60), kUntouched);
    EXPECT_EQ(at(1600, 60), kUntouched);
}

} // namespace
} // namespace pixmora::draw
