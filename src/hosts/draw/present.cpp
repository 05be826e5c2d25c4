/*
 * Turns a screen of palette indices, or a grid of text cells, into 32-bit window pixels. spans_for
 * first works out which window pixels each mode pixel covers on an axis, and the drawing code
 * takes its positions from those spans. render_graphics compares each row with the kept
 * ShownFrame, converts the columns that changed, and afterwards blends the window rows that
 * straddle two mode rows. render_text_changes does the same job for text against ShownText,
 * through render_text_border and render_text_cells. Both report the window area they covered.
 */
#include "hosts/draw/present.h"

#include "platform/console_host.h"
#include "platform/font_data.h"
#include "platform/screen_host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace pixmora::draw {

namespace {

// row_with_cursor steps through the pointer's pixels with these sizes, while pointer_covers uses
// the kCursorView ones. The two sets must agree, or the pointer would be tested at other pixels
// than it is drawn.
constexpr int kCursorWidth = 16;
constexpr int kCursorHeight = 24;
constexpr std::uint8_t kCursorTransparent = 255;

// Converts count indices into window pixels, each pixel Width wide.
template <int Width>
void convert_run(const std::uint8_t* indices, int count, const ColourTable& colours,
                 std::uint32_t* out) {
    int i = 0;
    // Four indices per load keeps the loop on the table look-ups.
    for (; i + 4 <= count; i += 4) {
        std::uint32_t four = 0;
        // memcpy allows the load at any alignment. The shift below takes index i + j from byte j
        // counted from the low end, which is memory order on a little-endian machine.
        std::memcpy(&four, indices + i, sizeof four);
        for (int j = 0; j < 4; ++j) {
            const std::uint32_t colour = colours[(four >> (8 * j)) & 0xFF];
            for (int k = 0; k < Width; ++k) {
                out[(i + j) * Width + k] = colour;
            }
        }
    }
    // The last one to three indices, which do not fill a load of four.
    for (; i < count; ++i) {
        const std::uint32_t colour = colours[indices[i]];
        for (int k = 0; k < Width; ++k) {
            out[i * Width + k] = colour;
        }
    }
}

// One row of mode pixels x1..x2 onto the window row out.
void convert_row(const std::uint8_t* indices, int x1, int x2, const Spans& spans,
                 const ColourTable& colours, std::uint32_t* out) {
    // indices begins at mode pixel x1, while out is the start of the whole window row, so only the
    // output is moved along by start[x1]. Widths 1 to 4 have loops of their own with the width
    // fixed at compile time; any other width, and 0 for spans of mixed width, goes through the
    // start table pixel by pixel.
    const int count = x2 - x1 + 1;
    std::uint32_t* first = out + spans.start[x1];
    switch (spans.uniform) {
    case 1:
        convert_run<1>(indices, count, colours, first);
        return;
    case 2:
        convert_run<2>(indices, count, colours, first);
        return;
    case 3:
        convert_run<3>(indices, count, colours, first);
        return;
    case 4:
        convert_run<4>(indices, count, colours, first);
        return;
    default:
        break;
    }
    for (int x = x1; x <= x2; ++x) {
        const std::uint32_t colour = colours[indices[x - x1]];
        const int end = spans.start[x + 1];
        for (int p = spans.start[x]; p < end; ++p) {
            out[p] = colour;
        }
    }
}

// The indices of framebuffer row y from x1 to x2, with the cursor drawn
// over them where it lies on the row (in row, which is then returned).
const std::uint8_t* row_with_cursor(const std::uint8_t* framebuffer, int fb_width, int y, int x1,
                                    int x2, const CursorView& cursor,
                                    std::array<std::uint8_t, kMaxScreenWidth>& row) {
    // Where the cursor misses the row, the result points into the framebuffer and nothing is
    // copied. Otherwise it points into row, so it holds only until row is used for the next call.
    const std::uint8_t* indices = framebuffer + static_cast<std::ptrdiff_t>(y) * fb_width + x1;
    if (!cursor.visible || cursor.pixels == nullptr || y < cursor.y ||
        y >= cursor.y + kCursorHeight || cursor.x > x2 || cursor.x + kCursorWidth <= x1) {
        return indices;
    }
    std::memcpy(row.data(), indices, static_cast<std::size_t>(x2 - x1 + 1));
    const std::uint8_t* shape = cursor.pixels + (y - cursor.y) * kCursorWidth;
    const int from = std::max(x1, cursor.x);
    const int to = std::min(x2, cursor.x + kCursorWidth - 1);
    for (int x = from; x <= to; ++x) {
        const std::uint8_t c = shape[x - cursor.x];
        if (c != kCursorTransparent) {
            row[x - x1] = c;
        }
    }
    return row.data();
}

// Copies the first window row of a span down over the rest of its rows.
void repeat_row(const WindowPixels& dest, int first_row, int end_row, int x_begin, int x_end) {
    // The first row must be complete between x_begin and x_end before this is called. A span of
    // one row or none copies nothing.
    const std::uint32_t* source = dest.pixels + static_cast<std::ptrdiff_t>(first_row) * dest.pitch;
    const std::size_t bytes = static_cast<std::size_t>(x_end - x_begin) * sizeof(std::uint32_t);
    for (int r = first_row + 1; r < end_row; ++r) {
        std::memcpy(dest.pixels + static_cast<std::ptrdiff_t>(r) * dest.pitch + x_begin,
                    source + x_begin, bytes);
    }
}

// A run of mode columns, first to last inclusive (empty when first > last).
struct Columns {
    int first = 0;
    int last = -1;
};

// The columns x1..x2 where a row's indices differ from what is shown,
// from the first difference to the last; compared eight bytes at a time.
Columns differing_columns(const std::uint8_t* now, const std::uint8_t* kept, int x1, int x2) {
    const int count = x2 - x1 + 1;
    // Besides being the quick way out for an unchanged row, this proves that some byte differs,
    // which is what stops the byte loops below without a check of their own.
    if (std::memcmp(now, kept, static_cast<std::size_t>(count)) == 0) {
        return {x1, x1 - 1};
    }
    const auto word = [](const std::uint8_t* p) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    int begin = 0;
    // With x1 at 0, 640 columns and differences at 100 and 205, begin goes by eights to 96 and
    // then by ones to 100. end comes down by eights to 208, where the word 200 to 207 differs, and
    // then by ones to 206, giving columns 100 to 205.
    while (begin + 8 <= count && word(now + begin) == word(kept + begin)) {
        begin += 8;
    }
    while (now[begin] == kept[begin]) {
        ++begin;
    }
    int end = count;
    // Keeping end - 8 at or above begin stops the load from reaching back over columns already
    // passed.
    while (end - 8 >= begin && word(now + end - 8) == word(kept + end - 8)) {
        end -= 8;
    }
    while (now[end - 1] == kept[end - 1]) {
        --end;
    }
    return {x1 + begin, x1 + end - 1};
}

// The window area that changed: mode columns first..last and window rows
// top..bottom - 1.
struct ChangedBox {
    // Starts with first beyond last, which is what empty tests; top and bottom mean nothing until
    // the first add.
    int first = kMaxScreenWidth;
    int last = -1;
    int top = 0;
    int bottom = 0;
    bool empty() const { return first > last; }
    void add(const Columns& columns, int row_top, int row_bottom) {
        // The first rows added replace top outright, since its initial 0 would otherwise win every
        // min and stretch the box to the top of the window.
        if (empty()) {
            top = row_top;
            bottom = row_bottom;
        }
        first = std::min(first, columns.first);
        last = std::max(last, columns.last);
        top = std::min(top, row_top);
        bottom = std::max(bottom, row_bottom);
    }
};

// Mode pixels x1..x2 of row y (their indices from x1 on, the cursor in
// them) onto the window row out: every run of them in an area of its own
// through that area's table, but for the pointer's pixels.
void convert_row_in_areas(const std::uint8_t* indices, int x1, int x2, int y, const Spans& spans,
                          const ColourTable& colours, const ColourAreas& own,
                          const CursorView& cursor, std::uint32_t* out) {
    // With no areas, or no table for them, the whole run takes the main colours. Otherwise each
    // turn of the loop draws the gap before the next area, then that area, and moves on past its
    // end.
    if (own.colours == nullptr || own.count == 0) {
        convert_row(indices, x1, x2, spans, colours, out);
        return;
    }
    int x = x1;
    while (x <= x2) {
        // The first area on the row that covers x or starts after it.
        int start = x2 + 1;
        int end = x2;
        for (int n = 0; n < own.count; ++n) {
            const Rect& a = own.areas[static_cast<std::size_t>(n)];
            // Keeps the area that starts earliest from x on; of two with the same start, the one
            // listed first wins. Areas 10 to 20 and 15 to 30 in a row of 0 to 40 give 0 to 9 in
            // the main colours, 10 to 20 and 21 to 30 in the areas' own, and 31 to 40 in the main
            // ones.
            if (y < a.y1 || y > a.y2 || a.x2 < x || a.x1 > x2 || std::max(a.x1, x) >= start) {
                continue;
            }
            start = std::max(a.x1, x);
            end = std::min(a.x2, x2);
        }
        if (start > x) {
            convert_row(indices + (x - x1), x, start - 1, spans, colours, out);
        }
        // start is still x2 + 1 when no area is left, and the gap just drawn was the rest of the
        // row.
        if (start > x2) {
            return;
        }
        convert_row(indices + (start - x1), start, end, spans, *own.colours, out);
        // The indices already hold the pointer, so the area's table has just coloured it too. Its
        // opaque pixels are written again through the main table, so the pointer looks the same
        // inside and outside an area.
        for (int p = std::max(start, cursor.x); p <= std::min(end, cursor.x + kCursorWidth - 1);
             ++p) {
            if (pointer_covers(cursor, p, y)) {
                std::fill(out + spans.start[p], out + spans.start[p + 1], colours[indices[p - x1]]);
            }
        }
        x = end + 1;
    }
}

// Mode pixels x1..x2 of row y onto window rows first_row..end_row - 1:
// the first row converted, the others copied from it (memcpy takes the
// machine's widest stores).
void convert_rows(const std::uint8_t* indices, int x1, int x2, int y, const Spans& spans,
                  const ColourTable& colours, const ColourAreas& own, const CursorView& cursor,
                  const WindowPixels& dest, int first_row, int end_row) {
    // The first row is written without a check, so callers must pass first_row below end_row.
    convert_row_in_areas(indices, x1, x2, y, spans, colours, own, cursor,
                         dest.pixels + static_cast<std::ptrdiff_t>(first_row) * dest.pitch);
    repeat_row(dest, first_row, end_row, spans.start[x1], spans.start[x2 + 1]);
}

} // namespace

