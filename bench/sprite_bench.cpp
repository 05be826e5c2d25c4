// pixmora-png out to game engines, from the picture files to the written
// output: a sheet of 64 pictures with its JSON, a GIF of 64 frames, a
// 100x75 true-colour PNG imported through a palette file, and one frame
// cut with --nearest out of a wide sheet. The files live
// in memory (/dev/shm) so that the disk's own sync is left out.
#include "gif_out.h"
#include "palette_files.h"
#include "picture_io.h"
#include "png_tool.h"
#include "sheet.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <unistd.h>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path dir;
    Folder() {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir = base / ("pixmora-sprite-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

// 64 pictures of a walking 16x16 character on colour 0.
std::vector<std::string> walk_cycle(const Folder& folder) {
    std::vector<std::string> paths;
    for (int n = 0; n < 64; ++n) {
        Image pixels = blank_picture();
        for (int r = 40; r < 56; ++r) {
            for (int c = 10 + n % 8; c < 26 + n % 8; ++c) {
                pixels.at({c, r}) = std::uint8_t(1 + (c * 5 + r * 3 + n) % 247);
            }
        }
        paths.push_back(folder.path("WALK" + std::to_string(n) + ".DAT"));
        std::ofstream(paths.back(), std::ios::binary) << png::picture_file_text(pixels);
    }
    return paths;
}

void BM_Sheet64Frames(benchmark::State& state) {
    const Folder folder;
    const auto pictures = walk_cycle(folder);
    png::SheetOptions options;
    options.choice.trim = 0;
    options.columns = 8;
    std::string error;
    for (auto _ : state) {
        if (!png::make_sheet(folder.path("walk.png"), pictures, options, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_Sheet64Frames)->Unit(benchmark::kMillisecond);

void make_gif(benchmark::State& state, int scale) {
    const Folder folder;
    const auto pictures = walk_cycle(folder);
    png::GifOptions options;
    options.scale = scale;
    options.transparent = 0;
    std::string error;
    for (auto _ : state) {
        if (!png::make_gif(folder.path("walk.gif"), pictures, options, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

// Whole 100x75 frames, as they are and four times enlarged.
void BM_Gif64Frames(benchmark::State& state) {
    make_gif(state, 1);
}
BENCHMARK(BM_Gif64Frames)->Unit(benchmark::kMillisecond);

void BM_Gif64FramesScale4(benchmark::State& state) {
    make_gif(state, 4);
}
BENCHMARK(BM_Gif64FramesScale4)->Unit(benchmark::kMillisecond);

// A 100x75 true-colour PNG of 7500 different colours.
void import_with_palette(benchmark::State& state, bool dither) {
    const Folder folder;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < 75; ++y) {
        for (int x = 0; x < 100; ++x) {
            rgb.insert(rgb.end(), {std::uint8_t(x * 2 + y % 2), std::uint8_t(y * 3 + x % 3),
                                   std::uint8_t(255 - x - y)});
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 100;
    image.height = 75;
    image.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&image, folder.path("art.png").c_str(), 0, rgb.data(), 0, nullptr);
    std::string error;
    png::write_palette_file(folder.path("vga.gpl"), error);
    png::ImportOptions options;
    options.palette_file = folder.path("vga.gpl");
    options.dither = dither;
    for (auto _ : state) {
        if (!png::import_sprite(folder.path("art.png"), folder.path("ART.DAT"), options, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void BM_ImportPalette(benchmark::State& state) {
    import_with_palette(state, false);
}
BENCHMARK(BM_ImportPalette)->Unit(benchmark::kMillisecond);

void BM_ImportPaletteDithered(benchmark::State& state) {
    import_with_palette(state, true);
}
BENCHMARK(BM_ImportPaletteDithered)->Unit(benchmark::kMillisecond);

// unsheet --nearest of a 16384x4096 true-colour sheet in one colour that
// is not a palette colour, one 10x10 frame cut out: only the frame's box
// is mapped, and the colour's nearest looked up once.
void BM_UnsheetNearestOneFrameOfAWideSheet(benchmark::State& state) {
    const Folder folder;
    {
        const std::vector<std::uint8_t> rgb(std::size_t(16384) * 4096 * 3, 0x35);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 16384;
        image.height = 4096;
        image.format = PNG_FORMAT_RGB;
        png_image_write_to_file(&image, folder.path("wide.png").c_str(), 0, rgb.data(), 0, nullptr);
    }
    std::ofstream(folder.path("wide.json"))
        << R"({"frames":[{"frame":{"x":0,"y":0,"w":10,"h":10}}]})";
    png::UnsheetOptions options;
    options.json = folder.path("wide.json");
    options.nearest = true;
    std::string error;
    for (auto _ : state) {
        if (!png::unsheet(folder.path("wide.png"), folder.path("frames"), options, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_UnsheetNearestOneFrameOfAWideSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace pixmora
