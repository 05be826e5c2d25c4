// Undo of a change of every pixel and of a one-cell stroke, and a fill of
// the whole picture, also with both mirror axes on, on the simulated
// machine: what one Ctrl+Z or one click with the Fill tool costs. Only
// the undo (or the fill) is timed; the redo that sets up the next one is
// not.
#include "canvas/editor.h"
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
        const CursorHidden hidden;
        Image picture = blank_picture();
        for (const Cell cell : picture.cells()) {
            picture.at(cell) = static_cast<std::uint8_t>((cell.c * 3 + cell.r * 7) % 248);
        }
        replace_picture(test::editor(), picture);
        start_history(test::editor());
    });
}

// Times the undo of the change made last, again and again.
void time_undo(benchmark::State& state) {
    Editor& editor = test::editor();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        undo_change(editor);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        redo_change(editor);
    }
}

void BM_UndoFullPictureChange(benchmark::State& state) {
    test::ScratchFolder folder;
    editor_with_picture();
    // Every pixel takes another colour: one step that changes them all.
    Image changed = blank_picture();
    test::editor().view.read_picture(changed);
    for (std::uint8_t& colour : changed) {
        colour = static_cast<std::uint8_t>(colour ^ 0xA5);
    }
    {
        const UndoStep step(test::editor());
        replace_picture(test::editor(), changed);
    }
    time_undo(state);
    test::reset();
}
BENCHMARK(BM_UndoFullPictureChange)->UseManualTime();

void BM_UndoOneCellStroke(benchmark::State& state) {
    test::ScratchFolder folder;
    editor_with_picture();
    Editor& editor = test::editor();
    stroke_paints(editor);
    paint_cell(editor, {40, 30}, 255);
    editor.state.buttons = 0;
    finish_pass(editor);
    time_undo(state);
    test::reset();
}
BENCHMARK(BM_UndoOneCellStroke)->UseManualTime();

// A blank picture, filled in turn with two colours from a cell off its
// middle, so that every fill takes all 7500 pixels (and, with the mirror
// on, its mirror places find them filled).
void time_whole_fills(benchmark::State& state, Mirror mirror) {
    test::ScratchFolder folder;
    editor_with_picture();
    Editor& editor = test::editor();
    {
        const UndoStep step(editor);
        replace_picture(editor, blank_picture());
    }
    editor.mirror = mirror;
    EditorState& pass = editor.state;
    pass.tool = Tool::Fill;
    pass.mouse_x = 200;
    pass.mouse_y = 200;
    for (auto _ : state) {
        pass.foreground = static_cast<std::int16_t>(pass.foreground == 31 ? 32 : 31);
        pass.buttons = 1;
        const Clock::time_point start = Clock::now();
        zoom_box_press(editor, 1);
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        pass.buttons = 0;
        finish_pass(editor);
    }
    if (editor.view.read_cell({99, 74}) != pass.foreground) {
        state.SkipWithError("the fill did not reach the far corner");
    }
    test::reset();
}

void BM_FillWholePicture(benchmark::State& state) {
    time_whole_fills(state, {});
}
BENCHMARK(BM_FillWholePicture)->UseManualTime();

void BM_MirroredFillWholePicture(benchmark::State& state) {
    time_whole_fills(state, {true, true});
}
BENCHMARK(BM_MirroredFillWholePicture)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pixmora
