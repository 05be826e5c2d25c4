// pixmora-png: picture files to and from PNG.
#include "png_tool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printed to stdout when help is asked for and to stderr after a usage error. The ranges named
// here repeat the limits passed to option_number in main, so the two have to change together.
constexpr const char* kUsage =
    "Usage:\n"
    "  pixmora-png export PICTURE OUT.png [--scale N] [--transparent I]\n"
    "  pixmora-png import IN.png PICTURE [--nearest] [--transparent I]\n"
    "\n"
    "export  writes the picture file PICTURE as an indexed PNG of 100x75 pixels in the\n"
    "        default VGA palette (all 256 entries, in index order); --scale N (1 to 16)\n"
    "        repeats every pixel N x N times; --transparent I (0 to 255) adds a tRNS\n"
    "        chunk that makes colour I fully transparent.\n"
    "import  reads a PNG of 100x75 pixels, or an exact N-times enlargement of one up to\n"
    "        64 times (6400x4800), and writes it as the picture file PICTURE. An indexed\n"
    "        PNG in the VGA palette keeps its indices; any other colour must be a palette\n"
    "        colour (the lowest index with that colour is taken) unless --nearest maps it\n"
    "        to the nearest palette colour.\n"
    "        Fully transparent pixels become colour 0, or colour I with --transparent I.\n"
    "\n"
    "The output file is replaced only when the whole conversion succeeded.\n";

// Returns the exit status so that main can report and leave in one statement. Status 2 means a
// wrong command line, 1 a conversion that failed.
int usage_error(const std::string& message) {
    std::fprintf(stderr, "pixmora-png: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// The number after option args[i] (which then moves past it), from low
// to high; empty, with the usage error printed, when there is none or it
// does not fit.
std::optional<long> option_number(const std::vector<std::string_view>& args, std::size_t& i,
                                  long low, long high, const std::string& what) {
    // Put together before i moves on, while args[i] is still the option's own name.
    const std::string needs = std::string(args[i]) + " needs " + what + " from " +
                              std::to_string(low) + " to " + std::to_string(high);
    if (i + 1 >= args.size()) {
        usage_error(needs);
        return std::nullopt;
    }
    // Moving i here makes the caller's loop continue after the value. Whatever follows the option
    // is taken as its value, even another option, which then fails as a number.
    const std::string value(args[++i]);
    char* end = nullptr;
    const long parsed = std::strtol(value.c_str(), &end, 10);
    // The empty check is needed because strtol turns an empty text into 0 with end at its
    // terminator, which --transparent would accept. \"12x\" stops at the x and is refused; a
    // number too large for long comes back as the largest or smallest long, which the range check
    // refuses.
    if (value.empty() || *end != '\0' || parsed < low || parsed > high) {
        usage_error(needs + ", not \"" + value + "\"");
        return std::nullopt;
    }
    return parsed;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage_error("no command given");
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::vector<std::string_view> positional;
    int scale = 1;
    bool nearest = false;
    // Kept apart from scale, whose default 1 looks the same as an explicit --scale 1; import
    // refuses the option in either case.
    bool scale_given = false;
    pixmora::png::TransparentIndex transparent;
    // Starts after the command word. Options and file names may be mixed in any order, and when an
    // option is repeated its last value counts.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--scale") {
            const std::optional<long> parsed = option_number(args, i, 1, 16, "a number");
            if (!parsed) {
                return 2;
            }
            scale = static_cast<int>(*parsed);
            scale_given = true;
        } else if (args[i] == "--transparent") {
            const std::optional<long> parsed = option_number(args, i, 0, 255, "a colour index");
            if (!parsed) {
                return 2;
            }
            transparent = static_cast<std::uint8_t>(*parsed);
        } else if (args[i] == "--nearest") {
            nearest = true;
        } else if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (args[i].starts_with("--")) {
            // Only names with two dashes are refused here; apart from -h, a word with a single
            // dash is taken as a file name.
            return usage_error("unknown option " + std::string(args[i]));
        } else {
            positional.push_back(args[i]);
        }
    }
    // Checked before the command word is, so an unknown command with one file name gets this
    // message and not the one about the command.
    if (positional.size() != 2) {
        return usage_error("expected two file names");
    }
    std::string error;
    bool ok = false;
    if (args[0] == "export") {
        if (nearest) {
            return usage_error("--nearest goes with import");
        }
        // Both commands take the input first and the output second: here the picture comes first,
        // for import the PNG does.
        ok = pixmora::png::export_picture(std::string(positional[0]), std::string(positional[1]),
                                          scale, error, transparent);
    } else if (args[0] == "import") {
        if (scale_given) {
            return usage_error("--scale goes with export; import finds the scale itself");
        }
        ok = pixmora::png::import_picture(std::string(positional[0]), std::string(positional[1]),
                                          nearest, error, transparent);
    } else {
        return usage_error("unknown command " + std::string(args[0]));
    }
    if (!ok) {
        // The command line was well formed at this point, so the reason is printed without the
        // usage text.
        std::fprintf(stderr, "pixmora-png: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
