/*
 * Turns PNG data in memory into palette indices and back, with libpng doing the unpacking and
 * packing. Reading goes through read_png_raw: chunks and header size are checked first, libpng
 * then yields one index byte or four RGBA bytes a pixel, and the result is checked for even
 * enlargement and stray indices. The RawImage's colours are then matched to a given palette,
 * handed to map_to_offered, or kept as the picture's own. Writing enlarges the indices and ends in
 * encode_indexed_rows. An IndexedPicture holds pixels column by column, libpng's rows do not, so
 * they are transposed on the way.
 */
#include "png_convert.h"

#include "colour_match.h"
#include "sprite.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <png.h>
#include <unordered_map>
#include <zlib.h>

namespace pixmora::png {
namespace {

// libpng reports failures by longjmp; the functions that arm it keep only
// trivially destructible locals, and every buffer lives in the caller.
struct ErrorSink {
    // Room for 255 characters and the final zero; a longer message is cut by snprintf. It starts
    // empty, so it can be appended to a string even when nothing was reported.
    char message[256] = {};
};

// libpng requires that this handler never returns. The jump lands in the setjmp of the function
// that made the failing call, which then returns false, and its caller reads the message from the
// sink.
void on_png_error(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

// An explicit handler that does nothing: given a null one, libpng would print its warnings to
// stderr.
void on_png_warning(png_structp, png_const_charp) {}

// The position of libpng's reading in the caller's bytes, which are not copied. offset never
// passes size, so size - offset cannot wrap.
struct MemoryReader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
};

void read_from_memory(png_structp png, png_bytep target, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // The request is compared with what is left instead of adding it to offset, which could
    // overflow. png_error does not return, so the copy below runs only when all of its bytes are
    // there.
    if (length > reader->size - reader->offset) {
        png_error(png, "the PNG data ends too early");
    }
    std::memcpy(target, reader->data + reader->offset, length);
    reader->offset += length;
}

// libpng hands over the file in pieces of its own choosing, and appending them in order gives the
// whole PNG. The target is the vector set by png_set_write_fn, which must outlive the write.
void write_to_memory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Must be given although memory needs no flushing: with a null flush function libpng falls back on
// its own, which takes the I/O pointer for a FILE.
void flush_nothing(png_structp) {}

// Chunks other than the image data are refused above this size: libpng
// would otherwise allocate whatever a chunk's length claims.
constexpr std::uint32_t kMaxChunkBytes = 4u << 20;

// PNG stores its numbers with the highest byte first: 00 00 01 40 gives 1 * 256 + 64 = 320. Each
// byte is widened before its shift so that the top one does not land in a sign bit.
std::uint32_t big_endian_at(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// The most compressed image data an image of the header's size can need:
// its rows as the file stores them (a filter byte each, and the passes of
// an interlaced image), plus what deflate adds to data it cannot shrink.
std::uint64_t image_data_bound(const std::uint8_t* header) {
    // header points at the IHDR chunk's data: the width in bytes 0 to 3, the height in 4 to 7, the
    // bit depth in 8 and the colour type in 9.
    const std::uint64_t width = big_endian_at(header);
    const std::uint64_t height = big_endian_at(header + 4);
    const std::uint64_t depth = header[8];
    // Samples per pixel by colour type: grey 1, RGB 3, palette 1, grey with alpha 2, RGBA 4. Types
    // 1 and 5 do not exist; their 0 is raised to 1 below, and types above 6 count as 4, leaving it
    // to libpng to refuse them.
    static constexpr std::uint64_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint64_t channels = header[9] < 7 ? kChannels[header[9]] : 4;
    const std::uint64_t row_bytes = (width * std::max<std::uint64_t>(channels, 1) * depth + 7) / 8;
    // The second term leaves room for the filter bytes and part-filled last bytes that the passes
    // of an interlaced image add. An 8x8 palette image of depth 8 gives 8 * (1 + 8) + 15 * 9 =
    // 207, and the bound returned is 207 + 0 + 1024 = 1231 bytes.
    const std::uint64_t raw = height * (1 + row_bytes) + 15 * (height + 1);
    return raw + raw / 256 + 1024;
}

// Looks over the chunks before libpng reads them: every chunk lies within
// the data, none but the image data is larger than kMaxChunkBytes, and the
// image data is no more than the image can need. A PNG that would make
// libpng allocate or inflate far beyond the picture is refused here.
bool check_chunks(const std::uint8_t* data, std::size_t size, std::string& error) {
    // Chunks start after the 8-byte signature, which read_png_raw has already compared.
    std::size_t at = 8;
    std::uint64_t image_data = 0;
    // Stays 0 until an IHDR has been met, so image data that comes before the header is refused as
    // soon as it holds a byte.
    std::uint64_t image_bound = 0;
    // Needs the length and type of a chunk to be present. Fewer than 8 bytes left over end the
    // walk without an error here; if libpng still needs more data, read_from_memory reports the
    // early end.
    while (at + 8 <= size) {
        const std::uint32_t length = big_endian_at(data + at);
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        const bool printable = std::all_of(type.begin(), type.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        // The name goes into the error text, so a type that is not four ASCII letters is not
        // printed as it stands.
        const std::string name = printable ? type : "unnamed";
        if (type != "IDAT" && length > kMaxChunkBytes) {
            error = "the PNG's " + name + " chunk claims " + std::to_string(length) +
                    " bytes; chunks other than the image data may hold at most " +
                    std::to_string(kMaxChunkBytes >> 20) + " MB";
            return false;
        }
        // A chunk takes 12 bytes besides its data: length, type and checksum. The sum is made in
        // 64 bits, since a length near 4 GB would wrap in 32. Passing this test also means that
        // the step at the end of the loop cannot carry at beyond size.
        if (std::uint64_t{length} + 12 > size - at) {
            error = "the PNG's " + name + " chunk claims " + std::to_string(length) +
                    " bytes, but the file ends " + std::to_string(size - at) +
                    " bytes after its start";
            return false;
        }
        if (type == "IHDR" && length >= 13) {
            image_bound = image_data_bound(data + at + 8);
        } else if (type == "IDAT") {
            // The data may be split over many IDAT chunks, so their sum is what is held against
            // the bound, not each one alone.
            image_data += length;
            if (image_data > image_bound) {
                error = "the PNG's image data is more than an image of its size can need (" +
                        std::to_string(image_bound) + " bytes)";
                return false;
            }
        } else if (type == "IEND") {
            // Bytes after IEND are not looked at.
            break;
        }
        at += std::size_t{length} + 12;
    }
    return true;
}

std::string size_message(std::uint32_t width, std::uint32_t height) {
    return "the PNG is " + std::to_string(width) + "x" + std::to_string(height) +
           "; a picture is " + picture_size_text() + " or an exact enlargement of it (" +
           std::to_string(2 * kPictureColumns) + "x" + std::to_string(2 * kPictureRows) + ", " +
           std::to_string(3 * kPictureColumns) + "x" + std::to_string(3 * kPictureRows) +
           ", ..., up to " + std::to_string(kPictureColumns * kMaxImportScale) + "x" +
           std::to_string(kPictureRows * kMaxImportScale) + ")";
}

struct ImageInfo {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool indexed = false; // rows come as palette indices, one byte each
    int palette_size = 0;
    png_color palette[256] = {};
    png_byte palette_alpha[256] = {}; // 255 where the palette entry has no tRNS value
};

// Reads the header and sets up the transformations: palette images as one
// index byte per pixel, everything else as 8-bit RGBA.
bool read_header(png_structp png, png_infop info, ImageInfo& image, int max_width, int max_height) {
    // setjmp gives 0 when first called and 1 when on_png_error jumps back. Each function that
    // calls into libpng arms it anew, because a jump into a function that has already returned is
    // undefined.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // Both limits must be set before png_read_info, which parses the header and the chunks ahead
    // of the image data and is where they take effect.
    png_set_user_limits(png, static_cast<png_uint_32>(max_width),
                        static_cast<png_uint_32>(max_height));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);
    int bit_depth = 0;
    int colour_type = 0;
    png_get_IHDR(png, info, &image.width, &image.height, &bit_depth, &colour_type, nullptr, nullptr,
                 nullptr);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count) == 0) {
            png_error(png, "palette image without a palette");
        }
        image.indexed = true;
        image.palette_size = count;
        // tRNS may list fewer values than the palette has entries. With 3 values for a palette of
        // 16, entries 3 to 15 keep this 255 and stay opaque.
        for (int i = 0; i < 256; ++i) {
            image.palette_alpha[i] = 255;
        }
        for (int i = 0; i < count; ++i) {
            image.palette[i] = entries[i];
        }
        png_bytep alpha = nullptr;
        int alpha_count = 0;
        if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr) != 0 && alpha != nullptr) {
            for (int i = 0; i < alpha_count && i < 256; ++i) {
                image.palette_alpha[i] = alpha[i];
            }
        }
        if (bit_depth < 8) {
            // Spreads pixels of 1, 2 or 4 bits to a byte each without scaling their values, so
            // that they remain palette indices.
            png_set_packing(png);
        }
    } else {
        // Together these bring each image without a palette to four bytes a pixel: expand widens
        // small grey depths and turns tRNS into alpha, strip_16 drops the low byte of 16-bit
        // samples, and the filler adds 255 only where there is no alpha yet. A 16-bit grey pixel
        // of 0x8000 becomes 80 80 80 FF.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    // Has png_read_image run all passes of an interlaced image, so that the caller gets finished
    // rows. It must be asked for before png_read_update_info.
    png_set_interlace_handling(png);
    // Applies the transformations to the info structure. Without it png_get_rowbytes would give
    // read_png_raw the row size as stored in the file, not the size that is written to the rows.
    png_read_update_info(png, info);
    return true;
}

