/*
 * Blends the colours that neighbouring frames give to cells into window pixels that are already
 * drawn. onion_colours prepares a tinted table for each neighbour; draw_onion_skin clips the area,
 * finds the cell under each screen pixel and has onion_pixel mix its colour, starting from the
 * framebuffer's index and not from the window pixel. A screen row is worked out as one line of
 * window pixels, which is then copied to its window rows. onion_skin_change compares two skins and
 * gives the rectangle to draw again.
 */
#include "hosts/draw/onion_skin.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace pixmora::draw {

namespace {

// The palette's red and blue that tint the frames before and after, half
// of the way.
constexpr std::uint8_t kBeforeTint = 40;
constexpr std::uint8_t kAfterTint = 32;
constexpr int kTintWeight = 128;
// How much of a frame's tinted colour shows over the screen's.
constexpr int kOnionWeight = 96;

// An index past the end counts as colour 0, so an empty or short list reads as cells with nothing
// to show.
std::uint8_t cell_colour(const std::vector<std::uint8_t>& colours, std::size_t index) {
    return index < colours.size() ? colours[index] : 0;
}

// The corners are inclusive, hence the - 1 on the far edges, which are also cut off at the area's
// own. With area.x1 at 100 and cells 8 wide, columns 2 to 3 give x from 116 to 131.
Rect cell_rect(const OnionSkin& skin, int c1, int r1, int c2, int r2) {
    return {skin.area.x1 + c1 * skin.cell_width, skin.area.y1 + r1 * skin.cell_height,
            std::min(skin.area.x2, skin.area.x1 + (c2 + 1) * skin.cell_width - 1),
            std::min(skin.area.y2, skin.area.y1 + (r2 + 1) * skin.cell_height - 1)};
}

} // namespace

// Two channels are multiplied in one word, since the mask leaves eight free bits above each. The
// weights add up to 256, so a sum is at most 255 * 256 and cannot carry into the next channel; a
// weight outside 0 to 256 would break that. A channel of 200 blended with 40 at weight 96 gives
// (200 * 160 + 40 * 96) / 256 = 140.
std::uint32_t blend(std::uint32_t colour, std::uint32_t other, int weight) {
    const auto w = static_cast<std::uint32_t>(weight);
    const std::uint32_t keep = 256U - w;
    const std::uint32_t red_blue =
        (((colour & 0xFF00FFU) * keep + (other & 0xFF00FFU) * w) >> 8U) & 0xFF00FFU;
    // These channels are moved down before the multiplication, so the results land in their final
    // bytes and the mask only has to drop the fractions.
    const std::uint32_t alpha_green =
        ((((colour >> 8U) & 0xFF00FFU) * keep + ((other >> 8U) & 0xFF00FFU) * w)) & 0xFF00FF00U;
    return red_blue | alpha_green;
}

// The tints derive from the colour table, so they have to be built again when it changes. Entry 0
// is filled too, though onion_pixel never looks it up.
OnionColours onion_colours(const ColourTable& colours) {
    OnionColours tints;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        tints.before[i] = blend(colours[i], colours[kBeforeTint], kTintWeight);
        tints.after[i] = blend(colours[i], colours[kAfterTint], kTintWeight);
    }
    return tints;
}

// The after frame is blended over the result of the before frame, so the order matters: where both
// have a colour, the shares out of 256 are about 100 for the screen, 60 for before and 96 for
// after.
std::uint32_t onion_pixel(const ColourTable& colours, const OnionColours& tints, std::uint8_t under,
                          std::uint8_t before, std::uint8_t after) {
    std::uint32_t colour = colours[under];
    if (before != 0) {
        colour = blend(colour, tints.before[before], kOnionWeight);
    }
    if (after != 0) {
        colour = blend(colour, tints.after[after], kOnionWeight);
    }
    return colour;
}