// Mode pixel s covers window pixels start[s] up to but not including start[s + 1]. Starts are
// clamped to the window, so a mode pixel outside it gets no width and nothing is written past the
// edge.
Spans spans_for(const AxisMap& axis, int window_extent) {
    Spans spans;
    spans.length = std::min(axis.source_length, kMaxScreenWidth);
    bool seams = false;
    // Runs one past the last mode pixel, because start[length] is the end of that pixel's span.
    for (int s = 0; s <= spans.length; ++s) {
        if (!axis.sharp) {
            spans.start[s] = std::clamp(axis.window_start(s), 0, window_extent);
            continue;
        }
        // The first window pixel wholly inside mode pixel s; the one before
        // it is a seam when the edge falls inside it.
        const AxisPlace edge = axis.edge(s);
        // An edge inside window pixel 10 makes 11 the first whole pixel of s, and pixel 10 the
        // seam shared with s - 1.
        const int first = edge.pixel + (edge.fraction > 0 ? 1 : 0);
        spans.start[s] = std::clamp(first, 0, window_extent);
        if (edge.fraction > 0 && first >= 1 && first <= window_extent) {
            // The seam weight is the share of mode pixel s - 1, rounded to nearest. With a
            // source_length of 480 and a fraction of 120, a quarter, a whole of 256 gives 64,
            // which leaves 192 for s. The clamp keeps it off 0, which means no seam, and off the
            // whole.
            const int weight =
                (2 * kBlendWhole * edge.fraction + axis.source_length) / (2 * axis.source_length);
            spans.seam[s] = static_cast<std::uint16_t>(std::clamp(weight, 1, kBlendWhole - 1));
            seams = true;
        }
    }
    // uniform is the one width that all mode pixels share, or 0 when there is none. A seam rules
    // it out, and so does a start that differs from window_start, as one moved by the clamp does.
    spans.uniform = seams ? 0 : spans.start[1] - spans.start[0];
    for (int s = 0; s < spans.length && spans.uniform != 0; ++s) {
        if (spans.start[s + 1] - spans.start[s] != spans.uniform ||
            axis.window_start(s) != spans.start[s]) {
            spans.uniform = 0;
        }
    }
    return spans;
}

