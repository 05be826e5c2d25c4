/*
 * Converts whole files between picture files and PNGs. Both directions read their inputs with a
 * FileIdentity kept for each, build the result in memory and call write_output last with those
 * identities, so a failure on the way there writes nothing. File names steer the path: a .png
 * input to the export, or a .png output of an import with a palette file, goes through
 * IndexedPicture and keeps the PNG's own palette or size, while other names go through frames of
 * kPictureColumns x kPictureRows.
 */
#include "png_tool.h"

#include "colour_match.h"
#include "palette_files.h"
#include "picture_io.h"

#include <algorithm>
#include <array>

namespace pixmora::png {

// The far edges are exclusive: a box at x 90 of width 10 ends at 100 and passes, and one of width
// 11 is refused.
bool check_crop(const Box& box, std::string& error) {
    const std::string named = describe_choice(SpriteChoice{box, std::nullopt}) + ": ";
    if (box.w < 1 || box.h < 1) {
        error = named + "the box must be at least 1x1";
        return false;
    }
    if (box.x < 0 || box.y < 0 || box.x + box.w > kPictureColumns || box.y + box.h > kPictureRows) {
        error = named + "the box reaches outside the picture (0,0 to 99,74)";
        return false;
    }
    return true;
}

// The last point taken is 99,74. unsheet relies on this when it subtracts the point from the
// picture's size: at least 1x1 of room is left.
bool check_point(const char* option, const Point& at, std::string& error) {
    if (at.x < 0 || at.y < 0 || at.x >= kPictureColumns || at.y >= kPictureRows) {
        error = std::string(option) + " " + std::to_string(at.x) + "," + std::to_string(at.y) +
                ": the point lies outside the picture (0,0 to 99,74)";
        return false;
    }
    return true;
}

namespace {

// Matches the last four characters without regard to ASCII case, so A.PNG and a.Png both count.
// The length test comes first because path.end() - 4 would otherwise point before the start of a
// shorter path.
bool png_name(const std::string& path) {
    static constexpr std::string_view kEnding = ".png";
    return path.size() >= kEnding.size() &&
           std::equal(kEnding.begin(), kEnding.end(), path.end() - kEnding.size(),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b + 32 : b); });
}

