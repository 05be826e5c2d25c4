// Every key of the editor in one table: which command each key gives, what
// it does in a few words, and which keys are dropped after the help and
// the preview. The main loop (shell/main_loop.cpp) holds what each command
// does and its mouse regions; the viewer of the keys (Shift+F1,
// shell/key_help.h) lists this table, each key with its description, so it
// is never out of date.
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
    LargerTip,
    SmallerTip,
    TipShape,
    MirrorLeftRight,
    MirrorTopBottom,
    TransparentPaste,
    KeysHelp,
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

// The groups the viewer of the keys lists them in, in this order.
enum class KeyGroup : std::uint8_t {
    Tools,
    Drawing,
    Selection,
    Frames,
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
constexpr KeyBinding key(std::string_view key, Command command, KeyGroup group,
                         std::string_view description) {
    return {key, command, Tool::Brush, AfterModal::Kept, group, description};
}
constexpr KeyBinding tool_key(std::string_view key, Tool tool, std::string_view description,
                              AfterModal after_modal = AfterModal::Kept) {
    return {key, Command::ChooseTool, tool, after_modal, KeyGroup::Tools, description};
}
constexpr KeyBinding dropped(std::string_view key, Command command, KeyGroup group,
                             std::string_view description, WithShift shift = WithShift::Either) {
    return {key, command, Tool::Brush, AfterModal::Dropped, group, description, shift};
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
        dropped(",", Command::PreviousFrame, G::Frames, "Previous frame"),
        dropped(".", Command::NextFrame, G::Frames, "Next frame"),
        dropped(kHome, Command::FirstFrame, G::Frames, "First frame"),
        dropped(kEnd, Command::LastFrame, G::Frames, "Last frame"),
        dropped(kInsert, Command::AddFrame, G::Frames, "New frame after this one, a copy of it",
                WithShift::Up),
        dropped(kInsert, Command::AddBlankFrame, G::Frames,
                "New frame after this one in the background colour", WithShift::Held),
        dropped(kCtrlDelete, Command::RemoveFrame, G::Frames, "Remove this frame"),
        dropped(kAltComma, Command::MoveFrameEarlier, G::Frames, "Move this frame one place earlier"),
        dropped(kAltPeriod, Command::MoveFrameLater, G::Frames, "Move this frame one place later"),
        dropped("k", Command::OnionSkin, G::Frames, "Onion skin: frame before, before and after, off"),
        dropped("K", Command::OnionSkin, G::Frames, "Onion skin: frame before, before and after, off"),
        dropped("p", Command::Play, G::Frames, "Play the frames until a key or a click"),
        dropped("P", Command::Play, G::Frames, "Play the frames until a key or a click"),
        dropped("<", Command::ShorterFrames, G::Frames, "Frames 10 ms shorter"),
        dropped(">", Command::LongerFrames, G::Frames, "Frames 10 ms longer"),
        dropped(kCtrlEquals, Command::ZoomIn, G::View, "Zoom in at the pointer (PNG)"),
        dropped(kCtrlKeypadPlus, Command::ZoomIn, G::View, "Zoom in at the pointer (PNG)"),
        dropped(mouse_key::kWheelUp, Command::ZoomIn, G::View, "Zoom in at the pointer (PNG)"),
        dropped(kCtrlMinus, Command::ZoomOut, G::View, "Zoom out at the pointer (PNG)"),
        dropped(kCtrlKeypadMinus, Command::ZoomOut, G::View, "Zoom out at the pointer (PNG)"),
        dropped(mouse_key::kWheelDown, Command::ZoomOut, G::View, "Zoom out at the pointer (PNG)"),
        dropped(kLeft, Command::ScrollLeft, G::View, "Scroll left (PNG)"),
        dropped(kRight, Command::ScrollRight, G::View, "Scroll right (PNG)"),
        dropped(kUp, Command::ScrollUp, G::View, "Scroll up (PNG)"),
        dropped(kDown, Command::ScrollDown, G::View, "Scroll down (PNG)"),
        dropped(mouse_key::kMiddleDrag, Command::PanView, G::View, "Drag the picture along (PNG)"),
        dropped(kF4, Command::EditPalette, G::Colours, "Edit the foreground colour (PNG)"),
        dropped(kShiftF1, Command::KeysHelp, G::Help, "These keys"),
    };
}();
// clang-format on

// What the program looks a key up in: a binding without its group and
// description, which only the viewer of the keys reads.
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
