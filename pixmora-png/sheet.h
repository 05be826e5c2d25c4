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
#include <utility>
#include <vector>

namespace pixmora::png {

// A sheet lists at most this many frames.
constexpr int kMaxFrames = 65535;

// An animation of a sheet: the frames from `from` to `to` (from 0, both
// included), for the engines that read a sheet's JSON.
struct FrameTag {
    std::string name;
    int from = 0;
    int to = 0;
};

// --tag NAME[:FROM-TO] as given: frames counted from 1, all of them
// without a range.
struct TagRequest {
    std::string name;
    std::optional<std::pair<int, int>> frames;
};

// "NAME" or "NAME:FROM-TO" as a tag; false with a message.
bool parse_tag(const std::string& text, TagRequest& tag, std::string& error);

struct SheetOptions {
    SpriteChoice choice; // one box for every frame
    int columns = 0;     // 0: all in one row
    int padding = 0;     // pixels between cells, of the background colour
    bool json_array = false;
    int duration_ms = 100;
    TransparentIndex transparent; // also the background colour; 0 without it
    int scale = 1;                // every pixel scale x scale in the sheet
    int extrude = 0;              // a cell's edge pixels repeated this far outward
    // The animations; none: one over every frame, named after the picture
    // file (or after the sheet, for several).
    std::vector<TagRequest> tags;
};

// The JSON file that goes with a sheet PNG: its name with .png (any case)
// replaced by .json, or with .json added.
std::string sheet_json_path(const std::string& png_path);

// pixmora-png sheet OUT.png PIC...: writes OUT.png and its JSON file, both
// or neither.
bool make_sheet(const std::string& png_path, const std::vector<std::string>& pictures,
                const SheetOptions& options, std::string& error);

// The sheet's PNG and its JSON text for frames, their animation by
// default named default_tag, the JSON naming the PNG image_name. False
// with a message.
bool sheet_images(const std::vector<Image>& frames, const std::string& default_tag,
                  const std::string& image_name, const SheetOptions& options,
                  std::vector<std::uint8_t>& png, std::string& json, std::string& error);

// A file's name without its folder and its ending, as a tag's name.
std::string tag_name_of(const std::string& path);

// The place of a sheet's frames: the cells' size and where frame i's box
// is, cells laid out as the options say.
struct SheetLayout {
    int count = 0;
    int across = 0;
    int down = 0;
    int cell_w = 0; // a frame's box in the sheet, enlarged
    int cell_h = 0;
    int step_x = 0; // from one frame's box to the next one's
    int step_y = 0;
    int extrude = 0; // the cell's edges repeated around it
    long width = 0;
    long height = 0;
    int left(int i) const;
    int top(int i) const;
};
SheetLayout sheet_layout(int count, const Box& box, const SheetOptions& options);

// The JSON text for the frames laid out so, named "0", "1", ... in order,
// with their animations (from 0, checked against the frames).
std::string sheet_json_text(const SheetLayout& layout, const Box& box,
                            const std::vector<FrameTag>& tags, const std::string& image_name,
                            const SheetOptions& options);

// The tags asked for, checked against the count of frames, or the one
// default tag over all of them named default_name. False with a message.
bool resolve_tags(const std::vector<TagRequest>& requests, int count,
                  const std::string& default_name, std::vector<FrameTag>& tags, std::string& error);

struct CellSize {
    int w = 0;
    int h = 0;
};

struct UnsheetOptions {
    std::optional<CellSize> cell;
    // One picture file of frames to write, in place of a file a frame in a
    // folder.
    std::string frames_file;
    int padding = 0;         // between cells
    int margin = 0;          // around the grid of cells
    std::string json;        // a JSON file whose frames give the boxes
    std::optional<Point> at; // where each frame goes in its picture
    std::uint8_t fill = 0;   // the rest of each picture
    bool nearest = false;
    TransparentIndex transparent;
};

// One frame of a JSON file: its name (its key, or its "filename"), its box
// on the sheet and, when the file says, where it came from in its picture.
struct SheetFrame {
    std::string name;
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

// The file that lists a JSON's frame names beside what unsheet writes:
// NAMES.TXT in the folder, or the frames file's name with .TXT for its
// ending.
std::string frame_names_path(const UnsheetOptions& options, const std::string& out_dir);

// pixmora-png unsheet SHEET.png OUTDIR: one picture file per cell or per
// JSON frame, named in order, or all of them as the frames of one file;
// with a JSON the frames' names go in a list beside them.
bool unsheet(const std::string& png_path, const std::string& out_dir, const UnsheetOptions& options,
             std::string& error);

} // namespace pixmora::png
