// The two conversions of pixmora-png, from file to file.
#pragma once

#include "png_convert.h"
#include "sprite.h"

#include <optional>
#include <string>

namespace pixmora::png {

struct ExportOptions {
    int scale = 1;
    TransparentIndex transparent;
    SpriteChoice choice; // the whole picture, or a box of it
};

struct Point {
    int x = 0;
    int y = 0;
};

struct ImportOptions {
    bool nearest = false;
    TransparentIndex transparent;
    // Where a smaller image goes; without it the PNG is a whole picture.
    std::optional<Point> at;
    int scale = 0;         // with at: the enlargement the PNG is, 0 to find it
    std::uint8_t fill = 0; // the rest of the picture, unless into names a picture file
    std::string into;
    // A palette file: colours to the nearest of its first 248 by their look.
    // A .PNG output is a picture of the PNG's own size in the file's
    // palette; a picture file keeps the VGA colours, so for one the colours
    // go to the nearest of those (with a note) unless the file's are they.
    std::string palette_file;
    bool dither = false;
    // Where a note for the user goes, when there is one.
    std::string* note = nullptr;
};

// Picture file -> indexed PNG. False with a message on any failure; the
// output file is then left as it was.
bool export_picture(const std::string& picture_path, const std::string& png_path, int scale,
                    std::string& error, TransparentIndex transparent = {});
bool export_sprite(const std::string& picture_path, const std::string& png_path,
                   const ExportOptions& options, std::string& error);

// PNG -> picture file, written as the editor's save writes it.
bool import_picture(const std::string& png_path, const std::string& picture_path, bool nearest,
                    std::string& error, TransparentIndex transparent = {});
bool import_sprite(const std::string& png_path, const std::string& picture_path,
                   const ImportOptions& options, std::string& error);

// A crop box lies within the picture and holds a pixel; false with a
// message naming the option and its value.
bool check_crop(const Box& box, std::string& error);

// A point lies within the picture; false with a message naming option.
bool check_point(const char* option, const Point& at, std::string& error);

} // namespace pixmora::png
