// Pictures to and from PNG: an indexed PNG in the default VGA palette on
// the way out, and any PNG libpng reads on the way in, mapped back to
// colour indices.
#pragma once

#include "files/picture_codec.h"
#include "platform/indexed_picture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pixmora::png {

constexpr int kMaxScale = 16;
// The largest enlargement import takes: 6400x4800, whose pixels as RGBA
// take 123 MB.
constexpr int kMaxImportScale = 64;

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Colour&) const = default;
};
using Palette = std::array<Colour, 256>;

// The index that stands for "no pixel here" in the PNG, if any.
using TransparentIndex = std::optional<std::uint8_t>;

// Encodes the picture as an 8-bit palette PNG carrying all 256 palette
// entries in index order, each pixel repeated scale x scale times; with a
// transparent index, a tRNS chunk makes that index fully transparent and
// every other one opaque. Returns false with a message in error when
// libpng fails.
bool encode_png(const Image& pixels, int scale, const Palette& palette,
                std::vector<std::uint8_t>& out, std::string& error,
                TransparentIndex transparent = {});

// Decodes a PNG of 100 x 75 pixels, or an exact N-times enlargement of
// one. A palette PNG whose palette is the given one keeps its indices;
// otherwise every colour must be a palette colour (the lowest index with
// that colour wins) or, with nearest, becomes the nearest palette colour
// by squared RGB distance. Fully transparent pixels become the transparent
// index when one is given, and otherwise index 0 (or, in a palette PNG
// whose indices are kept, their own index). Returns false with a message
// in error on anything else.
bool decode_png(const std::uint8_t* data, std::size_t size, bool nearest, const Palette& palette,
                Image& out, std::string& error, TransparentIndex transparent = {});

// Encodes width x height colour indices (row by row) as encode_png does a
// picture.
bool encode_indexed_png(const std::uint8_t* pixels, int width, int height, int scale,
                        const Palette& palette, std::vector<std::uint8_t>& out, std::string& error,
                        TransparentIndex transparent = {});

// The sizes a decoder takes: a whole picture (100x75 or an exact
// enlargement), a sprite (at most 100x75, or an exact enlargement of one:
// the smallest whole scale that brings it within 100x75), a sprite sheet
// (at most kMaxSheetSide a side and kMaxSheetPixels in all, as it is), or
// a picture in its own palette (1x1 to kMaxIndexedSide a side, as it is).
enum class PngSize { Picture, Sprite, Sheet, Indexed };
constexpr int kMaxSheetSide = 16384;
constexpr long kMaxSheetPixels = 1L << 26;

// How colours become indices: only palette colours (an indexed PNG in the
// palette keeps its indices), the nearest palette colour by RGB, or the
// nearest of the first 248 colours of offered_palette by how they look
// (see colour_match.h), optionally dithered.
enum class ColourMatch { Exact, Nearest, Offered };

struct DecodeRule {
    PngSize size = PngSize::Picture;
    ColourMatch match = ColourMatch::Exact;
    bool dither = false;
    const std::vector<Colour>* offered_palette = nullptr;
    TransparentIndex transparent;
    // For a sprite: the enlargement it is, when known; 0 finds it.
    int scale = 0;
};

struct DecodedImage {
    int width = 0; // in pixels of the picture, the enlargement undone
    int height = 0;
    int scale = 1;
    std::vector<std::uint8_t> pixels; // row by row
};

// A decoded image of the picture's size as a picture.
Image picture_of_rows(const DecodedImage& image);

// A PNG as it was read, its colours not yet indices: an index byte a
// pixel for a palette image, with its palette and each entry's alpha, and
// RGBA otherwise. Each pixel of the picture is a block of scale x scale.
struct RawImage {
    int width = 0; // in the PNG's own pixels
    int height = 0;
    int scale = 1;
    bool indexed = false;
    int palette_size = 0;
    Palette palette{};
    std::array<std::uint8_t, 256> alpha{};
    std::vector<std::uint8_t> pixels; // row by row
};

// Reads a PNG whose size the kind takes (for a sprite, known_scale says
// the enlargement, 0 to find it): an enlargement must repeat each pixel
// over its block, and every index of a palette image name an entry.
bool read_png_raw(const std::uint8_t* data, std::size_t size, PngSize kind, int known_scale,
                  RawImage& out, std::string& error);

struct Box;

// Turns the colours of boxes of a raw image into indices of the palette:
// kept (a palette image in the palette itself), found (the lowest index
// of that colour) or, with ColourMatch::Nearest, the nearest by RGB, each
// colour looked up once for all boxes. Fully transparent pixels become the
// transparent index, or 0.
class IndexMapper {
  public:
    IndexMapper(const RawImage& image, const Palette& palette, ColourMatch match,
                TransparentIndex transparent);
    // The box is in the picture's pixels, the enlargement undone; out
    // takes its indices row by row. False with a message naming the first
    // pixel whose colour has no index.
    bool map(const Box& box, std::uint8_t* out, std::string& error);

  private:
    const RawImage& image_;
    const Palette& palette_;
    ColourMatch match_;
    TransparentIndex transparent_;
    bool keep_indices_ = false;
    std::unordered_map<std::uint32_t, int> known_;
};

// A PNG as a picture in a palette of its own: an indexed PNG as it is (its
// palette, and the alpha of its tRNS chunk but for the opaque entries at
// its end), any other of at most 256 colours (alpha counted; every fully
// transparent pixel one colour) with those colours for its palette, in the
// order they first come row by row. False with a message for a PNG larger
// than 256x256, one of more colours, or a damaged one.
bool read_png_picture(const std::uint8_t* data, std::size_t size, IndexedPicture& out,
                      std::string& error);

// How hard a PNG's writer tries: the smallest of the ways of compressing
// (what pixmora-png writes), or one quick way (what the editor saves while
// the user waits; the same pixels, palette and alpha).
enum class PngEffort { Smallest, Quick };

// The indexed PNG of a picture in its own palette: 8 bits a pixel, exactly
// its colours in the palette chunk and its alpha in a tRNS chunk (none
// when it has none), compressed with that effort. False with a message
// for a picture that is no such picture, or when libpng fails.
bool encode_png_picture(const IndexedPicture& picture, std::vector<std::uint8_t>& out,
                        std::string& error, PngEffort effort = PngEffort::Smallest);
// The same with every pixel repeated scale x scale times (1 to 16).
bool encode_png_picture_scaled(const IndexedPicture& picture, int scale,
                               std::vector<std::uint8_t>& out, std::string& error);

// Decodes a PNG by the rule; false with a message in error when it does
// not meet it.
bool decode_png_image(const std::uint8_t* data, std::size_t size, const Palette& palette,
                      const DecodeRule& rule, DecodedImage& out, std::string& error);

} // namespace pixmora::png
