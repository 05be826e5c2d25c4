// The picture and its tools. The picture area of the Actual Picture Box is
// the only copy of the picture, so every tool reads and writes the screen
// itself, always with the mouse cursor hidden.
#include "canvas/tools.h"

#include "canvas/edits.h"
#include "canvas/layout.h"
#include "canvas/picture.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/text_rules.h"

#include <string>

namespace pixmora {
namespace {

using L = ScreenLayout;

// A swatch of the Selected Colours Box and where its number goes: the
// sign place first, so that the digits start where a fresh screen has them.
struct Swatch {
    Rect area;
    int text_x = 0;
    int text_y = 0;
};
constexpr Swatch kForegroundSwatch{L::foreground_swatch, L::signed_number_x,
                                   L::foreground_number_y};
constexpr Swatch kBackgroundSwatch{L::background_swatch, L::signed_number_x,
                                   L::background_number_y};

// The eye-dropper ignores the click that started it for this long.
constexpr float kPickDelay_s = 0.15F;

std::int16_t& colour_of(EditorState& state, WhichColour which) {
    return which == WhichColour::Foreground ? state.foreground : state.background;
}

const CursorShape& tool_cursor(const EditorState& state) {
    if (state.tool == "Eraser") {
        return eraser_cursor();
    }
    return state.tool == "Fill" ? fill_cursor() : brush_cursor();
}

} // namespace

std::int16_t snap_to_grid(std::int16_t grid, std::int16_t offset) {
    return static_cast<std::int16_t>(grid * (offset / grid));
}

ZoomCell zoom_cell_under_cursor(const EditorState& state) {
    constexpr std::int16_t grid = kZoomCellSize;
    return ZoomCell{
        snap_to_grid(grid, static_cast<std::int16_t>(state.mouse_x - kZoomArea.x1)) / grid,
        snap_to_grid(grid, static_cast<std::int16_t>(state.mouse_y - kZoomArea.y1)) / grid,
    };
}

void zoom_box_click(EditorState& state, int button) {
    if (state.tool == "Fill") {
        fill_area(state, button);
        return;
    }
    const ZoomCell cell = zoom_cell_under_cursor(state);
    const bool eraser = state.tool == "Eraser";
    const bool left = button != 2;

    mouse_hide();
    int colour = left ? state.foreground : state.background;
    if (eraser) {
        // The left Eraser takes away only the foreground colour; the cursor
        // is hidden so that its own pixels are not what is read.
        if (left && read_point(state.mouse_x, state.mouse_y) != state.foreground) {
            mouse_show();
            return;
        }
        colour = L::blank_colour;
    }
    stroke_paints();
    paint_picture_pixel(cell.c, cell.r, colour);
    mouse_show();
}

void step_colour(EditorState& state, WhichColour which, StepDirection direction) {
    std::int16_t& colour = colour_of(state, which);
    // Each direction wraps at its own end only, so a picked colour above
    // the strip's steps up to 0 but down by one.
    int stepped = 0;
    if (direction == StepDirection::Up) {
        stepped = colour + 1;
        if (stepped >= L::palette_colours) {
            stepped = 0;
        }
    } else {
        stepped = colour - 1;
        if (stepped <= -1) {
            stepped = L::palette_colours - 1;
        }
    }
    colour = static_cast<std::int16_t>(stepped);

    mouse_hide();
    show_colour(state, which);
    mouse_show();
}

void show_colour(EditorState& state, WhichColour which) {
    const bool fore = which == WhichColour::Foreground;
    const Swatch& swatch = fore ? kForegroundSwatch : kBackgroundSwatch;
    const int colour = fore ? state.foreground : state.background;
    const int other = fore ? state.background : state.foreground;

    fill_box(kDrawReplace, colour, swatch.area.x1, swatch.area.y1, swatch.area.x2, swatch.area.y2);
    // The swatch numbers are in the kit's own font; everything else on the
    // screen stays in the loaded one.
    use_system_font();
    draw_text(kDrawReplace, other, colour, number_text(colour), swatch.text_x, swatch.text_y);
    restore_font();
}

void pick_from_screen(EditorState& state) {
    const ModalAction modal;
    mouse_set_cursor(idrop_cursor());
    mouse_show();

    // The click that started the pick (on the Idrop button) counts only
    // when it is still held after this wait, and so does any other click
    // made during it: the pick is a click made after the wait, or a button
    // still held when it ends.
    const double start_s = seconds_since_midnight();
    while (seconds_since(start_s) < kPickDelay_s) {
    }
    mouse_drop_readings();

    for (;;) {
        sample_mouse(state);

        if (state.buttons == 1 || state.buttons == 2) {
            const WhichColour which =
                state.buttons == 1 ? WhichColour::Foreground : WhichColour::Background;
            mouse_hide();
            colour_of(state, which) =
                static_cast<std::int16_t>(read_point(state.mouse_x, state.mouse_y));
            show_colour(state, which);
        }
        if (state.buttons != 0) {
            // The state keeps the click for the rows after the pick in this
            // pass; the button held on after it is the pick's, not a tool's.
            mouse_use_up_buttons();
            mouse_set_cursor(tool_cursor(state));
            mouse_show();
            return;
        }
    }
}

void pick_palette_colour(EditorState& state, WhichColour which) {
    mouse_hide();
    colour_of(state, which) = static_cast<std::int16_t>(read_point(state.mouse_x, state.mouse_y));
    show_colour(state, which);
    mouse_show();
}

} // namespace pixmora
