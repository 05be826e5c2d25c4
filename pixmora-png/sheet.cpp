/*
 * Packs picture frames into one PNG sheet with a JSON listing, and cuts sheets back into picture
 * files. Going out, make_sheet loads the frames and sheet_images takes one box for them all,
 * resolves the tags and computes a SheetLayout; the painting and sheet_json_text both read that
 * layout and so agree on where a cell lies. Coming back, unsheet reads the sheet raw, takes frame
 * boxes from parse_sheet_json or a plain grid, checks that each fits and then maps colours box by
 * box. Both directions gather their files in an OutputSet and put them in place once all are made.
 */
#include "sheet.h"

#include "picture_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/stat.h>

namespace pixmora::png {
namespace {

using Json = nlohmann::ordered_json;

// The part after the last slash: out/HERO.PNG gives HERO.PNG. The JSON names its image this way,
// without the folder.
std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Json is the ordered kind, so the keys are written in the order given here.
Json box_json(int x, int y, int w, int h) {
    return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// Takes digits alone, with no sign or space. The limit of five keeps std::stoi below 100000 and so
// from throwing on overflow; 007 reads as 7, and 0 is refused because frames count from 1.
bool frame_number(const std::string& text, int& n) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    n = std::stoi(text);
    return n >= 1;
}

} // namespace

// Splits at the last colon, so a name may hold colons itself if a range follows: a:b:2-5 is the
// tag a:b over frames 2 to 5. Without a colon the whole text is the name and frames stays unset,
// which resolve_tags reads as every frame. The numbers stay 1-based here, and the upper end is not
// yet checked, as the frame count is unknown.
bool parse_tag(const std::string& text, TagRequest& tag, std::string& error) {
    tag = TagRequest{};
    const std::size_t colon = text.find_last_of(':');
    tag.name = text.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string range = text.substr(colon + 1);
        const std::size_t dash = range.find('-');
        int from = 0;
        int to = 0;
        // An open end such as 3- fails too, because frame_number refuses the empty text after the
        // dash.
        if (dash == std::string::npos || !frame_number(range.substr(0, dash), from) ||
            !frame_number(range.substr(dash + 1), to) || from > to) {
            error = "--tag " + text +
                    ": the frames are FROM-TO, two frame numbers from 1 with FROM no more than TO";
            return false;
        }
        tag.frames = std::pair{from, to};
    }
    if (tag.name.empty()) {
        error = "--tag " + text + ": the tag needs a name";
        return false;
    }
    return true;
}

// Turns the requests' 1-based frames into the 0-based ones of the JSON: with 8 frames, 3-6 becomes
// 2 to 5, and 3-9 is refused. parse_tag has already seen to it that FROM is at least 1 and no more
// than TO. Tags may overlap; just their names must differ.
bool resolve_tags(const std::vector<TagRequest>& requests, int count,
                  const std::string& default_name, std::vector<FrameTag>& tags,
                  std::string& error) {
    tags.clear();
    // With no request, one tag spans the whole sheet, so the JSON has an animation to play in any
    // case.
    if (requests.empty()) {
        tags.push_back(FrameTag{default_name, 0, count - 1});
        return true;
    }
    std::set<std::string> names;
    for (const TagRequest& r : requests) {
        if (!names.insert(r.name).second) {
            error =
                "--tag " + r.name + ": two tags of one name; an engine keeps one animation a name";
            return false;
        }
        const auto [from, to] = r.frames.value_or(std::pair{1, count});
        if (to > count) {
            error = "--tag " + r.name + ":" + std::to_string(from) + "-" + std::to_string(to) +
                    ": there are " + std::to_string(count) + " frames";
            return false;
        }
        tags.push_back(FrameTag{r.name, from - 1, to - 1});
    }
    return true;
}

// The column of the cell's own first pixel, past its extruded edge. With cells 20 wide, extrude 1
// and padding 2 a step is 24, so frame 4 of a sheet 3 across stands in column 1, at 25.
int SheetLayout::left(int i) const {
    return (i % across) * step_x + extrude;
}

int SheetLayout::top(int i) const {
    return (i / across) * step_y + extrude;
}