// Byte by byte, in a plain loop the compiler can vectorise.
void blend_rows(const std::uint32_t* below, int begin, int end, int weight, std::uint32_t* out) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(out + begin);
    const auto* below_bytes = reinterpret_cast<const std::uint8_t*>(below + begin);
    const auto weight_below = static_cast<std::uint16_t>(weight);
    const auto weight_out = static_cast<std::uint16_t>(kBlendWhole - weight);
    const std::size_t count = sizeof(std::uint32_t) * static_cast<std::size_t>(end - begin);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(
            (bytes[i] * weight_out + below_bytes[i] * weight_below + 0x80) >> 8);
    }
}

FrameSpans frame_spans(const ModeMap& map, const WindowPixels& dest) {
    return {spans_for(map.x, dest.width), spans_for(map.y, dest.height)};
}

// The bounds are tested before the pixel is read, so any x and y may be passed, also ones far from
// the pointer.
bool pointer_covers(const CursorView& cursor, int x, int y) {
    if (!cursor.visible || cursor.pixels == nullptr) {
        return false;
    }
    const int cx = x - cursor.x;
    const int cy = y - cursor.y;
    if (cx < 0 || cy < 0 || cx >= kCursorViewWidth || cy >= kCursorViewHeight) {
        return false;
    }
    return cursor.pixels[cy * kCursorViewWidth + cx] != kCursorViewTransparent;
}

