// The editor's state: the colours, the tool, and the key and mouse sample
// of the current pass. The editor (canvas/editor.h) holds it.
#pragma once

#include "platform/kit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pixmora {

// The tools of the picture; canvas/tools.h holds their table, one row for
// each in this order.
enum class Tool {
    Brush,
    Eraser,
    Fill,
    Line,
    Rectangle,
    FilledRectangle,
    Ellipse,
    FilledEllipse,
    Select,
    Replace,
    Shade,
};
inline constexpr std::size_t kToolCount = static_cast<std::size_t>(Tool::Shade) + 1;

// What the window shows faintly over the zoom box of the other frames:
// nothing, the frame before the one shown, or the frames before and after
// it.
enum class OnionMode : std::uint8_t { Off, Before, BeforeAndAfter };

struct EditorState {
    std::int16_t foreground = 31; // used with the left button
    std::int16_t background = 0;  // used with the right button
    Tool tool = Tool::Brush;
    std::string key; // this pass's key: "", one char, or NUL + scan code
    std::int16_t mouse_x = 0;
    std::int16_t mouse_y = 0;
    std::int16_t buttons = 0; // 1 left, 2 right, 4 middle
    // A held button's way since the last pass, up to the pass's reading
    // (left out): what strokes and drags in the zoom box walk.
    std::vector<MouseStep> way;
};

// Reads the mouse into the state's position, buttons and way. Inline,
// since the main loop does it on every pass.
inline void sample_mouse(EditorState& state) {
    int x = 0;
    int y = 0;
    int buttons = 0;
    mouse_status(x, y, buttons);
    state.mouse_x = static_cast<std::int16_t>(x);
    state.mouse_y = static_cast<std::int16_t>(y);
    state.buttons = static_cast<std::int16_t>(buttons);
    const std::span<const MouseStep> way = mouse_way();
    state.way.assign(way.begin(), way.end());
}

} // namespace pixmora
