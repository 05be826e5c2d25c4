// PNG pictures on the simulated machine: one step of the zoom and one of
// the scroll of a 256x256 picture, each drawing the zoom box and the
// Actual Picture Box afresh, and a whole 256x256 PNG picture loaded and
// saved through Load and Save, into a folder on a memory file system.
#include "canvas/editor.h"
#include "files/picture_files.h"
#include "hosts/sim/sim.h"
#include "memory_folder.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "support/editor_session.h"
#include "support/png_pictures.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

using bench::MemoryFolder;

// The editor with a 256x256 picture in 256 colours of its own, every pixel
// beside its neighbours different.
void editor_with_big_picture() {
    test::bring_up_editor(test::system_font_image());
    sim::call([] {
        const IndexedPicture made = test::made_up_picture(256, 256, 256, false);
        take_picture(test::editor(), test::image_of(made), {made.colours, made.alpha},
                     PictureKind::Png);
    });
}

// Zoom 1 to 2 and back around the middle: the whole zoom box drawn again
// each time, 256x256 cells at 1 and 200x150 at 2.
void BM_ZoomStep256(benchmark::State& state) {
    MemoryFolder folder;
    editor_with_big_picture();
    Editor& editor = test::editor();
    bool in = true;
    for (auto _ : state) {
        if (!zoom_view(editor, in, 250, 200)) {
            state.SkipWithError("the zoom did not change");
            break;
        }
        in = !in;
    }
    test::reset();
}
BENCHMARK(BM_ZoomStep256)->Unit(benchmark::kMicrosecond);

// At a zoom of 4, a quarter of the zoom box right and back: 100x75 cells
// of 16 pixels drawn again each time.
void BM_ScrollStep256(benchmark::State& state) {
    MemoryFolder folder;
    editor_with_big_picture();
    Editor& editor = test::editor();
    zoom_view(editor, true, 250, 200);
    zoom_view(editor, true, 250, 200);
    zoom_view(editor, true, 250, 200);
    bool right = true;
    for (auto _ : state) {
        if (!scroll_view(editor, right ? 1 : -1, 0)) {
            state.SkipWithError("the scroll did not move");
            break;
        }
        right = !right;
    }
    test::reset();
}
BENCHMARK(BM_ScrollStep256)->Unit(benchmark::kMicrosecond);

// Two 256x256 PNG pictures that differ in every pixel, loaded in turn.
void BM_LoadPng256(benchmark::State& state) {
    MemoryFolder folder;
    IndexedPicture a = test::made_up_picture(256, 256, 256, true);
    IndexedPicture b = a;
    for (std::uint8_t& pixel : b.pixels) {
        pixel = static_cast<std::uint8_t>(pixel ^ 0x55);
    }
    test::write_file("A.PNG", test::png_of(a));
    test::write_file("B.PNG", test::png_of(b));
    editor_with_big_picture();
    bool second = false;
    for (auto _ : state) {
        second = !second;
        sim::key(Key::N);
        sim::type(second ? "b.png\r" : "a.png\r", 0.0);
        sim::call([] { load_picture(test::editor()); });
    }
    if (sim::exited() || test::editor().document.picture.width() != 256) {
        state.SkipWithError("the load failed");
    }
    test::reset();
}
BENCHMARK(BM_LoadPng256)->Unit(benchmark::kMillisecond);

// A 256x256 sprite as drawn: a few colours in runs and shapes, with
// edges and single pixels between them.
IndexedPicture drawn_sprite() {
    IndexedPicture sprite = test::made_up_picture(256, 256, 16, false);
    for (int c = 0; c < 256; ++c) {
        for (int r = 0; r < 256; ++r) {
            const int dx = c - 128;
            const int dy = r - 128;
            int colour = (dx * dx + dy * dy < 90 * 90) ? 1 + (r / 32) % 4 : 0;
            if ((c / 8 + r / 8) % 11 == 0) {
                colour = 5 + (c * r) % 3;
            }
            if (std::abs(dx) == std::abs(dy)) {
                colour = 15;
            }
            sprite.pixels[static_cast<std::size_t>(c * 256 + r)] =
                static_cast<std::uint8_t>(colour);
        }
    }
    return sprite;
}

// The picture saved under the same name again and again: arg 0 the
// picture of every pixel unlike its neighbours, arg 1 a drawn sprite.
void BM_SavePng256(benchmark::State& state) {
    MemoryFolder folder;
    editor_with_big_picture();
    if (state.range(0) == 1) {
        sim::call([] {
            const IndexedPicture sprite = drawn_sprite();
            take_picture(test::editor(), test::image_of(sprite), {sprite.colours, sprite.alpha},
                         PictureKind::Png);
        });
    }
    for (auto _ : state) {
        sim::type("b.png\r", 0.0);
        sim::call([] { save_picture(test::editor()); });
    }
    if (test::read_png("B.PNG").width != 256) {
        state.SkipWithError("the save did not write the picture");
    }
    test::reset();
}
BENCHMARK(BM_SavePng256)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pixmora