// The rectangle is clipped to the window first, and one with no width or height, or a negative
// one, draws nothing. render_text_border relies on this for borders that have no room.
void fill_window_rect(const WindowPixels& dest, WindowRect rect, std::uint32_t colour) {
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, dest.width);
    const int y1 = std::min(rect.y + rect.h, dest.height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    std::uint32_t* first = dest.pixels + static_cast<std::ptrdiff_t>(y0) * dest.pitch;
    std::fill(first + x0, first + x1, colour);
    repeat_row(dest, y0, y1, x0, x1);
}

// Without a ShownFrame the whole area is converted. With one that is not yet valid the whole area
// is converted and kept, and with a valid one only the columns that differ are. The result is one
// window rectangle around everything written, empty when nothing changed.
WindowRect render_graphics(const WindowPixels& dest, const FrameSpans& spans,
                           const std::uint8_t* framebuffer, int fb_width, const CursorView& cursor,
                           Rect area, const ColourTable& colours, ShownFrame* shown,
                           const Rect& always, const ColourAreas& own) {
    const int x1 = std::max(area.x1, 0);
    const int y1 = std::max(area.y1, 0);
    const int x2 = std::min(area.x2, spans.x.length - 1);
    const int y2 = std::min(area.y2, spans.y.length - 1);
    if (x1 > x2 || y1 > y2) {
        return {};
    }
    const bool compare = shown != nullptr && shown->valid;
    std::array<std::uint8_t, kMaxScreenWidth> row{};
    const auto window_row = [&](int r) {
        return dest.pixels + static_cast<std::ptrdiff_t>(r) * dest.pitch;
    };
    // The columns of each mode row that changed (first > last: none), and
    // what they cover in the window.
    std::array<std::int16_t, kMaxScreenHeight> first{};
    std::array<std::int16_t, kMaxScreenHeight> last{};
    ChangedBox box;
    for (int y = y1; y <= y2; ++y) {
        const std::uint8_t* indices =
            row_with_cursor(framebuffer, fb_width, y, x1, x2, cursor, row);
        Columns changed{x1, x2};
        if (shown != nullptr) {
            // The kept rows include the pointer, since indices comes from row_with_cursor. A
            // pointer that moves therefore counts as a change both where it was and where it now
            // is.
            std::uint8_t* kept = shown->indices.data() + static_cast<std::ptrdiff_t>(y) * fb_width;
            if (compare) {
                changed = differing_columns(indices, kept + x1, x1, x2);
                // Pixels in always are drawn again even when their indices are the same. The two
                // ranges are joined into one: changes at 300 to 310 and always at 100 to 120
                // convert 100 to 310.
                if (y >= always.y1 && y <= always.y2 && always.x1 <= x2 && always.x2 >= x1) {
                    const int from = std::max(always.x1, x1);
                    const int to = std::min(always.x2, x2);
                    changed = changed.first > changed.last ? Columns{from, to}
                                                           : Columns{std::min(changed.first, from),
                                                                     std::max(changed.last, to)};
                }
            }
            if (changed.first <= changed.last) {
                std::memcpy(kept + changed.first, indices + (changed.first - x1),
                            static_cast<std::size_t>(changed.last - changed.first + 1));
            }
        }
        first[static_cast<std::size_t>(y)] = static_cast<std::int16_t>(changed.first);
        last[static_cast<std::size_t>(y)] = static_cast<std::int16_t>(changed.last);
        if (changed.first > changed.last) {
            continue;
        }
        // A seam above the row is the window row just before start[y] and is blended again below,
        // so the box takes it in. The seam under the row already lies before start[y + 1].
        box.add(changed, spans.y.start[y] - (spans.y.seam[y] != 0 ? 1 : 0), spans.y.start[y + 1]);
        const int first_row = spans.y.pure_begin(y);
        const int end_row = spans.y.pure_end(y);
        // A mode row may have no window rows of its own. Its columns are recorded and boxed by
        // now, so the seam pass still handles it.
        if (first_row >= end_row) {
            continue;
        }
        convert_rows(indices + (changed.first - x1), changed.first, changed.last, y, spans.x,
                     colours, own, cursor, dest, first_row, end_row);
    }
    // The seam rows next to changed rows blend the rows on either side:
    // the row below is converted beside the window row, then blended in.
    std::vector<std::uint32_t> below;
    const auto changed_of = [&](int y) {
        // Rows outside the area were not compared and their entries are still 0, which would read
        // as a change in column 0, so they are given an empty range instead.
        if (y < y1 || y > y2) {
            return Columns{x2 + 1, x1 - 1};
        }
        return Columns{first[static_cast<std::size_t>(y)], last[static_cast<std::size_t>(y)]};
    };
    // Seam s lies between mode rows s - 1 and s, so the range takes in the seam above the first
    // row and the one under the last. The limits keep both rows inside the screen.
    for (int s = std::max(y1, 1); s <= std::min(y2 + 1, spans.y.length - 1); ++s) {
        if (spans.y.seam[s] == 0) {
            continue;
        }
        // A change in either row alters the blend, so the seam is redone over the columns of both.
        Columns both = changed_of(s - 1);
        const Columns under = changed_of(s);
        if (both.first > both.last) {
            both = under;
        } else if (under.first <= under.last) {
            both = {std::min(both.first, under.first), std::max(both.last, under.last)};
        }
        if (both.first > both.last) {
            continue;
        }
        const int a = both.first;
        const int b = both.last;
        const int x_begin = spans.x.start[a];
        const int x_end = spans.x.start[b + 1];
        // below is indexed by window column just as out is, so it has to reach x_end even though
        // the part before x_begin is unused.
        below.resize(static_cast<std::size_t>(x_end));
        std::uint32_t* out = window_row(spans.y.start[s] - 1);
        // Both rows are converted afresh from the framebuffer, because the seam row in the window
        // may hold an earlier blend. The two calls share row, so the upper one must be finished
        // before the lower one is fetched.
        convert_row_in_areas(row_with_cursor(framebuffer, fb_width, s - 1, a, b, cursor, row), a, b,
                             s - 1, spans.x, colours, own, cursor, out);
        convert_row_in_areas(row_with_cursor(framebuffer, fb_width, s, a, b, cursor, row), a, b, s,
                             spans.x, colours, own, cursor, below.data());
        // The seam weight belongs to the upper row, so the row below gets what is left of the
        // whole.
        blend_rows(below.data(), x_begin, x_end, kBlendWhole - spans.y.seam[s], out);
    }
    // Only a present of the full screen fills all the kept indices. Until one has run, comparing
    // could take stale entries for pixels already shown.
    if (shown != nullptr && x1 == 0 && y1 == 0 && x2 == spans.x.length - 1 &&
        y2 == spans.y.length - 1) {
        shown->valid = true;
    }
    if (box.empty()) {
        return {};
    }
    return {spans.x.start[box.first], box.top,
            spans.x.start[box.last + 1] - spans.x.start[box.first], box.bottom - box.top};
}

