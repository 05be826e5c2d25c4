// The two conversions of pixmora-png, from file to file.
#pragma once

#include "png_convert.h"
#include "sprite.h"

#include <optional>
#include <string>
#include <vector>

namespace pixmora::png {

struct ExportOptions {
    int scale = 1;
    TransparentIndex transparent;
    SpriteChoice choice; // the whole picture, or a box of it
    int frame = 1;       // which frame of the file, from 1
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
    int frame = 1; // the frame of into that the image goes over, from 1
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

// PNG -> picture file, written as the editor's save writes it; placed
// over a picture file of frames, that file's frames with the one changed.
bool import_picture(const std::string& png_path, const std::string& picture_path, bool nearest,
                    std::string& error, TransparentIndex transparent = {});
bool import_sprite(const std::string& png_path, const std::string& picture_path,
                   const ImportOptions& options, std::string& error);

// A crop box lies within the picture and holds a pixel; false with a
// message naming the option and its value.
bool check_crop(const Box& box, std::string& error);

// Frame number frame (from 1) of a picture file's frames; false with a
// message naming the file and how many frames it has.
bool pick_frame(const std::string& path, const std::vector<Image>& frames, int frame,
                std::string& error);

// A point lies within the picture; false with a message naming option.
bool check_point(const char* option, const Point& at, std::string& error);

} // namespace pixmora::png
