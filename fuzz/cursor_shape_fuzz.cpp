// Arbitrary bytes as a cursor shape given to the kit, then the pointer
// moved to arbitrary places (the screen's edges and corners among them),
// with arbitrary ranges, in either graphics mode. A shape that is not 386
// bytes or whose hotspot lies outside the 16 x 24 image must be refused,
// keeping the shape before it; every composed screen must show the
// framebuffer with exactly the shape's opaque pixels laid over it at the
// pointer less the hotspot; and every move must report the cursor's old
// and new places as changed.
//
// Input: one byte choosing the shape's length (odd: exactly 386 bytes;
// even: the next two bytes give it), the shape's bytes, then the calls.
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/reset.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"
#include "screen_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <span>
#include <vector>

namespace {

constexpr int kCursorWidth = 16;
constexpr int kCursorHeight = 24;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Pointer {
    int x = 0;
    int y = 0;
    pixmora::Rect range{};
};

int place(FuzzedDataProvider& input, int size) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return input.ConsumeBool() ? 0 : size - 1;
    case 1:
        return input.ConsumeIntegralInRange(-kCursorHeight, kCursorHeight) +
               (input.ConsumeBool() ? 0 : size);
    case 2:
        return input.ConsumeIntegralInRange(0, size - 1);
    default:
        return input.ConsumeIntegral<std::int16_t>();
    }
}

// The cursor's opaque pixels that lie on the screen, all inside the rect.
bool covered(const std::array<std::uint8_t, pixmora::kCursorShapeSize>& shape, const Pointer& at,
             int width, int height, const pixmora::Rect& rect) {
    for (int row = 0; row < kCursorHeight; ++row) {
        for (int column = 0; column < kCursorWidth; ++column) {
            const int x = at.x - shape[0] + column;
            const int y = at.y - shape[1] + row;
            const bool shown =
                shape[static_cast<std::size_t>(2 + row * kCursorWidth + column)] != 255;
            if (shown && x >= 0 && y >= 0 && x < width && y < height &&
                (rect.empty() || x < rect.x1 || x > rect.x2 || y < rect.y1 || y > rect.y2)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    std::size_t shape_size = pixmora::kCursorShapeSize;
    std::size_t offset = 1;
    if ((data[0] & 1) == 0) {
        shape_size = static_cast<std::size_t>(data[1] | (data[2] << 8)) % 1024;
        offset = 3;
    }
    shape_size = std::min(shape_size, size - offset);
    const std::span<const std::uint8_t> offered(data + offset, shape_size);
    FuzzedDataProvider input(data + offset + shape_size, size - offset - shape_size);

    // The machine is set up and the built-in shapes read once; each run
    // starts the kit afresh (pointer at (0, 0), mouse handling stopped), and
    // the mode switch clears the whole framebuffer.
    static const bool machine_ready = (pixmora::sim::reset(), pixmora::read_cursor_shapes(), true);
    (void)machine_ready;
    pixmora::kit_reset();
    if (input.ConsumeBool()) {
        pixmora::set_mode_320x200();
    } else {
        pixmora::set_mode_640x480();
    }
    const int width = pixmora::screen_width();
    const int height = pixmora::screen_height();
    pixmora::fill_screen(input.ConsumeIntegral<std::uint8_t>());
    for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i) {
        pixmora::fill_box(pixmora::kDrawReplace, input.ConsumeIntegral<std::uint8_t>(),
                          place(input, width), place(input, height), place(input, width),
                          place(input, height));
    }

    pixmora::mouse_enter();
    pixmora::mouse_set_cursor(pixmora::brush_cursor());
    Pointer at{0, 0, pixmora::Rect{0, 0, width - 1, height - 1}};
    if (input.ConsumeBool()) {
        const int x1 = place(input, width);
        const int y1 = place(input, height);
        const int x2 = place(input, width);
        const int y2 = place(input, height);
        pixmora::mouse_set_range(x1, y1, x2, y2);
        at.range =
            pixmora::Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        at.x = at.range.x1 + (at.range.x2 - at.range.x1) / 2;
        at.y = at.range.y1 + (at.range.y2 - at.range.y1) / 2;
    }
    pixmora::mouse_show();

    std::array<std::uint8_t, pixmora::kCursorShapeSize> shape{};
    std::copy(pixmora::brush_cursor().begin(), pixmora::brush_cursor().end(), shape.begin());
    pixmora::mouse_set_cursor(offered);
    if (offered.size() == pixmora::kCursorShapeSize && offered[0] < kCursorWidth &&
        offered[1] < kCursorHeight) {
        std::copy(offered.begin(), offered.end(), shape.begin());
    }

    // One buffer for every run: a fresh one would cost more than the run.
    static std::vector<std::uint8_t> composed(pixmora::kMaxScreenWidth * pixmora::kMaxScreenHeight);
    for (int move = 0; move < 6; ++move) {
        const pixmora::CursorView view = pixmora::cursor_view();
        require(view.visible && view.x == at.x - shape[0] && view.y == at.y - shape[1]);
        require(
            std::equal(view.pixels, view.pixels + kCursorWidth * kCursorHeight, shape.begin() + 2));

        pixmora::compose_screen(composed.data());
        const std::uint8_t* screen = pixmora::framebuffer();
        const int left = at.x - shape[0];
        const int top = at.y - shape[1];
        const int x1 = std::clamp(left, 0, width);
        const int x2 = std::clamp(left + kCursorWidth, x1, width);
        for (int y = 0; y < height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width;
            if (y < top || y >= top + kCursorHeight) {
                require(pixmora::fuzzing::same_bytes(composed.data() + row, screen + row, width));
                continue;
            }
            require(pixmora::fuzzing::same_bytes(composed.data() + row, screen + row, x1));
            require(pixmora::fuzzing::same_bytes(composed.data() + row + x2, screen + row + x2,
                                                 width - x2));
            for (int x = x1; x < x2; ++x) {
                const int pixel =
                    shape[static_cast<std::size_t>(2 + (y - top) * kCursorWidth + (x - left))];
                require(composed[row + x] == (pixel == 255 ? screen[row + x] : pixel));
            }
        }
        if (input.remaining_bytes() == 0) {
            break;
        }

        pixmora::take_dirty();
        const Pointer old = at;
        const int x = place(input, width);
        const int y = place(input, height);
        pixmora::mouse_host_motion(x, y);
        at.x = std::clamp(x, at.range.x1, at.range.x2);
        at.y = std::clamp(y, at.range.y1, at.range.y2);
        int kit_x = 0;
        int kit_y = 0;
        pixmora::mouse_position(kit_x, kit_y);
        require(kit_x == at.x && kit_y == at.y);
        const pixmora::Rect dirty = pixmora::take_dirty();
        if (old.x != at.x || old.y != at.y) {
            require(covered(shape, old, width, height, dirty) &&
                    covered(shape, at, width, height, dirty));
        }
    }
    return 0;
}