void draw_onion_skin(const WindowPixels& dest, const FrameSpans& spans, const OnionSkin& skin,
                     const std::uint8_t* framebuffer, int fb_width, const CursorView& cursor,
                     Rect area, const ColourTable& colours, const OnionColours& tints) {
    if (!skin.shown()) {
        return;
    }
    const Rect& s = skin.area;
    const int x1 = std::max({area.x1, s.x1, 0});
    const int y1 = std::max({area.y1, s.y1, 0});
    // The last column and row of cells bound the area too. Cells are stored column by column, so a
    // row past skin.rows would pick up cells of the next column.
    const int x2 =
        std::min({area.x2, s.x2, spans.x.length - 1, s.x1 + skin.columns * skin.cell_width - 1});
    const int y2 =
        std::min({area.y2, s.y2, spans.y.length - 1, s.y1 + skin.rows * skin.cell_height - 1});
    if (x1 > x2 || y1 > y2) {
        return;
    }
    // The cell of each screen column, looked up once.
    std::array<int, kMaxScreenWidth> column_of{};
    for (int x = x1; x <= x2; ++x) {
        column_of[static_cast<std::size_t>(x)] = (x - s.x1) / skin.cell_width;
    }
    const auto rows = static_cast<std::size_t>(skin.rows);
    std::array<std::uint32_t, kMaxScreenWidth> row_colours{};
    std::array<bool, kMaxScreenWidth> drawn{};
    // line holds just the window pixels of columns x1 to x2, so base is taken off a window column
    // to index it.
    const int base = spans.x.start[x1];
    std::vector<std::uint32_t> line(static_cast<std::size_t>(spans.x.start[x2 + 1] - base));
    std::array<std::pair<int, int>, kMaxScreenWidth> runs{};
    std::size_t run_count = 0;
    // Works out a screen row's onion skin into drawn, row_colours and line;
    // whether any pixel of it shows one.
    const auto screen_row = [&](const std::uint8_t* indices, std::size_t r, bool pointer, int y) {
        bool any = false;
        // A cell's columns at a time: its frames' colours are the same
        // across it, and so mostly is the screen under it, so a pixel's
        // colour is worked out again only where the index under it changes.
        for (int x = x1; x <= x2;) {
            const int column = column_of[static_cast<std::size_t>(x)];
            const int run_end = std::min(x2, s.x1 + (column + 1) * skin.cell_width - 1);
            const std::size_t cell = static_cast<std::size_t>(column) * rows + r;
            const std::uint8_t before = cell_colour(skin.before, cell);
            const std::uint8_t after = cell_colour(skin.after, cell);
            if (before == 0 && after == 0) {
                // drawn is reused from row to row, so skipped cells must be cleared or pixels of
                // an earlier row would show here.
                std::fill(drawn.begin() + x, drawn.begin() + run_end + 1, false);
                x = run_end + 1;
                continue;
            }
            // No index equals -1, so the first drawn pixel of each cell has its colour worked out
            // and none is carried over from the cell before.
            int under = -1;
            std::uint32_t colour = 0;
            for (; x <= run_end; ++x) {
                const bool draw = !(pointer && pointer_covers(cursor, x, y));
                drawn[static_cast<std::size_t>(x)] = draw;
                if (draw) {
                    if (indices[x] != under) {
                        under = indices[x];
                        colour = onion_pixel(colours, tints, indices[x], before, after);
                    }
                    row_colours[static_cast<std::size_t>(x)] = colour;
                    any = true;
                }
            }
        }
        // The screen row in window pixels, a run of one colour at a time,
        // for each window row of it to copy.
        for (int x = x1; x <= x2;) {
            const auto at = static_cast<std::size_t>(x);
            if (!drawn[at]) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end <= x2 && drawn[static_cast<std::size_t>(end)] &&
                   row_colours[static_cast<std::size_t>(end)] == row_colours[at]) {
                ++end;
            }
            std::fill(line.begin() + (spans.x.start[x] - base),
                      line.begin() + (spans.x.start[end] - base), row_colours[at]);
            x = end;
        }
        // The runs of drawn pixels, as window columns.
        run_count = 0;
        for (int x = x1; x <= x2;) {
            if (!drawn[static_cast<std::size_t>(x)]) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end <= x2 && drawn[static_cast<std::size_t>(end)]) {
                ++end;
            }
            // Unlike the fills above, a run here may hold several colours, so a window row takes
            // one copy for each unbroken stretch.
            runs[run_count++] = {spans.x.start[x], spans.x.start[end]};
            x = end;
        }
        return any;
    };
    // A screen row the same as the one above it in the same cells, the
    // pointer on neither, shows the same onion skin: the zoom box's cells
    // are mostly four rows of one colour.
    bool any = false;
    // Neither start value can match a real row above, so the first row is always worked out, and
    // the row before it, which may lie outside the framebuffer, is not read.
    bool pointer_above = true;
    std::size_t cells_above = rows;
    for (int y = y1; y <= y2; ++y) {
        const std::uint8_t* indices = framebuffer + static_cast<std::ptrdiff_t>(y) * fb_width;
        const auto r = static_cast<std::size_t>((y - s.y1) / skin.cell_height);
        const bool pointer = cursor.visible && cursor.pixels != nullptr && y >= cursor.y &&
                             y < cursor.y + kCursorViewHeight;
        const bool as_above = !pointer && !pointer_above && r == cells_above &&
                              std::memcmp(indices + x1, indices - fb_width + x1,
                                          static_cast<std::size_t>(x2 - x1 + 1)) == 0;
        pointer_above = pointer;
        cells_above = r;
        // For a repeated row, any, line and runs still hold what the last worked-out row left in
        // them.
        if (!as_above) {
            any = screen_row(indices, r, pointer, y);
        }
        if (!any) {
            continue;
        }
        for (int wy = spans.y.start[y]; wy < spans.y.start[y + 1]; ++wy) {
            std::uint32_t* row = dest.pixels + static_cast<std::ptrdiff_t>(wy) * dest.pitch;
            for (std::size_t n = 0; n < run_count; ++n) {
                const auto [from, to] = runs[n];
                std::copy(line.begin() + (from - base), line.begin() + (to - base), row + from);
            }
        }
    }
}

