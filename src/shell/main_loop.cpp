// The editor's event loop: one keyboard read and one mouse read per pass,
// then every trigger of the table in its fixed order. Each trigger that
// holds runs its action at once, so one pass may run several, and later
// rows see what earlier actions left in the state. The rows that choose a
// tool come from the tools' own table (canvas/tools.h), one for each tool.
#include "shell/main_loop.h"

#include "canvas/editor_screen.h"
#include "canvas/edits.h"
#include "canvas/layout.h"
#include "canvas/picture.h"
#include "canvas/selection.h"
#include "canvas/tools.h"
#include "files/picture_files.h"
#include "files/picture_title.h"
#include "files/settings.h"
#include "platform/cell_grid.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/text_rules.h"
#include "screens/help.h"
#include "screens/preview.h"
#include "shell/shell.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace pixmora {

namespace {

using L = ScreenLayout;

// Extended keys arrive as NUL followed by the scan code.
constexpr char kF1[] = {'\0', 59};
constexpr char kF2[] = {'\0', 60};
constexpr char kAltMinus[] = {'\0', static_cast<char>(130)};
constexpr char kAltEquals[] = {'\0', static_cast<char>(131)};
constexpr std::string_view extended(const char (&code)[2]) {
    return {code, 2};
}

constexpr std::string_view kCtrlG = "\x07";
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
    std::string_view name;
    MouseRegion mouse;
    std::array<std::string_view, 4> keys;   // empty entries match nothing
    void (*action)(EditorState&) = nullptr; // null: the row chooses `tool`
    Tool tool = Tool::Brush;
};

constexpr int kLeft = 1;
constexpr int kRight = 2;

// The strict bounds that take in exactly the rectangle, corners included.
constexpr MouseRegion covering(const Rect& r, int buttons) {
    return {r.x1 - 1, r.x2 + 1, r.y1 - 1, r.y2 + 1, buttons};
}

// A menu button reacts to the left button over its whole outline as drawn;
// no label, no region.
constexpr MouseRegion button_region(std::string_view label) {
    if (label.empty()) {
        return {};
    }
    for (const MenuButton& button : menu_buttons) {
        if (button.label == label) {
            return covering(button.outline, kLeft);
        }
    }
    throw "no menu button has this label";
}

// Exit also takes the column left of its outline.
constexpr MouseRegion exit_region() {
    MouseRegion region = button_region("Exit");
    --region.x1;
    return region;
}

// The black inside of the zoom box, where the zoom cells are.
constexpr MouseRegion zoom_region(int buttons) {
    return covering(kZoomArea, buttons);
}

// The palette strip without its last column and its top row.
constexpr MouseRegion palette_region(int buttons) {
    const Rect& strip = L::palette_strip;
    return covering({strip.x1, strip.y1 + 1, strip.x2 - 1, strip.y2}, buttons);
}

void wait_for_key(EditorState& state) {
    do {
        state.key = poll_key();
    } while (state.key.empty());
}

void quit_prompt(EditorState& state) {
    const ModalAction modal;
    mouse_hide();
    draw_prompt(L::prompt_colour, "Press [Y] to Quit");
    wait_for_key(state);
    // One character longer than the prompt, so its block covers it.
    draw_prompt(L::screen_background, "Press [Y] for Quit");
    if (answers_yes(state.key)) {
        shutdown();
    }
    mouse_show();
}

void reset_to_start(EditorState& state) {
    state.foreground = static_cast<std::int16_t>(L::default_foreground);
    state.background = static_cast<std::int16_t>(L::default_background);
    state.tool = Tool::Brush;
}

void new_prompt(EditorState& state) {
    const ModalAction modal;
    mouse_hide();
    draw_prompt(L::prompt_colour, "Press [Y] for new");
    wait_for_key(state);
    draw_prompt(L::screen_background, "Press [Y] for new");
    if (answers_yes(state.key)) {
        begin_picture_change();
        paint_picture(PicturePixels{});
        draw_editor_screen();
        end_picture_change();
        forget_selection(true);
        picture_renewed();
        reset_to_start(state);
        mouse_set_cursor(brush_cursor());
    }
    mouse_show();
}

void history_key(std::string_view key) {
    if (key != kCtrlZ && key != kCtrlY) {
        return;
    }
    if (piece_floating()) {
        if (key == kCtrlZ) {
            drop_selection();
        }
        return;
    }
    const SelectionHidden hidden;
    if (key == kCtrlZ) {
        undo_change();
    } else {
        redo_change();
    }
}

// The help and the preview do not read the keyboard; an undo, redo, grid
// or selection key pressed while they were shown is dropped rather than
// acting afterwards.
void drop_editor_keys() {
    discard_waiting_keys(kCtrlZ);
    discard_waiting_keys(kCtrlY);
    discard_waiting_keys(kCtrlG);
    discard_selection_keys();
}

void toggle_cell_grid() {
    Settings settings = current_settings();
    settings.cell_grid = !settings.cell_grid;
    keep_settings(settings);
    show_zoom_cell_grid();
}

void help(EditorState&) {
    show_help();
    drop_editor_keys();
}

void preview(EditorState& state) {
    show_preview();
    drop_editor_keys();
    forget_selection(false);
    // The preview comes back to a fresh editor screen with the Brush
    // cursor; the state follows it.
    reset_to_start(state);
}

