// Arbitrary bytes as the JSON file of `unsheet --json`: it must refuse or
// give frames, never crash or hang; every frame it gives lies inside the
// sheet and fits a picture where it goes.
#include "sheet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [width, height] : {std::pair{64, 32}, std::pair{400, 75}}) {
        std::vector<pixmora::png::SheetFrame> frames;
        std::string error;
        if (!pixmora::png::parse_sheet_json(text, width, height, frames, error)) {
            if (error.empty() || !frames.empty()) {
                __builtin_trap();
            }
            continue;
        }
        if (frames.empty() || frames.size() > std::size_t(pixmora::png::kMaxFrames)) {
            __builtin_trap();
        }
        for (const pixmora::png::SheetFrame& f : frames) {
            const pixmora::png::Box& b = f.frame;
            if (b.x < 0 || b.y < 0 || b.w < 1 || b.h < 1 || b.w > 100 || b.h > 75 ||
                b.x + b.w > width || b.y + b.h > height) {
                __builtin_trap();
            }
            if (f.source && (f.source->x < 0 || f.source->y < 0 || f.source->x + b.w > 100 ||
                             f.source->y + b.h > 75)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
