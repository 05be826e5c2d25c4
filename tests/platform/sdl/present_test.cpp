/*
 * Draws framebuffers, text cells and borders into an off-screen SDL surface and compares the
 * resulting pixels with colours computed independently. Each test first calls open(), which
 * creates the surface, the palette table, the canvas over the surface's memory and the view for
 * that window size. The spans for a video mode are then derived from that view and handed to the
 * render function. Every canvas starts in a marker colour, so a test can also prove which pixels
 * were left alone.
 */
#include "platform/console_host.h"
#include "platform/palette.h"
#include "platform/screen_host.h"
#include "platform/sdl/present.h"

#include <SDL.h>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace pixmora::sdl {
namespace {

// A made-up palette whose entries all differ, so a wrong index shows.
Rgb test_rgb(int i) {
    // Red equals the index, which alone keeps all 256 entries distinct; blue wraps, so entry 200
    // is {200, 55, 120}.
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>((i * 7) & 255)};
}

// Packs an entry as the ARGB8888 surface stores it, with opaque alpha: entry 3 is {3, 252, 21},
// giving 0xFF03FC15.
std::uint32_t argb(int i) {
    const Rgb c = test_rgb(i);
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// Its top byte is 0x12 while argb() always yields 0xFF there, so no palette colour can be mistaken
// for it.
constexpr std::uint32_t kUntouched = 0x12345678;

class SdlPresent : public ::testing::Test {
  protected:
    // Call once per test, before at() or spans(): TearDown() frees only the surface held last.
    void open(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        for (int i = 0; i < 256; ++i) {
            const Rgb c = test_rgb(i);
            colours_[i] = SDL_MapRGB(surface_->format, c.r, c.g, c.b);
        }
        // SDL gives the pitch in bytes, the canvas counts 32-bit pixels, hence the division by 4.
        canvas_ = {static_cast<std::uint32_t*>(surface_->pixels), surface_->pitch / 4, width,
                   height};
        fill_canvas(canvas_, {0, 0, width, height}, kUntouched);
        view_ = view_for_window(width, height);
    }
    void TearDown() override { SDL_FreeSurface(surface_); }

    // Rows are stepped by pitch, not width, since a surface row may carry padding.
    std::uint32_t at(int x, int y) const {
        return canvas_.pixels[static_cast<std::ptrdiff_t>(y) * canvas_.pitch + x];
    }
    FrameSpans spans(VideoMode mode) const { return frame_spans(mode_map(mode, view_), canvas_); }

    SDL_Surface* surface_ = nullptr;
    // Points into the memory of surface_ and must not be used once that is freed.
    Canvas canvas_;
    ColourTable colours_{};
    View view_;
};

// At the sizes used here a step right adds 7 to 103 and a step down 13 to 141 before wrapping, so
// direct neighbours always differ and sampling one pixel off shows.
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
    // The changed area is given as inclusive corners, while the returned rectangle has a width and
    // height.
    const PixelRect written = render_graphics(canvas_, spans(VideoMode::Graphics640x480), fb.data(),
                                              640, CursorView{}, {0, 0, 639, 479}, colours_);
    EXPECT_EQ(written.x, 0);
    EXPECT_EQ(written.y, 0);
    EXPECT_EQ(written.w, 1280);
    EXPECT_EQ(written.h, 960);
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            ASSERT_EQ(at(x, y), argb(fb[static_cast<std::size_t>((y / 2) * 640 + x / 2)]))
                << x << "," << y;
        }
    }
}

