/*
 * Turns the default palette into the text of a palette file, and palette files back into lists of
 * colours. Writing picks the format from the path's ending, builds the whole text in memory and
 * hands it to write_output in one piece. Reading loads the whole file and leaves the choice of
 * format to parse_palette_text, so the path's ending plays no part there.
 */
#include "palette_files.h"

#include "colour_match.h"
#include "files/palette_text.h"
#include "picture_io.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace pixmora::png {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for most negative values, which
// a plain char can hold for non-ASCII bytes of a path.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::optional<PaletteFormat> palette_format_of(const std::string& path) {
    const std::string name = lower(path);
    static constexpr std::pair<const char*, PaletteFormat> kEndings[] = {
        {".gpl", PaletteFormat::Gpl}, {".pal", PaletteFormat::Pal}, {".hex", PaletteFormat::Hex}};
    for (const auto& [ending, format] : kEndings) {
        if (name.ends_with(ending)) {
            return format;
        }
    }
    return std::nullopt;
}

std::string palette_file_text(const Palette& palette, PaletteFormat format) {
    std::string text;
    // The longest line, "255 255 255", a tab, "Colour 255 (not offered)" and a line feed, takes 37
    // characters and fits with room to spare.
    char line[96] = {};
    if (format == PaletteFormat::Gpl) {
        text = "GIMP Palette\nName: PIXMORA\nColumns: 16\n"
               "# The PIXMORA palette strip offers colours 0 to 247; 248 to 255 are not offered.\n";
    } else if (format == PaletteFormat::Pal) {
        // The third line gives the number of colours as a fixed 256, so it is right only for a
        // palette of that size.
        text = "JASC-PAL\r\n0100\r\n256\r\n";
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Colour c = palette[i];
        if (format == PaletteFormat::Gpl) {
            std::snprintf(line, sizeof line, "%3d %3d %3d\tColour %zu%s\n", c.r, c.g, c.b, i,
                          i < std::size_t(kOfferedColours) ? "" : " (not offered)");
        } else if (format == PaletteFormat::Pal) {
            std::snprintf(line, sizeof line, "%d %d %d\r\n", c.r, c.g, c.b);
        } else {
            std::snprintf(line, sizeof line, "%02x%02x%02x\n", c.r, c.g, c.b);
        }
        text += line;
    }
    return text;
}

bool parse_palette_file(std::string_view text, std::vector<Colour>& colours, std::string& error) {
    std::vector<Rgb> read;
    const bool ok = parse_palette_text(text, read, error);
    // Whatever the parser left in read is passed on even after a failure, so colours counts only
    // when the result is true.
    colours.clear();
    for (const Rgb& c : read) {
        colours.push_back({c.r, c.g, c.b});
    }
    return ok;
}

bool write_palette_file(const std::string& path, std::string& error) {
    const std::optional<PaletteFormat> format = palette_format_of(path);
    if (!format) {
        error = path + ": the name must end in .gpl, .pal or .hex";
        return false;
    }
    return write_output(path, palette_file_text(default_palette(), *format), {}, error);
}

bool read_palette_file(const std::string& path, std::vector<Colour>& colours,
                       FileIdentity& identity, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(path, bytes, identity, error)) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!parse_palette_file(text, colours, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace pixmora::png
