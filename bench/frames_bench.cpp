// The frames on the simulated machine: a step to the next frame through
// the main loop (both views painted again), and the editor's save and load
// of a file of 64 frames, beside the one-frame save and load of
// picture_bench.cpp. The files lie in a folder on a memory file system.
#include "canvas/editor.h"
#include "files/picture_codec.h"
#include "files/picture_files.h"
#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "shell/main_loop.h"
#include "shell/program.h"
#include "support/editor_session.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 64;

// Frames of three-digit colours (the longest records) in which every pixel
// differs from the frame before.
std::vector<Image> varied_frames(int count, int salt) {
    std::vector<Image> frames;
    for (int k = 0; k < count; ++k) {
        Image frame = blank_picture();
        int i = 0;
        for (std::uint8_t& value : frame) {
            value = static_cast<std::uint8_t>(100 + (i++ + 7 * k + salt) % 156);
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Loads file A or B, answering the load's first question with N as the
// one-frame load benchmark does.
void load(Key name) {
    sim::key(Key::N);
    sim::key(name);
    sim::key(Key::Enter);
    sim::call([] { load_picture(test::editor()); });
}

// The editor screen with the frames of file A loaded.
bool editor_with_frames(const std::vector<Image>& frames) {
    test::write_file("A", encode_picture_frames(frames));
    test::bring_up_editor(test::system_font_image());
    load(Key::A);
    return !sim::exited() &&
           test::editor().document.frame_count() == static_cast<int>(frames.size());
}

// "." and the main loop's pass that shows the next of two frames, every
// pixel of it different, in the zoom box and the Actual Picture Box.
void BM_FrameSwitch(benchmark::State& state) {
    test::MemoryFolder folder;
    if (!editor_with_frames(varied_frames(2, 0))) {
        state.SkipWithError("the frames did not load");
        return;
    }
    sim::move(620, 250);
    Program& program = test::program();
    for (auto _ : state) {
        sim::key(Key::Period);
        main_loop_pass(program);
    }
    const Document& document = program.editor.document;
    if (document.frame_count() != 2 || document.frame != static_cast<int>(state.iterations() % 2) ||
        test::picture_on_screen() != test::records_of([&](int c, int r) {
            return int{document.frame_picture(document.frame).at({c, r})};
        })) {
        state.SkipWithError("the frames were not shown in turn");
    }
    test::reset();
}
BENCHMARK(BM_FrameSwitch)->Unit(benchmark::kMicrosecond);

void BM_SavePicture64Frames(benchmark::State& state) {
    test::MemoryFolder folder;
    if (!editor_with_frames(varied_frames(kFrames, 0))) {
        state.SkipWithError("the frames did not load");
        return;
    }
    for (auto _ : state) {
        sim::key(Key::B);
        sim::key(Key::Enter);
        sim::call([] { save_picture(test::editor()); });
    }
    if (fs::file_size("B") != fs::file_size("A")) {
        state.SkipWithError("the save did not write every frame");
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kPictureRecords);
    test::reset();
}
BENCHMARK(BM_SavePicture64Frames)->Unit(benchmark::kMillisecond);

// Two files that differ in every pixel of every frame, loaded in turn.
void BM_LoadPicture64Frames(benchmark::State& state) {
    test::MemoryFolder folder;
    test::write_file("B", encode_picture_frames(varied_frames(kFrames, 1)));
    if (!editor_with_frames(varied_frames(kFrames, 0))) {
        state.SkipWithError("the frames did not load");
        return;
    }
    bool second = false;
    for (auto _ : state) {
        second = !second;
        load(second ? Key::B : Key::A);
    }
    if (sim::exited() || test::editor().document.frame_count() != kFrames) {
        state.SkipWithError("the load failed");
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kPictureRecords);
    test::reset();
}
BENCHMARK(BM_LoadPicture64Frames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pixmora
