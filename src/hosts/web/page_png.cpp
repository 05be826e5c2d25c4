// The page's PNGs, sprite sheets, GIFs and palette files through
// pixmora-png's own code: the same decoder with its size and inflate
// bounds, the same placing of a sprite, the same encoders and the same
// palette files. Called by the page's script between the program's polls.
#include "gif_out.h"
#include "palette_files.h"
#include "picture_io.h"
#include "platform/indexed_picture.h"
#include "png_tool.h"
#include "sheet.h"
#include "sprite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <emscripten.h>
#include <string>
#include <vector>

namespace {

using pixmora::Image;
namespace png = pixmora::png;

void put_error(const std::string& message, char* error, int error_size) {
    if (error_size <= 0) {
        return;
    }
    const std::size_t length = std::min(message.size(), static_cast<std::size_t>(error_size - 1));
    std::memcpy(error, message.data(), length);
    error[length] = '\0';
}

// A copy of bytes in memory the page frees; its length in *size.
std::uint8_t* handed_over(const void* bytes, std::size_t length, int* size) {
    auto* out = static_cast<std::uint8_t*>(std::malloc(length == 0 ? 1 : length));
    if (out != nullptr) {
        std::memcpy(out, bytes, length);
        *size = static_cast<int>(length);
    }
    return out;
}

png::TransparentIndex transparent_of(int index) {
    if (index < 0 || index > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(index);
}

// Every frame of a picture file's bytes; false with the message in error.
bool frames_of(const std::uint8_t* file, int size, std::vector<Image>& frames, char* error,
               int error_size) {
    std::string message;
    if (!png::picture_frames_of({file, static_cast<std::size_t>(std::max(size, 0))}, frames,
                                message)) {
        put_error(message, error, error_size);
        return false;
    }
    return true;
}

} // namespace

extern "C" {

// Decodes a PNG into picture (a picture's indices in record order), as
// `pixmora-png import` does: a whole picture when at_x is negative, else
// a sprite-sized image placed with its top-left pixel at (at_x, at_y) over
// what picture holds. nearest maps colours outside the palette to the
// nearest one. 1 on success, else 0 with the message in error; picture is
// then as it was.
EMSCRIPTEN_KEEPALIVE int pixmora_web_png_import(const std::uint8_t* bytes, int size, int at_x,
                                                int at_y, int nearest, std::uint8_t* picture,
                                                char* error, int error_size) {
    const bool placed = at_x >= 0;
    std::string message;
    if (placed && !png::check_point("at", png::Point{at_x, at_y}, message)) {
        put_error(message, error, error_size);
        return 0;
    }
    png::DecodeRule rule;
    rule.size = placed ? png::PngSize::Sprite : png::PngSize::Picture;
    rule.match = nearest != 0 ? png::ColourMatch::Nearest : png::ColourMatch::Exact;
    png::DecodedImage image;
    if (!png::decode_png_image(bytes, static_cast<std::size_t>(std::max(size, 0)),
                               png::default_palette(), rule, image, message)) {
        put_error(message, error, error_size);
        return 0;
    }
    Image pixels = pixmora::blank_picture();
    if (placed) {
        std::memcpy(pixels.pixels().data(), picture, pixels.size());
        const png::Sprite sprite{image.width, image.height, std::move(image.pixels)};
        if (!png::place_sprite(sprite, at_x, at_y, pixels, message)) {
            put_error("at " + std::to_string(at_x) + "," + std::to_string(at_y) + ": " + message,
                      error, error_size);
            return 0;
        }
    } else {
        pixels = png::picture_of_rows(image);
    }
    std::memcpy(picture, pixels.pixels().data(), pixels.size());
    return 1;
}

// Encodes picture (a picture's indices in record order) as `pixmora-png export`
// does, each pixel scale x scale, with transparent (0 to 255, or -1 for
// none) made transparent. The PNG in memory the page frees (its length in
// *size), or null with the message in error.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pixmora_web_png_export(const std::uint8_t* picture, int scale,
                                                          int transparent, int* size, char* error,
                                                          int error_size) {
    Image pixels = pixmora::blank_picture();
    std::memcpy(pixels.pixels().data(), picture, pixels.size());
    std::vector<std::uint8_t> out;
    std::string message;
    if (!png::encode_png(pixels, scale, png::default_palette(), out, message,
                         transparent_of(transparent))) {
        put_error(message, error, error_size);
        return nullptr;
    }
    return handed_over(out.data(), out.size(), size);
}

// The sheet `pixmora-png sheet` makes of every frame of a picture file's
// bytes (the file's name says what the animation and the PNG are called),
// each pixel scale x scale, transparent (0 to 255, or -1 for none) made
// transparent, each frame lasting duration_ms: its PNG, in memory the page
// frees (its length in *png_size), and its JSON text in *json (its length
// in *json_size), which the page frees too; or null with the message in
// error. The frames go in rows as wide as a sheet may be.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pixmora_web_sheet(const std::uint8_t* file, int size,
                                                     const char* name, int scale, int transparent,
                                                     int duration_ms, int* png_size,
                                                     std::uint8_t** json, int* json_size,
                                                     char* error, int error_size) {
    std::vector<Image> frames;
    std::string message;
    if (!frames_of(file, size, frames, error, error_size)) {
        return nullptr;
    }
    png::SheetOptions options;
    options.scale = scale;
    options.transparent = transparent_of(transparent);
    options.duration_ms = duration_ms;
    options.columns = std::max(1, png::kMaxSheetSide / (pixmora::kPictureColumns * scale));
    const std::string tag = png::tag_name_of(name);
    std::vector<std::uint8_t> out;
    std::string text;
    if (!png::sheet_images(frames, tag, tag + ".png", options, out, text, message)) {
        put_error(message, error, error_size);
        return nullptr;
    }
    *json = handed_over(text.data(), text.size(), json_size);
    if (*json == nullptr) {
        put_error("out of memory", error, error_size);
        return nullptr;
    }
    return handed_over(out.data(), out.size(), png_size);
}