// Columns are clipped to the grid, and a row outside it draws nothing. Each glyph line is painted
// across all the cells into its first window row and then copied down, so the work for a cell does
// not grow with the height of its pixels.
WindowRect render_text_cells(const WindowPixels& dest, const FrameSpans& spans,
                             const std::array<TextCell, kTextColumns * kTextRows>& cells, int row,
                             int column1, int column2, const TextCursor& cursor,
                             const std::uint8_t* font8x16, const ColourTable& colours) {
    column1 = std::max(column1, 0);
    column2 = std::min(column2, kTextColumns - 1);
    if (row < 0 || row >= kTextRows || column1 > column2) {
        return {};
    }
    const int x_begin = spans.x.start[column1 * kGlyphWidth];
    const int x_end = spans.x.start[(column2 + 1) * kGlyphWidth];
    for (int g = 0; g < kGlyphHeight; ++g) {
        const int text_row = row * kGlyphHeight + g;
        const int first_row = spans.y.start[text_row];
        const int end_row = spans.y.start[text_row + 1];
        if (first_row >= end_row) {
            continue;
        }
        std::uint32_t* out = dest.pixels + static_cast<std::ptrdiff_t>(first_row) * dest.pitch;
        for (int column = column1; column <= column2; ++column) {
            const TextCell& cell = cells[static_cast<std::size_t>(row * kTextColumns + column)];
            // The low four bits of attr pick the foreground and the high four the background: 0x1F
            // is colour 15 on colour 1.
            const std::uint32_t fg = colours[cell.attr & 0x0F];
            const std::uint32_t bg = colours[(cell.attr >> 4) & 0x0F];
            unsigned bits = font8x16[cell.ch * kGlyphHeight + g];
            // The cursor replaces the glyph's bits on its lines with a full row, so it appears in
            // the cell's own foreground colour.
            if (cursor.shown && cursor.row == row && cursor.column == column &&
                g >= kCursorFirstRow && g <= kCursorLastRow) {
                bits = 0xFF;
            }
            const int* start = &spans.x.start[column * kGlyphWidth];
            for (int b = 0; b < kGlyphWidth; ++b) {
                // The highest bit is the leftmost pixel of the glyph.
                const std::uint32_t colour = (bits & (0x80u >> b)) != 0 ? fg : bg;
                for (int p = start[b]; p < start[b + 1]; ++p) {
                    out[p] = colour;
                }
            }
        }
        repeat_row(dest, first_row, end_row, x_begin, x_end);
    }
    const int y_begin = spans.y.start[row * kGlyphHeight];
    const int y_end = spans.y.start[(row + 1) * kGlyphHeight];
    return {x_begin, y_begin, x_end - x_begin, y_end - y_begin};
}

