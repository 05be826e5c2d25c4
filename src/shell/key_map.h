// Every key of the editor in one table: which command each key gives, what
// it does in a few words, and which keys are dropped after the help and
// the preview. The main loop (shell/main_loop.cpp) holds what each command
// does and its mouse regions; a viewer of the keys can list this table.
#pragma once

#include "canvas/editor_state.h"
#include "platform/keyboard.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace pixmora {

enum class Command : std::uint8_t {
    // Rows of the trigger table, tested in its order against the key as the
    // rows before have left it (the answer to a prompt goes on through the
    // pass).
    Quit,
    Help,
    ForegroundDown,
    ForegroundUp,
    BackgroundDown,
    BackgroundUp,
    Idrop,
    Load,
    Save,
    New,
    SwapColours,
    ChooseTool, // the tool of its binding or row
    // Rows the mouse alone sets off.
    ZoomBoxLeft,
    ZoomBoxRight,
    PaletteLeft,
    PaletteRight,
    Preview,
    // Keys acted on before the rows, on the key the pass itself read:
    // never on the answer to a prompt.
    CellGrid,
    Undo,
    Redo,
    SelectAll,
    Copy,
    Cut,
    Paste,
    Delete,
    FlipLeftRight,
    FlipTopBottom,
    TurnClockwise,
    TurnAnticlockwise,
    PlacePiece,
    DropSelection,
    ZoomIn,
    ZoomOut,
    ScrollLeft,
    ScrollRight,
    ScrollUp,
    ScrollDown,
    PanView,
    EditPalette,
    // The frames' keys (shell/frame_keys.h).
    PreviousFrame,
    NextFrame,
    FirstFrame,
    LastFrame,
    AddFrame,
    AddBlankFrame,
    RemoveFrame,
    MoveFrameEarlier,
    MoveFrameLater,
    OnionSkin,
    Play,
    ShorterFrames,
    LongerFrames,
};

// Whether a command acts before the rows.
constexpr bool acts_before_rows(Command command) {
    return command >= Command::CellGrid;
}

// What a key pressed while the help or the preview was shown does
// afterwards: those screens do not read the keyboard.
enum class AfterModal : std::uint8_t { Kept, Dropped };

// Whether a binding holds with Shift up, with Shift held (for a key whose
// entry is the same either way, as Insert's), or either way.
enum class WithShift : std::uint8_t { Either, Up, Held };

struct KeyBinding {
    std::string_view key;
    Command command = Command::Quit;
    std::string_view description;
    Tool tool = Tool::Brush; // for ChooseTool
    AfterModal after_modal = AfterModal::Kept;
    WithShift shift = WithShift::Either;
};

// The mouse's wheel and middle button: never typed, but bound here as keys
// are, so that the table holds every way the editor is driven; the main
// loop hands them in on the pass they happen.
namespace mouse_key {
inline constexpr std::string_view kWheelUp{"\0\xf0", 2};
inline constexpr std::string_view kWheelDown{"\0\xf1", 2};
inline constexpr std::string_view kMiddleDrag{"\0\xf2", 2};
} // namespace mouse_key

namespace key_map_detail {
constexpr KeyBinding tool_key(std::string_view key, Tool tool, std::string_view description,
                              AfterModal after_modal = AfterModal::Kept) {
    return {key, Command::ChooseTool, description, tool, after_modal};
}
constexpr KeyBinding dropped(std::string_view key, Command command, std::string_view description,
                             WithShift shift = WithShift::Either) {
    return {key, command, description, Tool::Brush, AfterModal::Dropped, shift};
}
} // namespace key_map_detail

