// The editor's event loop: one keyboard read and one mouse read per pass,
// then every trigger of the table in its fixed order. Each trigger that
// holds runs its action at once, so one pass may run several, and later
// rows see what earlier actions left in the state.
#include "shell/main_loop.h"

#include "canvas/editor_screen.h"
#include "canvas/edits.h"
#include "canvas/layout.h"
#include "canvas/tools.h"
#include "files/picture_files.h"
#include "files/picture_title.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "screens/help.h"
#include "screens/preview.h"
#include "shell/shell.h"

#include <array>
#include <string_view>

namespace pixmora {

namespace {

using L = ScreenLayout;

// Extended keys arrive as NUL followed by the scan code.
constexpr char kF1[] = {'\0', 59};
constexpr char kF2[] = {'\0', 60};
constexpr char kF3[] = {'\0', 61};
constexpr char kAltMinus[] = {'\0', static_cast<char>(130)};
constexpr char kAltEquals[] = {'\0', static_cast<char>(131)};
constexpr std::string_view extended(const char (&code)[2]) {
    return {code, 2};
}

constexpr std::string_view kCtrlL = "\x0c";
constexpr std::string_view kCtrlS = "\x13";
constexpr std::string_view kCtrlN = "\x0e";
constexpr std::string_view kCtrlY = "\x19";
constexpr std::string_view kCtrlZ = "\x1a";

// A mouse region: x1 < x < x2 and y1 < y < y2, with exactly these buttons.
struct MouseRegion {
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    int buttons = 0; // 0: the row has no mouse condition
};

struct Trigger {
    MouseRegion mouse;
    std::array<std::string_view, 2> keys; // empty entries match nothing
    void (*action)(EditorState&) = nullptr;
};

constexpr int kLeft = 1;
constexpr int kRight = 2;

bool confirmed(const std::string& key) {
    // Only a..z are turned to capitals; an extended key never confirms.
    return key == "Y" || key == "y";
}

void wait_for_key(EditorState& state) {
    do {
        state.key = poll_key();
    } while (state.key.empty());
}

void draw_prompt(int colour, std::string_view text) {
    draw_text(kDrawReplace, colour, L::screen_background, text, L::prompt_x, L::prompt_y);
}

void quit_prompt(EditorState& state) {
    mouse_hide();
    draw_prompt(L::prompt_colour, "Press [Y] to Quit");
    wait_for_key(state);
    // One character longer than the prompt, so its block covers it.
    draw_prompt(L::screen_background, "Press [Y] for Quit");
    if (confirmed(state.key)) {
        shutdown();
    }
    mouse_show();
}

void reset_to_start(EditorState& state) {
    state.foreground = static_cast<std::int16_t>(L::default_foreground);
    state.background = static_cast<std::int16_t>(L::default_background);
    state.tool = "Brush";
}

void new_prompt(EditorState& state) {
    mouse_hide();
    draw_prompt(L::prompt_colour, "Press [Y] for new");
    wait_for_key(state);
    draw_prompt(L::screen_background, "Press [Y] for new");
    if (confirmed(state.key)) {
        begin_picture_change();
        draw_editor_screen();
        end_picture_change();
        picture_renewed();
        reset_to_start(state);
        mouse_set_cursor(brush_cursor());
    }
    mouse_show();
}

// The help and the preview do not read the keyboard; an undo or redo key
// pressed while they were shown is dropped rather than acting afterwards.
void drop_history_keys() {
    discard_waiting_keys(kCtrlZ);
    discard_waiting_keys(kCtrlY);
}

void help(EditorState&) {
    show_help();
    drop_history_keys();
}

void preview(EditorState& state) {
    show_preview();
    drop_history_keys();
    // The preview comes back to a fresh editor screen with the Brush
    // cursor; the state follows it.
    reset_to_start(state);
}

// Undo and redo come before every other row, so that they act only on a
// key of the pass's own reading, never on the answer to a prompt.
// clang-format off
constexpr std::array<Trigger, 20> kTriggers{{
    {{}, {kCtrlZ}, [](EditorState&) { undo_change(); }},
    {{}, {kCtrlY}, [](EditorState&) { redo_change(); }},
    // Exit: the region also takes the column left of the button.
    {{5, 61, 5, 25, kLeft}, {}, quit_prompt},
    {{575, 634, 5, 25, kLeft}, {extended(kF1)}, help},
    {{49, 450, 49, 350, kLeft}, {}, [](EditorState& s) { zoom_box_click(s, kLeft); }},
    {{49, 450, 49, 350, kRight}, {}, [](EditorState& s) { zoom_box_click(s, kRight); }},
    {{}, {"-"},
     [](EditorState& s) { step_colour(s, WhichColour::Foreground, StepDirection::Down); }},
    {{}, {"=", "+"},
     [](EditorState& s) { step_colour(s, WhichColour::Foreground, StepDirection::Up); }},
    {{}, {extended(kAltMinus)},
     [](EditorState& s) { step_colour(s, WhichColour::Background, StepDirection::Down); }},
    {{}, {extended(kAltEquals)},
     [](EditorState& s) { step_colour(s, WhichColour::Background, StepDirection::Up); }},
    {{251, 315, 5, 25, kLeft}, {extended(kF2), "1"}, pick_from_screen},
    {{127, 185, 5, 25, kLeft}, {kCtrlL}, [](EditorState&) { load_picture(); }},
    {{189, 247, 5, 25, kLeft}, {kCtrlS}, [](EditorState&) { save_picture(); }},
    {{65, 123, 5, 25, kLeft}, {kCtrlN}, new_prompt},
    {{319, 383, 5, 25, kLeft}, {},
     [](EditorState& s) { s.tool = "Brush"; mouse_set_cursor(brush_cursor()); }},
    {{387, 449, 5, 25, kLeft}, {},
     [](EditorState& s) { s.tool = "Eraser"; mouse_set_cursor(eraser_cursor()); }},
    {{49, 545, 29, 46, kLeft}, {},
     [](EditorState& s) { pick_palette_colour(s, WhichColour::Foreground); }},
    {{49, 545, 29, 46, kRight}, {},
     [](EditorState& s) { pick_palette_colour(s, WhichColour::Background); }},
    {{453, 519, 5, 25, kLeft}, {}, preview},
    {{}, {extended(kF3)},
     [](EditorState& s) { s.tool = "Fill"; mouse_set_cursor(fill_cursor()); }},
}};
// clang-format on

bool holds(const Trigger& trigger, const EditorState& state) {
    const MouseRegion& m = trigger.mouse;
    if (m.buttons != 0 && state.buttons == m.buttons && m.x1 < state.mouse_x &&
        state.mouse_x < m.x2 && m.y1 < state.mouse_y && state.mouse_y < m.y2) {
        return true;
    }
    for (const std::string_view key : trigger.keys) {
        if (!key.empty() && state.key == key) {
            return true;
        }
    }
    return false;
}

} // namespace

void sample_mouse(EditorState& state) {
    int x = 0;
    int y = 0;
    int buttons = 0;
    mouse_status(x, y, buttons);
    state.mouse_x = static_cast<std::int16_t>(x);
    state.mouse_y = static_cast<std::int16_t>(y);
    state.buttons = static_cast<std::int16_t>(buttons);
}

void main_loop_pass(EditorState& state) {
    state.key = poll_key();
    sample_mouse(state);

    // Each row is tested against the state as the rows before it left it.
    for (const Trigger& trigger : kTriggers) {
        if (holds(trigger, state)) {
            trigger.action(state);
        }
    }
    finish_pass(state);
    show_picture_title();
}

void main_loop() {
    EditorState state;
    for (;;) {
        main_loop_pass(state);
    }
}

} // namespace pixmora
