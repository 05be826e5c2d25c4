// One rubber-band step of a shape tool on the simulated machine: the
// pointer moves by a cell and the shape is shown anew in both views over
// the picture, the cells it left restored from the picture in memory. A
// step has to fit well inside one display refresh.
#include "canvas/editor.h"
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

// Presses the tool on cell `from`, then times the steps of its pointer
// between the cells `to` and `other`, one cell apart; cell `inside` is
// part of the shape.
void time_band(benchmark::State& state, Tool tool, Cell from, Cell to, Cell other, Cell inside) {
    test::ScratchFolder folder;
    test::bring_up_editor(test::system_font_image());
    // A picture of many colours under the band.
    Image picture = blank_picture();
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint8_t>(1 + i % 200);
    }
    sim::call([&] { replace_picture(test::editor(), picture); });
    Editor& editor = test::editor();
    editor.state.tool = tool;
    editor.state.buttons = 1;
    editor.state.mouse_x = zoom_cell_x(from.c);
    editor.state.mouse_y = zoom_cell_y(from.r);
    zoom_box_press(editor, 1);
    ToolObject& shape = editor.tool(tool);
    bool there = false;
    for (auto _ : state) {
        shape.drag(editor, there ? other : to);
        there = !there;
        benchmark::ClobberMemory();
    }
    if (editor.view.read_cell(inside) != 31) {
        state.SkipWithError("the band does not show");
    }
    cancel_drag(editor);
    test::reset();
}

void BM_RubberBandLineStep(benchmark::State& state) {
    // A full-width line whose far end moves between two rows.
    time_band(state, Tool::Line, {0, 37}, {99, 30}, {99, 31}, {0, 37});
}
BENCHMARK(BM_RubberBandLineStep)->Unit(benchmark::kMicrosecond);

void BM_RubberBandFilledEllipseStep(benchmark::State& state) {
    // The whole picture's filled ellipse and the one a cell smaller.
    time_band(state, Tool::FilledEllipse, {0, 0}, {99, 74}, {98, 73}, {49, 37});
}
BENCHMARK(BM_RubberBandFilledEllipseStep)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pixmora
