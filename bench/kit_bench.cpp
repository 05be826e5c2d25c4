// Costs of the kit's busiest drawing calls on the simulated machine.
#include "hosts/sim/sim.h"
#include "platform/kit.h"

#include <benchmark/benchmark.h>
#include <string>

namespace pixmora {
namespace {

void BM_FillBoxWholeScreen(benchmark::State& state) {
    // The reset and the mode change come before the loop, where benchmark's timer is not yet
    // running, so neither is counted.
    sim::reset();
    set_mode_640x480();
    int colour = 0;
    for (auto _ : state) {
        // The colour goes up by one each pass, so a fill is never asked for the colour used just
        // before it.
        fill_box(kDrawReplace, colour++, 0, 0, 639, 479);
        benchmark::DoNotOptimize(read_point(320, 240));
    }
    // One item is one pixel, 640 * 480 = 307200 a pass.
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillBoxWholeScreen);

void BM_DrawTextPerCharacter(benchmark::State& state) {
    sim::reset();
    set_mode_640x480();
    use_system_font();
    const std::string line(80, 'W');
    for (auto _ : state) {
        // Text, colours and place stay the same, so later passes draw over identical text.
        draw_text(kDrawReplace, 31, 126, line, 0, 200);
        benchmark::DoNotOptimize(read_point(0, 200));
    }
    // One item is one character cell drawn.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(line.size()));
}
BENCHMARK(BM_DrawTextPerCharacter);

void BM_DrawTextDownPerCharacter(benchmark::State& state) {
    sim::reset();
    set_mode_640x480();
    use_system_font();
    const std::string column(34, 'W');
    for (auto _ : state) {
        draw_text_down(kDrawReplace, 31, 126, column, 20, 0);
        benchmark::DoNotOptimize(read_point(10, 0));
    }
    // One item is one character, 34 a pass.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(column.size()));
}
BENCHMARK(BM_DrawTextDownPerCharacter);

void BM_FloodFillWholeScreen(benchmark::State& state) {
    sim::reset();
    set_mode_640x480();
    int colour = 0;
    for (auto _ : state) {
        // Each pass starts from the colour the last one ended with: 0 and 1, then 1 and 2.
        flood_fill(320, 240, colour, colour + 1);
        ++colour;
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FloodFillWholeScreen);

} // namespace
} // namespace pixmora