// Reads the image and stops: whatever follows it, compressed data past the
// image's end among it, is never inflated.
bool read_rows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

// One way to compress the image data: the rows' filters (none, or one
// chosen for each row by libpng) and zlib's strategy, at its strongest
// level.
struct Compression {
    int filters = PNG_FILTER_NONE;
    int strategy = Z_DEFAULT_STRATEGY;
    // Entries that name only filters and strategy, as those of kCompressions do, take this level.
    int level = Z_BEST_COMPRESSION;
};

// The ways tried, the smallest kept: each filter choice with each of
// zlib's strategies, as PNG optimisers try them.
constexpr Compression kCompressions[] = {
    {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY}, {PNG_FILTER_NONE, Z_FILTERED},
    {PNG_FILTER_NONE, Z_HUFFMAN_ONLY},     {PNG_FILTER_NONE, Z_RLE},
    {PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY}, {PNG_ALL_FILTERS, Z_FILTERED},
    {PNG_ALL_FILTERS, Z_HUFFMAN_ONLY},     {PNG_ALL_FILTERS, Z_RLE},
};
// The one way of a quick write: zlib's usual level, no filters, which
// suits pictures of few colours in runs.
constexpr Compression kQuickCompression{PNG_FILTER_NONE, Z_DEFAULT_STRATEGY, Z_DEFAULT_COMPRESSION};