// The strips above and below take the full width and those at the sides only the height of the
// text, so they do not overlap and the text itself is left untouched.
void render_text_border(const WindowPixels& dest, const View& view, const FrameSpans& spans,
                        std::uint32_t colour) {
    const int area_x0 = view.x0;
    const int area_y0 = view.y0;
    const int area_x1 = view.x0 + kAreaWidth * view.scale;
    const int area_y1 = view.y0 + kAreaHeight * view.scale;
    const int text_x0 = spans.x.start[0];
    const int text_x1 = spans.x.start[spans.x.length];
    const int text_y0 = spans.y.start[0];
    const int text_y1 = spans.y.start[spans.y.length];
    fill_window_rect(dest, {area_x0, area_y0, area_x1 - area_x0, text_y0 - area_y0}, colour);
    fill_window_rect(dest, {area_x0, text_y1, area_x1 - area_x0, area_y1 - text_y1}, colour);
    fill_window_rect(dest, {area_x0, text_y0, text_x0 - area_x0, text_y1 - text_y0}, colour);
    fill_window_rect(dest, {text_x1, text_y0, area_x1 - text_x1, text_y1 - text_y0}, colour);
}

namespace {

constexpr double kCursorBlinkHalfPeriod_s = 8.0 / 70.0;

} // namespace

