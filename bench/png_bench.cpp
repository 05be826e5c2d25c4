// pixmora-png's refusal of PNGs that claim far more than a picture needs:
// a 113-byte file whose text chunk claims 2 GB, and image data of 64 MB of
// zeros for a 100x75 image. Both are refused before libpng allocates or
// inflates any of it.
#include "png_convert.h"
#include "support/png_chunks.h"

#include <benchmark/benchmark.h>
#include <string>

namespace pixmora {
namespace {

void refuse(benchmark::State& state, const std::string& png) {
    const png::Palette palette{};
    Image pixels = blank_picture();
    std::string error;
    for (auto _ : state) {
        error.clear();
        if (png::decode_png(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), true,
                            palette, pixels, error)) {
            state.SkipWithError("the PNG was taken");
            break;
        }
        benchmark::DoNotOptimize(error);
    }
}

void BM_PngRefusedTextChunkClaiming2GB(benchmark::State& state) {
    refuse(state, test::rgb_png_header(100, 75) +
                      test::png_chunk("tEXt", std::string("Comment\0", 8) + std::string(52, 'x'),
                                      0x7FFFFFFF));
}
BENCHMARK(BM_PngRefusedTextChunkClaiming2GB)->Unit(benchmark::kMicrosecond);

void BM_PngRefusedZerosAsImageData(benchmark::State& state) {
    refuse(state, test::rgb_png_header(100, 75) +
                      test::png_chunk("IDAT", test::zeros_compressed(std::size_t{64} << 20)) +
                      test::png_chunk("IEND", ""));
}
BENCHMARK(BM_PngRefusedZerosAsImageData)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pixmora