// The palette's first colours entries; alpha holds alpha_count entries,
// none when alpha_count is 0.
bool write_png(png_structp png, png_infop info, const png_color* palette, int colours,
               const png_byte* alpha, int alpha_count, png_uint_32 width, png_uint_32 height,
               png_bytepp rows, Compression compression) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // The filter and compression settings must stand before the image data is begun, as zlib's
    // stream is set up from them.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filters);
    png_set_compression_level(png, compression.level);
    png_set_compression_mem_level(png, 8);
    png_set_compression_strategy(png, compression.strategy);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    // Without alpha values no tRNS chunk is written, and every palette entry is opaque.
    if (alpha_count > 0) {
        png_set_tRNS(png, info, alpha, alpha_count, nullptr);
    }
    // The order is fixed by the format: header, palette and transparency first, then the rows,
    // then the closing chunk.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

std::string hex_colour(Colour c) {
    // Holds exactly the sign, six digits and the final zero: {255, 128, 0} gives "#FF8000".
    char text[8] = {};
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// Indices of width x height pixels, row by row, as an 8-bit palette PNG
// with the first colours entries of the palette and the alpha of the
// first alpha_count. Each way of compressing is tried in full and the
// smallest file kept: PNG outputs are written once and read often; a
// quick write takes one way.
bool encode_indexed_rows(std::vector<png_byte>& image, png_uint_32 width, png_uint_32 height,
                         const png_color* entries, int colours, const png_byte* alpha,
                         int alpha_count, std::vector<std::uint8_t>& out, std::string& error,
                         PngEffort effort = PngEffort::Smallest) {
    // libpng takes an array of row pointers. They point into image, which must not be resized
    // while they are in use; they are the same for each way tried.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = image.data() + std::size_t{y} * width;
    }
    std::vector<std::uint8_t> trial;
    out.clear();
    const std::span<const Compression> ways =
        effort == PngEffort::Quick ? std::span<const Compression>(&kQuickCompression, 1)
                                   : std::span<const Compression>(kCompressions);
    for (const Compression compression : ways) {
        // Each way needs a new write structure, since one structure writes one file. It holds
        // pointers to this sink and to trial, which both outlive it.
        ErrorSink sink;
        png_structp png =
            png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_png_error, on_png_warning);
        png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
        // Covers the failure of either call. png_destroy_write_struct accepts a pointer to a null
        // structure, so both cases share the cleanup.
        if (info == nullptr) {
            png_destroy_write_struct(&png, nullptr);
            throw std::bad_alloc();
        }
        trial.clear();
        png_set_write_fn(png, &trial, write_to_memory, flush_nothing);
        const bool ok = write_png(png, info, entries, colours, alpha, alpha_count, width, height,
                                  rows.data(), compression);
        // Destroyed before the result is looked at, so that success and failure both release
        // libpng's memory.
        png_destroy_write_struct(&png, &info);
        if (!ok) {
            error = std::string("cannot write the PNG: ") + sink.message;
            return false;
        }
        // An empty out means that no way has been kept yet. A later file must be strictly smaller
        // to replace the one kept, so the earlier way wins a tie. Swapping avoids a copy and
        // leaves the old buffer to be reused by the next trial. After a failure out may still hold
        // an earlier file, so callers go by the return value.
        if (out.empty() || trial.size() < out.size()) {
            out.swap(trial);
        }
    }
    return true;
}

