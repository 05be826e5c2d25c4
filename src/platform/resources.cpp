// The built-in cursor shapes and the font image read from
// VUZAZU.FNT, the two kinds of image the program hands to the kit.
#include "platform/resources.h"

#include "platform/disk.h"
#include "platform/kit.h"
#include "platform/registry.h"
#include "platform/reset.h"

#include <iterator>
#include <span>

namespace pixmora {

namespace {

// Transparent: the pixel leaves the screen as it is.
constexpr int T = 255;

// Each cursor as the program stores it: the hotspot (x, y), then 24 rows
// of 16 colour indices, top row first.
// clang-format off
constexpr int kBrushCursorData[] = {
    1, 20,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, 0, 0, T, T, T,
    T, T, T, T, T, T, T, T, T, T, 0, 193, 118, 0, T, T,
    T, T, T, T, T, T, T, T, T, 0, 193, 118, 118, 2, 0, T,
    T, T, T, T, T, T, T, T, 0, 193, 118, 118, 2, 118, 118, 0,
    T, T, T, T, T, T, T, 0, 193, 118, 118, 2, 118, 118, 193, 0,
    T, T, T, T, T, T, 0, 193, 118, 118, 2, 118, 118, 193, 0, T,
    T, T, T, T, T, 0, 193, 118, 118, 2, 118, 118, 193, 0, T, T,
    T, T, T, T, T, 104, 118, 118, 2, 118, 118, 193, 0, T, T, T,
    T, T, T, T, T, 104, 32, 9, 118, 118, 193, 0, T, T, T, T,
    T, T, T, 0, 104, 32, 9, 32, 118, 193, 0, T, T, T, T, T,
    T, T, 0, 24, 28, 9, 32, 104, 104, 0, T, T, T, T, T, T,
    T, T, 0, 26, 29, 28, 104, 0, T, T, T, T, T, T, T, T,
    T, 0, 24, 24, 26, 24, 0, T, T, T, T, T, T, T, T, T,
    T, 0, 28, 26, 24, 0, T, T, T, T, T, T, T, T, T, T,
    0, 28, 26, 0, 0, T, T, T, T, T, T, T, T, T, T, T,
    0, 0, 0, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
};
// Here, as in the other tables, the hotspot counts from 0 in image columns and rows: (2, 16) is
// row 16, column 2, the single 47 at the eraser's lower left corner. The pixel at row r, column c
// stands at index 2 + r * 16 + c, so that one is at 2 + 256 + 2 = 260. Moving the drawing within
// its 24 rows means changing the hotspot with it.
constexpr int kEraserCursorData[] = {
    2, 16,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, 0, 0, 0, 0, 0, 0, 0, 0,
    T, T, T, T, T, T, T, 0, 42, 42, 42, 42, 42, 42, 42, 0,
    T, T, T, T, T, T, 0, 42, 42, 42, 42, 42, 42, 42, 186, 0,
    T, T, T, T, T, 0, 42, 42, 42, 42, 42, 42, 42, 186, 185, 0,
    T, T, T, T, 0, 42, 42, 42, 42, 42, 42, 42, 186, 185, 185, 0,
    T, T, T, 0, 91, 92, 91, 91, 91, 90, 91, 186, 185, 185, 0, T,
    T, T, 0, 91, 90, 90, 92, 92, 91, 91, 235, 185, 185, 0, T, T,
    T, 0, 91, 91, 92, 90, 91, 91, 91, 235, 235, 186, 0, T, T, T,
    T, 0, 163, 163, 163, 164, 163, 164, 163, 235, 234, 0, T, T, T, T,
    T, 0, 163, 161, 163, 164, 162, 164, 163, 234, 0, T, T, T, T, T,
    T, 0, 47, 163, 164, 163, 163, 163, 163, 0, T, T, T, T, T, T,
    T, 0, 0, 0, 0, 0, 0, 0, 0, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
};
// The hotspot (1, 18) is the 31 at the left of the lowest coloured row, just inside the dark
// outline, so the tip of the drawing marks the pixel meant.
constexpr int kIdropCursorData[] = {
    1, 18,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, 0, 0, 0, 0, T, T,
    T, T, T, T, T, T, T, T, T, 0, 26, 26, 26, 26, 0, T,
    T, T, T, T, T, T, T, T, 0, 26, 28, 28, 28, 28, 26, 0,
    T, T, T, T, T, T, T, 0, 0, 26, 28, 30, 30, 28, 26, 0,
    T, T, T, T, T, T, 0, 26, 26, 28, 30, 31, 30, 28, 26, 0,
    T, T, T, T, T, T, T, 0, 26, 28, 30, 30, 28, 28, 26, 0,
    T, T, T, T, T, T, 0, 31, 0, 26, 28, 28, 26, 26, 0, T,
    T, T, T, T, T, 0, 31, 0, 0, 0, 26, 26, 0, 0, T, T,
    T, T, T, T, 0, 31, 0, 0, 0, 31, 0, 26, 0, T, T, T,
    T, T, T, 0, 31, 0, 0, 0, 31, 0, T, 0, T, T, T, T,
    T, T, 0, 31, 32, 34, 104, 31, 0, T, T, T, T, T, T, T,
    T, 0, 31, 32, 104, 104, 31, 0, T, T, T, T, T, T, T, T,
    0, 31, 34, 34, 32, 31, 0, T, T, T, T, T, T, T, T, T,
    0, 31, 104, 104, 31, 0, T, T, T, T, T, T, T, T, T, T,
    0, 31, 31, 31, 0, T, T, T, T, T, T, T, T, T, T, T,
    T, 0, 0, 0, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
};
// A paint bucket pouring down its left side; the hotspot is the lowest
// pixel of the pouring paint.
constexpr int kFillCursorData[] = {
    1, 18,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, 0, 0, 0, 0, T, T, T, T,
    T, T, T, T, T, T, T, 0, T, T, T, T, 0, T, T, T,
    T, T, T, T, T, T, 0, T, T, T, T, T, T, 0, T, T,
    T, T, T, T, T, T, 0, T, T, T, T, T, T, 0, T, T,
    T, T, T, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, T,
    T, T, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0,
    T, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, T,
    0, 9, 0, T, 0, 26, 15, 26, 26, 26, 26, 26, 26, 22, 0, T,
    0, 9, 0, T, 0, 26, 15, 26, 26, 26, 26, 26, 26, 22, 0, T,
    0, 9, 0, T, 0, 26, 15, 26, 26, 26, 26, 26, 26, 22, 0, T,
    0, 9, 0, T, 0, 26, 26, 26, 26, 26, 26, 26, 22, 22, 0, T,
    0, 9, 0, T, 0, 26, 26, 26, 26, 26, 26, 26, 22, 22, 0, T,
    0, 9, 0, T, T, 0, 26, 26, 26, 26, 26, 26, 22, 0, T, T,
    0, 9, 0, T, T, 0, 26, 26, 26, 26, 26, 26, 22, 0, T, T,
    0, 9, 0, T, T, T, 0, 0, 0, 0, 0, 0, 0, T, T, T,
    0, 9, 0, T, T, T, T, T, T, T, T, T, T, T, T, T,
    0, 9, 0, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, 0, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
    T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T,
};
// clang-format on

using CursorData = int[kCursorShapeSize];

// Evaluated by the compiler in the assertions below, so a bad number stops the build instead of
// showing up as a wrong pixel. Without it the narrowing in read_cursor would wrap silently: 256
// would turn into colour 0, and -1 into 255, which is transparent. 255 itself has to pass, because
// T uses it.
constexpr bool numbers_fit_bytes(const CursorData& data) {
    for (const int value : data) {
        if (value < 0 || value > 255) {
            return false;
        }
    }
    return true;
}
// Two hotspot numbers and 24 rows of 16 pixels make 2 + 384 = 386. One number too few or too many
// in a row would shift every later pixel sideways, so the count is checked for each table.
static_assert(std::size(kBrushCursorData) == kCursorShapeSize);
static_assert(std::size(kEraserCursorData) == kCursorShapeSize);
static_assert(std::size(kIdropCursorData) == kCursorShapeSize);
static_assert(numbers_fit_bytes(kBrushCursorData));
static_assert(numbers_fit_bytes(kEraserCursorData));
static_assert(numbers_fit_bytes(kIdropCursorData));
static_assert(std::size(kFillCursorData) == kCursorShapeSize);
static_assert(numbers_fit_bytes(kFillCursorData));

constexpr const char* kFontFileName = "VUZAZU.FNT";

// What the accessors below hand out by reference. The members start as zeros, and zero is not
// transparent: a cursor used before read_cursor_shapes has run would be a solid block of colour 0
// with its hotspot at (0, 0).
struct Resources {
    CursorShape brush{};
    CursorShape eraser{};
    CursorShape idrop{};
    CursorShape fill{};
    FontImage font{};
};
static Resources resources;
// Nothing reads this object; constructing it is what registers the reset. Files are initialised in
// no fixed order relative to each other, so the place of this reset among the other modules'
// resets is not fixed either, and resources_reset must not count on another module being reset
// before or after it.
const RegisteredAt resources_registered{Occasion::Reset, resources_reset};

// Keeps the layout of the table: bytes 0 and 1 of the shape are the hotspot, and the image begins
// at byte 2. Both sides have kCursorShapeSize elements, so one index serves for both.
void read_cursor(const CursorData& data, CursorShape& shape) {
    // Number k of the data (from 1) becomes byte k - 1 of the shape.
    for (std::size_t k = 0; k < kCursorShapeSize; ++k) {
        // Loses nothing, since numbers_fit_bytes has held every table to 0..255.
        shape[k] = static_cast<std::uint8_t>(data[k]);
    }
}

} // namespace

// The reference stays good for the whole run, because the shapes live in one static object that is
// refilled or zeroed in place and never replaced. A caller that keeps it sees the zeros after a
// reset and the drawing again after the next read_cursor_shapes.
const CursorShape& brush_cursor() {
    return resources.brush;
}
const CursorShape& eraser_cursor() {
    return resources.eraser;
}
const CursorShape& idrop_cursor() {
    return resources.idrop;
}
const CursorShape& fill_cursor() {
    return resources.fill;
}
const FontImage& font_image_buffer() {
    return resources.font;
}

// The built-in numbers never change, so calling this again gives the same shapes. After
// platform_reset it has to run again before the cursors are used.
void read_cursor_shapes() {
    read_cursor(kBrushCursorData, resources.brush);
    read_cursor(kEraserCursorData, resources.eraser);
    read_cursor(kIdropCursorData, resources.idrop);
    read_cursor(kFillCursorData, resources.fill);
}

void read_font_file() {
    // Opened for reading and writing so that a missing file is created
    // empty rather than refused; its size and header are never checked.
    const FileHandle file = file_open_binary(kFontFileName);
    // The length of the span is the limit of the read: it covers exactly the font buffer, so
    // whatever a longer file holds after its first 4098 bytes is left alone.
    file_read_bytes(file, std::span<std::uint8_t>(resources.font));
    // The file is needed no longer: restore_font works from the buffer, so later changes to the
    // file go unnoticed until read_font_file runs again.
    file_close(file);
    set_font(resources.font);
}

// Does not touch the disk, so it can be called as often as text in the built-in font has been
// drawn. It relies on read_font_file having filled the buffer; before that, or after a reset, it
// would install an image of zeros.
void restore_font() {
    set_font(resources.font);
}

// Assigns over the existing object, which keeps references from the accessors valid. It does not
// call set_font: going back to the built-in font is the work of kit_reset.
void resources_reset() {
    resources = Resources{};
}

} // namespace pixmora