TEST_F(SdlPresent, ChangedCellIsAllThatIsWritten) {
    open(1920, 1080); // scale 2 at (320, 60)
    const auto fb = pattern(640, 480);
    // Columns 100 to 103 are 4 pixels, so 8 window pixels starting at 320 + 2 * 100 = 520; the
    // rows likewise start at 60 + 2 * 50 = 160.
    const PixelRect written = render_graphics(canvas_, spans(VideoMode::Graphics640x480), fb.data(),
                                              640, CursorView{}, {100, 50, 103, 53}, colours_);
    EXPECT_EQ(written.x, 320 + 200);
    EXPECT_EQ(written.y, 60 + 100);
    EXPECT_EQ(written.w, 8);
    EXPECT_EQ(written.h, 8);
    // The two-pixel margin catches writing that spills over the edge.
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
            // 255 marks a transparent cursor pixel; the others run from 200 to 223 and cannot
            // collide with it.
            shape[static_cast<std::size_t>(r * 16 + c)] =
                (r + c) % 3 == 0 ? 255 : static_cast<std::uint8_t>(200 + r);
        }
    }
    // The second position overhangs the right and bottom edges, the third the left and top. The
    // canvas is not refilled between them, so each full redraw must also erase the previous
    // cursor.
    for (const auto& [cx, cy] : {std::pair{10, 20}, std::pair{630, 470}, std::pair{-5, -3}}) {
        const CursorView cursor{true, cx, cy, shape.data()};
        render_graphics(canvas_, spans(VideoMode::Graphics640x480), fb.data(), 640, cursor,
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
    render_graphics(canvas_, spans(VideoMode::Graphics640x480), fb.data(), 640, hidden,
                    {0, 0, 639, 479}, colours_);
    // A visible cursor would put shape row 0, column 1 here, which is 200; the framebuffer holds
    // 125.
    EXPECT_EQ(at(11, 20), argb(fb[20 * 640 + 11]));
}

TEST_F(SdlPresent, LowResolutionPixelsAreTwiceAsWideAndNearestRowsTall) {
    open(1280, 960);
    const auto fb = pattern(320, 200);
    render_graphics(canvas_, spans(VideoMode::Graphics320x200), fb.data(), 320, CursorView{},
                    {0, 0, 319, 199}, colours_);
    for (int y = 0; y < 960; ++y) {
        // Samples at the middle of the window row: y = 4 gives 1800 / 1920 = 0 and y = 5 gives
        // 2200 / 1920 = 1.
        const int row = (2 * y + 1) * 200 / (2 * 960);
        for (int x = 0; x < 1280; ++x) {
            ASSERT_EQ(at(x, y), argb(fb[static_cast<std::size_t>(row * 320 + x / 4)]))
                << x << "," << y;
        }
    }
    // One changed pixel: its 4 columns and the 4 or 5 rows of its row.
    const PixelRect written = render_graphics(canvas_, spans(VideoMode::Graphics320x200), fb.data(),
                                              320, CursorView{}, {1, 1, 1, 1}, colours_);
    EXPECT_EQ(written.x, 4);
    EXPECT_EQ(written.w, 4);
    // Source row 1 covers window rows 5 to 9, because y = 10 already gives 4200 / 1920 = 2.
    EXPECT_EQ(written.y, 5);
    EXPECT_EQ(written.h, 5);
}

TEST_F(SdlPresent, TextCellsShowGlyphBitsInTheirColoursWithTheUnderlineCursor) {
    open(640, 480);
    std::vector<std::uint8_t> font(256 * 16, 0);
    for (int g = 0; g < 16; ++g) {
        // One lit bit per glyph row, moving right from the leftmost column and starting again at
        // row 8, so mirrored or shifted glyphs show.
        font[static_cast<std::size_t>('A' * 16 + g)] = static_cast<std::uint8_t>(0x80u >> (g % 8));
    }
    std::array<TextCell, kTextColumns * kTextRows> cells{};
    // The low four bits of the attribute are the foreground, the high four the background: 0x1E is
    // 14 on 1.
    cells[2 * 80 + 5] = {'A', 0x1E}; // yellow on blue
    cells[2 * 80 + 6] = {'A', 0xF0}; // black on bright white
    const FrameSpans frame = spans(VideoMode::Text);
    const ModeMap map = mode_map(VideoMode::Text, view_);
    const TextCursor cursor{true, 2, 6};
    const PixelRect written =
        render_text_cells(canvas_, frame, cells, 2, 5, 6, cursor, font.data(), colours_);
    EXPECT_EQ(written.x, 40);
    EXPECT_EQ(written.w, 16);
    EXPECT_EQ(written.y, map.y.window_start(32));
    EXPECT_EQ(written.h, map.y.window_start(48) - map.y.window_start(32));
    for (int y = written.y; y < written.y + written.h; ++y) {
        const int g = map.y.source_at(y) - 32;
        for (int x = 40; x < 56; ++x) {
            const bool second = x >= 48;
            // The cursor lights whole glyph rows in the second cell's foreground. In row 3 the
            // glyph lights x = 43 and x = 51.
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
    render_text_border(canvas_, view_, frame, argb(3));
    // Entry 400 is one past the last of the 25 * 16 text lines, so it marks where the lower border
    // begins.
    const int text_top = frame.y.start[0];
    const int text_bottom = frame.y.start[400];
    EXPECT_EQ(text_top, 60 + 17);
    EXPECT_EQ(text_bottom, 60 + 17 + 925);
    // The first, an inner and the last column of the 1280-pixel picture. The border is 17 rows
    // above the text and 1020 - 1002 = 18 below.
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
} // namespace pixmora::sdl