// Needs a count of at least 1, because the number of columns is a divisor below. Extrude and
// padding are in pixels of the sheet and are not multiplied by the scale.
SheetLayout sheet_layout(int count, const Box& box, const SheetOptions& options) {
    SheetLayout l;
    l.count = count;
    // Without a column count all frames go in one row; more columns than frames would leave empty
    // space, so the count caps them.
    l.across = options.columns > 0 ? std::min(options.columns, count) : count;
    // Rounds up, so that a last row that is not full still gets its height: 10 frames at 4 across
    // give (10 + 3) / 4 = 3 rows.
    l.down = (count + l.across - 1) / l.across;
    l.cell_w = box.w * options.scale;
    l.cell_h = box.h * options.scale;
    l.extrude = options.extrude;
    // Each cell with its extruded edges, then the padding.
    l.step_x = l.cell_w + 2 * options.extrude + options.padding;
    l.step_y = l.cell_h + 2 * options.extrude + options.padding;
    // Padding stands between cells only, so the one after the last is taken off: 4 steps of 24
    // with padding 2 make 94. The first factor is widened so that the product is a long, which
    // sheet_images then holds against the limits.
    l.width = long(l.across) * l.step_x - options.padding;
    l.height = long(l.down) * l.step_y - options.padding;
    return l;
}

std::string sheet_json_path(const std::string& png_path) {
    std::string ending = png_path.size() >= 4 ? png_path.substr(png_path.size() - 4) : "";
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which a byte above 127 can be as plain char.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".png") {
        return png_path.substr(0, png_path.size() - 4) + ".json";
    }
    return png_path + ".json";
}

// Describes the sheet from the same layout the pixels were painted by. The tags appear twice: as
// ranges in the meta object's frameTags, and as lists of frame names under animations.
std::string sheet_json_text(const SheetLayout& layout, const Box& box,
                            const std::vector<FrameTag>& tags, const std::string& image_name,
                            const SheetOptions& options) {
    const int scale = options.scale;
    // Any box short of the full picture counts as trimmed, whether it came from a crop or a trim.
    const bool trimmed = !(box == Box{0, 0, kPictureColumns, kPictureRows});
    // The frames are named by their numbers from 0, which is how an
    // engine that plays a tag looks its frames up.
    Json frames = options.json_array ? Json::array() : Json::object();
    for (int i = 0; i < layout.count; ++i) {
        const std::string name = std::to_string(i);
        Json frame;
        if (options.json_array) {
            frame["filename"] = name;
        }
        // The box leaves out the extruded edges, since left and top already step past them.
        frame["frame"] = box_json(layout.left(i), layout.top(i), layout.cell_w, layout.cell_h);
        frame["rotated"] = false;
        frame["trimmed"] = trimmed;
        // Where the cell sits in the full picture, enlarged like the cell itself: a box at 10,5
        // with scale 2 gives 20,10 within a source of 200x150.
        frame["spriteSourceSize"] =
            box_json(box.x * scale, box.y * scale, layout.cell_w, layout.cell_h);
        frame["sourceSize"] = Json{{"w", kPictureColumns * scale}, {"h", kPictureRows * scale}};
        frame["duration"] = options.duration_ms;
        if (options.json_array) {
            frames.push_back(std::move(frame));
        } else {
            // The ordered object keeps the order of insertion, so frame 10 follows 9 and not 1.
            frames[name] = std::move(frame);
        }
    }
    Json frame_tags = Json::array();
    Json animations = Json::object();
    for (const FrameTag& tag : tags) {
        frame_tags.push_back(
            Json{{"name", tag.name}, {"from", tag.from}, {"to", tag.to}, {"direction", "forward"}});
        Json names = Json::array();
        // Both ends belong to the tag, so 2 to 4 lists "2", "3" and "4", the names the frames were
        // given above.
        for (int i = tag.from; i <= tag.to; ++i) {
            names.push_back(std::to_string(i));
        }
        animations[tag.name] = std::move(names);
    }
    // The scale is "1" whatever options.scale says, because the boxes above are already in the
    // sheet's own pixels. parse_sheet_json refuses any other value.
    Json meta{{"app", "pixmora-png"}, {"image", image_name},
              {"format", "I8"},       {"size", Json{{"w", layout.width}, {"h", layout.height}}},
              {"scale", "1"},         {"frameTags", std::move(frame_tags)}};
    return Json{{"frames", std::move(frames)},
                {"meta", std::move(meta)},
                {"animations", std::move(animations)}}
               .dump(1, '\t') +
           "\n";
}

