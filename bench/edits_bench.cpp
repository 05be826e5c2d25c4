// Undo of a change of every pixel and of a one-cell stroke, and a fill of
// the whole picture, on the simulated machine: what one Ctrl+Z or one
// click with the Fill tool costs. Only the undo (or the fill) is timed;
// the redo that sets up the next one is not.
#include "canvas/edits.h"
#include "canvas/picture.h"
#include "canvas/tools.h"
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "support/editor_session.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace pixmora {
namespace {

using Clock = std::chrono::steady_clock;

// The editor screen with a picture of many colours, its history started.
void editor_with_picture() {
    test::bring_up_editor(test::system_font_image());
    sim::call([] {
        mouse_hide();
        PicturePixels picture{};
        for (int c = 0; c < kPictureColumns; ++c) {
            for (int r = 0; r < kPictureRows; ++r) {
                picture[static_cast<std::size_t>(picture_pixel_index(c, r))] =
                    static_cast<std::uint8_t>((c * 3 + r * 7) % 248);
            }
        }
        paint_picture(picture);
        mouse_show();
        start_picture_history();
    });
}

// Times the undo of the change made last, again and again.
void time_undo(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        undo_change();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        redo_change();
    }
}

void BM_UndoFullPictureChange(benchmark::State& state) {
    test::ScratchFolder folder;
    editor_with_picture();
    // Every pixel takes another colour: one step that changes them all.
    PicturePixels changed{};
    read_picture(changed);
    for (std::uint8_t& colour : changed) {
        colour = static_cast<std::uint8_t>(colour ^ 0xA5);
    }
    begin_picture_change();
    paint_picture(changed);
    end_picture_change();
    time_undo(state);
    test::reset();
}
BENCHMARK(BM_UndoFullPictureChange)->UseManualTime();

void BM_UndoOneCellStroke(benchmark::State& state) {
    test::ScratchFolder folder;
    editor_with_picture();
    stroke_paints();
    paint_picture_pixel(40, 30, 255);
    finish_pass(EditorState{});
    time_undo(state);
    test::reset();
}
BENCHMARK(BM_UndoOneCellStroke)->UseManualTime();

void BM_FillWholePicture(benchmark::State& state) {
    test::ScratchFolder folder;
    editor_with_picture();
    // A blank picture, filled in turn with two colours, so that every fill
    // takes all 7500 pixels.
    begin_picture_change();
    paint_picture(PicturePixels{});
    end_picture_change();
    EditorState editor;
    editor.tool = Tool::Fill;
    editor.mouse_x = 200;
    editor.mouse_y = 200;
    EditorState released = editor;
    released.buttons = 0;
    for (auto _ : state) {
        editor.foreground = static_cast<std::int16_t>(editor.foreground == 31 ? 32 : 31);
        const Clock::time_point start = Clock::now();
        fill_press(editor, 1);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        finish_pass(released);
    }
    if (read_picture_pixel(99, 74) != editor.foreground) {
        state.SkipWithError("the fill did not reach the far corner");
    }
    test::reset();
}
BENCHMARK(BM_FillWholePicture)->UseManualTime();

} // namespace
} // namespace pixmora