// Goes through the whole palette by squared distance in RGB; the strict comparison gives a tie to
// the lowest index. For (10, 0, 0), an entry (0, 0, 0) is at 100 and an entry (12, 0, 0) at 4, so
// the second wins. A best_distance of -1 means that nothing has been compared yet.
int nearest_index(const Palette& palette, Colour c) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 256; ++i) {
        const long dr = long{c.r} - palette[i].r;
        const long dg = long{c.g} - palette[i].g;
        const long db = long{c.b} - palette[i].b;
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace

// Lays the picture out row by row, the order encode_indexed_png takes, and leaves scaling, palette
// and transparency to it.
bool encode_png(const Image& pixels, int scale, const Palette& palette,
                std::vector<std::uint8_t>& out, std::string& error, TransparentIndex transparent) {
    std::vector<std::uint8_t> rows(kPicturePixels);
    for (int r = 0; r < kPictureRows; ++r) {
        for (int c = 0; c < kPictureColumns; ++c) {
            rows[std::size_t(r * kPictureColumns + c)] = pixels.at({c, r});
        }
    }
    return encode_indexed_png(rows.data(), kPictureColumns, kPictureRows, scale, palette, out,
                              error, transparent);
}

// pixels must hold width_in * height_in indices, row by row. The file gets all 256 palette
// entries, used or not, so that each index keeps its meaning when the PNG is read back.
bool encode_indexed_png(const std::uint8_t* pixels, int width_in, int height_in, int scale,
                        const Palette& palette, std::vector<std::uint8_t>& out, std::string& error,
                        TransparentIndex transparent) {
    if (scale < 1 || scale > kMaxScale) {
        error = "the scale must be 1 to 16";
        return false;
    }
    const auto width = static_cast<png_uint_32>(width_in * scale);
    const auto height = static_cast<png_uint_32>(height_in * scale);
    std::vector<png_byte> image(std::size_t{width} * height);
    for (png_uint_32 y = 0; y < height; ++y) {
        // Integer division repeats each source pixel over a block of scale x scale. At scale 3,
        // output rows 0 to 2 read source row 0 and output row 3 reads source row 1; columns work
        // the same way.
        const std::uint8_t* source = pixels + std::size_t(y / scale) * std::size_t(width_in);
        png_byte* row = image.data() + std::size_t{y} * width;
        for (png_uint_32 x = 0; x < width; ++x) {
            row[x] = source[x / scale];
        }
    }
    png_color entries[256] = {};
    for (int i = 0; i < 256; ++i) {
        entries[i] = png_color{palette[i].r, palette[i].g, palette[i].b};
    }
    // The tRNS chunk lists the entries up to the transparent one; those
    // after it are opaque without being listed.
    png_byte alpha[256] = {};
    // For transparent index 5 the count is 6: entries 0 to 4 get 255 and entry 5 gets 0. With no
    // transparent index it stays 0 and write_png leaves the chunk out.
    int alpha_count = 0;
    if (transparent) {
        alpha_count = *transparent + 1;
        std::fill(alpha, alpha + *transparent, png_byte{255});
        alpha[*transparent] = 0;
    }
    return encode_indexed_rows(image, width, height, entries, 256, alpha, alpha_count, out, error);
}

// The image must have at least the full picture size, since its pixels are addressed with a row
// length of kPictureColumns whatever its own width is.
Image picture_of_rows(const DecodedImage& image) {
    Image pixels = blank_picture();
    for (int r = 0; r < kPictureRows; ++r) {
        for (int c = 0; c < kPictureColumns; ++c) {
            pixels.at({c, r}) = image.pixels[std::size_t(r * kPictureColumns + c)];
        }
    }
    return pixels;
}

bool decode_png(const std::uint8_t* data, std::size_t size, bool nearest, const Palette& palette,
                Image& out, std::string& error, TransparentIndex transparent) {
    DecodeRule rule;
    rule.match = nearest ? ColourMatch::Nearest : ColourMatch::Exact;
    rule.transparent = transparent;
    DecodedImage image;
    if (!decode_png_image(data, size, palette, rule, image, error)) {
        return false;
    }
    // Set only after the decoding has succeeded, so a failure leaves the caller's picture as it
    // was.
    out = picture_of_rows(image);
    return true;
}

namespace {

// The whole scale by which a PNG of width x height is an enlargement of
// what the rule takes; 0 when there is none.
png_uint_32 scale_for(PngSize size, png_uint_32 width, png_uint_32 height, int known) {
    switch (size) {
    case PngSize::Picture: {
        // The width alone proposes the scale, and both sides must then fit it exactly. The
        // division rounds down, so a width with a remainder fails the comparison, and one narrower
        // than a picture gives 0 and is refused.
        const png_uint_32 scale = width / kPictureColumns;
        const bool exact = scale >= 1 && scale <= kMaxImportScale &&
                           width == scale * kPictureColumns && height == scale * kPictureRows;
        return exact ? scale : 0;
    }
    case PngSize::Sprite:
        // A known scale narrows the loop to that one value; otherwise the smallest scale that
        // divides both sides and brings the image within a picture is taken. An image that already
        // fits therefore counts as scale 1, even when each of its pixels is doubled, unless the
        // scale is given.
        for (png_uint_32 scale = known > 0 ? png_uint_32(known) : 1;
             scale <= (known > 0 ? png_uint_32(known) : png_uint_32(kMaxImportScale)); ++scale) {
            if (width % scale == 0 && height % scale == 0 && width / scale <= kPictureColumns &&
                height / scale <= kPictureRows) {
                return scale;
            }
        }
        return 0;
    // Sheets and indexed pictures are taken at their own size, so the answer is 1 or a refusal.
    // The sheet's area is multiplied in 64 bits so that it cannot wrap below the limit.
    case PngSize::Sheet:
        return width <= png_uint_32(kMaxSheetSide) && height <= png_uint_32(kMaxSheetSide) &&
                       std::uint64_t{width} * height <= std::uint64_t(kMaxSheetPixels)
                   ? 1
                   : 0;
    case PngSize::Indexed:
        return width <= png_uint_32(kMaxIndexedSide) && height <= png_uint_32(kMaxIndexedSide) ? 1
                                                                                               : 0;
    }
    // Reached only by a value that is none of the enumerators; 0 has it refused.
    return 0;
}

std::string size_refusal(PngSize size, png_uint_32 width, png_uint_32 height) {
    const std::string is = "the PNG is " + std::to_string(width) + "x" + std::to_string(height);
    switch (size) {
    case PngSize::Picture:
        return size_message(width, height);
    case PngSize::Sprite:
        return is + "; it must be at most " + picture_size_text() +
               ", or an exact enlargement (up to " + std::to_string(kMaxImportScale) +
               " times) of such an image";
    case PngSize::Sheet:
        return is + "; a sheet may be at most " + std::to_string(kMaxSheetSide) +
               " pixels a side and " + std::to_string(kMaxSheetPixels) + " pixels in all";
    case PngSize::Indexed:
        return is + "; a picture is 1x1 to " + std::to_string(kMaxIndexedSide) + "x" +
               std::to_string(kMaxIndexedSide);
    }
    return is;
}

} // namespace

// known_scale counts for sprites only, with 0 meaning that it is to be found. out is filled in
// stages, so after a false return it may hold a size or pixels of a refused image and must not be
// used.
bool read_png_raw(const std::uint8_t* data, std::size_t size, PngSize kind, int known_scale,
                  RawImage& out, std::string& error) {
    // The length is tested first because png_sig_cmp reads 8 bytes.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (!check_chunks(data, size, error)) {
        return false;
    }
    // The size is looked at before libpng sees it, whose limits would only
    // say that the header is invalid.
    const bool sheet = kind == PngSize::Sheet;
    const bool indexed = kind == PngSize::Indexed;
    // These are the largest sides that the kind can have at its largest enlargement. They serve
    // the early check here and again as libpng's own limits in read_header.
    const std::uint32_t max_width = sheet     ? kMaxSheetSide
                                    : indexed ? kMaxIndexedSide
                                              : kPictureColumns * kMaxImportScale;
    const std::uint32_t max_height = sheet     ? kMaxSheetSide
                                     : indexed ? kMaxIndexedSide
                                               : kPictureRows * kMaxImportScale;
    // The signature takes 8 bytes and the chunk's length 4, which puts its type at 12, the width
    // at 16 and the height at 20; hence the 24 bytes needed. If the first chunk is something else,
    // the test is skipped and libpng reports it.
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0 &&
        (big_endian_at(data + 16) > max_width || big_endian_at(data + 20) > max_height)) {
        error = size_refusal(kind, big_endian_at(data + 16), big_endian_at(data + 20));
        return false;
    }
    ErrorSink sink;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, on_png_error, on_png_warning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::bad_alloc();
    }
    // The read structure keeps pointers to reader and sink, so both must live until it is
    // destroyed.
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, read_from_memory);

    ImageInfo image;
    if (!read_header(png, info, image, int(max_width), int(max_height))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = std::string("unreadable PNG: ") + sink.message;
        return false;
    }
    const png_uint_32 scale = scale_for(kind, image.width, image.height, known_scale);
    if (scale == 0) {
        // From here on each way out destroys the libpng structures, which no destructor does. It
        // is done before the messages are built, as building a string may throw.
        png_destroy_read_struct(&png, &info, nullptr);
        error = size_refusal(kind, image.width, image.height);
        // With a scale given, the usual refusal would mislead, since the image may be an
        // enlargement by some other scale; the text names the scale that was asked for.
        if (kind == PngSize::Sprite && known_scale > 0) {
            error = "the PNG is " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + ", which is not " + std::to_string(known_scale) +
                    " times an image of at most " + picture_size_text() + " (--scale " +
                    std::to_string(known_scale) + ")";
        }
        return false;
    }
    const std::size_t channels = image.indexed ? 1 : 4;
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    // The code below and the users of RawImage step through the pixels by width * channels without
    // padding, so any other row size is refused. An RGBA image 10 pixels wide must give 40.
    if (row_bytes != image.width * channels) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "unsupported PNG layout";
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.scale = static_cast<int>(scale);
    out.indexed = image.indexed;
    out.palette_size = image.palette_size;
    // All 256 entries are copied; those from palette_size on are black and stand for no colour of
    // the image.
    for (int i = 0; i < 256; ++i) {
        out.palette[std::size_t(i)] = {image.palette[i].red, image.palette[i].green,
                                       image.palette[i].blue};
        out.alpha[std::size_t(i)] = image.palette_alpha[i];
    }
    std::vector<png_bytep> rows;
    // The buffers are allocated before read_rows arms setjmp, because a jump past a vector's
    // destructor is not allowed. Should the allocation throw, libpng's structures are released and
    // the exception goes on to the caller.
    try {
        out.pixels.assign(row_bytes * image.height, 0);
        rows.resize(image.height);
    } catch (const std::bad_alloc&) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    for (png_uint_32 y = 0; y < image.height; ++y) {
        rows[y] = out.pixels.data() + std::size_t{y} * row_bytes;
    }
    const bool read_ok = read_rows(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read_ok) {
        error = std::string("unreadable PNG: ") + sink.message;
        return false;
    }

    // An enlargement must repeat each picture pixel over its whole block.
    for (png_uint_32 y = 0; scale > 1 && y < image.height; ++y) {
        for (png_uint_32 x = 0; x < image.width; ++x) {
            const png_byte* here = rows[y] + x * channels;
            const png_byte* corner = rows[y - y % scale] + (x - x % scale) * channels;
            if (std::memcmp(here, corner, channels) != 0) {
                error = "the PNG is not an exact " + std::to_string(scale) +
                        "-times enlargement: pixel (" + std::to_string(x) + ", " +
                        std::to_string(y) + ") differs from its block";
                return false;
            }
        }
    }
    // Every index must stand for a colour of the image's palette.
    for (std::size_t i = 0; image.indexed && i < out.pixels.size(); ++i) {
        if (out.pixels[i] >= image.palette_size) {
            const std::size_t x = i % image.width;
            const std::size_t y = i / image.width;
            error = "pixel (" + std::to_string(x / scale) + ", " + std::to_string(y / scale) +
                    ") uses index " + std::to_string(out.pixels[i]) + " beyond the palette";
            return false;
        }
    }
    return true;
}

