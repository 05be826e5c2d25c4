// One pass of the editor's main loop on the simulated machine: a keyboard
// read, a mouse read and the trigger tests, with nothing to do
// (the idle editor) and with the left button held in the zoom box (a
// cell painted on every pass).
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "shell/main_loop.h"
#include "shell/program.h"
#include "support/editor_session.h"

#include <benchmark/benchmark.h>

namespace pixmora {
namespace {

// The editor screen as start-up leaves it, with the pointer at (x, y).
void editor_up(int x, int y) {
    test::bring_up_editor();
    sim::move(x, y);
}

void BM_MainLoopPassIdle(benchmark::State& state) {
    test::ScratchFolder folder;
    editor_up(300, 200);
    Program& program = test::program();
    for (auto _ : state) {
        main_loop_pass(program);
    }
    benchmark::DoNotOptimize(program.editor.state.buttons);
    test::reset();
}
BENCHMARK(BM_MainLoopPassIdle);

void BM_MainLoopPassPainting(benchmark::State& state) {
    test::ScratchFolder folder;
    editor_up(300, 200);
    sim::press(1);
    Program& program = test::program();
    for (auto _ : state) {
        main_loop_pass(program);
    }
    benchmark::DoNotOptimize(read_point(500 + 62, 50 + 37));
    test::reset();
}
BENCHMARK(BM_MainLoopPassPainting);

} // namespace
} // namespace pixmora