// The rows of their own, in their order; the tools' rows follow them.
// clang-format off
constexpr std::array<Trigger, 16> kFixedTriggers{{
    {"Exit", exit_region(), {}, quit_prompt},
    {"Help", button_region("Help"), {extended(kF1)}, help},
    {"zoom box, left", zoom_region(kLeft), {}, [](EditorState& s) { zoom_box_click(s, kLeft); }},
    {"zoom box, right", zoom_region(kRight), {}, [](EditorState& s) { zoom_box_click(s, kRight); }},
    {"foreground down", {}, {"-"},
     [](EditorState& s) { step_colour(s, WhichColour::Foreground, StepDirection::Down); }},
    {"foreground up", {}, {"=", "+"},
     [](EditorState& s) { step_colour(s, WhichColour::Foreground, StepDirection::Up); }},
    {"background down", {}, {extended(kAltMinus)},
     [](EditorState& s) { step_colour(s, WhichColour::Background, StepDirection::Down); }},
    {"background up", {}, {extended(kAltEquals)},
     [](EditorState& s) { step_colour(s, WhichColour::Background, StepDirection::Up); }},
    {"Idrop", button_region("Idrop"), {extended(kF2), "1", "i", "I"}, pick_from_screen},
    {"Load", button_region("Load"), {kCtrlL}, [](EditorState&) {
         drop_selection();
         load_picture();
     }},
    {"Save", button_region("Save"), {kCtrlS}, [](EditorState&) { save_picture(); }},
    {"New", button_region("New"), {kCtrlN}, new_prompt},
    {"palette, left", palette_region(kLeft), {},
     [](EditorState& s) { pick_palette_colour(s, WhichColour::Foreground); }},
    {"palette, right", palette_region(kRight), {},
     [](EditorState& s) { pick_palette_colour(s, WhichColour::Background); }},
    {"320 Res", button_region("320 Res"), {}, preview},
    {"swap colours", {}, {"x", "X"}, swap_colours},
}};
// clang-format on

// A row that chooses the tool, by its menu button and its keys.
constexpr Trigger tool_trigger(const ToolRow& row) {
    Trigger trigger{row.name, button_region(row.menu_button), {}, nullptr, row.tool};
    for (std::size_t k = 0; k < row.keys.size(); ++k) {
        trigger.keys[k] = row.keys[k];
    }
    return trigger;
}

constexpr auto make_triggers() {
    std::array<Trigger, kFixedTriggers.size() + kToolRows.size()> rows{};
    std::size_t n = 0;
    for (const Trigger& trigger : kFixedTriggers) {
        rows[n++] = trigger;
    }
    for (const ToolRow& row : kToolRows) {
        rows[n++] = tool_trigger(row);
    }
    return rows;
}
constexpr auto kTriggers = make_triggers();

bool mouse_holds(const MouseRegion& m, int x, int y, int buttons) {
    return m.buttons != 0 && buttons == m.buttons && m.x1 < x && x < m.x2 && m.y1 < y && y < m.y2;
}

// The zoom cell under the pointer of the pass, when it is on one.
std::optional<ZoomCell> pointer_cell(const EditorState& state) {
    const MouseRegion zoom = zoom_region(0);
    if (zoom.x1 < state.mouse_x && state.mouse_x < zoom.x2 && zoom.y1 < state.mouse_y &&
        state.mouse_y < zoom.y2) {
        return zoom_cell_under_cursor(state);
    }
    return std::nullopt;
}

bool holds(const Trigger& trigger, const EditorState& state) {
    if (mouse_holds(trigger.mouse, state.mouse_x, state.mouse_y, state.buttons)) {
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

void main_loop_pass(EditorState& state) {
    state.key = poll_key();
    sample_mouse(state);

    // A shape being dragged takes the whole pass until its release.
    if (follow_drag(state)) {
        finish_pass(state);
        show_picture_title(pointer_cell(state));
        return;
    }

    // The selection's keys, undo, redo and the grid act on the key of the
    // pass's own reading, before the rows: never on the answer to a prompt,
    // which the rows go on testing. A floating piece is not in the picture
    // yet: Ctrl+Z drops it, and Ctrl+Y waits until it is placed or dropped.
    if (state.key == kCtrlG) {
        toggle_cell_grid();
    } else if (!selection_key(state)) {
        history_key(state.key);
    }

    // Each row is tested against the state as the rows before it left it.
    for (const Trigger& trigger : kTriggers) {
        if (!holds(trigger, state)) {
            continue;
        }
        if (trigger.action != nullptr) {
            trigger.action(state);
        } else {
            choose_tool(state, trigger.tool);
        }
    }
    finish_pass(state);
    show_picture_title(pointer_cell(state));
}

void show_zoom_cell_grid() {
    show_cell_grid(current_settings().cell_grid ? CellGrid{kZoomArea, kZoomCellSize, kZoomCellSize}
                                                : CellGrid{});
}

std::vector<std::string_view> trigger_rows_at(int x, int y, int buttons) {
    std::vector<std::string_view> rows;
    for (const Trigger& trigger : kTriggers) {
        if (mouse_holds(trigger.mouse, x, y, buttons)) {
            rows.push_back(trigger.name);
        }
    }
    return rows;
}

std::vector<std::string_view> trigger_rows_for_key(std::string_view key) {
    std::vector<std::string_view> rows;
    for (const Trigger& trigger : kTriggers) {
        for (const std::string_view k : trigger.keys) {
            if (!k.empty() && k == key) {
                rows.push_back(trigger.name);
            }
        }
    }
    return rows;
}

void main_loop() {
    EditorState state;
    for (;;) {
        main_loop_pass(state);
    }
}

} // namespace pixmora
