// A 640x480 screen and the window that shows it at a whole scale, for the
// tests of the passes the window draws over a present.
#pragma once

#include "hosts/draw/present.h"
#include "hosts/draw/view.h"
#include "platform/palette.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmora::test {

struct DrawnWindow {
    // The screen's pixel (x, y) is index_at(x, y), shown in colour_of's
    // colours.
    DrawnWindow(int scale, int (*index_at)(int x, int y), std::uint32_t (*colour_of)(int i))
        : width(640 * scale), height(480 * scale),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
          fb(640 * 480) {
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                fb[static_cast<std::size_t>(y * 640 + x)] =
                    static_cast<std::uint8_t>(index_at(x, y) & 255);
            }
        }
        for (int i = 0; i < 256; ++i) {
            colours[static_cast<std::size_t>(i)] = colour_of(i);
        }
        dest = {pixels.data(), width, width, height};
        spans = draw::frame_spans(
            draw::mode_map(VideoMode::Graphics640x480, draw::view_for_window(width, height)), dest);
    }
    // The window's pixels point into this object.
    DrawnWindow(const DrawnWindow&) = delete;
    DrawnWindow& operator=(const DrawnWindow&) = delete;

    void render(const CursorView& cursor = {}) {
        draw::render_graphics(dest, spans, fb.data(), 640, cursor, {0, 0, 639, 479}, colours);
    }
    std::uint32_t at(int wx, int wy) const {
        return pixels[static_cast<std::size_t>(wy) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(wx)];
    }
    std::uint8_t index(int x, int y) const { return fb[static_cast<std::size_t>(y * 640 + x)]; }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> fb;
    draw::ColourTable colours{};
    draw::WindowPixels dest;
    draw::FrameSpans spans;
};

} // namespace pixmora::test
