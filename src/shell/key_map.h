// Every key of the editor in one table: which command each key gives, and
// which keys are dropped after the help and the preview. The main loop
// (shell/main_loop.cpp) holds what each command does and its mouse
// regions; a viewer of the keys can list this table.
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
};

// Whether a command acts before the rows.
constexpr bool acts_before_rows(Command command) {
    return command >= Command::CellGrid;
}

// What a key pressed while the help or the preview was shown does
// afterwards: those screens do not read the keyboard.
enum class AfterModal : std::uint8_t { Kept, Dropped };

struct KeyBinding {
    std::string_view key;
    Command command = Command::Quit;
    Tool tool = Tool::Brush; // for ChooseTool
    AfterModal after_modal = AfterModal::Kept;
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
constexpr KeyBinding tool_key(std::string_view key, Tool tool,
                              AfterModal after_modal = AfterModal::Kept) {
    return {key, Command::ChooseTool, tool, after_modal};
}
constexpr KeyBinding dropped(std::string_view key, Command command) {
    return {key, command, Tool::Brush, AfterModal::Dropped};
}
} // namespace key_map_detail

// clang-format off
inline constexpr auto kKeyMap = [] {
    using namespace dos_key;
    using key_map_detail::dropped;
    using key_map_detail::tool_key;
    return std::array{
        KeyBinding{kF1, Command::Help},
        KeyBinding{"-", Command::ForegroundDown},
        KeyBinding{"=", Command::ForegroundUp},
        KeyBinding{"+", Command::ForegroundUp},
        KeyBinding{kAltMinus, Command::BackgroundDown},
        KeyBinding{kAltEquals, Command::BackgroundUp},
        KeyBinding{kF2, Command::Idrop},
        KeyBinding{"1", Command::Idrop},
        KeyBinding{"i", Command::Idrop},
        KeyBinding{"I", Command::Idrop},
        KeyBinding{kCtrlL, Command::Load},
        KeyBinding{kCtrlS, Command::Save},
        KeyBinding{kCtrlN, Command::New},
        KeyBinding{"x", Command::SwapColours},
        KeyBinding{"X", Command::SwapColours},
        tool_key("b", Tool::Brush),
        tool_key("B", Tool::Brush),
        tool_key("e", Tool::Eraser),
        tool_key("E", Tool::Eraser),
        tool_key(kF3, Tool::Fill),
        tool_key("g", Tool::Fill),
        tool_key("G", Tool::Fill),
        tool_key("l", Tool::Line),
        tool_key("L", Tool::Line),
        tool_key("u", Tool::Rectangle),
        tool_key("U", Tool::FilledRectangle),
        tool_key("o", Tool::Ellipse),
        tool_key("O", Tool::FilledEllipse),
        tool_key("m", Tool::Select, AfterModal::Dropped),
        tool_key("M", Tool::Select, AfterModal::Dropped),
        dropped(kCtrlG, Command::CellGrid),
        dropped(kCtrlZ, Command::Undo),
        dropped(kCtrlY, Command::Redo),
        dropped(kCtrlShiftZ, Command::Redo),
        dropped(kCtrlA, Command::SelectAll),
        dropped(kCtrlC, Command::Copy),
        dropped(kCtrlX, Command::Cut),
        dropped(kCtrlV, Command::Paste),
        dropped(kDelete, Command::Delete),
        dropped("h", Command::FlipLeftRight),
        dropped("H", Command::FlipLeftRight),
        dropped("v", Command::FlipTopBottom),
        dropped("V", Command::FlipTopBottom),
        dropped("r", Command::TurnClockwise),
        dropped("R", Command::TurnAnticlockwise),
        dropped(kEnter, Command::PlacePiece),
        dropped(kEsc, Command::DropSelection),
        dropped(kCtrlEquals, Command::ZoomIn),
        dropped(kCtrlKeypadPlus, Command::ZoomIn),
        dropped(mouse_key::kWheelUp, Command::ZoomIn),
        dropped(kCtrlMinus, Command::ZoomOut),
        dropped(kCtrlKeypadMinus, Command::ZoomOut),
        dropped(mouse_key::kWheelDown, Command::ZoomOut),
        dropped(kLeft, Command::ScrollLeft),
        dropped(kRight, Command::ScrollRight),
        dropped(kUp, Command::ScrollUp),
        dropped(kDown, Command::ScrollDown),
        dropped(mouse_key::kMiddleDrag, Command::PanView),
        dropped(kF4, Command::EditPalette),
    };
}();
// clang-format on

// Each key gives one command.
constexpr bool keys_are_distinct() {
    for (std::size_t i = 0; i < kKeyMap.size(); ++i) {
        for (std::size_t j = i + 1; j < kKeyMap.size(); ++j) {
            if (kKeyMap[i].key == kKeyMap[j].key) {
                return false;
            }
        }
    }
    return true;
}
static_assert(keys_are_distinct(), "a key in the key map twice");

// The binding of a key, or none.
constexpr const KeyBinding* binding_of(std::string_view key) {
    for (const KeyBinding& binding : kKeyMap) {
        if (binding.key == key) {
            return &binding;
        }
    }
    return nullptr;
}

} // namespace pixmora
