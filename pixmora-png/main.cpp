// pixmora-png: picture files to and from PNG, and out to game engines as
// sprites, sprite sheets, animated GIFs and palettes.
#include "files/picture_codec.h"
#include "frames.h"
#include "gif_out.h"
#include "palette_files.h"
#include "png_tool.h"
#include "sheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pixmora::png;

// "{size}" stands for the size of a picture.
constexpr std::string_view kUsageText =
    "Usage:\n"
    "  pixmora-png export PICTURE OUT.png [--frame N] [--scale N] [--transparent I]\n"
    "                     [--crop X,Y,W,H | --trim [I]]\n"
    "  pixmora-png import IN.png PICTURE [--nearest | --palette FILE [--dither]]\n"
    "                     [--transparent I]\n"
    "                     [--at X,Y [--scale N] [--fill I | --into PICTURE2 [--frame N]]]\n"
    "  pixmora-png sheet OUT.png PICTURE... [--crop X,Y,W,H | --trim [I]] [--columns N]\n"
    "                     [--padding P] [--scale N] [--extrude N] [--json-array]\n"
    "                     [--duration MS] [--tag NAME[:FROM-TO]]... [--transparent I]\n"
    "  pixmora-png unsheet SHEET.png (OUTDIR | --frames OUT)\n"
    "                     (--cell W,H [--padding P] [--margin M] | --json SHEET.json)\n"
    "                     [--at X,Y] [--fill I] [--nearest] [--transparent I]\n"
    "  pixmora-png gif OUT.gif PICTURE... [--delay MS] [--loop N] [--scale N]\n"
    "                     [--transparent I] [--crop X,Y,W,H | --trim [I]]\n"
    "  pixmora-png join OUT PICTURE...\n"
    "  pixmora-png split PICTURE OUTDIR\n"
    "  pixmora-png palette OUT.gpl|OUT.pal|OUT.hex\n"
    "\n"
    "A picture file holds one picture of 7500 values or several, the frames of an\n"
    "animation, one after another; values after the last whole frame are not read.\n"
    "Every command reads all the frames of its picture files, file after file.\n"
    "\n"
    "export  writes frame N (--frame, default 1) of the picture file PICTURE as an\n"
    "        indexed PNG of {size} pixels in the default VGA palette (all 256 entries,\n"
    "        in index order); --scale N (1 to 16) repeats every pixel N x N times;\n"
    "        --transparent I (0 to 255) adds a tRNS chunk that makes colour I fully\n"
    "        transparent. --crop X,Y,W,H writes only that box; --trim I the smallest box\n"
    "        holding every pixel that is not colour I (0 when I is left out). A PICTURE\n"
    "        named *.png is a PNG picture in a palette of its own (as the editor saves\n"
    "        one): it is written in that palette at its size times N, colour I\n"
    "        transparent with --transparent I.\n"
    "import  reads a PNG of {size} pixels, or an exact N-times enlargement of one up to\n"
    "        64 times (6400x4800), and writes it as the picture file PICTURE. An indexed\n"
    "        PNG in the VGA palette keeps its indices; any other colour must be a palette\n"
    "        colour (the lowest index with that colour is taken) unless --nearest maps it\n"
    "        to the nearest palette colour.\n"
    "        --palette FILE (.gpl, .pal or .hex) maps every colour to the nearest of the\n"
    "        file's first 248 colours, the ones the palette strip offers, by how alike they\n"
    "        look (CIE76 in CIELAB); --dither spreads what each pixel misses over its\n"
    "        neighbours (Floyd-Steinberg). A picture file keeps the VGA colours: when\n"
    "        FILE's are others, the colours go to the nearest VGA ones, with a note. With\n"
    "        a PICTURE named *.png, FILE's palette is kept: the PNG of its own size (up to\n"
    "        256x256, of at most 256 colours) is written as an indexed PNG of FILE's\n"
    "        colours, each pixel the nearest of them, a transparent one clear in tRNS.\n"
    "        Fully transparent pixels become colour 0, or\n"
    "        colour I with --transparent I. --at X,Y takes a PNG of at most {size} (or an\n"
    "        exact enlargement of one) and places it with its top-left pixel at X,Y in a\n"
    "        picture of colour I (--fill I, default 0) or over frame N (--frame, default\n"
    "        1) of the picture file PICTURE2 (--into PICTURE2, another file than PICTURE),\n"
    "        whose frames PICTURE then holds. A PNG larger than {size} is taken as the\n"
    "        smallest enlargement that fits; --scale N says it is N times one.\n"
    "sheet   lays the frames out in one row, or in rows of N (--columns N) with P pixels\n"
    "        between cells (--padding P), each cut to one box by --crop or --trim (the\n"
    "        smallest box that holds what --trim leaves of every frame), every pixel\n"
    "        N x N (--scale N, 1 to 16), each cell's edge pixels repeated N pixels\n"
    "        outward (--extrude N, 0 to 64) so that an engine that filters or rounds\n"
    "        never draws the next cell's pixels; and writes the indexed PNG OUT.png and\n"
    "        OUT.json: its frames, named 0, 1, 2, ..., in the JSON hash layout, or in the\n"
    "        array layout with --json-array, each lasting MS milliseconds (--duration,\n"
    "        default 100), and its animations as meta.frameTags and as an animations\n"
    "        map: one named NAME over frames FROM to TO (counted from 1) for each\n"
    "        --tag NAME:FROM-TO, over all of them for --tag NAME; without --tag one over\n"
    "        all frames named after the picture file (after OUT, for several files).\n"
    "        Padding and empty cells are colour 0, or I with --transparent I. OUT.json\n"
    "        goes in place with OUT.png, or neither does; both must be files.\n"
    "unsheet cuts a sheet into picture files OUTDIR/FRAME001.DAT, FRAME002.DAT, ... in\n"
    "        order, or into the frames of the one picture file OUT (--frames OUT): one\n"
    "        for each W x H cell (--cell, with --padding P between cells and a border of\n"
    "        M pixels around the grid, --margin M), or one for each frame of a JSON file\n"
    "        in the hash or array layout (--json), whose frame names then go to a list,\n"
    "        OUTDIR/NAMES.TXT or OUT's name ending in .TXT: a line a frame, its file\n"
    "        (or number), a tab and its name (a tab, line end or backslash in it written\n"
    "        as \\t, \\n, \\r or \\\\). Each frame goes to X,Y (--at), else where the\n"
    "        JSON's spriteSourceSize says, else 0,0, in a picture of colour I (--fill I,\n"
    "        default 0). --nearest maps the colours within the frames to the nearest\n"
    "        palette colours. All the files are put in place together once every one is\n"
    "        written, or none; OUTDIR is made when missing.\n"
    "gif     writes the frames as an animated GIF in the exact VGA palette, each shown\n"
    "        MS milliseconds (--delay, a multiple of 10 from 20 up to 655350; default\n"
    "        100; browsers play less than 20 as 100), played N times (--loop N, up to\n"
    "        65536; 0, the default, for ever), enlarged N times (--scale), colour I\n"
    "        transparent (--transparent I). Frames are written as they are read: memory\n"
    "        stays the same for any number of them. A frame of W x H pixels (as enlarged)\n"
    "        takes at most 1.51 x W x H + 40 bytes, the file 801 bytes more.\n"
    "join    writes the frames of the picture files, one file after another, as the\n"
    "        frames of the one picture file OUT.\n"
    "split   writes each frame of PICTURE as a picture file of its own, OUTDIR/FRAME001.DAT,\n"
    "        FRAME002.DAT, ..., all put in place together, or none; OUTDIR is made when\n"
    "        missing.\n"
    "palette writes the editor's 256 colours as a GIMP palette (.gpl, naming 248 to 255\n"
    "        as not offered on the palette strip), a JASC palette (.pal) or a list of\n"
    "        hexadecimal colours (.hex).\n"
    "\n"
    "An output file is replaced only when the whole conversion succeeded, never an\n"
    "input (by its name, a symbolic link or a hard link). When memory runs out the\n"
    "command says so, writes nothing and ends with status 1; a wrong command line\n"
    "ends with status 2.\n";