IndexMapper::IndexMapper(const RawImage& image, const Palette& palette, ColourMatch match,
                         TransparentIndex transparent)
    : image_(image), palette_(palette), match_(match), transparent_(transparent) {
    // Stays true when the image's palette equals the start of the target palette entry by entry.
    // Its indices can then be kept as they are, which preserves the difference between two indices
    // of the same colour; matching by colour would merge them.
    keep_indices_ = image.indexed;
    for (int i = 0; keep_indices_ && i < image.palette_size; ++i) {
        keep_indices_ = image.palette[std::size_t(i)] == palette[std::size_t(i)];
    }
    // Each palette colour's lowest index, and later every colour met.
    for (int i = 255; i >= 0; --i) {
        const Colour c = palette[static_cast<std::size_t>(i)];
        known_[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b] = i;
    }
}

bool IndexMapper::map(const Box& box, std::uint8_t* out, std::string& error) {
    const std::size_t channels = image_.indexed ? 1 : 4;
    const auto scale = std::size_t(image_.scale);
    for (int r = 0; r < box.h; ++r) {
        const std::size_t row = std::size_t(box.y + r) * scale;
        for (int c = 0; c < box.w; ++c) {
            // Only the top left pixel of each block is read, as read_png_raw has checked that the
            // rest repeat it. For an RGBA image 20 wide at scale 2, picture pixel (4, 2) is at (4
            // * 20 + 8) * 4 = 352.
            const std::uint8_t* p =
                &image_.pixels[(row * std::size_t(image_.width) + std::size_t(box.x + c) * scale) *
                               channels];
            std::uint8_t& target = out[std::size_t(r) * std::size_t(box.w) + std::size_t(c)];
            Colour colour;
            int alpha = 255;
            if (image_.indexed) {
                if (keep_indices_) {
                    // With kept indices, a pixel of alpha 0 changes only when a transparent index
                    // was asked for; otherwise its own index stands.
                    const bool clear = transparent_ && image_.alpha[p[0]] == 0;
                    target = clear ? *transparent_ : p[0];
                    continue;
                }
                colour = image_.palette[p[0]];
                alpha = image_.alpha[p[0]];
            } else {
                colour = {p[0], p[1], p[2]};
                alpha = p[3];
            }
            // The answer for a pixel of alpha 0, whose colour is not looked at: the transparent
            // index, or 0 when there is none. Any other alpha, even 1, counts as fully opaque.
            int index = transparent_.value_or(0);
            if (alpha != 0) {
                const std::uint32_t key =
                    (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
                // An exact colour is looked up before the nearest one is searched for, so it gives
                // its lowest index in both modes.
                const auto found = known_.find(key);
                if (found != known_.end()) {
                    index = found->second;
                } else if (match_ == ColourMatch::Nearest) {
                    index = nearest_index(palette_, colour);
                    // Remembers the answer, so that the search through 256 entries runs once for
                    // each new colour, also over several calls of the same mapper.
                    known_.emplace(key, index);
                } else {
                    error = "pixel (" + std::to_string(box.x + c) + ", " +
                            std::to_string(box.y + r) + ") has colour " + hex_colour(colour) +
                            ", which is not in the VGA palette (--nearest maps it to the "
                            "nearest one)";
                    return false;
                }
            }
            target = static_cast<std::uint8_t>(index);
        }
    }
    return true;
}

bool decode_png_image(const std::uint8_t* data, std::size_t size, const Palette& palette,
                      const DecodeRule& rule, DecodedImage& out, std::string& error) {
    RawImage raw;
    if (!read_png_raw(data, size, rule.size, rule.size == PngSize::Sprite ? rule.scale : 0, raw,
                      error)) {
        return false;
    }
    // Divides without a remainder, because scale_for accepts only scales that fit both sides.
    const int width = raw.width / raw.scale;
    const int height = raw.height / raw.scale;
    out.width = width;
    out.height = height;
    out.scale = raw.scale;
    out.pixels.assign(std::size_t(width) * std::size_t(height), 0);

    // This way takes its colours from rule.offered_palette, which must be set, and does not use
    // the palette argument. The picture is first reduced to one RGBA pixel per block, the form
    // handed to map_to_offered.
    if (rule.match == ColourMatch::Offered) {
        const std::size_t channels = raw.indexed ? 1 : 4;
        const auto scale = std::size_t(raw.scale);
        std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const std::uint8_t* p =
                    &raw.pixels[(std::size_t(r) * scale * std::size_t(raw.width) +
                                 std::size_t(c) * scale) *
                                channels];
                std::uint8_t* q = &rgba[(std::size_t(r) * std::size_t(width) + std::size_t(c)) * 4];
                if (raw.indexed) {
                    const Colour& entry = raw.palette[p[0]];
                    q[0] = entry.r;
                    q[1] = entry.g;
                    q[2] = entry.b;
                    q[3] = raw.alpha[p[0]];
                } else {
                    std::memcpy(q, p, 4);
                }
            }
        }
        const OfferedColours offered = offered_colours(*rule.offered_palette);
        map_to_offered(rgba.data(), width, height, offered, rule.dither,
                       rule.transparent.value_or(0), out.pixels.data());
        return true;
    }
    // The box covers the whole picture, so mapped indices fill out.pixels exactly.
    IndexMapper mapper(raw, palette, rule.match, rule.transparent);
    return mapper.map(Box{0, 0, width, height}, out.pixels.data(), error);
}

} // namespace pixmora::png