// A PNG file as a picture in a palette of its own; error starts with the
// path.
bool read_picture_of_png(const std::string& path, IndexedPicture& picture, FileIdentity& identity,
                         std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(path, bytes, identity, error)) {
        return false;
    }
    // The decoder's message goes into a string of its own, so that the path can be put in front of
    // it.
    std::string why;
    if (!read_png_picture(bytes.data(), bytes.size(), picture, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

// The PNG as a picture of its own size in the palette file's colours (the
// first 256 of them): each of its colours the nearest of the file's first
// 248 by its look, a fully transparent one colour I of --transparent I
// (0 without it), made transparent by a tRNS chunk.
bool import_into_palette(const std::string& png_path, const std::string& out_path,
                         const std::vector<Colour>& palette, const ImportOptions& options,
                         std::vector<FileIdentity>& inputs, std::string& error) {
    // The caller has put the slot for the PNG's identity first in inputs; the palette file's
    // identity stands after it.
    IndexedPicture read;
    if (!read_picture_of_png(png_path, read, inputs.front(), error)) {
        return false;
    }
    const OfferedColours offered = offered_colours(palette);
    const std::uint8_t clear = options.transparent.value_or(0);
    // Maps each index of the PNG's palette to one of the output's, so a colour is matched once
    // however many pixels use it.
    std::array<std::uint8_t, 256> to{};
    bool any_clear = false;
    for (std::size_t i = 0; i < read.colours.size(); ++i) {
        // The alpha list may be shorter than the palette, and entries past its end are opaque. An
        // alpha of 1 to 254 counts as a colour here, and is matched without it.
        const bool transparent = i < read.alpha.size() && read.alpha[i] == 0;
        const Rgb& c = read.colours[i];
        to[i] = transparent ? clear : nearest_offered(offered, Colour{c.r, c.g, c.b});
    }
    IndexedPicture out;
    out.width = read.width;
    out.height = read.height;
    // A palette file may hold more colours than an index byte can name; those past the first 256
    // are left out.
    const std::size_t count = std::min<std::size_t>(palette.size(), kMaxIndexedColours);
    for (std::size_t i = 0; i < count; ++i) {
        out.colours.push_back({palette[i].r, palette[i].g, palette[i].b});
    }
    out.pixels.reserve(read.pixels.size());
    for (const std::uint8_t pixel : read.pixels) {
        // Judged by the pixels and not by the palette: a transparent entry that no pixel uses does
        // not bring in a tRNS chunk.
        any_clear = any_clear || (pixel < read.alpha.size() && read.alpha[pixel] == 0);
        out.pixels.push_back(to[pixel]);
    }
    // With --transparent the entry is made transparent even when no pixel of the PNG was. The
    // index must name a colour of the output: 20 is refused for a palette of 16.
    if (any_clear || options.transparent) {
        if (clear >= out.colours.size()) {
            error = "--transparent " + std::to_string(clear) + ": the palette has " +
                    std::to_string(out.colours.size()) + " colours";
            return false;
        }
        // The list ends at the transparent entry, as those after it are opaque without being
        // listed: index 3 gives 255, 255, 255, 0.
        out.alpha.assign(std::size_t{clear} + 1, 255);
        out.alpha[clear] = 0;
    }
    std::vector<std::uint8_t> png;
    if (!encode_png_picture(out, png, error)) {
        return false;
    }
    return write_output(out_path, png, inputs, error);
}

// A PNG picture in its own palette as a PNG in that palette, enlarged,
// with colour I of --transparent I made transparent (the picture's own
// alpha otherwise kept).
bool export_png_picture(const std::string& picture_path, const std::string& png_path,
                        const ExportOptions& options, std::string& error) {
    // This path does no cropping or trimming, so the options are refused rather than passed over.
    if (options.choice.crop || options.choice.trim) {
        error = std::string(options.choice.crop ? "--crop" : "--trim") +
                " goes with a picture file, not a PNG picture";
        return false;
    }
    std::vector<FileIdentity> inputs(1);
    IndexedPicture picture;
    if (!read_picture_of_png(picture_path, picture, inputs.front(), error)) {
        return false;
    }
    if (options.transparent) {
        const std::uint8_t clear = *options.transparent;
        if (clear >= picture.colours.size()) {
            error = "--transparent " + std::to_string(clear) + ": " + picture_path + " has " +
                    std::to_string(picture.colours.size()) + " colours";
            return false;
        }
        // Replaces the picture's alpha as a whole, so with the option one entry is transparent and
        // any other alpha the PNG had is gone.
        picture.alpha.assign(std::size_t{clear} + 1, 255);
        picture.alpha[clear] = 0;
    }
    std::vector<std::uint8_t> png;
    if (!encode_png_picture_scaled(picture, options.scale, png, error)) {
        return false;
    }
    return write_output(png_path, png, inputs, error);
}

// Whether the palette's first 248 colours are the VGA colours the
// picture file's indices stand for.
bool offers_vga_colours(const std::vector<Colour>& palette) {
    const Palette& vga = default_palette();
    // The length is tested first because the loop reads the first kOfferedColours entries without
    // a check of its own. Colours from 248 on are not compared, so a palette that differs just
    // there still counts.
    if (palette.size() < std::size_t{kOfferedColours}) {
        return false;
    }
    for (int i = 0; i < kOfferedColours; ++i) {
        if (!(palette[std::size_t(i)] == vga[std::size_t(i)])) {
            return false;
        }
    }
    return true;
}

} // namespace

// Callers subtract 1 from the number to index the vector, so 0 has to be refused here as well as
// numbers past the end. An empty list refuses every number.
bool pick_frame(const std::string& path, const std::vector<Image>& frames, int frame,
                std::string& error) {
    if (frame < 1 || std::size_t(frame) > frames.size()) {
        error = path + ": --frame " + std::to_string(frame) + ": the file has " +
                std::to_string(frames.size()) + (frames.size() == 1 ? " frame" : " frames");
        return false;
    }
    return true;
}

// Leaves the choice empty and the frame at its default, so the whole first frame is exported.
bool export_picture(const std::string& picture_path, const std::string& png_path, int scale,
                    std::string& error, TransparentIndex transparent) {
    return export_sprite(picture_path, png_path, ExportOptions{scale, transparent, {}}, error);
}

bool export_sprite(const std::string& picture_path, const std::string& png_path,
                   const ExportOptions& options, std::string& error) {
    // The name decides and not the content. A .png input leaves here, before the crop check, since
    // its size need not be the picture's.
    if (png_name(picture_path)) {
        return export_png_picture(picture_path, png_path, options, error);
    }
    if (options.choice.crop && !check_crop(*options.choice.crop, error)) {
        return false;
    }
    std::vector<Image> frames;
    FileIdentity input;
    if (!load_picture_frames(picture_path, frames, input, error) ||
        !pick_frame(picture_path, frames, options.frame, error)) {
        return false;
    }
    const Image& pixels = frames[std::size_t(options.frame - 1)];
    // The box is chosen from the one frame exported, where sheet_images hands choose_box all of
    // its frames to get a box they share.
    Box box;
    if (!choose_box(options.choice, {pixels}, box, error)) {
        error = picture_path + ": " + error;
        return false;
    }
    const Sprite sprite = cut_box(pixels, box);
    std::vector<std::uint8_t> png;
    if (!encode_indexed_png(sprite.pixels.data(), sprite.width, sprite.height, options.scale,
                            default_palette(), png, error, options.transparent)) {
        return false;
    }
    return write_output(png_path, png, {input}, error);
}

// Leaves options.at unset, so import_sprite takes the PNG as a whole picture.
bool import_picture(const std::string& png_path, const std::string& picture_path, bool nearest,
                    std::string& error, TransparentIndex transparent) {
    ImportOptions options;
    options.nearest = nearest;
    options.transparent = transparent;
    return import_sprite(png_path, picture_path, options, error);
}

bool import_sprite(const std::string& png_path, const std::string& picture_path,
                   const ImportOptions& options, std::string& error) {
    if (options.at && !check_point("--at", *options.at, error)) {
        return false;
    }
    // Every file read is an input that the output may not replace.
    std::vector<FileIdentity> inputs(1);
    // Stays empty unless a palette file is named. Whether it is empty decides the kind of colour
    // match further down.
    std::vector<Colour> offered;
    if (!options.palette_file.empty()) {
        if (!read_palette_file(options.palette_file, offered, inputs.emplace_back(), error)) {
            error = "--palette " + error;
            return false;
        }
        // A PNG output can carry the file's palette, so it takes a path of its own, which neither
        // places an image nor dithers. The output's name decides, not the input's.
        if (png_name(picture_path)) {
            if (options.at || options.dither) {
                error = std::string(options.at ? "--at" : "--dither") +
                        " goes with a picture file output, not a PNG";
                return false;
            }
            return import_into_palette(png_path, picture_path, offered, options, inputs, error);
        }
        if (!offers_vga_colours(offered)) {
            // The picture file's indices would show in the VGA colours.
            const Palette& vga = default_palette();
            offered.assign(vga.begin(), vga.end());
            if (options.note != nullptr) {
                *options.note = picture_path +
                                " keeps the VGA colours: each colour went to "
                                "the nearest of them; a .PNG output keeps " +
                                options.palette_file + "'s palette";
            }
        }
    }
    DecodeRule rule;
    rule.size = options.at ? PngSize::Sprite : PngSize::Picture;
    // A palette file outranks options.nearest. Even one that was swapped for the VGA colours
    // leaves the list filled, so the match stays Offered.
    rule.match = !offered.empty()  ? ColourMatch::Offered
                 : options.nearest ? ColourMatch::Nearest
                                   : ColourMatch::Exact;
    rule.dither = options.dither;
    // The rule holds a pointer to the local list, which has to stay in place until read_png_file
    // returns.
    rule.offered_palette = &offered;
    rule.transparent = options.transparent;
    rule.scale = options.at ? options.scale : 0;
    DecodedImage image;
    if (!read_png_file(png_path, rule, image, inputs.front(), error)) {
        return false;
    }
    // Starts as one blank frame, which is all that a whole picture or a placement without into
    // needs. With into, the file's frames take its place and one of them is drawn over.
    std::vector<Image> frames(1, blank_picture());
    std::size_t frame = 0;
    if (options.at) {
        if (!options.into.empty()) {
            if (!load_picture_frames(options.into, frames, inputs.emplace_back(), error) ||
                !pick_frame(options.into, frames, options.frame, error)) {
                error = "--into " + error;
                return false;
            }
            frame = std::size_t(options.frame - 1);
        } else {
            // The fill counts only here: over a file named by into, the pixels around the image
            // stay as that file has them.
            frames[0].fill(options.fill);
        }
        const Sprite sprite{image.width, image.height, std::move(image.pixels)};
        if (!place_sprite(sprite, options.at->x, options.at->y, frames[frame], error)) {
            error = png_path + ": --at " + std::to_string(options.at->x) + "," +
                    std::to_string(options.at->y) + ": " + error;
            return false;
        }
    } else {
        frames[0] = picture_of_rows(image);
    }
    // Every frame is written back, not just the one drawn on, so a file of 8 frames gives 8 again.
    return write_output(picture_path, encode_picture_frames(frames), inputs, error);
}

} // namespace pixmora::png
