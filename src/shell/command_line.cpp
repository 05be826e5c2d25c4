// What the program is started with: --help and --version, which end it
// before the window opens, or the name of a picture to open the editor
// with. With no arguments the program starts as it always has.
#include "canvas/layout.h"
#include "files/palette_text.h"
#include "files/picture_files.h"
#include "platform/disk.h"
#include "platform/indexed_picture.h"
#include "platform/process.h"
#include "shell/shell.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

// Turns the argument list into StartOptions, or ends the program with a text on the way.
// take_arguments reads from left to right; --help and --version act as soon as they are reached,
// while the checks that need several arguments together wait until the list is done. Whatever is
// wrong goes through usage_error, which does not return, so the code after a check can rely on
// what was checked.
constexpr std::string_view kUsage = "Usage: pixmora [NAME]\n"
                                    "       pixmora --new WxH [--palette FILE] NAME.PNG\n"
                                    "       pixmora --help | --version";

// After the first line, which names the pictures' size.
constexpr std::string_view kHelp =
    " sprites in 256 colours in a window, working in the current\n"
    "folder, which holds the font file VUZAZU.FNT.\n"
    "\n"
    "NAME  a picture file to start with, loaded as Load loads it: letters a to z\n"
    "      count as capitals, \\ or / separate folders, and each part is matched\n"
    "      ignoring case. A file that cannot be loaded ends the program on its\n"
    "      error screen, as Load does. A NAME ending in .PNG is a PNG picture of\n"
    "      1x1 to 256x256 pixels in a palette of its own; one that cannot be loaded\n"
    "      is refused with a message, and the editor starts with a blank picture.\n"
    "--new WxH  start with a new blank PNG picture of W x H pixels (1 to 256 each),\n"
    "      to be saved as NAME.PNG, a name no file has yet; in the VGA colours, or\n"
    "      in those of --palette FILE (.gpl, .pal or .hex).\n"
    "--help     show this text and end\n"
    "--version  show the version and end\n"
    "\n"
    "pixmora-start [FOLDER | FILE] starts it in a folder of pictures; see pixmora(1).";

// Prints a text of several lines, one line at a time.
void print_lines(void (*print_line)(std::string_view), std::string_view text) {
    std::size_t at = 0;
    // The <= lets the piece after the last newline be printed too: "a\nb" gives two lines, and an
    // empty text gives one empty line. A text that ended in a newline would print an extra empty
    // line.
    while (at <= text.size()) {
        // Without the min, a missing newline would leave end at npos, and end + 1 would wrap round
        // to 0 and start the text again.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        print_line(text.substr(at, end - at));
        at = end + 1;
    }
}

// One line that names what was wrong, and where the whole text is.
[[noreturn]] void usage_error(const std::string& why) {
    print_error_line("pixmora: " + why);
    print_error_line("Try 'pixmora --help'.");
    // Status 2 sets a wrong command line apart from the 0 of --help and --version.
    exit_program(2);
}

// The name as the field would have taken it typed: letters in capitals.
std::string as_typed(std::string_view name) {
    std::string typed(name);
    for (char& c : typed) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return typed;
}

// "WxH" with each side 1 to 256.
std::optional<StartOptions::NewPicture> size_of(const std::string& text) {
    // Splits at the first x only, so in "16x16x2" the height is "16x2", which the digit check
    // refuses.
    const std::size_t x = text.find_first_of("xX");
    const auto side = [](const std::string& digits) {
        // Must come before stoi, which throws on text without a number and on overflow. Three
        // digits are enough for the range, so "0016" is refused while "016" counts as 16; a sign
        // or a blank is refused too.
        const bool number = !digits.empty() && digits.size() <= 3 &&
                            digits.find_first_not_of("0123456789") == std::string::npos;
        const int value = number ? std::stoi(digits) : 0;
        // 0 can stand for a refused side because it is outside the range itself.
        return value >= 1 && value <= kMaxIndexedSide ? value : 0;
    };
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const int width = side(text.substr(0, x));
    const int height = side(text.substr(x + 1));
    if (width == 0 || height == 0) {
        return std::nullopt;
    }
    // The colours stay empty here; take_arguments fills them if a palette file was named.
    return StartOptions::NewPicture{width, height, {}};
}

