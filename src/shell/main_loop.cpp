// The editor's event loop: one keyboard read and one mouse read per pass,
// then every trigger of the table in its fixed order. Each trigger that
// holds runs its command at once, so one pass may run several, and later
// rows see what earlier commands left in the state. A row holds when the
// mouse is in its region with its buttons, or when the key gives its
// command (shell/key_map.h); the rows that choose a tool come from the
// tools' own table (canvas/tools.h), one for each tool. The pass's mouse
// reading is where a held button's way has come to; only the rows of the
// zoom box walk the way before it, so that a stroke paints every cell on
// it, while every other row sees the pass's own reading.
#include "shell/main_loop.h"

#include "canvas/colours.h"
#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "canvas/guides.h"
#include "canvas/layout.h"
#include "canvas/palette_line.h"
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
#include "shell/frame_keys.h"
#include "shell/key_help.h"
#include "shell/key_map.h"
#include "shell/program.h"
#include "shell/shell.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {

namespace {

using L = ScreenLayout;

// A mouse region: x1 < x < x2 and y1 < y < y2, with exactly these buttons.
struct MouseRegion {
    int x1 = 0;
    int x2 = 0;
    int y1 = 0;
    int y2 = 0;
    int buttons = 0; // 0: the row has no mouse condition
};

// Which readings of the mouse a row is tested against: the pass's own, or
// also every pixel of a held button's way before it.
enum class Way : std::uint8_t { PassOnly, Walked };

struct Trigger {
    std::string_view name;
    MouseRegion mouse;
    Command command = Command::Quit;
    Way way = Way::PassOnly;
    Tool tool = Tool::Brush; // for ChooseTool
};

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kMiddle = 4;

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
    return covering(L::zoom_cells, buttons);
}

// The palette strip without its last column and its top row.
constexpr MouseRegion palette_region(int buttons) {
    const Rect& strip = L::palette_strip;
    return covering({strip.x1, strip.y1 + 1, strip.x2 - 1, strip.y2}, buttons);
}

void reset_to_start(Editor& editor) {
    reset_colours(editor);
    editor.state.tool = Tool::Brush;
}

void quit_prompt(Program& program) {
    const ModalAction modal;
    const CursorHidden hidden;
    // The erasure is one character longer than the prompt, so its block
    // covers it.
    program.editor.state.key =
        ask_yes_no(L::prompt_colour, "Press [Y] to Quit", "Press [Y] for Quit");
    if (answers_yes(program.editor.state.key)) {
        shutdown();
    }
}

void new_prompt(Program& program) {
    Editor& editor = program.editor;
    const ModalAction modal;
    const CursorHidden hidden;
    editor.state.key = ask_yes_no(L::prompt_colour, "Press [Y] for new", "Press [Y] for new");
    if (!answers_yes(editor.state.key)) {
        return;
    }
    {
        const UndoStep step(editor);
        forget_selection(editor, true);
        keep_frame_shown_alone(editor);
        const Image& picture = editor.document.picture;
        replace_picture(editor, Image(picture.width(), picture.height()));
        draw_fresh_editor_screen(editor);
    }
    show_onion(editor);
    renewed(editor.document);
    reset_to_start(editor);
    mouse_set_cursor(brush_cursor());
}

// The help and the preview do not read the keyboard; the keys the key map
// drops after them, pressed while they were shown, do nothing afterwards.
void drop_editor_keys() {
    for (const KeyAction& binding : kKeyActions) {
        if (binding.after_modal == AfterModal::Dropped) {
            discard_waiting_keys(binding.key);
        }
    }
}

void toggle_cell_grid(Program& program) {
    Settings settings = program.settings.current();
    settings.cell_grid = !settings.cell_grid;
    program.settings.keep(settings);
    show_zoom_cell_grid(program);
}