// The cursor shows in even half periods, counted from 0, and hides in odd ones: at 0.05 s the
// count is 0 and it shows, at 0.15 s it is 1 and it does not. The console counts rows and columns
// from 1, the cells from 0; a position off the grid leaves the cursor hidden.
TextCursor text_cursor_at(double since_s) {
    TextCursor cursor;
    const int row = console_cursor_row();
    const int column = console_cursor_column();
    const bool on_phase = static_cast<long long>(since_s / kCursorBlinkHalfPeriod_s) % 2 == 0;
    if (on_phase && row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns) {
        cursor.shown = true;
        cursor.row = row - 1;
        cursor.column = column - 1;
    }
    return cursor;
}

// Two hidden cursors are the same wherever they stand, so a move while hidden causes no drawing.
bool same_cursor(const TextCursor& a, const TextCursor& b) {
    return a.shown == b.shown && (!a.shown || (a.row == b.row && a.column == b.column));
}

// The end of the half period that since_s lies in, on the same clock: 0.15 s gives about 0.229 s.
double next_cursor_blink_s(double since_s) {
    return (std::floor(since_s / kCursorBlinkHalfPeriod_s) + 1.0) * kCursorBlinkHalfPeriod_s;
}

// Each text row is drawn as one run from its first changed cell to its last, unchanged cells
// between them included. There is at most one rectangle for the border and one for each row, so
// TextRects needs room for kTextRows + 1.
TextRects render_text_changes(const WindowPixels& dest, const View& view, const FrameSpans& spans,
                              const ColourTable& colours, bool full, double since_s,
                              ShownText& shown) {
    TextRects written;
    const auto& cells = console_cells();
    const TextCursor cursor = text_cursor_at(since_s);
    const int border = console_border() & 0x0F;
    if (full || border != shown.border) {
        render_text_border(dest, view, spans, colours[border]);
        shown.border = border;
        written.rects[written.count++] = {view.x0, view.y0, kAreaWidth * view.scale,
                                          kAreaHeight * view.scale};
    }
    for (int row = 0; row < kTextRows; ++row) {
        int first = kTextColumns;
        int last = -1;
        for (int column = 0; column < kTextColumns; ++column) {
            const std::size_t i = static_cast<std::size_t>(row * kTextColumns + column);
            if (full || cells[i].ch != shown.cells[i].ch || cells[i].attr != shown.cells[i].attr) {
                first = std::min(first, column);
                last = std::max(last, column);
            }
        }
        // When the cursor moved or blinked, both its old and its new cell are drawn again.
        // render_text_cells is given only the new cursor, which wipes the old one.
        for (const TextCursor& c : {cursor, shown.cursor}) {
            if (c.shown && c.row == row && !same_cursor(cursor, shown.cursor)) {
                first = std::min(first, c.column);
                last = std::max(last, c.column);
            }
        }
        if (first <= last) {
            written.rects[written.count++] = render_text_cells(
                dest, spans, cells, row, first, last, cursor, kTextFont8x16.data(), colours);
        }
    }
    // Saved only after the last row, since every row compares against the cells and cursor shown
    // before.
    shown.cells = cells;
    shown.cursor = cursor;
    return written;
}

} // namespace pixmora::draw
