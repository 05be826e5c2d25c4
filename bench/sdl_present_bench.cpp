// The SDL host on a real display (run under Xvfb): what showing the screen
// costs, and what an idle program costs while it polls.
#include "platform/host.h"
#include "platform/kit.h"
#include "platform/screen_host.h"
#include "platform/sdl/grid_lines.h"
#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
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

// The zoom box's cell grid, as the editor asks for it.
constexpr CellGrid kZoomGrid{{50, 50, 449, 349}, 4, 4};

// The whole 640 x 480 screen converted to window pixels and shown, with
// the grid's lines over it.
void present_whole_screen(benchmark::State& state, const CellGrid& grid) {
    if (!ready_for_graphics()) {
        state.SkipWithError("no display");
        return;
    }
    for (int y = 0; y < 480; ++y) {
        draw_line(kDrawReplace, y & 255, 0, y, 639, y);
    }
    host::set_cell_grid(grid);
    sdl::present_now();
    for (auto _ : state) {
        mark_all_dirty();
        sdl::present_now();
    }
    add_window_counters(state);
    host::set_cell_grid(CellGrid{});
}
void BM_FullPresent(benchmark::State& state) {
    present_whole_screen(state, CellGrid{});
}
BENCHMARK(BM_FullPresent)->Unit(benchmark::kMillisecond)->MinTime(1.0);
void BM_FullPresentCellGrid(benchmark::State& state) {
    present_whole_screen(state, kZoomGrid);
}
BENCHMARK(BM_FullPresentCellGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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
void BM_OneCellPresentCellGrid(benchmark::State& state) {
    present_one_cell(state, kZoomGrid);
}
BENCHMARK(BM_OneCellPresentCellGrid)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The whole 320 x 200 screen converted to window pixels, its rows sharp
// with blended seams, and shown.
void BM_FullPresent320x200(benchmark::State& state) {
    if (!ready_for_graphics() || !set_mode_320x200()) {
        state.SkipWithError("no display");
        return;
    }
    for (int y = 0; y < 200; ++y) {
        draw_line(kDrawReplace, (y * 7) & 255, 0, y, 319, y);
    }
    sdl::present_now();
    for (auto _ : state) {
        mark_all_dirty();
        sdl::present_now();
    }
    add_window_counters(state);
    set_mode_640x480();
}
BENCHMARK(BM_FullPresent320x200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The grid's own pass over the whole zoom box at scale 2, in memory.
void BM_CellGridPass(benchmark::State& state) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 960;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth * kHeight));
    std::vector<std::uint8_t> fb(640 * 480);
    for (std::size_t i = 0; i < fb.size(); ++i) {
        fb[i] = static_cast<std::uint8_t>(i * 7);
    }
    sdl::ColourTable lines{};
    for (int i = 0; i < 256; ++i) {
        lines[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<std::uint32_t>(i);
    }
    const sdl::WindowPixels dest{pixels.data(), kWidth, kWidth, kHeight};
    const sdl::FrameSpans spans = sdl::frame_spans(
        sdl::mode_map(VideoMode::Graphics640x480, sdl::view_for_window(kWidth, kHeight)), dest);
    for (auto _ : state) {
        sdl::draw_grid_lines(dest, spans, kZoomGrid, fb.data(), 640, CursorView{}, {0, 0, 639, 479},
                             lines);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CellGridPass)->Unit(benchmark::kMicrosecond);

struct IdleFigures {
    double cpu_percent = 0.0;
    double passes_per_s = 0.0;
};

// Polls in passes of first then second source for half a second to settle,
// then measures the share of one core that three more seconds take.
IdleFigures measure_idle(host::PollSource first, host::PollSource second) {
    const auto settle_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < settle_until) {
        host::poll(first);
        host::poll(second);
    }
    const double cpu_start = process_cpu_s();
    const auto wall_start = std::chrono::steady_clock::now();
    const auto until = wall_start + std::chrono::seconds(3);
    long long passes = 0;
    while (std::chrono::steady_clock::now() < until) {
        host::poll(first);
        host::poll(second);
        ++passes;
    }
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
        figures = measure_idle(first, second);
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
        figures = measure_idle(host::PollSource::Keyboard, host::PollSource::Keyboard);
    }
    set_mode_640x480();
    state.counters["cpu_percent"] = figures.cpu_percent;
}
BENCHMARK(BM_IdleTextScreen)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