// A floating piece is not in the picture yet: Ctrl+Z drops it, and
// Ctrl+Y waits until it is placed or dropped.
void history_key(Editor& editor, Command command) {
    if (piece_floating(editor)) {
        if (command == Command::Undo) {
            drop_selection(editor);
        }
        return;
    }
    if (command == Command::Undo) {
        undo_change(editor);
    } else {
        redo_change(editor);
    }
}

void run(Program& program, Command command, Tool tool) {
    Editor& editor = program.editor;
    EditorState& state = editor.state;
    switch (command) {
    case Command::Quit:
        quit_prompt(program);
        return;
    case Command::Help:
        show_help(program.help);
        drop_editor_keys();
        return;
    case Command::ZoomBoxLeft:
        zoom_box_press(editor, kLeft);
        return;
    case Command::ZoomBoxRight:
        zoom_box_press(editor, kRight);
        return;
    case Command::ForegroundDown:
        step_colour(state, WhichColour::Foreground, StepDirection::Down, offered_colours(editor));
        return;
    case Command::ForegroundUp:
        step_colour(state, WhichColour::Foreground, StepDirection::Up, offered_colours(editor));
        return;
    case Command::BackgroundDown:
        step_colour(state, WhichColour::Background, StepDirection::Down, offered_colours(editor));
        return;
    case Command::BackgroundUp:
        step_colour(state, WhichColour::Background, StepDirection::Up, offered_colours(editor));
        return;
    case Command::Idrop:
        pick_from_screen(editor);
        return;
    case Command::Load:
        load_picture(editor);
        return;
    case Command::Save:
        save_picture(editor);
        return;
    case Command::New:
        new_prompt(program);
        return;
    case Command::PaletteLeft:
        pick_palette_colour(state, WhichColour::Foreground);
        return;
    case Command::PaletteRight:
        pick_palette_colour(state, WhichColour::Background);
        return;
    case Command::Preview:
        show_preview(editor);
        drop_editor_keys();
        // The preview comes back to a fresh editor screen with the Brush
        // cursor; the state follows it.
        reset_to_start(editor);
        return;
    case Command::SwapColours:
        swap_colours(state);
        return;
    case Command::ChooseTool:
        choose_tool(editor, tool);
        return;
    case Command::CellGrid:
        toggle_cell_grid(program);
        return;
    case Command::Undo:
    case Command::Redo:
        history_key(editor, command);
        return;
    case Command::SelectAll:
        select_all(editor);
        return;
    case Command::Copy:
        copy_selection(editor);
        return;
    case Command::Cut:
        cut_selection(editor);
        return;
    case Command::Paste:
        paste_piece(editor);
        return;
    case Command::Delete:
        delete_selection(editor);
        return;
    case Command::FlipLeftRight:
        flip_selection(editor, FlipAxis::LeftRight);
        return;
    case Command::FlipTopBottom:
        flip_selection(editor, FlipAxis::TopBottom);
        return;
    case Command::TurnClockwise:
        turn_selection(editor, TurnDirection::Clockwise);
        return;
    case Command::TurnAnticlockwise:
        turn_selection(editor, TurnDirection::Anticlockwise);
        return;
    case Command::PlacePiece:
        place_piece(editor, true);
        return;
    case Command::DropSelection:
        drop_selection(editor);
        return;
    case Command::ZoomIn:
    case Command::ZoomOut:
        if (zoom_view(editor, command == Command::ZoomIn, state.mouse_x, state.mouse_y)) {
            show_zoom_cell_grid(program);
        }
        return;
    case Command::ScrollLeft:
        scroll_view(editor, -1, 0);
        return;
    case Command::ScrollRight:
        scroll_view(editor, 1, 0);
        return;
    case Command::ScrollUp:
        scroll_view(editor, 0, -1);
        return;
    case Command::ScrollDown:
        scroll_view(editor, 0, 1);
        return;
    case Command::PanView:
        pan_view(editor);
        return;
    case Command::EditPalette:
        edit_palette(editor);
        return;
    case Command::LargerTip:
    case Command::SmallerTip:
        grow_tip(editor, command == Command::LargerTip ? 1 : -1);
        return;
    case Command::TipShape:
        switch_tip_shape(editor);
        return;
    case Command::MirrorLeftRight:
    case Command::MirrorTopBottom:
        toggle_mirror(editor, command == Command::MirrorLeftRight);
        return;
    case Command::TransparentPaste:
        toggle_transparent_paste(editor);
        return;
    case Command::KeysHelp:
        show_key_help();
        drop_editor_keys();
        return;
    default:
        run_frame_key(program, command);
        return;
    }
}

