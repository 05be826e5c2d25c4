// The SDL host on a real display (run under Xvfb): what showing the screen
// costs, and what an idle program costs while it polls.
#include "hosts/draw/grid_lines.h"
#include "hosts/draw/onion_skin.h"
#include "hosts/draw/present.h"
#include "hosts/draw/view.h"
#include "hosts/sdl/sdl_host.h"
#include "platform/host.h"
#include "platform/kit.h"
#include "platform/picture_palette.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/reset.h"
#include "platform/screen_host.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace pixmora;

bool ready_for_graphics() {
    static const bool ready = sdl::open_host() && detect_svga() != 0 && set_mode_640x480();
    return ready;
}

double process_cpu_s() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double resident_mb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) {
        return 0.0;
    }
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kb = std::strtod(line + 6, nullptr);
        }
    }
    std::fclose(f);
    return kb / 1024.0;
}

void add_window_counters(benchmark::State& state) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(sdl::host_window(), &w, &h);
    state.counters["window_w"] = w;
    state.counters["window_h"] = h;
    state.counters["rss_mb"] = resident_mb();
}

// Two frames of the current mode that differ at every pixel.
struct TwoFrames {
    std::vector<std::uint8_t> frames[2];
};
TwoFrames two_frames() {
    const int size = screen_width() * screen_height();
    TwoFrames two;
    for (int f = 0; f < 2; ++f) {
        two.frames[f].resize(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            const int row = i / screen_width();
            two.frames[f][static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>((row * 7 + (i % screen_width()) / 8 + f * 128) & 255);
        }
    }
    return two;
}

// Every pixel of the screen changed, converted to window pixels and shown;
// the copy of the frame into the framebuffer is timed with it.
void every_pixel_changed(benchmark::State& state) {
    const TwoFrames two = two_frames();
    sdl::present_now();
    int f = 0;
    for (auto _ : state) {
        f ^= 1;
        std::memcpy(framebuffer_for_drawing(), two.frames[f].data(), two.frames[f].size());
        mark_all_dirty();
        sdl::present_now();
    }
    add_window_counters(state);
}

// The whole 640 x 480 screen changed and shown.
void BM_FullPresent(benchmark::State& state) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    every_pixel_changed(state);
}
BENCHMARK(BM_FullPresent)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The whole screen marked as changed with nothing different: only the
// comparison with what the window shows is left.
void BM_FullPresentUnchanged(benchmark::State& state) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    for (int y = 0; y < 480; ++y) {
        draw_line(kDrawReplace, y & 255, 0, y, 639, y);
    }
    sdl::present_now();
    for (auto _ : state) {
        mark_all_dirty();
        sdl::present_now();
    }
    add_window_counters(state);
}
BENCHMARK(BM_FullPresentUnchanged)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The window's whole surface shown again as it is, nothing converted: what
// a present cannot go below.
void BM_BareUpdate(benchmark::State& state) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    sdl::present_now();
    SDL_Window* window = sdl::host_window();
    for (auto _ : state) {
        SDL_UpdateWindowSurface(window);
    }
    add_window_counters(state);
}
BENCHMARK(BM_BareUpdate)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The window's whole surface written afresh with one value (no conversion,
// no look-up) and shown: the least a present of every pixel can cost.
void BM_BareUpdateFreshPixels(benchmark::State& state) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    sdl::present_now();
    SDL_Window* window = sdl::host_window();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::uint32_t value = 0;
    for (auto _ : state) {
        value ^= 0x00FFFFFFu;
        for (int y = 0; y < surface->h; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
            std::fill(row, row + surface->w, value);
        }
        SDL_UpdateWindowSurface(window);
    }
    add_window_counters(state);
}
BENCHMARK(BM_BareUpdateFreshPixels)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The whole 320 x 200 screen changed, its rows sharp with blended seams,
// and shown.
void BM_FullPresent320x200(benchmark::State& state) {
    if (!ready_for_graphics() || !set_mode_320x200()) {
        state.SkipWithError("no display");
        return;
    }
    every_pixel_changed(state);
    set_mode_640x480();
}
BENCHMARK(BM_FullPresent320x200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The conversion alone, into memory of a 1280 x 960 window: every pixel of
// the 640 x 480 screen changed, no window system involved.
void BM_ConvertEveryPixel1280x960(benchmark::State& state) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 960;
    std::vector<std::uint32_t> window(static_cast<std::size_t>(kWidth) * kHeight);
    const draw::WindowPixels dest{window.data(), kWidth, kWidth, kHeight};
    const draw::ModeMap map =
        draw::mode_map(VideoMode::Graphics640x480, draw::view_for_window(kWidth, kHeight));
    const draw::FrameSpans spans = draw::frame_spans(map, dest);
    draw::ColourTable colours{};
    for (int i = 0; i < 256; ++i) {
        colours[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i * 0x010203);
    }
    std::vector<std::uint8_t> frames[2];
    for (int f = 0; f < 2; ++f) {
        frames[f].resize(640 * 480);
        for (int i = 0; i < 640 * 480; ++i) {
            frames[f][static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>((i / 640 * 7 + i % 640 / 8 + f * 128) & 255);
        }
    }
    draw::ShownFrame shown;
    int f = 0;
    for (auto _ : state) {
        f ^= 1;
        benchmark::DoNotOptimize(draw::render_graphics(dest, spans, frames[f].data(), 640,
                                                       CursorView{}, Rect{0, 0, 639, 479}, colours,
                                                       &shown));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertEveryPixel1280x960)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One 4 x 4 box of the zoom box painted and shown, with the grid's lines
// over it.
void present_one_cell(benchmark::State& state, const CellGrid& grid) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    host::set_cell_grid(grid);
    sdl::present_now();
    int colour = 0;
    for (auto _ : state) {
        colour = (colour + 1) & 255;
        fill_box(kDrawReplace, colour, 200, 200, 203, 203);
        sdl::present_now();
    }
    add_window_counters(state);
    host::set_cell_grid(CellGrid{});
}
void BM_OneCellPresent(benchmark::State& state) {
    present_one_cell(state, CellGrid{});
}
BENCHMARK(BM_OneCellPresent)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The zoom box's cell grid, as the editor asks for it.
constexpr CellGrid kZoomGrid{{50, 50, 449, 349}, 4, 4};

void BM_OneCellPresentCellGrid(benchmark::State& state) {
    present_one_cell(state, kZoomGrid);
}
BENCHMARK(BM_OneCellPresentCellGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The whole 640 x 480 screen changed and shown with the grid's lines.
void BM_FullPresentCellGrid(benchmark::State& state) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    host::set_cell_grid(kZoomGrid);
    every_pixel_changed(state);
    host::set_cell_grid(CellGrid{});
}
BENCHMARK(BM_FullPresentCellGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The frames before and after over every cell of the zoom box.
OnionSkin zoom_box_onion_skin() {
    OnionSkin skin{{50, 50, 449, 349}, 4, 4, 100, 75, {}, {}};
    for (int i = 0; i < skin.columns * skin.rows; ++i) {
        skin.before.push_back(static_cast<std::uint8_t>(1 + i % 255));
        skin.after.push_back(static_cast<std::uint8_t>(1 + (i * 7) % 255));
    }
    return skin;
}

// Two screens that differ in every cell of the zoom box, each cell 4 x 4
// screen pixels of one colour as the editor shows a picture, the rest of
// the screen in stripes; shown in turn, with the onion skin of the frames
// before and after over the zoom box (every cell of both shown) or
// without it.
void zoom_cells_changed(benchmark::State& state, bool onion) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    const int size = screen_width() * screen_height();
    std::vector<std::uint8_t> frames[2];
    for (int f = 0; f < 2; ++f) {
        frames[f].resize(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            const int x = i % screen_width();
            const int y = i / screen_width();
            const bool zoom = x >= 50 && x < 450 && y >= 50 && y < 350;
            const int value = zoom ? ((x - 50) / 4) * 3 + ((y - 50) / 4) * 7 : y * 7 + x / 8;
            frames[f][static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>((value + f * 128) & 255);
        }
    }
    host::set_onion_skin(onion ? zoom_box_onion_skin() : OnionSkin{});
    sdl::present_now();
    int f = 0;
    for (auto _ : state) {
        f ^= 1;
        std::memcpy(framebuffer_for_drawing(), frames[f].data(), frames[f].size());
        mark_all_dirty();
        sdl::present_now();
    }
    host::set_onion_skin(OnionSkin{});
    add_window_counters(state);
}
void BM_FullPresentZoomCells(benchmark::State& state) {
    zoom_cells_changed(state, false);
}
BENCHMARK(BM_FullPresentZoomCells)->Unit(benchmark::kMillisecond)->MinTime(1.0);
void BM_FullPresentZoomCellsOnionSkin(benchmark::State& state) {
    zoom_cells_changed(state, true);
}
BENCHMARK(BM_FullPresentZoomCellsOnionSkin)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The whole screen changed and shown with a picture in its own palette:
// the zoom box's cells of a picture of columns x rows at that zoom, the
// Actual Picture Box's, the palette strip and the swatches in the
// picture's colours, as the editor asks the window to show them.
void full_present_in_picture_colours(benchmark::State& state, int columns, int rows, int zoom) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    PicturePalette palette;
    for (std::size_t i = 0; i < palette.colours.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        palette.colours[i] = {v, static_cast<std::uint8_t>(255 - v),
                              static_cast<std::uint8_t>(v * 7)};
    }
    palette.areas = {Rect{50, 50, 50 + columns * zoom - 1, 50 + rows * zoom - 1},
                     Rect{500, 50, 500 + std::min(columns, 100) - 1, 50 + std::min(rows, 75) - 1},
                     Rect{50, 29, 545, 45}, Rect{501, 151, 549, 175}, Rect{501, 176, 549, 199}};
    palette.area_count = 5;
    host::set_picture_palette(palette);
    every_pixel_changed(state);
    host::set_picture_palette(PicturePalette{});
}

void BM_FullPresentPicture256AtZoom1(benchmark::State& state) {
    full_present_in_picture_colours(state, 256, 256, 1);
}
BENCHMARK(BM_FullPresentPicture256AtZoom1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FullPresentPicture16AtZoom16(benchmark::State& state) {
    full_present_in_picture_colours(state, 16, 16, 16);
}
BENCHMARK(BM_FullPresentPicture16AtZoom16)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A window of 1280 x 960 pixels in memory, the 640x480 screen at scale 2.
struct MemoryWindow {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 960;
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth) * kHeight);
    draw::WindowPixels dest{pixels.data(), kWidth, kWidth, kHeight};
    draw::FrameSpans spans = draw::frame_spans(
        draw::mode_map(VideoMode::Graphics640x480, draw::view_for_window(kWidth, kHeight)), dest);
};

