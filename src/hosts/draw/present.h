// Turning the machine's screen into window pixels: indexed colours through
// a 256-entry table in the window's pixel format, scaled by the view's
// spans (nearest, with blended seam rows where an axis is sharp), for a
// changed rectangle at a time.
#pragma once

#include "hosts/draw/view.h"
#include "platform/console_host.h"
#include "platform/picture_palette.h"
#include "platform/screen_host.h"

#include <array>
#include <cstdint>

namespace pixmora::draw {

// 32-bit window pixels; pitch in pixels.
struct WindowPixels {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

using ColourTable = std::array<std::uint32_t, 256>;

// The weight of a whole window pixel in a blend.
constexpr int kBlendWhole = 256;

// Where each mode pixel of one axis starts in the window, clamped to it:
// mode pixel s covers [start[s], start[s + 1]) in its own colour, but for
// a seam pixel: where seam[s] is not 0, window pixel start[s] - 1 shows
// mode pixels s - 1 and s blended, s - 1 weighing seam[s] / kBlendWhole.
// Only sharp axes have seams, and only seams that lie in the window.
struct Spans {
    std::array<int, kMaxScreenWidth + 1> start{};
    std::array<std::uint16_t, kMaxScreenWidth + 1> seam{};
    int length = 0;
    // Every mode pixel is this many window pixels wide and none is cut off
    // or blended (0 when they differ), which allows a faster copy.
    int uniform = 0;
    // The window pixels showing mode pixel s in its own colour alone.
    int pure_begin(int s) const { return start[s]; }
    int pure_end(int s) const { return start[s + 1] - (seam[s + 1] != 0 ? 1 : 0); }
};
Spans spans_for(const AxisMap& axis, int window_extent);

// Blends window pixels begin..end - 1 of row below into row out, channel by
// channel (8-bit channels in 32-bit pixels), below weighing weight and out
// kBlendWhole - weight.
void blend_rows(const std::uint32_t* below, int begin, int end, int weight, std::uint32_t* out);

struct FrameSpans {
    Spans x;
    Spans y;
};
FrameSpans frame_spans(const ModeMap& map, const WindowPixels& dest);

// A window rectangle, x and y inclusive of the start, exclusive of the end.
struct WindowRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Whether the pointer shows one of its own pixels at screen pixel (x, y).
bool pointer_covers(const CursorView& cursor, int x, int y);

// Fills a window rectangle (clipped) with one colour.
void fill_window_rect(const WindowPixels& dest, WindowRect rect, std::uint32_t colour);

// Areas of the screen whose indices are drawn through a table of their own
// (the picture's palette); the pointer over them keeps the main table's
// colours. No table, or no areas: the main table everywhere.
struct ColourAreas {
    const ColourTable* colours = nullptr;
    std::array<Rect, PicturePalette::kMaxAreas> areas{};
    int count = 0;
};

// What the window shows of a graphics mode, index by index with the
// cursor in it, so that a present converts only the pixels that changed.
struct ShownFrame {
    std::array<std::uint8_t, kMaxScreenWidth * kMaxScreenHeight> indices{};
    // False while the window may show anything else: everything is
    // converted until a present of the whole screen.
    bool valid = false;
};

// Draws the area of a graphics mode's framebuffer (width fb_width), with
// the cursor over it where visible, the areas of own through their table;
// returns the window rectangle written.
// Given a shown frame, only what differs from it in the area is converted
// (and the frame is brought up to date), so an unchanged area writes
// nothing and returns an empty rectangle; the part of `always` in the area
// is converted whether or not it differs (the window shows more there than
// the frame knows of: cell-grid lines, or the pointer over them).
WindowRect render_graphics(const WindowPixels& dest, const FrameSpans& spans,
                           const std::uint8_t* framebuffer, int fb_width, const CursorView& cursor,
                           Rect area, const ColourTable& colours, ShownFrame* shown = nullptr,
                           const Rect& always = Rect{}, const ColourAreas& own = {});

// The text cursor as it is drawn now.
struct TextCursor {
    bool shown = false; // in its visible blink phase and on the screen
    int row = 0;        // 0-based cell
    int column = 0;
};
// The underline's glyph rows, as a VGA card sets them for 16-row cells.
constexpr int kCursorFirstRow = 13;
constexpr int kCursorLastRow = 14;

// Draws cells column1..column2 of one text row (0-based) with the 8 x 16
// font; returns the window rectangle written.
WindowRect render_text_cells(const WindowPixels& dest, const FrameSpans& spans,
                             const std::array<TextCell, kTextColumns * kTextRows>& cells, int row,
                             int column1, int column2, const TextCursor& cursor,
                             const std::uint8_t* font8x16, const ColourTable& colours);

// Fills the area outside the text with the border colour.
void render_text_border(const WindowPixels& dest, const View& view, const FrameSpans& spans,
                        std::uint32_t colour);

// The console's text cursor as it is drawn since_s seconds after the host
// started: on for 8 frames of a 70 Hz text mode, then off for 8.
TextCursor text_cursor_at(double since_s);
bool same_cursor(const TextCursor& a, const TextCursor& b);
// When the cursor next turns on or off, in seconds after the start.
double next_cursor_blink_s(double since_s);

// The text screen as a host shows it, so that a present draws only what
// changed.
struct ShownText {
    std::array<TextCell, kTextColumns * kTextRows> cells{};
    TextCursor cursor;
    int border = -1;
};

// The window rectangles one text present wrote: the border and a run of
// cells in each row at most.
struct TextRects {
    std::array<WindowRect, kTextRows + 1> rects{};
    int count = 0;
};

// Draws what changed on the console's text screen since shown (all of it
// when full) and brings shown up to date.
TextRects render_text_changes(const WindowPixels& dest, const View& view, const FrameSpans& spans,
                              const ColourTable& colours, bool full, double since_s,
                              ShownText& shown);

} // namespace pixmora::draw
