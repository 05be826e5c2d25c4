// The drawing options on the simulated machine: one step of a stroke with
// the largest brush (every cell of its tip painted anew and its outline
// moved by a cell), also with both mirror axes. The mirrored fill is
// beside the plain one in edits_bench.cpp.
#include "canvas/editor.h"
#include "canvas/guides.h"
#include "canvas/tools.h"
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "support/editor_session.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace pixmora {
namespace {

// The editor screen with a picture of many colours.
Editor& editor_with_picture() {
    test::bring_up_editor(test::system_font_image());
    Image picture = blank_picture();
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint8_t>(1 + i % 200);
    }
    sim::call([&] {
        const CursorHidden hidden;
        replace_picture(test::editor(), picture);
        start_history(test::editor());
    });
    return test::editor();
}

// A pass of a stroke: the pointer a cell further along row 37, between
// columns 10 and 89, every cell of the tip painted in the other colour of
// two, and the footprint's outline shown where the pointer is now.
void time_stroke_steps(benchmark::State& state, Mirror mirror) {
    test::ScratchFolder folder;
    Editor& editor = editor_with_picture();
    editor.tip = {kLargestTip, TipShape::Square};
    editor.mirror = mirror;
    EditorState& pass = editor.state;
    pass.tool = Tool::Brush;
    pass.buttons = 1;
    int c = 10;
    int step = 1;
    for (auto _ : state) {
        pass.foreground = static_cast<std::int16_t>(pass.foreground == 31 ? 32 : 31);
        pass.mouse_x = test::zoom_cell_x(c);
        pass.mouse_y = test::zoom_cell_y(37);
        zoom_box_press(editor, 1);
        finish_pass(editor);
        show_guides(editor);
        if (c + step < 10 || c + step > 89) {
            step = -step;
        }
        c += step;
    }
    if (editor.view.read_cell({c - step, 37}) != pass.foreground) {
        state.SkipWithError("the stroke did not paint the pointer's cell");
    }
    test::reset();
}

void BM_StrokeStepSize8(benchmark::State& state) {
    time_stroke_steps(state, {});
}
BENCHMARK(BM_StrokeStepSize8)->Unit(benchmark::kMicrosecond);

void BM_StrokeStepSize8Mirrored(benchmark::State& state) {
    time_stroke_steps(state, {true, true});
}
BENCHMARK(BM_StrokeStepSize8Mirrored)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pixmora
