// Sprite sheets for game engines: pictures laid out in a row or a grid in
// one indexed PNG, with the frames listed in a JSON file in the "hash" or
// "array" layout that texture packers write; and sheets cut back into
// picture files.
#pragma once

#include "platform/output_file.h"
#include "png_tool.h"
#include "sprite.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora::png {

// A sheet lists at most this many frames.
constexpr int kMaxFrames = 65535;

// The pictures of a sheet or an animation (at most kMaxFrames, what
// names them: "a sheet", "a GIF"), read whole, and the one box choice
// picks out of all of them. False with a message.
bool load_frames(const std::vector<std::string>& pictures, const SpriteChoice& choice,
                 const char* what, std::vector<Image>& loaded, std::vector<FileIdentity>& inputs,
                 Box& box, std::string& error);

struct SheetOptions {
    SpriteChoice choice; // one box for every picture
    int columns = 0;     // 0: all in one row
    int padding = 0;     // pixels between cells, of the background colour
    bool json_array = false;
    int duration_ms = 100;
    TransparentIndex transparent; // also the background colour; 0 without it
};

// The JSON file that goes with a sheet PNG: its name with .png (any case)
// replaced by .json, or with .json added.
std::string sheet_json_path(const std::string& png_path);

// pixmora-png sheet OUT.png PIC...: writes OUT.png and its JSON file, both
// or neither.
bool make_sheet(const std::string& png_path, const std::vector<std::string>& pictures,
                const SheetOptions& options, std::string& error);

// The JSON text for frames of box's size laid out as the options say.
std::string sheet_json_text(const std::vector<std::string>& frame_names, const Box& box,
                            int sheet_width, int sheet_height, const std::string& image_name,
                            const SheetOptions& options);

struct CellSize {
    int w = 0;
    int h = 0;
};

struct UnsheetOptions {
    std::optional<CellSize> cell;
    int padding = 0;         // between cells
    int margin = 0;          // around the grid of cells
    std::string json;        // a JSON file whose frames give the boxes
    std::optional<Point> at; // where each frame goes in its picture
    std::uint8_t fill = 0;   // the rest of each picture
    bool nearest = false;
    TransparentIndex transparent;
};

// One frame of a JSON file: its box on the sheet and, when the file says,
// where it came from in its picture.
struct SheetFrame {
    Box frame;
    std::optional<Point> source;
};

// Reads the frames of a JSON file in the hash or the array layout and
// checks them against a sheet of width x height: every frame a box of at
// most 100x75 inside the sheet, 1 to 65535 of them, the sheet's size as
// the file says. False with a message in error.
bool parse_sheet_json(std::string_view text, int sheet_width, int sheet_height,
                      std::vector<SheetFrame>& frames, std::string& error);

// The name of frame n (from 1) of count, a DOS name: FRAME001.DAT, or with
// more digits and fewer letters for more than 999 frames.
std::string frame_file_name(int n, int count);

// pixmora-png unsheet SHEET.png OUTDIR: one picture file per cell or per
// JSON frame, named in order.
bool unsheet(const std::string& png_path, const std::string& out_dir, const UnsheetOptions& options,
             std::string& error);

} // namespace pixmora::png