// clang-format off
inline constexpr auto kKeyMap = [] {
    using namespace dos_key;
    using key_map_detail::dropped;
    using key_map_detail::tool_key;
    return std::array{
        KeyBinding{kF1, Command::Help, "help"},
        KeyBinding{"-", Command::ForegroundDown, "foreground colour down"},
        KeyBinding{"=", Command::ForegroundUp, "foreground colour up"},
        KeyBinding{"+", Command::ForegroundUp, "foreground colour up"},
        KeyBinding{kAltMinus, Command::BackgroundDown, "background colour down"},
        KeyBinding{kAltEquals, Command::BackgroundUp, "background colour up"},
        KeyBinding{kF2, Command::Idrop, "eye-dropper"},
        KeyBinding{"1", Command::Idrop, "eye-dropper"},
        KeyBinding{"i", Command::Idrop, "eye-dropper"},
        KeyBinding{"I", Command::Idrop, "eye-dropper"},
        KeyBinding{kCtrlL, Command::Load, "load a picture"},
        KeyBinding{kCtrlS, Command::Save, "save the picture"},
        KeyBinding{kCtrlN, Command::New, "new picture"},
        KeyBinding{"x", Command::SwapColours, "swap the colours"},
        KeyBinding{"X", Command::SwapColours, "swap the colours"},
        tool_key("b", Tool::Brush, "Brush"),
        tool_key("B", Tool::Brush, "Brush"),
        tool_key("e", Tool::Eraser, "Eraser"),
        tool_key("E", Tool::Eraser, "Eraser"),
        tool_key(kF3, Tool::Fill, "Fill"),
        tool_key("g", Tool::Fill, "Fill"),
        tool_key("G", Tool::Fill, "Fill"),
        tool_key("l", Tool::Line, "Line"),
        tool_key("L", Tool::Line, "Line"),
        tool_key("u", Tool::Rectangle, "Rectangle"),
        tool_key("U", Tool::FilledRectangle, "filled Rectangle"),
        tool_key("o", Tool::Ellipse, "Ellipse"),
        tool_key("O", Tool::FilledEllipse, "filled Ellipse"),
        tool_key("m", Tool::Select, "Select", AfterModal::Dropped),
        tool_key("M", Tool::Select, "Select", AfterModal::Dropped),
        dropped(kCtrlG, Command::CellGrid, "cell grid on or off"),
        dropped(kCtrlZ, Command::Undo, "undo"),
        dropped(kCtrlY, Command::Redo, "redo"),
        dropped(kCtrlShiftZ, Command::Redo, "redo"),
        dropped(kCtrlA, Command::SelectAll, "select the whole picture"),
        dropped(kCtrlC, Command::Copy, "copy the selection"),
        dropped(kCtrlX, Command::Cut, "cut the selection"),
        dropped(kCtrlV, Command::Paste, "paste"),
        dropped(kDelete, Command::Delete, "fill the selection with the background colour"),
        dropped("h", Command::FlipLeftRight, "flip the selection left to right"),
        dropped("H", Command::FlipLeftRight, "flip the selection left to right"),
        dropped("v", Command::FlipTopBottom, "flip the selection top to bottom"),
        dropped("V", Command::FlipTopBottom, "flip the selection top to bottom"),
        dropped("r", Command::TurnClockwise, "turn the selection clockwise"),
        dropped("R", Command::TurnAnticlockwise, "turn the selection anticlockwise"),
        dropped(kEnter, Command::PlacePiece, "place the floating piece"),
        dropped(kEsc, Command::DropSelection, "drop the selection or the floating piece"),
        dropped(",", Command::PreviousFrame, "previous frame"),
        dropped(".", Command::NextFrame, "next frame"),
        dropped(kHome, Command::FirstFrame, "first frame"),
        dropped(kEnd, Command::LastFrame, "last frame"),
        dropped(kInsert, Command::AddFrame, "new frame after this one, a copy of it", WithShift::Up),
        dropped(kInsert, Command::AddBlankFrame, "new frame after this one in the background colour",
                WithShift::Held),
        dropped(kCtrlDelete, Command::RemoveFrame, "remove this frame"),
        dropped(kAltComma, Command::MoveFrameEarlier, "move this frame one place earlier"),
        dropped(kAltPeriod, Command::MoveFrameLater, "move this frame one place later"),
        dropped("k", Command::OnionSkin, "onion skin: frame before, before and after, off"),
        dropped("K", Command::OnionSkin, "onion skin: frame before, before and after, off"),
        dropped("p", Command::Play, "play the frames until a key or a click"),
        dropped("P", Command::Play, "play the frames until a key or a click"),
        dropped("<", Command::ShorterFrames, "frames 10 ms shorter"),
        dropped(">", Command::LongerFrames, "frames 10 ms longer"),
        dropped(kCtrlEquals, Command::ZoomIn, "zoom in around the pointer (a PNG picture)"),
        dropped(kCtrlKeypadPlus, Command::ZoomIn, "zoom in around the pointer (a PNG picture)"),
        dropped(mouse_key::kWheelUp, Command::ZoomIn, "zoom in around the pointer (a PNG picture)"),
        dropped(kCtrlMinus, Command::ZoomOut, "zoom out around the pointer (a PNG picture)"),
        dropped(kCtrlKeypadMinus, Command::ZoomOut, "zoom out around the pointer (a PNG picture)"),
        dropped(mouse_key::kWheelDown, Command::ZoomOut,
                "zoom out around the pointer (a PNG picture)"),
        dropped(kLeft, Command::ScrollLeft, "scroll the zoom box left (a PNG picture)"),
        dropped(kRight, Command::ScrollRight, "scroll the zoom box right (a PNG picture)"),
        dropped(kUp, Command::ScrollUp, "scroll the zoom box up (a PNG picture)"),
        dropped(kDown, Command::ScrollDown, "scroll the zoom box down (a PNG picture)"),
        dropped(mouse_key::kMiddleDrag, Command::PanView,
                "drag the picture in the zoom box (a PNG picture)"),
        dropped(kF4, Command::EditPalette, "edit the foreground colour (a PNG picture)"),
    };
}();
// clang-format on