// The wheel's notches and the middle button of the pass, as the key map
// binds them.
void mouse_keys(Program& program) {
    const EditorState& state = program.editor.state;
    const int notches = mouse_wheel_steps();
    const KeyAction* wheel = binding_of(notches > 0 ? mouse_key::kWheelUp : mouse_key::kWheelDown);
    for (int n = 0; n < std::abs(notches); ++n) {
        run(program, wheel->command, wheel->tool);
    }
    if (state.buttons == kMiddle || program.editor.pan.open) {
        const KeyAction* middle = binding_of(mouse_key::kMiddleDrag);
        run(program, middle->command, middle->tool);
    }
}

// The rows of their own, in their order; the tools' rows follow them.
// clang-format off
constexpr std::array<Trigger, 16> kFixedTriggers{{
    {"Exit", exit_region(), Command::Quit},
    {"Help", button_region("Help"), Command::Help},
    {"zoom box, left", zoom_region(kLeft), Command::ZoomBoxLeft, Way::Walked},
    {"zoom box, right", zoom_region(kRight), Command::ZoomBoxRight, Way::Walked},
    {"foreground down", {}, Command::ForegroundDown},
    {"foreground up", {}, Command::ForegroundUp},
    {"background down", {}, Command::BackgroundDown},
    {"background up", {}, Command::BackgroundUp},
    {"Idrop", button_region("Idrop"), Command::Idrop},
    {"Load", button_region("Load"), Command::Load},
    {"Save", button_region("Save"), Command::Save},
    {"New", button_region("New"), Command::New},
    {"palette, left", palette_region(kLeft), Command::PaletteLeft},
    {"palette, right", palette_region(kRight), Command::PaletteRight},
    {"320 Res", button_region("320 Res"), Command::Preview},
    {"swap colours", {}, Command::SwapColours},
}};
// clang-format on

constexpr auto make_triggers() {
    std::array<Trigger, kFixedTriggers.size() + kToolRows.size()> rows{};
    std::size_t n = 0;
    for (const Trigger& trigger : kFixedTriggers) {
        rows[n++] = trigger;
    }
    for (const ToolRow& row : kToolRows) {
        rows[n++] = Trigger{row.name, button_region(row.menu_button), Command::ChooseTool,
                            Way::PassOnly, row.tool};
    }
    return rows;
}
constexpr auto kTriggers = make_triggers();

// Every command a key gives is a row's or acts before the rows.
constexpr bool every_binding_has_its_command() {
    for (const KeyBinding& binding : kKeyMap) {
        bool found = acts_before_rows(binding.command);
        for (const Trigger& trigger : kTriggers) {
            found =
                found || (trigger.command == binding.command &&
                          (binding.command != Command::ChooseTool || trigger.tool == binding.tool));
        }
        if (!found) {
            return false;
        }
    }
    return true;
}
static_assert(every_binding_has_its_command());

bool mouse_holds(const MouseRegion& m, int x, int y, int buttons) {
    return m.buttons != 0 && buttons == m.buttons && m.x1 < x && x < m.x2 && m.y1 < y && y < m.y2;
}

bool gives(const KeyAction* binding, const Trigger& trigger) {
    return binding != nullptr && binding->command == trigger.command &&
           (trigger.command != Command::ChooseTool || binding->tool == trigger.tool);
}

