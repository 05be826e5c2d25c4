// The colours. The eye-dropper alone reads the screen, since it picks
// from anywhere.
#include "canvas/colours.h"

#include "canvas/editor.h"
#include "canvas/layout.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/text_rules.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace pixmora {
namespace {

using L = ScreenLayout;

// The eye-dropper ignores the click that started it for this long.
constexpr float kPickDelay_s = 0.15F;

std::int16_t& colour_of(EditorState& state, WhichColour which) {
    return which == WhichColour::Foreground ? state.foreground : state.background;
}

} // namespace

void step_colour(EditorState& state, WhichColour which, StepDirection direction, int offered) {
    std::int16_t& colour = colour_of(state, which);
    // Each direction wraps at its own end only, so a picked colour above
    // the strip's steps up to 0 but down by one.
    int stepped = 0;
    if (direction == StepDirection::Up) {
        stepped = colour + 1;
        if (stepped >= offered) {
            stepped = 0;
        }
    } else {
        stepped = colour - 1;
        if (stepped <= -1) {
            stepped = offered - 1;
        }
    }
    colour = static_cast<std::int16_t>(stepped);

    const CursorHidden hidden;
    show_colour(state, which);
}

void swap_colours(EditorState& state) {
    std::swap(state.foreground, state.background);
    const CursorHidden hidden;
    show_colour(state, WhichColour::Foreground);
    show_colour(state, WhichColour::Background);
}

void pick_from_screen(Editor& editor) {
    EditorState& state = editor.state;
    const ModalAction modal;
    mouse_set_cursor(idrop_cursor());
    mouse_show();

    // The click that started the pick (on the Idrop button) counts only
    // when it is still held after this wait, and so does any other click
    // made during it: the pick is a click made after the wait, or a button
    // still held when it ends.
    spin_for(kPickDelay_s);
    mouse_drop_readings();

    int x = 0;
    int y = 0;
    const int buttons = wait_for_button(x, y);
    state.mouse_x = static_cast<std::int16_t>(x);
    state.mouse_y = static_cast<std::int16_t>(y);
    state.buttons = static_cast<std::int16_t>(buttons);
    if (buttons == 1 || buttons == 2) {
        const WhichColour which = buttons == 1 ? WhichColour::Foreground : WhichColour::Background;
        const CursorHidden hidden;
        // In the views the pick takes what they show of the picture, never
        // the selection's frame drawn over it.
        const std::optional<int> shown = editor.view.colour_shown_at(x, y);
        colour_of(state, which) =
            static_cast<std::int16_t>(shown ? *shown : colour_at_screen(editor, x, y));
        show_colour(state, which);
    }
    // The state keeps the click for the rows after the pick in this pass;
    // the button held on after it is the pick's, not a tool's.
    mouse_use_up_buttons();
    mouse_set_cursor(tool_cursor(editor));
}

void pick_palette_colour(EditorState& state, WhichColour which) {
    const CursorHidden hidden;
    colour_of(state, which) = static_cast<std::int16_t>(read_point(state.mouse_x, state.mouse_y));
    show_colour(state, which);
}

} // namespace pixmora

namespace pixmora {

void draw_fresh_editor_screen(Editor& editor) {
    draw_editor_screen(offered_colours(editor));
    editor.view.screen_blanked();
    show_picture_colours(editor);
}

} // namespace pixmora
