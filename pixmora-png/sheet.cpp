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

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Frame names for the hash layout, which must differ: a picture used again
// gets " (2)", " (3)", ... after its name.
std::vector<std::string> frame_names(const std::vector<std::string>& pictures) {
    std::vector<std::string> names;
    std::vector<std::pair<std::string, int>> seen;
    for (const std::string& path : pictures) {
        std::string name = base_name(path);
        auto found = std::find_if(seen.begin(), seen.end(),
                                  [&](const auto& entry) { return entry.first == name; });
        if (found == seen.end()) {
            seen.emplace_back(name, 1);
        } else {
            name += " (" + std::to_string(++found->second) + ")";
        }
        names.push_back(name);
    }
    return names;
}

Json box_json(int x, int y, int w, int h) {
    return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}};
}

// The columns and rows of a sheet of count cells.
std::pair<int, int> grid_of(int count, int columns) {
    const int across = columns > 0 ? std::min(columns, count) : count;
    return {across, (count + across - 1) / across};
}

} // namespace

std::string sheet_json_path(const std::string& png_path) {
    std::string ending = png_path.size() >= 4 ? png_path.substr(png_path.size() - 4) : "";
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".png") {
        return png_path.substr(0, png_path.size() - 4) + ".json";
    }
    return png_path + ".json";
}

std::string sheet_json_text(const std::vector<std::string>& names, const Box& box, int sheet_width,
                            int sheet_height, const std::string& image_name,
                            const SheetOptions& options) {
    const int count = static_cast<int>(names.size());
    const int across = grid_of(count, options.columns).first;
    const bool trimmed = !(box == Box{0, 0, kPictureColumns, kPictureRows});
    Json frames = options.json_array ? Json::array() : Json::object();
    for (int i = 0; i < count; ++i) {
        Json frame;
        if (options.json_array) {
            frame["filename"] = names[std::size_t(i)];
        }
        frame["frame"] = box_json((i % across) * (box.w + options.padding),
                                  (i / across) * (box.h + options.padding), box.w, box.h);
        frame["rotated"] = false;
        frame["trimmed"] = trimmed;
        frame["spriteSourceSize"] = box_json(box.x, box.y, box.w, box.h);
        frame["sourceSize"] = Json{{"w", kPictureColumns}, {"h", kPictureRows}};
        frame["duration"] = options.duration_ms;
        if (options.json_array) {
            frames.push_back(std::move(frame));
        } else {
            frames[names[std::size_t(i)]] = std::move(frame);
        }
    }
    Json meta{{"app", "pixmora-png"},
              {"image", image_name},
              {"format", "I8"},
              {"size", Json{{"w", sheet_width}, {"h", sheet_height}}},
              {"scale", "1"}};
    return Json{{"frames", std::move(frames)}, {"meta", std::move(meta)}}.dump(1, '\t') + "\n";
}

bool load_frames(const std::vector<std::string>& pictures, const SpriteChoice& choice,
                 const char* what, std::vector<Image>& loaded, std::vector<FileIdentity>& inputs,
                 Box& box, std::string& error) {
    if (pictures.empty()) {
        error = std::string(what) + " needs at least one picture";
        return false;
    }
    if (pictures.size() > std::size_t(kMaxFrames)) {
        error = std::to_string(pictures.size()) + " pictures: " + what + " holds at most " +
                std::to_string(kMaxFrames) + " frames";
        return false;
    }
    if (choice.crop && !check_crop(*choice.crop, error)) {
        return false;
    }
    loaded.assign(pictures.size(), blank_picture());
    inputs.assign(pictures.size(), FileIdentity{});
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!load_picture(pictures[i], loaded[i], inputs[i], error)) {
            return false;
        }
    }
    return choose_box(choice, loaded, box, error);
}

bool make_sheet(const std::string& png_path, const std::vector<std::string>& pictures,
                const SheetOptions& options, std::string& error) {
    std::vector<Image> loaded;
    std::vector<FileIdentity> inputs;
    Box box;
    if (!load_frames(pictures, options.choice, "a sheet", loaded, inputs, box, error)) {
        return false;
    }
    const int count = static_cast<int>(pictures.size());
    const auto [across, down] = grid_of(count, options.columns);
    const long width = long(across) * box.w + long(across - 1) * options.padding;
    const long height = long(down) * box.h + long(down - 1) * options.padding;
    if (width > kMaxSheetSide || height > kMaxSheetSide || width * height > kMaxSheetPixels) {
        error = "the sheet would be " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels; a sheet may be at most " + std::to_string(kMaxSheetSide) +
                " pixels a side and " + std::to_string(kMaxSheetPixels) +
                " in all (--columns lays it out as a grid)";
        return false;
    }
    std::vector<std::uint8_t> sheet(std::size_t(width * height), options.transparent.value_or(0));
    for (int i = 0; i < count; ++i) {
        const Sprite cell = cut_box(loaded[std::size_t(i)], box);
        const long left = long(i % across) * (box.w + options.padding);
        const long top = long(i / across) * (box.h + options.padding);
        for (int y = 0; y < box.h; ++y) {
            std::copy_n(cell.pixels.begin() + std::ptrdiff_t(y) * box.w, box.w,
                        sheet.begin() + std::ptrdiff_t((top + y) * width + left));
        }
    }
    std::vector<std::uint8_t> png;
    if (!encode_indexed_png(sheet.data(), int(width), int(height), 1, default_palette(), png, error,
                            options.transparent)) {
        return false;
    }
    const std::string json = sheet_json_text(frame_names(pictures), box, int(width), int(height),
                                             base_name(png_path), options);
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
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) {
        error = where + ": \"" + key + "\" must be a whole number";
        return false;
    }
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
    if (x + w > sheet_width || y + h > sheet_height) {
        error = box_where + " " + std::to_string(x) + "," + std::to_string(y) + "," +
                std::to_string(w) + "," + std::to_string(h) + " reaches outside the " +
                std::to_string(sheet_width) + "x" + std::to_string(sheet_height) + " sheet";
        return false;
    }
    const auto rotated = entry.find("rotated");
    if (rotated != entry.end() && *rotated != false) {
        error = where + " is rotated, which a picture cannot take";
        return false;
    }
    out.frame = Box{int(x), int(y), int(w), int(h)};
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
    int depth = 0;
    std::string top_key;
    int frames_keys = 0;
    std::vector<std::string> frame_names;
    // The keys of each open object (none for an array), and the key last
    // met in it.
    std::vector<std::set<std::string>> keys_of;
    std::vector<std::string> last_key;
    std::optional<std::string> twice; // where the first key given twice is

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
            frame_names.push_back(name);
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

