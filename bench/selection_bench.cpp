// The selection's work on the simulated machine, each within a display
// refresh: a flip and a quarter turn of the whole picture, each one step
// of the history, and one drag step of a floating piece as big as the
// picture, moved by a cell.
#include "canvas/editor.h"
#include "canvas/selection.h"
#include "canvas/tools.h"
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "support/editor_session.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace pixmora {
namespace {

using test::zoom_cell_x;
using test::zoom_cell_y;

// A picture of many colours in which every column differs from its
// neighbours and from its mirror image, so a flip, a turn or a step of
// the piece changes nearly every pixel.
Image varied_picture() {
    Image picture = blank_picture();
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            picture.at({c, r}) = static_cast<std::uint8_t>(1 + (c * 7 + r * 3) % 200);
        }
    }
    return picture;
}

// A sprite as drawn: one colour on the blank picture, a few shapes.
Image sprite_picture() {
    Image picture = blank_picture();
    for (int c = 20; c < 80; ++c) {
        for (int r = 10; r < 65; ++r) {
            const int dc = c - 50;
            const int dr = r - 37;
            if (dc * dc + dr * dr < 27 * 27) {
                picture.at({c, r}) = static_cast<std::uint8_t>(r < 30 ? 44 : 31);
            }
        }
    }
    return picture;
}

void bring_up(const Image& picture) {
    test::bring_up_editor(test::system_font_image());
    sim::call([&] { replace_picture(test::editor(), picture); });
}

void BM_FlipWholePicture(benchmark::State& state) {
    test::ScratchFolder folder;
    bring_up(varied_picture());
    for (auto _ : state) {
        flip_selection(test::editor(), FlipAxis::LeftRight);
        benchmark::ClobberMemory();
    }
    test::reset();
}
BENCHMARK(BM_FlipWholePicture)->Unit(benchmark::kMicrosecond);

void BM_TurnWholePicture(benchmark::State& state) {
    test::ScratchFolder folder;
    bring_up(varied_picture());
    for (auto _ : state) {
        turn_selection(test::editor(), TurnDirection::Clockwise);
        benchmark::ClobberMemory();
    }
    test::reset();
}
BENCHMARK(BM_TurnWholePicture)->Unit(benchmark::kMicrosecond);

// A piece of the whole picture grabbed and moved between two cells one
// apart.
void time_piece_step(benchmark::State& state, const Image& picture) {
    test::ScratchFolder folder;
    bring_up(picture);
    Editor& editor = test::editor();
    select_all(editor);
    copy_selection(editor);
    paste_piece(editor);
    editor.state.buttons = 1;
    editor.state.mouse_x = zoom_cell_x(50);
    editor.state.mouse_y = zoom_cell_y(37);
    zoom_box_press(editor, 1);
    ToolObject& tool = editor.tool(Tool::Select);
    bool there = false;
    for (auto _ : state) {
        tool.drag(editor, {there ? 50 : 51, 37});
        there = !there;
        benchmark::ClobberMemory();
    }
    if (!piece_floating(editor) || selection_rect(editor).c1 != (there ? 1 : 0)) {
        state.SkipWithError("the piece does not follow the pointer");
    }
    cancel_drag(editor);
    test::reset();
}

void BM_FloatingPieceStepVaried(benchmark::State& state) {
    time_piece_step(state, varied_picture());
}
BENCHMARK(BM_FloatingPieceStepVaried)->Unit(benchmark::kMicrosecond);

void BM_FloatingPieceStepSprite(benchmark::State& state) {
    time_piece_step(state, sprite_picture());
}
BENCHMARK(BM_FloatingPieceStepSprite)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pixmora
