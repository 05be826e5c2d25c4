#include "png_tool.h"

#include "palette_files.h"
#include "picture_io.h"

namespace pixmora::png {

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

bool check_point(const char* option, const Point& at, std::string& error) {
    if (at.x < 0 || at.y < 0 || at.x >= kPictureColumns || at.y >= kPictureRows) {
        error = std::string(option) + " " + std::to_string(at.x) + "," + std::to_string(at.y) +
                ": the point lies outside the picture (0,0 to 99,74)";
        return false;
    }
    return true;
}

bool pick_frame(const std::string& path, const std::vector<Image>& frames, int frame,
                std::string& error) {
    if (frame < 1 || std::size_t(frame) > frames.size()) {
        error = path + ": --frame " + std::to_string(frame) + ": the file has " +
                std::to_string(frames.size()) + (frames.size() == 1 ? " frame" : " frames");
        return false;
    }
    return true;
}

bool export_picture(const std::string& picture_path, const std::string& png_path, int scale,
                    std::string& error, TransparentIndex transparent) {
    return export_sprite(picture_path, png_path, ExportOptions{scale, transparent, {}}, error);
}

bool export_sprite(const std::string& picture_path, const std::string& png_path,
                   const ExportOptions& options, std::string& error) {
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
    std::vector<Colour> offered;
    if (!options.palette_file.empty()) {
        if (!read_palette_file(options.palette_file, offered, inputs.emplace_back(), error)) {
            error = "--palette " + error;
            return false;
        }
    }
    DecodeRule rule;
    rule.size = options.at ? PngSize::Sprite : PngSize::Picture;
    rule.match = !offered.empty()  ? ColourMatch::Offered
                 : options.nearest ? ColourMatch::Nearest
                                   : ColourMatch::Exact;
    rule.dither = options.dither;
    rule.offered_palette = &offered;
    rule.transparent = options.transparent;
    rule.scale = options.at ? options.scale : 0;
    DecodedImage image;
    if (!read_png_file(png_path, rule, image, inputs.front(), error)) {
        return false;
    }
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
    return write_output(picture_path, encode_picture_frames(frames), inputs, error);
}

} // namespace pixmora::png