// Fills in the picture size wherever the text has the placeholder. The search starts from the
// beginning each time, so the text put in must not itself hold the placeholder, or the loop would
// not end.
std::string usage() {
    std::string text(kUsageText);
    for (std::size_t at = text.find("{size}"); at != std::string::npos; at = text.find("{size}")) {
        text.replace(at, 6, pixmora::picture_size_text());
    }
    return text;
}

// One line that names the option and the value, and where the whole
// text is.
int usage_error(const std::string& message) {
    // Returns the exit status 2, so that main can return the call itself. The option readers use
    // it only to print: they drop the status and report failure by an empty value or false, on
    // which main returns 2 without a second message.
    std::fprintf(stderr, "pixmora-png: %s\nTry 'pixmora-png --help'.\n", message.c_str());
    return 2;
}

// Everything the command line can say.
struct Settings {
    // The arguments that are not options, in the order given; what each stands for depends on the
    // command.
    std::vector<std::string> files;
    // The names of the options that were typed. The values alone cannot show this: --fill 0 leaves
    // the same value as no --fill at all.
    std::set<std::string> given;
    int scale = 1;
    TransparentIndex transparent;
    bool nearest = false;
    SpriteChoice choice;
    std::optional<Point> at;
    std::uint8_t fill = 0;
    std::string into;
    std::string palette_file;
    bool dither = false;
    // 0 means that --columns was not given, as the option itself accepts 1 and up.
    int columns = 0;
    int padding = 0;
    int margin = 0;
    bool json_array = false;
    int duration_ms = 100;
    std::optional<CellSize> cell;
    std::string json;
    int delay_ms = 100;
    int plays = 0;
    // Counted from 1, as on the command line.
    int frame = 1;
    int extrude = 0;
    std::vector<TagRequest> tags;
    std::string frames_file;
};

