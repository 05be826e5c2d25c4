// One rubber-band step of a shape tool on the simulated machine: the
// pointer moves by a cell and the shape is shown anew in both views over
// the picture, the cells it left restored from the picture in memory. A
// step has to fit well inside one display refresh.
#include "canvas/picture.h"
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
void time_band(benchmark::State& state, Tool tool, ZoomCell from, ZoomCell to, ZoomCell other,
               ZoomCell inside) {
    test::ScratchFolder folder;
    test::bring_up_editor(test::system_font_image());
    // A picture of many colours under the band.
    PicturePixels picture{};
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint8_t>(1 + i % 200);
    }
    sim::call([&] { paint_picture(picture); });
    EditorState editor;
    editor.tool = tool;
    editor.buttons = 1;
    editor.mouse_x = zoom_cell_x(from.c);
    editor.mouse_y = zoom_cell_y(from.r);
    shape_press(editor, 1);
    bool there = false;
    for (auto _ : state) {
        const ZoomCell cell = there ? other : to;
        there = !there;
        editor.mouse_x = zoom_cell_x(cell.c);
        editor.mouse_y = zoom_cell_y(cell.r);
        shape_drag(editor);
        benchmark::ClobberMemory();
    }
    if (read_picture_pixel(inside.c, inside.r) != 31) {
        state.SkipWithError("the band does not show");
    }
    cancel_drag();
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