// The binding of the pass's key as the rows have left it, with Shift as it
// is held, looked up again only when the key has changed.
class KeyLookup {
  public:
    const KeyAction* binding(const std::string& key) {
        if (!looked_up_ || key != key_) {
            key_ = key;
            binding_ = binding_of(key, shift_held());
            looked_up_ = true;
        }
        return binding_;
    }

  private:
    bool looked_up_ = false;
    std::string key_;
    const KeyAction* binding_ = nullptr;
};

bool holds(const Trigger& trigger, const EditorState& state, KeyLookup& keys) {
    if (mouse_holds(trigger.mouse, state.mouse_x, state.mouse_y, state.buttons)) {
        return true;
    }
    return !state.key.empty() && gives(keys.binding(state.key), trigger);
}

// The end of a pass: a stroke that did not paint on it is over, the
// rescue has room for the frames there are, and the guides and the title
// follow what the pass did.
void finish_pass(Program& program) {
    Editor& editor = program.editor;
    finish_pass(editor);
    program.rescue.make_room();
    show_guides(editor);
    show_picture_title(program.title, editor, duration_shown(program));
}

// The rows that walk a held button's way run at each of its pixels, as if
// each were a reading of the pass's own, before the rows are tested on the
// pass's reading; the state then holds that reading again.
void walk_the_way(Program& program) {
    EditorState& state = program.editor.state;
    if (state.way.empty()) {
        return;
    }
    const std::int16_t x = state.mouse_x;
    const std::int16_t y = state.mouse_y;
    const std::int16_t buttons = state.buttons;
    for (const MouseStep& step : state.way) {
        for (const Trigger& trigger : kTriggers) {
            if (trigger.way == Way::Walked &&
                mouse_holds(trigger.mouse, step.x, step.y, step.buttons)) {
                state.mouse_x = static_cast<std::int16_t>(step.x);
                state.mouse_y = static_cast<std::int16_t>(step.y);
                state.buttons = static_cast<std::int16_t>(step.buttons);
                run(program, trigger.command, trigger.tool);
            }
        }
    }
    state.mouse_x = x;
    state.mouse_y = y;
    state.buttons = buttons;
}

} // namespace

void main_loop_pass(Program& program) {
    Editor& editor = program.editor;
    EditorState& state = editor.state;
    state.key = poll_key();
    sample_mouse(state);

    // A drag takes the whole pass until its release.
    if (follow_drag(editor)) {
        finish_pass(program);
        return;
    }

    // The keys of the selection, undo, redo, the grid and the frames act on
    // the key of the pass's own reading, before the rows: never on the
    // answer to a prompt, which the rows go on testing.
    KeyLookup keys;
    if (!state.key.empty()) {
        if (const KeyAction* binding = keys.binding(state.key);
            binding != nullptr && acts_before_rows(binding->command)) {
            run(program, binding->command, binding->tool);
        }
    }

    mouse_keys(program);
    walk_the_way(program);

    // Each row is tested against the state as the rows before it left it.
    for (const Trigger& trigger : kTriggers) {
        if (holds(trigger, state, keys)) {
            run(program, trigger.command, trigger.tool);
        }
    }
    finish_pass(program);
}

void show_settings(Program& program) {
    show_zoom_cell_grid(program);
    program.editor.onion = program.settings.current().onion;
    show_onion(program.editor);
}

void show_zoom_cell_grid(const Program& program) {
    show_cell_grid(program.settings.current().cell_grid ? program.editor.view.cell_grid()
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
    const KeyAction* binding = binding_of(key);
    for (const Trigger& trigger : kTriggers) {
        if (gives(binding, trigger)) {
            rows.push_back(trigger.name);
        }
    }
    return rows;
}

void main_loop(Program& program) {
    for (;;) {
        main_loop_pass(program);
    }
}

} // namespace pixmora