// Builds the PNG and its JSON in memory, with no file touched. The tags and the size are checked
// before the sheet is allocated, so a request that is too large costs no memory.
bool sheet_images(const std::vector<Image>& frames, const std::string& default_tag,
                  const std::string& image_name, const SheetOptions& options,
                  std::vector<std::uint8_t>& png, std::string& json, std::string& error) {
    // One box is chosen over all the frames, which gives every cell the same size and keeps the
    // frames in line with each other.
    Box box;
    if (!choose_box(options.choice, frames, box, error)) {
        return false;
    }
    const int count = static_cast<int>(frames.size());
    std::vector<FrameTag> tags;
    if (!resolve_tags(options.tags, count, default_tag, tags, error)) {
        return false;
    }
    const SheetLayout layout = sheet_layout(count, box, options);
    const long width = layout.width;
    const long height = layout.height;
    // The sides are tested before the product, which holds it to at most 16384 x 16384, or 2 to
    // the 28th. A sheet of 16384x4096 just meets the limit on pixels.
    if (width > kMaxSheetSide || height > kMaxSheetSide || width * height > kMaxSheetPixels) {
        error = "the sheet would be " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels; a sheet may be at most " + std::to_string(kMaxSheetSide) +
                " pixels a side and " + std::to_string(kMaxSheetPixels) +
                " in all (--columns lays it out as a grid)";
        return false;
    }
    // The padding and the unused cells of a last row keep this value; the loops below overwrite
    // the rest.
    std::vector<std::uint8_t> sheet(std::size_t(width * height), options.transparent.value_or(0));
    const int scale = options.scale;
    const int extrude = options.extrude;
    for (int i = 0; i < count; ++i) {
        const Image& picture = frames[std::size_t(i)];
        const long left = layout.left(i);
        const long top = layout.top(i);
        // The cell and, around it, its edge pixels repeated outward.
        for (int y = -extrude; y < layout.cell_h + extrude; ++y) {
            // Clamping first makes the rows outside the cell repeat its edge, and dividing then
            // undoes the enlargement. For a box 10 high at scale 3 the cell has 30 rows: y -1
            // becomes 0 and reads row 0 of the box, and y 30 becomes 29 and reads row 9.
            const int row = box.y + std::clamp(y, 0, layout.cell_h - 1) / scale;
            // Starts at the extruded left edge. top and left include the extrude, so with y at
            // -extrude neither coordinate falls below 0.
            std::uint8_t* out = &sheet[std::size_t((top + y) * width + left - extrude)];
            for (int x = -extrude; x < layout.cell_w + extrude; ++x) {
                *out++ = picture.at({box.x + std::clamp(x, 0, layout.cell_w - 1) / scale, row});
            }
        }
    }
    // The scale here is 1 because the loops above have already enlarged the pixels; passing
    // options.scale would enlarge them twice.
    if (!encode_indexed_png(sheet.data(), int(width), int(height), 1, default_palette(), png, error,
                            options.transparent)) {
        return false;
    }
    json = sheet_json_text(layout, box, tags, image_name, options);
    return true;
}