// What the program looks a key up in: a binding without its description,
// which only readers of the table need, so that the descriptions are not
// part of the program.
struct KeyAction {
    std::string_view key;
    Command command = Command::Quit;
    Tool tool = Tool::Brush;
    AfterModal after_modal = AfterModal::Kept;
    WithShift shift = WithShift::Either;
};
inline constexpr auto kKeyActions = [] {
    std::array<KeyAction, kKeyMap.size()> actions{};
    for (std::size_t i = 0; i < kKeyMap.size(); ++i) {
        const KeyBinding& b = kKeyMap[i];
        actions[i] = {b.key, b.command, b.tool, b.after_modal, b.shift};
    }
    return actions;
}();

template <typename Binding>
constexpr bool holds_with(const Binding& binding, bool shift) {
    return binding.shift == WithShift::Either || (binding.shift == WithShift::Held) == shift;
}

// Each key gives one command, with Shift held and with Shift up, and each
// has its description.
constexpr bool keys_are_distinct() {
    for (std::size_t i = 0; i < kKeyMap.size(); ++i) {
        if (kKeyMap[i].description.empty()) {
            return false;
        }
        for (std::size_t j = i + 1; j < kKeyMap.size(); ++j) {
            if (kKeyMap[i].key == kKeyMap[j].key &&
                ((holds_with(kKeyMap[i], false) && holds_with(kKeyMap[j], false)) ||
                 (holds_with(kKeyMap[i], true) && holds_with(kKeyMap[j], true)))) {
                return false;
            }
        }
    }
    return true;
}
static_assert(keys_are_distinct(), "a key in the key map twice, or without a description");

// The binding of a key with Shift held or up, or none.
constexpr const KeyAction* binding_of(std::string_view key, bool shift = false) {
    for (const KeyAction& binding : kKeyActions) {
        if (binding.key == key && holds_with(binding, shift)) {
            return &binding;
        }
    }
    return nullptr;
}

} // namespace pixmora
