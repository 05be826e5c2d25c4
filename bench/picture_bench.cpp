// Saving and loading a whole picture of 7500 records through the simulated
// machine, into a folder on a memory file system so that the disk's own
// sync is left out; and the format's encoding and decoding on their own.
#include "canvas/editor_screen.h"
#include "files/picture_codec.h"
#include "files/picture_files.h"
#include "hosts/sim/sim.h"
#include "memory_folder.h"
#include "platform/disk.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "support/editor_session.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

// Three-digit colours throughout: the largest file a save can write.
int colour_of(int c, int r) {
    return 100 + (c + 3 * r) % 156;
}

PictureRecords picture_records() {
    return test::records_of(colour_of);
}

using bench::MemoryFolder;

// The editor screen with the picture, texts in the kit's built-in font.
void editor_with_picture() {
    test::bring_up_editor(test::system_font_image());
    test::paint_picture_of(colour_of);
}

void BM_SavePicture(benchmark::State& state) {
    test::MemoryFolder folder;
    editor_with_picture();
    for (auto _ : state) {
        sim::key(Key::B);
        sim::key(Key::Enter);
        sim::call([] { save_picture(test::editor()); });
    }
    if (fs::file_size("B") != std::size_t(kPictureRecords) * 7) {
        state.SkipWithError("the save did not write the whole picture");
    }
    state.SetItemsProcessed(state.iterations() * kPictureRecords);
}
BENCHMARK(BM_SavePicture)->Unit(benchmark::kMillisecond);

void BM_LoadPicture(benchmark::State& state) {
    test::MemoryFolder folder;
    // Two pictures that differ in every pixel, loaded in turn, so that
    // every load changes and draws all 7500 of them.
    PictureRecords other = picture_records();
    for (std::int16_t& value : other) {
        value = static_cast<std::int16_t>(value ^ 0x55);
    }
    const std::pair<const char*, PictureRecords> files[] = {{"A", picture_records()}, {"B", other}};
    for (const auto& [name, records] : files) {
        const std::string file = encode_picture(records);
        FILE* out = std::fopen(name, "wb");
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    editor_with_picture();
    bool second = false;
    for (auto _ : state) {
        second = !second;
        sim::key(Key::N);
        sim::key(second ? Key::B : Key::A);
        sim::key(Key::Enter);
        sim::call([] { load_picture(test::editor()); });
    }
    if (sim::exited()) {
        state.SkipWithError("the load failed");
    }
    state.SetItemsProcessed(state.iterations() * kPictureRecords);
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond);

// The file part of a save alone: the records of a picture written through
// the machine's buffered output and put in the old file's place.
void BM_WritePictureFile(benchmark::State& state) {
    test::MemoryFolder folder;
    test::reset();
    const PictureRecords records = picture_records();
    std::string column;
    for (auto _ : state) {
        const FileHandle file = file_open_output("B");
        for (int c = 0; c < kPictureColumns; ++c) {
            column.clear();
            for (int r = 0; r < kPictureRows; ++r) {
                append_picture_record(column, records[std::size_t(record_index({c, r}))]);
            }
            file_write_text(file, column);
        }
        file_close(file);
    }
    state.SetItemsProcessed(state.iterations() * kPictureRecords);
}
BENCHMARK(BM_WritePictureFile)->Unit(benchmark::kMillisecond);

// The file part of a load alone: 7500 values read through the machine's
// buffered input.
std::span<const std::uint8_t> refill(void* context) {
    static std::array<std::uint8_t, 4096> buffer{};
    const auto file = *static_cast<FileHandle*>(context);
    return {buffer.data(), file_read_bytes(file, buffer)};
}

void BM_ReadPictureFile(benchmark::State& state) {
    test::MemoryFolder folder;
    test::reset();
    const std::string saved = encode_picture(picture_records());
    FILE* out = std::fopen("B", "wb");
    std::fwrite(saved.data(), 1, saved.size(), out);
    std::fclose(out);
    for (auto _ : state) {
        FileHandle file = file_open_input("B");
        PictureReader reader;
        reader.refill = refill;
        reader.context = &file;
        int sum = 0;
        for (int n = 0; n < kPictureRecords; ++n) {
            sum += read_picture_value(reader).value;
        }
        file_close(file);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPictureRecords);
}
BENCHMARK(BM_ReadPictureFile)->Unit(benchmark::kMillisecond);

void BM_EncodePicture(benchmark::State& state) {
    const PictureRecords records = picture_records();
    for (auto _ : state) {
        benchmark::DoNotOptimize(encode_picture(records));
    }
    state.SetItemsProcessed(state.iterations() * kPictureRecords);
}
BENCHMARK(BM_EncodePicture)->Unit(benchmark::kMicrosecond);

void BM_DecodePicture(benchmark::State& state) {
    const std::string file = encode_picture(picture_records());
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()),
                                              file.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode_picture(bytes));
    }
    state.SetItemsProcessed(state.iterations() * kPictureRecords);
}
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMicrosecond);

// A file of 64 frames, each of them the picture above with its colours
// moved on, written and read as a whole: meant to cost no more than 64
// times the one frame above.
std::vector<Image> sixty_four_frames() {
    const Image first = picture_of_records(picture_records());
    std::vector<Image> frames(64, first);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        for (std::uint8_t& value : frames[k]) {
            value = static_cast<std::uint8_t>(100 + (value - 100 + k) % 156);
        }
    }
    return frames;
}

void BM_EncodePictureFrames64(benchmark::State& state) {
    const std::vector<Image> frames = sixty_four_frames();
    for (auto _ : state) {
        benchmark::DoNotOptimize(encode_picture_frames(frames));
    }
    state.SetItemsProcessed(state.iterations() * kPictureRecords * 64);
}
BENCHMARK(BM_EncodePictureFrames64)->Unit(benchmark::kMillisecond);

void BM_DecodePictureFrames64(benchmark::State& state) {
    const std::string file = encode_picture_frames(sixty_four_frames());
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()),
                                              file.size());
    for (auto _ : state) {
        const DecodedFrames decoded = decode_picture_frames(bytes);
        if (decoded.frames.size() != 64) {
            state.SkipWithError("the file did not read as 64 frames");
        }
        benchmark::DoNotOptimize(decoded);
    }
    state.SetItemsProcessed(state.iterations() * kPictureRecords * 64);
}
BENCHMARK(BM_DecodePictureFrames64)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pixmora