Rect onion_skin_change(const OnionSkin& a, const OnionSkin& b) {
    if (!a.shown() && !b.shown()) {
        return {};
    }
    if (!a.shown() || !b.shown() || a.area != b.area || a.cell_width != b.cell_width ||
        a.cell_height != b.cell_height || a.columns != b.columns || a.rows != b.rows) {
        // A skin that is not shown adds nothing: both x and y then take the shown one's area, so
        // the result is that area alone.
        const Rect& x = a.shown() ? a.area : b.area;
        const Rect& y = b.shown() ? b.area : a.area;
        return {std::min(x.x1, y.x1), std::min(x.y1, y.y1), std::max(x.x2, y.x2),
                std::max(x.y2, y.y2)};
    }
    // The bounds start inside out, so c2 stays -1 when no cell differs. cell counts rows within a
    // column, the same order in which draw_onion_skin indexes the lists.
    int c1 = a.columns;
    int r1 = a.rows;
    int c2 = -1;
    int r2 = -1;
    std::size_t cell = 0;
    for (int c = 0; c < a.columns; ++c) {
        for (int r = 0; r < a.rows; ++r, ++cell) {
            if (cell_colour(a.before, cell) != cell_colour(b.before, cell) ||
                cell_colour(a.after, cell) != cell_colour(b.after, cell)) {
                c1 = std::min(c1, c);
                r1 = std::min(r1, r);
                c2 = std::max(c2, c);
                r2 = std::max(r2, r);
            }
        }
    }
    return c2 < 0 ? Rect{} : cell_rect(a, c1, r1, c2, r2);
}

} // namespace pixmora::draw
