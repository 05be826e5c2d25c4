// Every key of the editor in one table: which command each key gives, and
// which keys are dropped after the help and the preview. The main loop
// (shell/main_loop.cpp) holds what each command does and its mouse
// regions; the viewer of the keys (Shift+F1, shell/key_help.h) lists this
// table, each key with its description, so it is never out of date.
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
    LargerTip,
    SmallerTip,
    TipShape,
    MirrorLeftRight,
    MirrorTopBottom,
    TransparentPaste,
    KeysHelp,
};

// Whether a command acts before the rows.
constexpr bool acts_before_rows(Command command) {
    return command >= Command::CellGrid;
}

// What a key pressed while the help or the preview was shown does
// afterwards: those screens do not read the keyboard.
enum class AfterModal : std::uint8_t { Kept, Dropped };

// The groups the viewer of the keys lists them in, in this order.
enum class KeyGroup : std::uint8_t {
    Tools,
    Drawing,
    Selection,
    Colours,
    History,
    View,
    Files,
    Help,
};

struct KeyBinding {
    std::string_view key;
    Command command = Command::Quit;
    Tool tool = Tool::Brush; // for ChooseTool
    AfterModal after_modal = AfterModal::Kept;
    KeyGroup group = KeyGroup::Help;
    // What the key does, as the viewer of the keys says it.
    std::string_view description;
};

namespace key_map_detail {
constexpr KeyBinding key(std::string_view key, Command command, KeyGroup group,
                         std::string_view description) {
    return {key, command, Tool::Brush, AfterModal::Kept, group, description};
}
constexpr KeyBinding tool_key(std::string_view key, Tool tool, std::string_view description,
                              AfterModal after_modal = AfterModal::Kept) {
    return {key, Command::ChooseTool, tool, after_modal, KeyGroup::Tools, description};
}
constexpr KeyBinding dropped(std::string_view key, Command command, KeyGroup group,
                             std::string_view description) {
    return {key, command, Tool::Brush, AfterModal::Dropped, group, description};
}
} // namespace key_map_detail

// clang-format off
inline constexpr auto kKeyMap = [] {
    using namespace dos_key;
    using key_map_detail::dropped;
    using key_map_detail::key;
    using key_map_detail::tool_key;
    using G = KeyGroup;
    return std::array{
        key(kF1, Command::Help, G::Help, "The help"),
        key("-", Command::ForegroundDown, G::Colours, "Foreground colour one down"),
        key("=", Command::ForegroundUp, G::Colours, "Foreground colour one up"),
        key("+", Command::ForegroundUp, G::Colours, "Foreground colour one up"),
        key(kAltMinus, Command::BackgroundDown, G::Colours, "Background colour one down"),
        key(kAltEquals, Command::BackgroundUp, G::Colours, "Background colour one up"),
        key(kF2, Command::Idrop, G::Colours, "Eye-dropper: the next click takes a colour"),
        key("1", Command::Idrop, G::Colours, "Eye-dropper: the next click takes a colour"),
        key("i", Command::Idrop, G::Colours, "Eye-dropper: the next click takes a colour"),
        key("I", Command::Idrop, G::Colours, "Eye-dropper: the next click takes a colour"),
        key(kCtrlL, Command::Load, G::Files, "Load a picture"),
        key(kCtrlS, Command::Save, G::Files, "Save the picture"),
        key(kCtrlN, Command::New, G::Files, "New picture"),
        key("x", Command::SwapColours, G::Colours, "Swap the foreground and background colours"),
        key("X", Command::SwapColours, G::Colours, "Swap the foreground and background colours"),
        tool_key("b", Tool::Brush, "Brush"),
        tool_key("B", Tool::Brush, "Brush"),
        tool_key("e", Tool::Eraser, "Eraser"),
        tool_key("E", Tool::Eraser, "Eraser"),
        tool_key(kF3, Tool::Fill, "Fill the connected area of a colour"),
        tool_key("g", Tool::Fill, "Fill the connected area of a colour"),
        tool_key("G", Tool::Replace, "Replace a colour in the whole picture"),
        tool_key("l", Tool::Line, "Line"),
        tool_key("L", Tool::Line, "Line"),
        tool_key("u", Tool::Rectangle, "Rectangle"),
        tool_key("U", Tool::FilledRectangle, "Filled rectangle"),
        tool_key("o", Tool::Ellipse, "Ellipse"),
        tool_key("O", Tool::FilledEllipse, "Filled ellipse"),
        tool_key("d", Tool::Shade, "Shade: left one up the colour's ramp, right down"),
        tool_key("D", Tool::Shade, "Shade: left one up the colour's ramp, right down"),
        tool_key("m", Tool::Select, "Select a rectangle", AfterModal::Dropped),
        tool_key("M", Tool::Select, "Select a rectangle", AfterModal::Dropped),
        dropped("]", Command::LargerTip, G::Drawing, "Brush one size larger (up to 8)"),
        dropped("[", Command::SmallerTip, G::Drawing, "Brush one size smaller"),
        dropped("}", Command::TipShape, G::Drawing, "Square or round brush"),
        dropped("{", Command::TipShape, G::Drawing, "Square or round brush"),
        dropped("s", Command::MirrorLeftRight, G::Drawing, "Mirror left and right"),
        dropped("S", Command::MirrorTopBottom, G::Drawing, "Mirror top and bottom"),
        dropped("t", Command::TransparentPaste, G::Drawing,
                "Background colour transparent in a pasted piece"),
        dropped("T", Command::TransparentPaste, G::Drawing,
                "Background colour transparent in a pasted piece"),
        dropped(kCtrlG, Command::CellGrid, G::View, "Cell grid in the zoom box"),
        dropped(kCtrlZ, Command::Undo, G::History, "Undo"),
        dropped(kCtrlY, Command::Redo, G::History, "Redo"),
        dropped(kCtrlShiftZ, Command::Redo, G::History, "Redo"),
        dropped(kCtrlA, Command::SelectAll, G::Selection, "Select the whole picture"),
        dropped(kCtrlC, Command::Copy, G::Selection, "Copy the selection"),
        dropped(kCtrlX, Command::Cut, G::Selection, "Cut the selection"),
        dropped(kCtrlV, Command::Paste, G::Selection, "Paste a floating piece"),
        dropped(kDelete, Command::Delete, G::Selection,
                "Fill the selection with the background colour"),
        dropped("h", Command::FlipLeftRight, G::Selection, "Flip left and right"),
        dropped("H", Command::FlipLeftRight, G::Selection, "Flip left and right"),
        dropped("v", Command::FlipTopBottom, G::Selection, "Flip top and bottom"),
        dropped("V", Command::FlipTopBottom, G::Selection, "Flip top and bottom"),
        dropped("r", Command::TurnClockwise, G::Selection, "Turn a quarter clockwise"),
        dropped("R", Command::TurnAnticlockwise, G::Selection, "Turn a quarter anticlockwise"),
        dropped(kEnter, Command::PlacePiece, G::Selection, "Place the floating piece"),
        dropped(kEsc, Command::DropSelection, G::Selection, "Drop the selection or the piece"),
        dropped(kShiftF1, Command::KeysHelp, G::Help, "These keys"),
    };
}();
// clang-format on

// Every key says what it does.
constexpr bool keys_are_described() {
    for (const KeyBinding& binding : kKeyMap) {
        if (binding.description.empty()) {
            return false;
        }
    }
    return true;
}
static_assert(keys_are_described(), "a key in the key map without a description");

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