namespace pixmora::png {
namespace {

// The colours of a PNG without a palette, at most 256 of them, as a
// palette: fully transparent pixels are one colour, that of the first.
bool palette_of_colours(const RawImage& raw, IndexedPicture& out, std::string& error) {
    // Keyed by colour and alpha together: the same red at alpha 255 and at alpha 128 takes two
    // entries. Indices are given in the order in which the colours first appear, row by row, and
    // out.colours must be empty at the start for them to match.
    std::unordered_map<std::uint32_t, std::uint8_t> index_of;
    std::vector<std::uint8_t> rows(raw.pixels.size() / 4);
    bool clear_known = false;
    std::uint8_t clear_index = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::uint8_t* p = &raw.pixels[4 * i];
        const std::uint32_t key = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                  (std::uint32_t{p[2]} << 8) | p[3];
        // Tested before the lookup because transparent pixels may carry different colours
        // underneath; each would otherwise take an entry of its own and could push the picture
        // over the limit.
        if (p[3] == 0 && clear_known) {
            rows[i] = clear_index;
            continue;
        }
        const auto found = index_of.find(key);
        if (found != index_of.end()) {
            rows[i] = found->second;
            continue;
        }
        // Checked before an entry is added, so a picture with exactly the limit is accepted and
        // the one refused is the first that needs another colour.
        if (out.colours.size() == kMaxIndexedColours) {
            error = "the PNG has more than " + std::to_string(kMaxIndexedColours) +
                    " colours; a picture has at most " + std::to_string(kMaxIndexedColours);
            return false;
        }
        const auto index = static_cast<std::uint8_t>(out.colours.size());
        out.colours.push_back({p[0], p[1], p[2]});
        out.alpha.push_back(p[3]);
        index_of.emplace(key, index);
        if (p[3] == 0) {
            clear_known = true;
            clear_index = index;
        }
        rows[i] = index;
    }
    out.pixels.resize(rows.size());
    const auto width = std::size_t(raw.width);
    const auto height = std::size_t(raw.height);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            // Turns rows into columns: in a picture 3 wide and 2 high, pixel (1, 1) moves from 1 *
            // 3 + 1 = 4 to 1 * 2 + 1 = 3.
            out.pixels[x * height + y] = rows[y * width + x];
        }
    }
    return true;
}

} // namespace