// The colours of a palette file named at the start.
std::vector<Rgb> palette_colours(const std::string& name) {
    constexpr std::size_t kLongestPaletteFile = 1024 * 1024;
    const WholeFile file = read_whole_named_file(name, kLongestPaletteFile);
    if (file.error || file.too_long) {
        usage_error("--palette " + name + ": cannot be read");
    }
    std::vector<Rgb> colours;
    std::string why;
    if (!parse_palette_text(file.bytes, colours, why)) {
        usage_error("--palette " + name + ": " + why);
    }
    return colours;
}

// What --new asks for, checked: a name of a PNG picture that no file has.
void check_new_picture(const StartOptions& options) {
    if (options.start_picture.empty() || !is_png_name(options.start_picture)) {
        usage_error("--new makes a PNG picture: its name ends in .PNG");
    }
    // Reads with a limit of 0 because only the file's existence matters. Either too_long or a read
    // without error counts as an existing file.
    const WholeFile existing = read_whole_named_file(options.start_picture, 0);
    if (existing.too_long || !existing.error) {
        usage_error(options.start_picture + " exists; --new starts a picture of a new name");
    }
}

} // namespace

StartOptions take_arguments(const std::vector<std::string>& arguments) {
    StartOptions options;
    bool options_end = false;
    bool named = false;
    std::string palette_file;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Makes sure a value follows before ++i steps onto it below. That value is taken as it
        // stands, even if it looks like an option.
        const bool valued = !options_end && (argument == "--new" || argument == "--palette");
        if (valued && i + 1 == arguments.size()) {
            usage_error(argument + " needs a value");
        }
        if (!options_end && argument == "--new") {
            options.new_picture = size_of(arguments[++i]);
            if (!options.new_picture) {
                usage_error("--new needs WxH, each side 1 to 256, not \"" + arguments[i] + "\"");
            }
            continue;
        }
        if (!options_end && argument == "--palette") {
            palette_file = as_typed(arguments[++i]);
            continue;
        }
        if (!options_end && argument == "--help") {
            print_lines(print_output_line, kUsage);
            print_output_line("");
            // kHelp begins with a blank because it continues this line after the picture size.
            print_lines(print_output_line,
                        "Edits " + std::to_string(ScreenLayout::picture_columns) + "x" +
                            std::to_string(ScreenLayout::picture_rows) + std::string(kHelp));
            exit_program(0);
        }
        if (!options_end && argument == "--version") {
            print_output_line("pixmora " PIXMORA_VERSION);
            exit_program(0);
        }
        if (!options_end && argument == "--") {
            // From here on a leading hyphen no longer marks an option, so a name such as "-A.PNG"
            // can be given.
            options_end = true;
            continue;
        }
        // Comes after the known options, so only unknown ones get here; a lone "-" is refused as
        // well.
        if (!options_end && argument.starts_with('-')) {
            usage_error("unknown option " + argument);
        }
        if (argument.empty()) {
            usage_error("the picture's name is empty");
        }
        if (named) {
            usage_error("one picture at a time, not " + argument + " as well");
        }
        options.start_picture = as_typed(argument);
        named = true;
    }
    // Waits for the end of the list so that --palette may stand before or after --new.
    if (!palette_file.empty() && !options.new_picture) {
        usage_error("--palette goes with --new");
    }
    if (options.new_picture) {
        // The name is checked before the palette file is read, so with both wrong the message is
        // about the name.
        check_new_picture(options);
        if (!palette_file.empty()) {
            options.new_picture->colours = palette_colours(palette_file);
        }
    }
    return options;
}

} // namespace pixmora