// The argument list and main's own position in it. The position is a reference even though Args is
// passed by value, so an option that reads a value moves main's loop past it.
struct Args {
    const std::vector<std::string_view>& list;
    std::size_t& i;
};

// The value after the option; empty, with the usage error printed, when
// there is none.
std::optional<std::string> option_value(Args args, const std::string& needs) {
    if (args.i + 1 >= args.list.size()) {
        usage_error(std::string(args.list[args.i]) + " needs " + needs);
        return std::nullopt;
    }
    // Leaves the position on the value, not after it: main's loop takes the next step. That is why
    // later messages find the option's name at i - 1. The value is taken whatever it looks like,
    // even when it starts with dashes, so negative numbers can be given.
    return std::string(args.list[++args.i]);
}

// Accepts digits with an optional minus sign in front and nothing else: no blanks, no plus sign,
// no trailing text. At most 9 characters, sign included, keep the value within 999999999, so
// strtol cannot overflow and the callers may narrow it to int. On false, value is left as it was.
bool whole_number(const std::string& text, long& value) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789", text.front() == '-' ? 1 : 0) != std::string::npos ||
        text == "-") {
        return false;
    }
    value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// The number after the option, from low to high.
std::optional<long> option_number(Args args, long low, long high, const std::string& what) {
    const std::string needs = what + " from " + std::to_string(low) + " to " + std::to_string(high);
    const std::optional<std::string> value = option_value(args, needs);
    if (!value) {
        return std::nullopt;
    }
    long parsed = 0;
    // A malformed number and one out of range get the same message, which names the option, the
    // range and the text that was typed.
    if (!whole_number(*value, parsed) || parsed < low || parsed > high) {
        usage_error(std::string(args.list[args.i - 1]) + " needs " + needs + ", not \"" + *value +
                    "\"");
        return std::nullopt;
    }
    return parsed;
}

