// What the program is started with: --help and --version, which end it
// before the window opens, or the name of a picture to open the editor
// with. With no arguments the program starts as it always has.
#include "canvas/layout.h"
#include "platform/process.h"
#include "shell/shell.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

constexpr std::string_view kUsage = "Usage: pixmora [NAME]\n"
                                    "       pixmora --help | --version";

// After the first line, which names the pictures' size.
constexpr std::string_view kHelp =
    " sprites in 256 colours in a window, working in the current\n"
    "folder, which holds the font file VUZAZU.FNT.\n"
    "\n"
    "NAME  a picture file to start with, loaded as Load loads it: letters a to z\n"
    "      count as capitals, \\ or / separate folders, and each part is matched\n"
    "      ignoring case. A file that cannot be loaded ends the program on its\n"
    "      error screen, as Load does.\n"
    "--help     show this text and end\n"
    "--version  show the version and end\n"
    "\n"
    "pixmora-start [FOLDER | FILE] starts it in a folder of pictures; see pixmora(1).";

// Prints a text of several lines, one line at a time.
void print_lines(void (*print_line)(std::string_view), std::string_view text) {
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        print_line(text.substr(at, end - at));
        at = end + 1;
    }
}

// One line that names what was wrong, and where the whole text is.
[[noreturn]] void usage_error(const std::string& why) {
    print_error_line("pixmora: " + why);
    print_error_line("Try 'pixmora --help'.");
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

} // namespace

StartOptions take_arguments(const std::vector<std::string>& arguments) {
    StartOptions options;
    bool options_end = false;
    bool named = false;
    for (const std::string& argument : arguments) {
        if (!options_end && argument == "--help") {
            print_lines(print_output_line, kUsage);
            print_output_line("");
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
            options_end = true;
            continue;
        }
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
    return options;
}

} // namespace pixmora
