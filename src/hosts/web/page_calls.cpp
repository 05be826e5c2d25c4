// What the page's own controls ask of the program, between its polls:
// picture files to and from colour indices (the program's own reader and
// writer), and the picture as it stands, every frame of it. Called by the
// page's script while the program waits, never while it runs.
#include "files/picture_codec.h"
#include "platform/palette.h"
#include "platform/process.h"

#include <algorithm>
#include <cstring>
#include <emscripten.h>
#include <span>

namespace {

// The picture as it stood when the page last took it.
pixmora::PictureInHand taken;

// A picture file's records as indices; records that are no colour index
// take the low byte, as the kit does with a colour.
void records_to_indices(const pixmora::PictureRecords& records, int count, std::uint8_t* out) {
    for (int i = 0; i < pixmora::kPictureRecords; ++i) {
        out[i] = i < count ? static_cast<std::uint8_t>(records[static_cast<std::size_t>(i)]) : 0;
    }
}

} // namespace

extern "C" {

// Reads a picture file's bytes into a picture's indices in record order;
// the number of records read (all of them for a whole picture).
EMSCRIPTEN_KEEPALIVE int pixmora_web_picture_to_indices(const std::uint8_t* bytes, int size,
                                                        std::uint8_t* out) {
    const pixmora::DecodedPicture decoded = pixmora::decode_picture(
        std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)));
    records_to_indices(decoded.records, decoded.count, out);
    return decoded.count;
}

// Writes a picture's indices in record order as a picture file into out
// (room for 7 bytes a record); its length.
EMSCRIPTEN_KEEPALIVE int pixmora_web_indices_to_picture(const std::uint8_t* indices, char* out) {
    pixmora::PictureRecords records{};
    for (int i = 0; i < pixmora::kPictureRecords; ++i) {
        records[static_cast<std::size_t>(i)] = indices[i];
    }
    const std::string bytes = pixmora::encode_picture(records);
    std::memcpy(out, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

// Takes the picture as it stands: the length of its file, every frame of
// it, which the calls below give; 0 when the editor screen is not up.
EMSCRIPTEN_KEEPALIVE int pixmora_web_take_picture() {
    taken = pixmora::current_picture();
    return static_cast<int>(taken.file.size());
}
EMSCRIPTEN_KEEPALIVE void pixmora_web_taken_file(char* out) {
    std::memcpy(out, taken.file.data(), taken.file.size());
}
EMSCRIPTEN_KEEPALIVE int pixmora_web_taken_frame_duration() {
    return taken.frame_duration_ms;
}
// Its name, NUL-ended, into out (room bytes); empty for none.
EMSCRIPTEN_KEEPALIVE void pixmora_web_taken_name(char* out, int room) {
    const std::size_t length =
        std::min(taken.name.size(), static_cast<std::size_t>(std::max(room - 1, 0)));
    std::memcpy(out, taken.name.data(), length);
    out[length] = '\0';
}

// The frame shown as it stands as indices in record order; 0 when the
// editor screen is not up.
EMSCRIPTEN_KEEPALIVE int pixmora_web_read_picture(std::uint8_t* out) {
    if (pixmora_web_take_picture() == 0) {
        return 0;
    }
    std::copy(taken.shown.begin(), taken.shown.end(), out);
    return static_cast<int>(taken.shown.size());
}

// The picture's size as its file holds it, for the page's own code.
EMSCRIPTEN_KEEPALIVE int pixmora_web_picture_columns() {
    return pixmora::kPictureColumns;
}
EMSCRIPTEN_KEEPALIVE int pixmora_web_picture_rows() {
    return pixmora::kPictureRows;
}

// The palette as 256 R, G, B triples.
EMSCRIPTEN_KEEPALIVE void pixmora_web_palette(std::uint8_t* out) {
    const auto& palette = pixmora::vga_palette();
    for (int i = 0; i < 256; ++i) {
        out[3 * i] = palette[static_cast<std::size_t>(i)].r;
        out[3 * i + 1] = palette[static_cast<std::size_t>(i)].g;
        out[3 * i + 2] = palette[static_cast<std::size_t>(i)].b;
    }
}

} // extern "C"