// The grid's own pass over the whole zoom box at scale 2, in memory.
void BM_CellGridPass(benchmark::State& state) {
    MemoryWindow window;
    std::vector<std::uint8_t> fb(640 * 480);
    for (std::size_t i = 0; i < fb.size(); ++i) {
        fb[i] = static_cast<std::uint8_t>(i * 7);
    }
    draw::ColourTable lines{};
    for (int i = 0; i < 256; ++i) {
        lines[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<std::uint32_t>(i);
    }
    for (auto _ : state) {
        draw::draw_grid_lines(window.dest, window.spans, kZoomGrid, fb.data(), 640, CursorView{},
                              {0, 0, 639, 479}, lines);
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CellGridPass)->Unit(benchmark::kMicrosecond);

// The onion skin's own pass over the whole zoom box at scale 2, in memory,
// every cell of the frames before and after shown over cells of one colour
// each.
void BM_OnionSkinPass(benchmark::State& state) {
    MemoryWindow window;
    std::vector<std::uint8_t> fb(640 * 480);
    for (std::size_t i = 0; i < fb.size(); ++i) {
        // Cells of 4 x 4 pixels from the zoom box's corner, as the editor
        // draws a picture there.
        fb[i] = static_cast<std::uint8_t>(((i % 640) + 2) / 4 * 3 + ((i / 640) + 2) / 4 * 7);
    }
    draw::ColourTable colours{};
    for (int i = 0; i < 256; ++i) {
        colours[static_cast<std::size_t>(i)] =
            0xFF000000u | static_cast<std::uint32_t>(i * 0x010101);
    }
    const draw::OnionColours tints = draw::onion_colours(colours);
    const OnionSkin skin = zoom_box_onion_skin();
    for (auto _ : state) {
        draw::draw_onion_skin(window.dest, window.spans, skin, fb.data(), 640, CursorView{},
                              {0, 0, 639, 479}, colours, tints);
        benchmark::DoNotOptimize(window.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OnionSkinPass)->Unit(benchmark::kMicrosecond);

struct IdleFigures {
    double cpu_percent = 0.0;
    double passes_per_s = 0.0;
};

struct Woken {};

void throw_woken() {
    throw Woken{};
}

// Polls in passes of first then second source until the time has come:
// a loop that sleeps until the next event (the editor's) is woken then by
// an ending signal, which only one benchmark of a run may use.
long long poll_until(host::PollSource first, host::PollSource second,
                     std::chrono::steady_clock::time_point until, bool woken_by_signal) {
    long long passes = 0;
    if (!woken_by_signal) {
        while (std::chrono::steady_clock::now() < until) {
            host::poll(first);
            host::poll(second);
            ++passes;
        }
        return passes;
    }
    register_for(Occasion::Close, throw_woken);
    std::thread signaller([until] {
        std::this_thread::sleep_until(until);
        kill(getpid(), SIGUSR2);
    });
    try {
        for (;;) {
            host::poll(first);
            host::poll(second);
            ++passes;
        }
    } catch (const Woken&) {
    }
    signaller.join();
    unregister_for(Occasion::Close, throw_woken);
    process_reset();
    return passes;
}

// Settles for half a second, rests a quarter (so the loop is not taken for
// a timed one), then measures the share of one core that three seconds of
// passes take.
IdleFigures measure_idle(host::PollSource first, host::PollSource second, bool woken_by_signal) {
    poll_until(host::PollSource::Clock, host::PollSource::Clock,
               std::chrono::steady_clock::now() + std::chrono::milliseconds(500), false);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const double cpu_start = process_cpu_s();
    const auto wall_start = std::chrono::steady_clock::now();
    const long long passes =
        poll_until(first, second, wall_start + std::chrono::seconds(3), woken_by_signal);
    const double wall_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    return {(process_cpu_s() - cpu_start) / wall_s * 100.0, static_cast<double>(passes) / wall_s};
}

// A program polling with nothing happening, as the editor's main loop does
// (keyboard then mouse) or as a timed wait does (the clock).
void idle_loop(benchmark::State& state, host::PollSource first, host::PollSource second) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    mouse_enter();
    mouse_show();
    sdl::present_now();
    IdleFigures figures;
    for (auto _ : state) {
        figures = measure_idle(first, second, first != host::PollSource::Clock);
    }
    mouse_exit();
    state.counters["cpu_percent"] = figures.cpu_percent;
    state.counters["passes_per_s"] = figures.passes_per_s;
}

void BM_IdleEditorLoop(benchmark::State& state) {
    idle_loop(state, host::PollSource::Keyboard, host::PollSource::Mouse);
}
BENCHMARK(BM_IdleEditorLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_IdleClockLoop(benchmark::State& state) {
    idle_loop(state, host::PollSource::Clock, host::PollSource::Clock);
}
BENCHMARK(BM_IdleClockLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The text screen with its blinking cursor, polled as a wait for a key
// does.
void BM_IdleTextScreen(benchmark::State& state) {
    if (!ready_for_graphics() || !set_text_mode()) {
        state.SkipWithError("no display");
        return;
    }
    IdleFigures figures;
    for (auto _ : state) {
        figures = measure_idle(host::PollSource::Keyboard, host::PollSource::Keyboard, false);
    }
    set_mode_640x480();
    state.counters["cpu_percent"] = figures.cpu_percent;
}
BENCHMARK(BM_IdleTextScreen)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
