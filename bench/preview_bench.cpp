// The preview's paint-back: 7500 pixels into both views of the editor
// screen and the progress text drawn after each of them.
#include "canvas/editor.h"
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "screens/preview.h"
#include "support/editor_session.h"

#include <benchmark/benchmark.h>
#include <cstddef>

namespace pixmora {
namespace {

void BM_PreviewPaintBack(benchmark::State& state) {
    test::reset();
    sim::call([] {
        detect_svga();
        set_mode_640x480();
        fill_screen(126);
    });
    // No colour 0, so every pixel is painted into both views.
    Image picture = blank_picture();
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint8_t>(1 + i % 255);
    }
    sim::call([&] { replace_picture(test::editor(), picture); });
    Editor& editor = test::editor();
    for (auto _ : state) {
        // As after the preview: the views drawn blank, then painted back.
        editor.view.screen_blanked();
        paint_back_preview(editor);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 7500);
}
BENCHMARK(BM_PreviewPaintBack)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pixmora