// The output folder: made when it is missing, and removed again unless
// kept, so that a command that fails leaves no folder it made.
class FolderMade {
  public:
    FolderMade() = default;
    ~FolderMade() {
        if (!made_.empty()) {
            ::rmdir(made_.c_str());
        }
    }
    FolderMade(const FolderMade&) = delete;
    FolderMade& operator=(const FolderMade&) = delete;
    bool make(const std::string& path, std::string& error) {
        if (::mkdir(path.c_str(), 0777) == 0) {
            made_ = path;
            return true;
        }
        const int refused = errno;
        struct stat info {};
        if (refused == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            return true;
        }
        error = path + ": cannot be made: " +
                (refused == EEXIST ? std::string("it is not a folder") : std::strerror(refused));
        return false;
    }
    void keep() { made_.clear(); }

  private:
    std::string made_;
};

} // namespace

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
            if (w != sheet_width || h != sheet_height) {
                error = "the JSON is for a " + std::to_string(w) + "x" + std::to_string(h) +
                        " sheet, but the image is " + std::to_string(sheet_width) + "x" +
                        std::to_string(sheet_height);
                return false;
            }
        }
        const auto scale = meta->find("scale");
        if (scale != meta->end() && *scale != "1" && *scale != 1) {
            error = "the JSON's \"meta\" \"scale\" is " + scale->dump() +
                    "; only sheets at scale 1 can be cut into pictures";
            return false;
        }
    }
    frames.resize(list.size());
    const bool hash = list.is_object();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where =
            hash ? "frame \"" + order[i] + "\"" : "frame " + std::to_string(i);
        const nlohmann::json& entry = hash ? list.at(order[i]) : list.at(i);
        if (!read_frame(entry, where, sheet_width, sheet_height, frames[i], error)) {
            frames.clear();
            return false;
        }
    }
    return true;
}

std::string frame_file_name(int n, int count) {
    int digits = 3;
    for (int limit = 1000; count >= limit && digits < 5; limit *= 10) {
        ++digits;
    }
    std::string number = std::to_string(n);
    number.insert(0, std::size_t(std::max(0, digits - int(number.size()))), '0');
    return std::string("FRAME").substr(0, std::size_t(8 - digits)) + number + ".DAT";
}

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
                frames.push_back(
                    SheetFrame{Box{margin + c * step_x, margin + r * step_y, cell.w, cell.h}, {}});
            }
        }
    }
    // Every frame must fit where it goes before any file is written.
    const auto place_of = [&](const SheetFrame& f) {
        return options.at.value_or(f.source.value_or(Point{}));
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Point at = place_of(frames[i]);
        const Box& b = frames[i].frame;
        if (b.w > kPictureColumns - at.x || b.h > kPictureRows - at.y) {
            error = "frame " + std::to_string(i + 1) + ": the frame is " + std::to_string(b.w) +
                    "x" + std::to_string(b.h) + ", but at " + std::to_string(at.x) + "," +
                    std::to_string(at.y) + " a picture has room for " +
                    std::to_string(kPictureColumns - at.x) + "x" +
                    std::to_string(kPictureRows - at.y);
            return false;
        }
    }
    FolderMade folder;
    if (!folder.make(out_dir, error)) {
        return false;
    }
    OutputSet outputs(std::move(inputs));
    IndexMapper mapper(sheet, default_palette(),
                       options.nearest ? ColourMatch::Nearest : ColourMatch::Exact,
                       options.transparent);
    const int count = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i) {
        const Box& b = frames[std::size_t(i)].frame;
        Sprite sprite{b.w, b.h, std::vector<std::uint8_t>(std::size_t(b.w) * b.h)};
        if (!mapper.map(b, sprite.pixels.data(), error)) {
            error = png_path + ": " + error;
            return false;
        }
        Image picture = blank_picture();
        picture.fill(options.fill);
        const Point at = place_of(frames[std::size_t(i)]);
        if (!place_sprite(sprite, at.x, at.y, picture, error)) {
            return false;
        }
        const std::string path = out_dir + "/" + frame_file_name(i + 1, count);
        if (!outputs.add(path, picture_file_text(picture), error)) {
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