bool read_png_picture(const std::uint8_t* data, std::size_t size, IndexedPicture& out,
                      std::string& error) {
    RawImage raw;
    // Indexed pictures are never taken as enlargements, so the 1 passed as the known scale has no
    // effect.
    if (!read_png_raw(data, size, PngSize::Indexed, 1, raw, error)) {
        return false;
    }
    // Built apart from out and moved there at the end, so that a failure leaves the caller's
    // picture unchanged.
    IndexedPicture picture;
    picture.width = raw.width;
    picture.height = raw.height;
    if (raw.indexed) {
        picture.colours.resize(std::size_t(raw.palette_size));
        for (std::size_t i = 0; i < picture.colours.size(); ++i) {
            picture.colours[i] = {raw.palette[i].r, raw.palette[i].g, raw.palette[i].b};
        }
        // Cut to the palette's length, since encode_picture_at refuses more alpha values than
        // colours.
        picture.alpha.assign(raw.alpha.begin(), raw.alpha.begin() + raw.palette_size);
        picture.pixels.resize(raw.pixels.size());
        const auto width = std::size_t(raw.width);
        const auto height = std::size_t(raw.height);
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                picture.pixels[x * height + y] = raw.pixels[y * width + x];
            }
        }
    } else if (!palette_of_colours(raw, picture, error)) {
        return false;
    }
    // Opaque entries at the end of the alpha need not be listed.
    while (!picture.alpha.empty() && picture.alpha.back() == 255) {
        picture.alpha.pop_back();
    }
    out = std::move(picture);
    return true;
}