// count whole numbers separated by commas after the option, as in
// --crop 10,20,16,16.
std::optional<std::vector<long>> option_numbers(Args args, std::size_t count,
                                                const std::string& form) {
    const std::optional<std::string> value = option_value(args, form);
    if (!value) {
        return std::nullopt;
    }
    std::vector<long> numbers;
    bool ok = true;
    std::size_t from = 0;
    // Cuts the text at each comma: "10,20,16,16" gives pieces from 0, 3, 6 and 9, and the last
    // finds no comma and ends the loop. An empty piece is not a number, so "10,,5" and "10," are
    // refused.
    while (ok) {
        const std::size_t comma = value->find(',', from);
        long parsed = 0;
        // With no comma left, comma - from is still larger than the rest of the text, so substr
        // takes all of it.
        ok = whole_number(value->substr(from, comma - from), parsed);
        numbers.push_back(parsed);
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    // Too few and too many numbers are refused here alike, since the loop reads as many as there
    // are.
    if (!ok || numbers.size() != count) {
        usage_error(std::string(args.list[args.i - 1]) + " needs " + form + ", not \"" + *value +
                    "\"");
        return std::nullopt;
    }
    return numbers;
}

// Writes into the setting only when a valid index was read; an optional keeps "not given" apart
// from colour 0.
bool take_colour(Args args, std::optional<std::uint8_t>& into) {
    const std::optional<long> n = option_number(args, 0, 255, "a colour index");
    if (n) {
        into = static_cast<std::uint8_t>(*n);
    }
    return n.has_value();
}

template <typename T>
bool take_number(Args args, long low, long high, const char* what, T& into) {
    // The bounds are what makes the cast below lossless, so they must fit the type of the setting.
    const std::optional<long> n = option_number(args, low, high, what);
    if (n) {
        into = static_cast<T>(*n);
    }
    return n.has_value();
}

bool take_text(Args args, const char* needs, std::string& into) {
    const std::optional<std::string> value = option_value(args, needs);
    if (value) {
        into = *value;
    }
    return value.has_value();
}

bool take_trim(Args args, Settings& s) {
    // The colour is optional: a number right after --trim is taken as it.
    long parsed = 0;
    // Only looks ahead, without moving the position; take_colour then reads the argument properly.
    // Any whole number is claimed: "--trim 300" is an error about the colour index, not a trim by
    // colour 0 followed by a file named 300. Such a file can be given as ./300.
    if (args.i + 1 < args.list.size() && whole_number(std::string(args.list[args.i + 1]), parsed)) {
        return take_colour(args, s.choice.trim);
    }
    s.choice.trim = 0;
    return true;
}

bool take_crop(Args args, Settings& s) {
    const auto n = option_numbers(args, 4, "X,Y,W,H (four whole numbers)");
    if (!n) {
        return false;
    }
    // Narrowing to int loses nothing, as each number has at most 9 characters. Whether the box is
    // valid is left to check_crop, whose message becomes the usage error.
    const Box box{int((*n)[0]), int((*n)[1]), int((*n)[2]), int((*n)[3])};
    std::string error;
    if (!check_crop(box, error)) {
        usage_error(error);
        return false;
    }
    s.choice.crop = box;
    return true;
}

bool take_at(Args args, Settings& s) {
    const auto n = option_numbers(args, 2, "X,Y (two whole numbers)");
    if (!n) {
        return false;
    }
    const Point at{int((*n)[0]), int((*n)[1])};
    std::string error;
    // The form of the two numbers is settled by now; whether the point itself is acceptable is
    // check_point's decision.
    if (!check_point("--at", at, error)) {
        usage_error(error);
        return false;
    }
    s.at = at;
    return true;
}

bool take_cell(Args args, Settings& s) {
    const auto n = option_numbers(args, 2, "W,H (two whole numbers)");
    if (!n) {
        return false;
    }
    // Compared as long before the cell is stored, so a CellSize in the settings is never empty nor
    // larger than a picture in either direction.
    if ((*n)[0] < 1 || (*n)[1] < 1 || (*n)[0] > pixmora::kPictureColumns ||
        (*n)[1] > pixmora::kPictureRows) {
        usage_error("--cell " + std::to_string((*n)[0]) + "," + std::to_string((*n)[1]) +
                    ": a cell is 1x1 to " + pixmora::picture_size_text() +
                    ", the size of a picture at most");
        return false;
    }
    s.cell = CellSize{int((*n)[0]), int((*n)[1])};
    return true;
}

bool take_delay(Args args, Settings& s) {
    // The range starts at 0 rather than at the real minimum, so that small delays get the message
    // below, which gives the reason: 15 is refused because of the browsers, 25 because it is no
    // multiple of 10, and 700000 by the range itself.
    const std::optional<long> n = option_number(args, 0, kMaxGifDelayMs, "milliseconds");
    if (!n) {
        return false;
    }
    if (*n < kMinGifDelayMs) {
        usage_error("--delay " + std::to_string(*n) +
                    ": browsers play a frame of less than 20 ms for 100 ms, so the delay must be "
                    "20 or more");
        return false;
    }
    if (*n % 10 != 0) {
        usage_error("--delay " + std::to_string(*n) +
                    ": a GIF keeps hundredths of a second, so the delay must be a multiple of 10");
        return false;
    }
    s.delay_ms = int(*n);
    return true;
}

bool take_tag(Args args, Settings& s) {
    const std::optional<std::string> value = option_value(args, "NAME or NAME:FROM-TO");
    if (!value) {
        return false;
    }
    std::string error;
    // Each --tag appends an entry and has it filled in place, so the tags keep their order on the
    // command line. A failed parse leaves its entry behind, which does no harm because main then
    // ends without running the command.
    if (!parse_tag(*value, s.tags.emplace_back(), error)) {
        usage_error(error);
        return false;
    }
    return true;
}

// One option: its name with the dashes, the commands that take it, and the function that stores
// it. That function reads its value, if it has one, through Args, and returns false once it has
// printed the usage error.
struct OptionRow {
    const char* name;
    const char* commands; // the commands that take it, separated by blanks
    std::function<bool(Args, Settings&)> take;
};

const std::vector<OptionRow>& option_table() {
    // Built on the first call and kept, so main may hold a pointer to a row. The switches return
    // the result of assigning true, which both sets the flag and reports success, and they leave
    // the position alone. A new option needs a row here and, where it depends on others, a rule in
    // conflict.
    static const std::vector<OptionRow> table = {
        {"--scale", "export import sheet gif",
         [](Args a, Settings& s) { return take_number(a, 1, kMaxScale, "a number", s.scale); }},
        {"--transparent", "export import sheet unsheet gif",
         [](Args a, Settings& s) { return take_colour(a, s.transparent); }},
        {"--nearest", "import unsheet", [](Args, Settings& s) { return s.nearest = true; }},
        {"--crop", "export sheet gif", take_crop},
        {"--trim", "export sheet gif", take_trim},
        {"--at", "import unsheet", take_at},
        {"--fill", "import unsheet",
         [](Args a, Settings& s) {
             // The setting is a plain number while take_colour fills an optional, so the value
             // passes through a local one. The 0 is used only when reading failed, and then the
             // command does not run.
             std::optional<std::uint8_t> colour;
             const bool ok = take_colour(a, colour);
             s.fill = colour.value_or(0);
             return ok;
         }},
        {"--into", "import",
         [](Args a, Settings& s) { return take_text(a, "a picture file", s.into); }},
        {"--palette", "import",
         [](Args a, Settings& s) { return take_text(a, "a palette file", s.palette_file); }},
        {"--dither", "import", [](Args, Settings& s) { return s.dither = true; }},
        {"--columns", "sheet",
         [](Args a, Settings& s) {
             return take_number(a, 1, kMaxFrames, "a number of columns", s.columns);
         }},
        {"--padding", "sheet unsheet",
         [](Args a, Settings& s) { return take_number(a, 0, 256, "pixels", s.padding); }},
        {"--margin", "unsheet",
         [](Args a, Settings& s) { return take_number(a, 0, 256, "pixels", s.margin); }},
        {"--json-array", "sheet", [](Args, Settings& s) { return s.json_array = true; }},
        {"--duration", "sheet",
         [](Args a, Settings& s) {
             return take_number(a, 0, 65535, "milliseconds", s.duration_ms);
         }},
        {"--cell", "unsheet", take_cell},
        {"--json", "unsheet",
         [](Args a, Settings& s) { return take_text(a, "a JSON file", s.json); }},
        {"--delay", "gif", take_delay},
        {"--frame", "export import",
         [](Args a, Settings& s) {
             return take_number(a, 1, kMaxFrames, "a frame number", s.frame);
         }},
        {"--extrude", "sheet",
         [](Args a, Settings& s) { return take_number(a, 0, 64, "pixels", s.extrude); }},
        {"--tag", "sheet", take_tag},
        {"--frames", "unsheet",
         [](Args a, Settings& s) { return take_text(a, "a picture file", s.frames_file); }},
        {"--loop", "gif",
         [](Args a, Settings& s) {
             return take_number(a, 0, kMaxGifPlays, "a number of plays", s.plays);
         }},
    };
    return table;
}

// Compares whole words, because a plain search would find "sheet" inside "unsheet". For "import
// unsheet" and the command "sheet" both words differ, so the answer is false.
bool takes(const OptionRow& row, std::string_view command) {
    std::string_view words = row.commands;
    while (!words.empty()) {
        const std::size_t blank = words.find(' ');
        if (words.substr(0, blank) == command) {
            return true;
        }
        // The last word has no blank after it: the view is emptied and the loop ends.
        words.remove_prefix(blank == std::string_view::npos ? words.size() : blank + 1);
    }
    return false;
}

// Options that only make sense together, or not together.
std::optional<std::string> conflict(std::string_view command, const Settings& s) {
    // The rules ask which options were typed, not what they were set to, so an option given with
    // its default value counts as well. The first rule broken supplies the message, and no value
    // means that the options go together.
    const auto has = [&](const char* name) { return s.given.count(name) > 0; };
    if (command == "import" && has("--scale") && !has("--at")) {
        return "--scale goes with export and gif; import finds the scale itself, unless --at "
               "places a smaller image";
    }
    if (has("--crop") && has("--trim")) {
        return "--crop and --trim: give one of them";
    }
    if (has("--nearest") && has("--palette")) {
        return "--nearest and --palette: give one of them";
    }
    if (has("--dither") && !has("--palette")) {
        return "--dither goes with --palette";
    }
    if (command == "import" && (has("--fill") || has("--into")) && !has("--at")) {
        return std::string(has("--fill") ? "--fill" : "--into") + " goes with --at";
    }
    if (has("--fill") && has("--into")) {
        return "--fill and --into: give one of them";
    }
    if (command == "import" && has("--frame") && !has("--into")) {
        return "--frame goes with --into, the picture file of frames the image goes over";
    }
    if (command == "unsheet" && !has("--cell") && !has("--json")) {
        return "unsheet needs --cell W,H or --json FILE";
    }
    // The command is tested as well because --padding also belongs to sheet, where it stands on
    // its own.
    for (const char* grid : {"--padding", "--margin"}) {
        if (command == "unsheet" && has(grid) && has("--json")) {
            return std::string(grid) + " goes with --cell; the JSON gives every frame's box";
        }
    }
    return std::nullopt;
}

// One command: its name, how many files it takes, the words for "expected ..." when the number is
// wrong, and the function that runs it. SIZE_MAX means no upper limit. A run that returns false
// leaves its message in the string, and main prints it and ends with status 1.
struct CommandRow {
    const char* name;
    std::size_t least_files;
    std::size_t most_files;
    const char* files_expected;
    std::function<bool(const Settings&, std::string&)> run;
};

// All files but the first, which is the output for sheet, gif and join. The list must not be
// empty; these commands ask for at least two files, and main checks that before it runs them.
std::vector<std::string> pictures_of(const Settings& s) {
    return {s.files.begin() + 1, s.files.end()};
}

const std::vector<CommandRow>& command_table() {
    // Each row copies the settings its command uses into that command's own options, so a new
    // setting has no effect until it is passed on here.
    static const std::vector<CommandRow> table = {
        {"export", 2, 2, "two file names",
         [](const Settings& s, std::string& error) {
             return export_sprite(s.files[0], s.files[1],
                                  ExportOptions{s.scale, s.transparent, s.choice, s.frame}, error);
         }},
        {"import", 2, 2, "two file names",
         [](const Settings& s, std::string& error) {
             ImportOptions o;
             o.nearest = s.nearest;
             o.transparent = s.transparent;
             o.at = s.at;
             // The setting's default of 1 cannot be told from a typed --scale 1, so 0 is passed
             // when the option was not given.
             o.scale = s.given.count("--scale") > 0 ? s.scale : 0;
             o.fill = s.fill;
             o.into = s.into;
             o.frame = s.frame;
             o.palette_file = s.palette_file;
             o.dither = s.dither;
             std::string note;
             // The import writes its note into this local string. It is printed only after success
             // and to stderr, and does not change the exit status.
             o.note = &note;
             if (!import_sprite(s.files[0], s.files[1], o, error)) {
                 return false;
             }
             if (!note.empty()) {
                 std::fprintf(stderr, "pixmora-png: note: %s\n", note.c_str());
             }
             return true;
         }},
        {"sheet", 2, SIZE_MAX, "the sheet's name and at least one picture file",
         [](const Settings& s, std::string& error) {
             SheetOptions o;
             o.choice = s.choice;
             o.columns = s.columns;
             o.padding = s.padding;
             o.json_array = s.json_array;
             o.duration_ms = s.duration_ms;
             o.transparent = s.transparent;
             o.scale = s.scale;
             o.extrude = s.extrude;
             o.tags = s.tags;
             return make_sheet(s.files[0], pictures_of(s), o, error);
         }},
        {"unsheet", 2, 2, "the sheet and a folder, or the sheet and --frames OUT",
         [](const Settings& s, std::string& error) {
             UnsheetOptions o;
             o.cell = s.cell;
             o.frames_file = s.frames_file;
             o.padding = s.padding;
             o.margin = s.margin;
             o.json = s.json;
             o.at = s.at;
             o.fill = s.fill;
             o.nearest = s.nearest;
             o.transparent = s.transparent;
             // With --frames the sheet is the only file and the folder is passed as an empty
             // string. The number of files has been checked by then, so a folder and --frames
             // never arrive together.
             return unsheet(s.files[0], s.files.size() > 1 ? s.files[1] : "", o, error);
         }},
        {"gif", 2, SIZE_MAX, "the GIF's name and at least one picture file",
         [](const Settings& s, std::string& error) {
             GifOptions o;
             o.choice = s.choice;
             o.delay_ms = s.delay_ms;
             o.plays = s.plays;
             o.scale = s.scale;
             o.transparent = s.transparent;
             return make_gif(s.files[0], pictures_of(s), o, error);
         }},
        {"join", 2, SIZE_MAX, "the output's name and at least one picture file",
         [](const Settings& s, std::string& error) {
             return join_frames(s.files[0], pictures_of(s), error);
         }},
        {"split", 2, 2, "a picture file and a folder",
         [](const Settings& s, std::string& error) {
             return split_frames(s.files[0], s.files[1], error);
         }},
        {"palette", 1, 1, "one file name",
         [](const Settings& s, std::string& error) {
             return write_palette_file(s.files[0], error);
         }},
    };
    return table;
}

std::string commands_taking(const OptionRow& row) {
    std::string words = row.commands;
    // Each blank becomes a comma and a blank, and the search goes on two characters later, behind
    // the new blank; otherwise it would find that one again and never end. "import unsheet"
    // becomes "import, unsheet".
    for (std::size_t at = words.find(' '); at != std::string::npos; at = words.find(' ', at + 2)) {
        words.replace(at, 1, ", ");
    }
    return words;
}

} // namespace