// Drops the last ending alone, so walk.1.DAT gives walk.1. A name whose only dot comes first, such
// as .walk, is kept whole, as cutting there would leave nothing.
std::string tag_name_of(const std::string& path) {
    const std::string name = base_name(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Checks the crop before it reads any picture. The inputs' identities are handed on to the
// OutputSet with the two results.
bool make_sheet(const std::string& png_path, const std::vector<std::string>& pictures,
                const SheetOptions& options, std::string& error) {
    if (options.choice.crop && !check_crop(*options.choice.crop, error)) {
        return false;
    }
    std::vector<Image> loaded;
    std::vector<FileIdentity> inputs;
    if (!load_frames_of(pictures, std::size_t(kMaxFrames), "a sheet", loaded, inputs, error)) {
        return false;
    }
    std::vector<std::uint8_t> png;
    std::string json;
    // The tag used when none is asked for takes the name of the one input file, or of the sheet
    // when several files are joined.
    if (!sheet_images(loaded, tag_name_of(pictures.size() == 1 ? pictures.front() : png_path),
                      base_name(png_path), options, png, json, error)) {
        return false;
    }
    // The JSON goes in place first and the PNG last, so that an engine
    // that sees the new PNG finds its frames listed.
    OutputSet outputs(std::move(inputs));
    return outputs.add(sheet_json_path(png_path), json, error) &&
           outputs.add(png_path, {reinterpret_cast<const char*>(png.data()), png.size()}, error) &&
           outputs.put_in_place(error);
}

namespace {

// A whole number from min to max at key of object, into value; false with
// a message naming where it stands.
bool json_int(const nlohmann::json& object, const char* key, long min, long max, long& value,
              const std::string& where, std::string& error) {
    // A number written with a fraction, even 12.0, is not an integer to the parser and is refused.
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        error = where + ": \"" + key + "\" must be a whole number";
        return false;
    }
    // The parser holds 64-bit values, signed or unsigned. Each is pulled to one past the range
    // before it is cast to long, so a huge number cannot wrap round into the range: with a maximum
    // of 99, 18446744073709551615 becomes 100 and is refused. The message dumps the number as it
    // was given.
    value = found->is_number_unsigned()
                ? long(std::min<std::uint64_t>(found->get<std::uint64_t>(), std::uint64_t(max) + 1))
                : long(std::max<std::int64_t>(found->get<std::int64_t>(), std::int64_t(min) - 1));
    if (value < min || value > max) {
        error = where + ": \"" + key + "\" is " + found->dump() + ", outside " +
                std::to_string(min) + " to " + std::to_string(max);
        return false;
    }
    return true;
}

// Checks one entry of the JSON against the sheet and fills out's frame and source; the name is
// left to parse_sheet_json. A frame that passes lies inside the sheet and is no larger than a
// picture.
bool read_frame(const nlohmann::json& entry, const std::string& where, int sheet_width,
                int sheet_height, SheetFrame& out, std::string& error) {
    if (!entry.is_object()) {
        error = where + " must be an object";
        return false;
    }
    const auto frame = entry.find("frame");
    if (frame == entry.end() || !frame->is_object()) {
        error = where + " has no \"frame\" box";
        return false;
    }
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
    const std::string box_where = where + " \"frame\"";
    if (!json_int(*frame, "x", 0, sheet_width - 1, x, box_where, error) ||
        !json_int(*frame, "y", 0, sheet_height - 1, y, box_where, error) ||
        !json_int(*frame, "w", 1, kPictureColumns, w, box_where, error) ||
        !json_int(*frame, "h", 1, kPictureRows, h, box_where, error)) {
        return false;
    }
    // Each number can be in range while the sum is not: x 150 with width 60 ends at 210, outside a
    // sheet 200 wide.
    if (x + w > sheet_width || y + h > sheet_height) {
        error = box_where + " " + std::to_string(x) + "," + std::to_string(y) + "," +
                std::to_string(w) + "," + std::to_string(h) + " reaches outside the " +
                std::to_string(sheet_width) + "x" + std::to_string(sheet_height) + " sheet";
        return false;
    }
    const auto rotated = entry.find("rotated");
    // Only a missing key or a plain false passes. The comparison is by type too, so 0 and null are
    // refused like true.
    if (rotated != entry.end() && *rotated != false) {
        error = where + " is rotated, which a picture cannot take";
        return false;
    }
    out.frame = Box{int(x), int(y), int(w), int(h)};
    // Left unset when the entry has no spriteSourceSize, which makes unsheet fall back to 0,0. An
    // entry that has one gives just its x and y; the width and height there are not read.
    out.source.reset();
    const auto source = entry.find("spriteSourceSize");
    if (source != entry.end()) {
        if (!source->is_object()) {
            error = where + " \"spriteSourceSize\" must be an object";
            return false;
        }
        long sx = 0;
        long sy = 0;
        const std::string source_where = where + " \"spriteSourceSize\"";
        // The upper limits leave room for the frame: at width 30, x may be at most 70. The width
        // was held to the picture's above, so the limit does not go below 0.
        if (!json_int(*source, "x", 0, kPictureColumns - w, sx, source_where, error) ||
            !json_int(*source, "y", 0, kPictureRows - h, sy, source_where, error)) {
            return false;
        }
        out.source = Point{int(sx), int(sy)};
    }
    return true;
}

// Notes the names of the frames object, the keys one level inside the
// top-level "frames", in the order they come, and the first key that an
// object holds twice, with the keys of the objects around it.
struct KeyOrder : nlohmann::json_sax<nlohmann::json> {
    // Counts open objects and arrays alike, so the keys of the top-level object are met at depth 1
    // and the frame names at depth 2.
    int depth = 0;
    std::string top_key;
    // The parsed document shows one "frames" even if the text has two, so they are counted here.
    int frames_keys = 0;
    std::vector<std::string> frame_names;
    // The keys of each open object (none for an array), and the key last
    // met in it.
    std::vector<std::set<std::string>> keys_of;
    // Grows and shrinks together with keys_of. An array holds "[]" here, which marks its level in
    // the path built by key.
    std::vector<std::string> last_key;
    std::optional<std::string> twice; // where the first key given twice is

    // True tells the parser to go on. Plain values do not matter to this pass, which follows keys
    // and nesting.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        keys_of.emplace_back();
        last_key.emplace_back();
        return ++depth > 0;
    }
    bool end_object() override {
        keys_of.pop_back();
        last_key.pop_back();
        return --depth >= 0;
    }
    bool start_array(std::size_t) override {
        keys_of.emplace_back();
        last_key.emplace_back("[]");
        return ++depth > 0;
    }
    bool end_array() override {
        keys_of.pop_back();
        last_key.pop_back();
        return --depth >= 0;
    }
    bool key(string_t& name) override {
        // Only the first repeat is kept. The path is made of the levels around the object, its own
        // last key left out: a second "x" in the object at "frames" "0" reads "x" twice in one
        // object (in "frames" "0").
        if (!twice && !keys_of.back().insert(name).second) {
            std::string where;
            for (std::size_t i = 0; i + 1 < last_key.size(); ++i) {
                where += last_key[i] == "[]" ? "[]" : " \"" + last_key[i] + "\"";
            }
            twice = "\"" + name + "\" twice in one object (in" +
                    (where.empty() ? " the top" : where) + ")";
        }
        last_key.back() = name;
        if (depth == 1) {
            top_key = name;
            frames_keys += name == "frames";
        } else if (depth == 2 && top_key == "frames" &&
                   frame_names.size() <= std::size_t(kMaxFrames)) {
            // The list stops at kMaxFrames + 1 names. That bounds its memory, and still makes its
            // length differ from the parsed object's when names repeat.
            frame_names.push_back(name);
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

} // namespace

// Fills frames in the file's order, or leaves it empty on failure. The text is parsed twice: once
// into a document for the values, and once through KeyOrder for what the document loses, the order
// of names and repeated keys.
bool parse_sheet_json(std::string_view text, int sheet_width, int sheet_height,
                      std::vector<SheetFrame>& frames, std::string& error) {
    frames.clear();
    // The parser would end the document at a NUL byte and take what
    // follows as nothing.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "the JSON holds a NUL byte at byte " + std::to_string(nul + 1);
        return false;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the JSON cannot be read: ") + e.what();
        return false;
    }
    // The hash layout's frames come in the file's order, which the parsed
    // object (kept sorted) loses: a second pass notes the names as they come.
    KeyOrder keys;
    // Runs after the first parse has accepted the text, so its result is not looked at.
    nlohmann::json::sax_parse(text.begin(), text.end(), &keys);
    const std::vector<std::string>& order = keys.frame_names;
    const int frames_keys = keys.frames_keys;
    if (!root.is_object() || !root.contains("frames")) {
        error = "the JSON has no \"frames\"";
        return false;
    }
    if (frames_keys > 1) {
        error = "the JSON has \"frames\" more than once";
        return false;
    }
    // The test for the key has to come first: on an object that is not const, the brackets would
    // add a missing "frames" as null.
    const nlohmann::json& list = root["frames"];
    if (!list.is_object() && !list.is_array()) {
        error = "\"frames\" must be an object (hash layout) or an array";
        return false;
    }
    if (list.empty() || list.size() > std::size_t(kMaxFrames)) {
        error = "the JSON lists " + std::to_string(list.size()) + " frames; a sheet has 1 to " +
                std::to_string(kMaxFrames);
        return false;
    }
    // A name given twice is one entry in the parsed object but two in the list of names. This
    // comparison also lets the loop below pair order[i] with each entry.
    if (list.is_object() && order.size() != list.size()) {
        error = "the JSON names a frame more than once";
        return false;
    }
    // The parser keeps the last of a key given twice: which one was meant
    // cannot be told.
    if (keys.twice) {
        error = "the JSON names " + *keys.twice;
        return false;
    }
    // The meta object and its size and scale are optional; what is there must match the image.
    const auto meta = root.find("meta");
    if (meta != root.end() && !meta->is_object()) {
        error = "\"meta\" must be an object";
        return false;
    }
    if (meta != root.end()) {
        const auto size = meta->find("size");
        if (size != meta->end()) {
            if (!size->is_object()) {
                error = "\"meta\" \"size\" must be an object";
                return false;
            }
            long w = 0;
            long h = 0;
            if (!json_int(*size, "w", 0, kMaxSheetSide, w, "\"meta\" \"size\"", error) ||
                !json_int(*size, "h", 0, kMaxSheetSide, h, "\"meta\" \"size\"", error)) {
                return false;
            }
            // Catches a JSON paired with another image, or one whose sheet was resized since,
            // before any box is believed.
            if (w != sheet_width || h != sheet_height) {
                error = "the JSON is for a " + std::to_string(w) + "x" + std::to_string(h) +
                        " sheet, but the image is " + std::to_string(sheet_width) + "x" +
                        std::to_string(sheet_height);
                return false;
            }
        }
        const auto scale = meta->find("scale");
        // Both the string "1" and the number 1 are taken.
        if (scale != meta->end() && *scale != "1" && *scale != 1) {
            error = "the JSON's \"meta\" \"scale\" is " + scale->dump() +
                    "; only sheets at scale 1 can be cut into pictures";
            return false;
        }
    }
    frames.resize(list.size());
    const bool hash = list.is_object();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Messages name a hash frame by its key, and an array frame by its position from 0.
        const std::string where =
            hash ? "frame \"" + order[i] + "\"" : "frame " + std::to_string(i);
        const nlohmann::json& entry = hash ? list.at(order[i]) : list.at(i);
        if (!read_frame(entry, where, sheet_width, sheet_height, frames[i], error)) {
            frames.clear();
            return false;
        }
        // The hash key is the frame's name. In an array the name is optional, and a missing
        // filename or one that is no string leaves it empty.
        if (hash) {
            frames[i].name = order[i];
        } else if (const auto filename = entry.find("filename");
                   filename != entry.end() && filename->is_string()) {
            frames[i].name = filename->get<std::string>();
        }
    }
    return true;
}

// Keeps eight characters before the dot by giving up letters for digits: with under 1000 frames
// the first is FRAME001.DAT, from 1000 on FRAM0001.DAT and from 10000 on FRA00001.DAT. The width
// follows the count and not n, so the files of one run sort in frame order.
std::string frame_file_name(int n, int count) {
    int digits = 3;
    for (int limit = 1000; count >= limit && digits < 5; limit *= 10) {
        ++digits;
    }
    std::string number = std::to_string(n);
    number.insert(0, std::size_t(std::max(0, digits - int(number.size()))), '0');
    return std::string("FRAME").substr(0, std::size_t(8 - digits)) + number + ".DAT";
}

// The names go beside the frames: into the folder, or next to the single frames file with its
// ending swapped, WALK.DAT giving WALK.TXT.
std::string frame_names_path(const UnsheetOptions& options, const std::string& out_dir) {
    if (options.frames_file.empty()) {
        return out_dir + "/NAMES.TXT";
    }
    const std::string& file = options.frames_file;
    const std::size_t slash = file.find_last_of('/');
    const std::size_t dot = file.find_last_of('.');
    // A dot counts as an ending only past the first character of the file name. In out.d/WALK the
    // dot belongs to the folder, so .TXT is appended to the whole.
    const bool has_ending =
        dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
    return (has_ending ? file.substr(0, dot) : file) + ".TXT";
}

namespace {

// A name on a line of its own: the characters that would end or split the
// line written as \t, \n and \r, and a backslash as two.
std::string name_on_a_line(const std::string& name) {
    std::string out;
    for (const char c : name) {
        switch (c) {
        // Doubling the backslash keeps the line reversible: a name with a real backslash and n is
        // told apart from one with a line break.
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// Works in stages: read the sheet, gather the frame boxes, check that each fits its place, then
// cut and write. With both a JSON and a cell size the boxes come from the JSON, and the cell size
// is just a check on them.
bool unsheet(const std::string& png_path, const std::string& out_dir, const UnsheetOptions& options,
             std::string& error) {
    if (!options.cell && options.json.empty()) {
        error = "unsheet needs --cell W,H or --json FILE";
        return false;
    }
    if (options.at && !check_point("--at", *options.at, error)) {
        return false;
    }
    // The sheet's colours become indices only within the frames' boxes,
    // when each frame is cut out.
    std::vector<FileIdentity> inputs(1);
    RawImage sheet;
    {
        // The block lets go of the file's bytes as soon as they are decoded, so they do not stay
        // in memory beside the raw sheet.
        std::vector<std::uint8_t> bytes;
        if (!read_whole_file(png_path, bytes, inputs.front(), error)) {
            return false;
        }
        if (!read_png_raw(bytes.data(), bytes.size(), PngSize::Sheet, 0, sheet, error)) {
            error = png_path + ": " + error;
            return false;
        }
    }
    std::vector<SheetFrame> frames;
    if (!options.json.empty()) {
        std::vector<std::uint8_t> text;
        if (!read_whole_file(options.json, text, inputs.emplace_back(), error)) {
            error = "--json " + error;
            return false;
        }
        if (!parse_sheet_json({reinterpret_cast<const char*>(text.data()), text.size()},
                              sheet.width, sheet.height, frames, error)) {
            error = "--json " + options.json + ": " + error;
            return false;
        }
        for (const SheetFrame& f : frames) {
            if (options.cell && (f.frame.w != options.cell->w || f.frame.h != options.cell->h)) {
                error = "--cell " + std::to_string(options.cell->w) + "," +
                        std::to_string(options.cell->h) + ": the JSON has a frame of " +
                        std::to_string(f.frame.w) + "x" + std::to_string(f.frame.h);
                return false;
            }
        }
    } else {
        const CellSize cell = *options.cell;
        const int margin = options.margin;
        const std::string named =
            "--cell " + std::to_string(cell.w) + "," + std::to_string(cell.h) +
            (options.padding > 0 ? " --padding " + std::to_string(options.padding)
                                 : std::string()) +
            (margin > 0 ? " --margin " + std::to_string(margin) : std::string());
        const int step_x = cell.w + options.padding;
        const int step_y = cell.h + options.padding;
        // The grid inside the margin: cells with padding between them.
        const int inner_w = sheet.width - 2 * margin;
        const int inner_h = sheet.height - 2 * margin;
        // The last cell has no padding after it, so one padding is added before dividing. A sheet
        // 94 wide with cells of 20, margin 1 and padding 4 has 92 inside, and (92 + 4) / 24 gives
        // 4 cells. The size tests come first because a large margin can make the inside negative,
        // and a sum of 0 would pass as evenly divided.
        if (inner_w < cell.w || inner_h < cell.h || (inner_w + options.padding) % step_x != 0 ||
            (inner_h + options.padding) % step_y != 0) {
            error = named + ": cells of " + std::to_string(cell.w) + "x" + std::to_string(cell.h) +
                    " do not divide the " + std::to_string(sheet.width) + "x" +
                    std::to_string(sheet.height) + " sheet" +
                    (margin > 0 ? " inside its margin" : "");
            return false;
        }
        const int across = (inner_w + options.padding) / step_x;
        const int down = (inner_h + options.padding) / step_y;
        if (long(across) * down > kMaxFrames) {
            error = named + ": the sheet holds " + std::to_string(long(across) * down) +
                    " cells; at most " + std::to_string(kMaxFrames) + " can be cut out";
            return false;
        }
        for (int r = 0; r < down; ++r) {
            for (int c = 0; c < across; ++c) {
                // Cells are taken row by row from the top left, as sheet_layout numbers them. They
                // have no name and no source place; the list of names is written for a JSON alone.
                frames.push_back(SheetFrame{
                    {}, Box{margin + c * step_x, margin + r * step_y, cell.w, cell.h}, {}});
            }
        }
    }
    // Every frame must fit where it goes before any file is written.
    const auto place_of = [&](const SheetFrame& f) {
        // --at outranks the place the JSON gives, and a frame with neither goes to 0,0.
        return options.at.value_or(f.source.value_or(Point{}));
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Point at = place_of(frames[i]);
        const Box& b = frames[i].frame;
        // A frame 40 wide at x 70 has room for 30 and is refused. This is needed mostly for --at
        // and for grid cells, as read_frame has already held a JSON source place to the room there
        // is.
        if (b.w > kPictureColumns - at.x || b.h > kPictureRows - at.y) {
            error = "frame " + std::to_string(i + 1) + ": the frame is " + std::to_string(b.w) +
                    "x" + std::to_string(b.h) + ", but at " + std::to_string(at.x) + "," +
                    std::to_string(at.y) + " a picture has room for " +
                    std::to_string(kPictureColumns - at.x) + "x" +
                    std::to_string(kPictureRows - at.y);
            return false;
        }
    }
    const bool one_file = !options.frames_file.empty();
    const std::string names_path = frame_names_path(options, out_dir);
    // --frames WALK.TXT would make the list of names and the frames one file. A grid writes no
    // such list, so the clash matters with a JSON only.
    if (one_file && !options.json.empty() && names_path == options.frames_file) {
        error = "--frames " + options.frames_file +
                ": the JSON's frame names go to a file of that name; give the frames another";
        return false;
    }
    // keep is reached only after everything is in place; each failing return before that leaves it
    // uncalled.
    FolderMade folder;
    if (!one_file && !folder.make(out_dir, error)) {
        return false;
    }
    OutputSet outputs(std::move(inputs));
    // A single file is opened here, gets each frame through write in the loop and is closed by
    // end, before the list of names is added as a file of its own.
    if (one_file && !outputs.start(options.frames_file, error)) {
        return false;
    }
    // One mapper serves all the frames, so a colour met in several is looked up once. It holds a
    // reference to the sheet, which must outlive it.
    IndexMapper mapper(sheet, default_palette(),
                       options.nearest ? ColourMatch::Nearest : ColourMatch::Exact,
                       options.transparent);
    const int count = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i) {
        const Box& b = frames[std::size_t(i)].frame;
        // map writes through a bare pointer, so the buffer must already hold the box's full width
        // times height.
        Sprite sprite{b.w, b.h, std::vector<std::uint8_t>(std::size_t(b.w) * b.h)};
        if (!mapper.map(b, sprite.pixels.data(), error)) {
            error = png_path + ": " + error;
            return false;
        }
        // A fresh picture for each frame, so nothing of the one before shows round a smaller
        // sprite; the fill covers what the sprite does not.
        Image picture = blank_picture();
        picture.fill(options.fill);
        const Point at = place_of(frames[std::size_t(i)]);
        if (!place_sprite(sprite, at.x, at.y, picture, error)) {
            return false;
        }
        if (one_file) {
            if (!outputs.write(picture_file_text(picture), error)) {
                return false;
            }
            continue;
        }
        const std::string path = out_dir + "/" + frame_file_name(i + 1, count);
        if (!outputs.add(path, picture_file_text(picture), error)) {
            return false;
        }
    }
    if (one_file && !outputs.end(error)) {
        return false;
    }
    if (!options.json.empty()) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            // A line holds the frame's number in the single file, or else its file name, then a
            // tab and the name from the JSON. Escaping the name keeps it to one line and one tab.
            list += (one_file ? std::to_string(i + 1) : frame_file_name(i + 1, count)) + "\t" +
                    name_on_a_line(frames[std::size_t(i)].name) + "\n";
        }
        if (!outputs.add(names_path, list, error)) {
            return false;
        }
    }
    if (!outputs.put_in_place(error)) {
        return false;
    }
    folder.keep();
    return true;
}

} // namespace pixmora::png