namespace {

bool encode_picture_at(const IndexedPicture& picture, int scale, std::vector<std::uint8_t>& out,
                       std::string& error, PngEffort effort) {
    const auto width = std::size_t(picture.width);
    const auto height = std::size_t(picture.height);
    // The sides are tested before the pixel count, so the product is compared only once both are
    // within range. Bounding the colours also bounds the alpha, which may not be longer than they
    // are.
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxIndexedSide ||
        picture.height > kMaxIndexedSide || picture.colours.empty() ||
        picture.colours.size() > kMaxIndexedColours ||
        picture.alpha.size() > picture.colours.size() || picture.pixels.size() != width * height) {
        error = "cannot write the PNG: not a picture of 1x1 to " + std::to_string(kMaxIndexedSide) +
                "x" + std::to_string(kMaxIndexedSide) + " pixels in 1 to " +
                std::to_string(kMaxIndexedColours) + " colours";
        return false;
    }
    const auto times = std::size_t(scale);
    std::vector<png_byte> image(width * height * times * times);
    for (std::size_t x = 0; x < width; ++x) {
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t index = picture.pixels[x * height + y];
            // Checked while copying, so that no index without a colour reaches the file.
            if (index >= picture.colours.size()) {
                error = "cannot write the PNG: pixel (" + std::to_string(x) + ", " +
                        std::to_string(y) + ") uses index " + std::to_string(index) +
                        " beyond the palette";
                return false;
            }
            for (std::size_t dy = 0; dy < times; ++dy) {
                // Writes one run of times pixels in each of the block's rows. For a picture 4 wide
                // at scale 2, pixel (1, 1) starts at ((2 + 0) * 4 + 1) * 2 = 18, which is column 2
                // of row 2 in rows of 8, and its second run starts at 26.
                std::fill_n(image.begin() +
                                static_cast<std::ptrdiff_t>(((y * times + dy) * width + x) * times),
                            times, index);
            }
        }
    }
    png_color entries[256] = {};
    for (std::size_t i = 0; i < picture.colours.size(); ++i) {
        entries[i] = png_color{picture.colours[i].r, picture.colours[i].g, picture.colours[i].b};
    }
    // Only the picture's own colours are written, not 256, so a picture of 10 colours gets a
    // palette of 10. The alpha pointer is not read when its count is 0.
    return encode_indexed_rows(image, static_cast<png_uint_32>(width * times),
                               static_cast<png_uint_32>(height * times), entries,
                               static_cast<int>(picture.colours.size()), picture.alpha.data(),
                               static_cast<int>(picture.alpha.size()), out, error, effort);
}

} // namespace

bool encode_png_picture(const IndexedPicture& picture, std::vector<std::uint8_t>& out,
                        std::string& error, PngEffort effort) {
    return encode_picture_at(picture, 1, out, error, effort);
}

bool encode_png_picture_scaled(const IndexedPicture& picture, int scale,
                               std::vector<std::uint8_t>& out, std::string& error) {
    // Takes no effort setting: an enlarged picture is always compressed in each of the ways and
    // the smallest file kept.
    return encode_picture_at(picture, scale, out, error, PngEffort::Smallest);
}

} // namespace pixmora::png
