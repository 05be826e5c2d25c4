// One pass of the editor's main loop on the simulated machine: a keyboard
// read, a mouse read and the seventeen trigger tests, with nothing to do
// (the idle editor) and with the left button held in the zoom box (a
// cell painted on every pass).
#include "canvas/editor_screen.h"
#include "canvas/layout.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/sim/sim.h"
#include "screens/help.h"
#include "shell/main_loop.h"

#include <benchmark/benchmark.h>

namespace pixmora {
namespace {

// The editor screen as start-up leaves it, with the pointer at (x, y).
void editor_up(int x, int y) {
    sim::reset();
    sim::call([] {
        detect_svga();
        set_mode_640x480();
        read_help_lines();
        read_cursor_shapes();
        mouse_enter();
        mouse_set_cursor(brush_cursor());
        draw_editor_screen();
        const Rect& range = ScreenLayout::pointer_range;
        mouse_set_range(range.x1, range.y1, range.x2, range.y2);
        mouse_show();
    });
    sim::move(x, y);
}

void BM_MainLoopPassIdle(benchmark::State& state) {
    editor_up(300, 200);
    EditorState editor;
    for (auto _ : state) {
        main_loop_pass(editor);
    }
    benchmark::DoNotOptimize(editor.buttons);
    sim::reset();
}
BENCHMARK(BM_MainLoopPassIdle);

void BM_MainLoopPassPainting(benchmark::State& state) {
    editor_up(300, 200);
    sim::press(1);
    EditorState editor;
    for (auto _ : state) {
        main_loop_pass(editor);
    }
    benchmark::DoNotOptimize(read_point(500 + 62, 50 + 37));
    sim::reset();
}
BENCHMARK(BM_MainLoopPassPainting);

} // namespace
} // namespace pixmora