// Finds the command, reads the rest into the settings, checks how they go together, counts the
// files and only then runs the command. Everything refused before the run ends with status 2, a
// failed run with status 1, and success or a request for help with 0.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage_error("no command given");
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    const CommandRow* command = nullptr;
    for (const CommandRow& row : command_table()) {
        if (args[0] == row.name) {
            command = &row;
        }
    }
    if (command == nullptr) {
        return usage_error("unknown command " + std::string(args[0]));
    }
    Settings settings;
    // An option may move i onto its value, so one round can use up two arguments.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Help is honoured wherever an option could stand, but errors in earlier arguments are
        // reported first. As the value of an option the word is swallowed by that option and never
        // gets here.
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        // Only a double dash marks an option: an argument such as -x is taken as a file name.
        if (!args[i].starts_with("--")) {
            settings.files.emplace_back(args[i]);
            continue;
        }
        const OptionRow* option = nullptr;
        for (const OptionRow& row : option_table()) {
            if (args[i] == row.name) {
                option = &row;
            }
        }
        if (option == nullptr) {
            return usage_error("unknown option " + std::string(args[i]));
        }
        // An option that exists but belongs elsewhere is told apart from an unknown one, and the
        // message lists the commands that take it.
        if (!takes(*option, command->name)) {
            std::string message =
                std::string(option->name) + " goes with " + commands_taking(*option);
            return usage_error(message);
        }
        // conflict looks options up by these names, so they are spelled as in the table, dashes
        // included.
        settings.given.insert(option->name);
        if (!option->take(Args{args, i}, settings)) {
            return 2;
        }
    }
    // Comes before the files are counted, so that a wrong mix of options is reported as such and
    // not as a wrong number of files.
    if (const auto problem = conflict(command->name, settings)) {
        return usage_error(*problem);
    }
    // unsheet's --frames OUT stands for its folder.
    const std::size_t files = settings.files.size() + (settings.frames_file.empty() ? 0 : 1);
    // "unsheet SHEET.png OUTDIR" and "unsheet SHEET.png --frames OUT" both count 2; a folder
    // together with --frames makes 3 and is refused.
    if (files < command->least_files || files > command->most_files) {
        return usage_error(std::string("expected ") + command->files_expected);
    }
    std::string error;
    // Only running out of memory is caught here. Other failures come back as false with a message;
    // the exception unwinds the command's local objects before the handler runs.
    try {
        if (!command->run(settings, error)) {
            std::fprintf(stderr, "pixmora-png: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::bad_alloc&) {
        // What was begun is undone on the way here: nothing is written.
        std::fprintf(stderr, "pixmora-png: %s: out of memory; nothing was written\n",
                     command->name);
        return 1;
    }
    return 0;
}