// The GIF `pixmora-png gif` makes of every frame of a picture file's bytes,
// each shown delay_ms, each pixel scale x scale, transparent (0 to 255, or
// -1 for none) transparent: in memory the page frees (its length in
// *size), or null with the message in error.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pixmora_web_gif(const std::uint8_t* file, int size, int scale,
                                                   int transparent, int delay_ms, int* gif_size,
                                                   char* error, int error_size) {
    std::vector<Image> frames;
    std::string message;
    if (!frames_of(file, size, frames, error, error_size)) {
        return nullptr;
    }
    png::GifOptions options;
    options.scale = scale;
    options.transparent = transparent_of(transparent);
    options.delay_ms = delay_ms;
    std::size_t next = 0;
    std::vector<std::uint8_t> out;
    const bool made = png::write_gif(
        png::Box{0, 0, pixmora::kPictureColumns, pixmora::kPictureRows}, options,
        [&](Image& frame, std::string& why) {
            why.clear();
            if (next == frames.size()) {
                return false;
            }
            frame = frames[next++];
            return true;
        },
        [&](const std::uint8_t* data, std::size_t length, std::string&) {
            out.insert(out.end(), data, data + length);
            return true;
        },
        message);
    if (!made) {
        put_error(message, error, error_size);
        return nullptr;
    }
    return handed_over(out.data(), out.size(), gif_size);
}

// The palette file `pixmora-png palette` writes for a name with this
// ending (".gpl", ".pal" or ".hex"): its text in memory the page frees
// (its length in *size), or null for another ending.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pixmora_web_palette_file(const char* name, int* size) {
    const auto format = png::palette_format_of(name);
    if (!format) {
        return nullptr;
    }
    const std::string text = png::palette_file_text(png::default_palette(), *format);
    return handed_over(text.data(), text.size(), size);
}

// A PNG as a picture in a palette of its own, as the editor opens it,
// flattened (platform/indexed_picture.h) in memory the page frees (its
// length in *size), or null with the message in error.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pixmora_web_png_read_picture(const std::uint8_t* bytes, int size,
                                                                int* out_size, char* error,
                                                                int error_size) {
    pixmora::IndexedPicture picture;
    std::string message;
    if (!png::read_png_picture(bytes, static_cast<std::size_t>(std::max(size, 0)), picture,
                               message)) {
        put_error(message, error, error_size);
        return nullptr;
    }
    const std::vector<std::uint8_t> flat = pixmora::flattened(picture);
    return handed_over(flat.data(), flat.size(), out_size);
}

// A flattened picture in a palette of its own as the PNG the editor saves,
// in memory the page frees (its length in *size), or null with the
// message in error.
EMSCRIPTEN_KEEPALIVE std::uint8_t* pixmora_web_png_write_picture(const std::uint8_t* flat, int size,
                                                                 int* out_size, char* error,
                                                                 int error_size) {
    pixmora::IndexedPicture picture;
    if (!pixmora::unflatten({flat, static_cast<std::size_t>(std::max(size, 0))}, picture)) {
        put_error("no picture to write", error, error_size);
        return nullptr;
    }
    std::vector<std::uint8_t> out;
    std::string message;
    if (!png::encode_png_picture(picture, out, message, png::PngEffort::Quick)) {
        put_error(message, error, error_size);
        return nullptr;
    }
    return handed_over(out.data(), out.size(), out_size);
}

} // extern "C"
