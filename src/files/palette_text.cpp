/*
 * Turns the text of a palette file into a list of colours, or into a message that says why it
 * cannot. parse_palette_text drops a leading byte-order mark, cuts the text into lines and lets
 * the first line choose one of three parsers. Each parser appends to the same list, which is
 * emptied beforehand, and stops at the first line it cannot accept. The lines are views into the
 * caller's text, so that text must outlive the call. After a failure the list may still hold the
 * colours read before the bad line.
 */
#include "files/palette_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pixmora {
namespace {

constexpr std::size_t kMaxColours = 256;

// The lines of text without their line ends (LF or CR LF).
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Text that ends in a line end gives no extra empty line, because nothing is left once that
    // line end is removed; empty lines in between are kept, so an index still matches its line in
    // the file.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The cast matters: std::isspace is undefined for negative values, which a plain char above 127
// can be.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

std::string line_error(std::size_t line, const std::string& what) {
    // Callers count lines from 0, the message from 1.
    return "line " + std::to_string(line + 1) + ": " + what;
}

// Three numbers 0 to 255 at the start of line, separated by blanks; the
// rest (a .gpl colour's name) may follow after a blank.
bool parse_rgb(std::string_view line, Rgb& colour) {
    int values[3] = {};
    for (int& value : values) {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        std::size_t digits = 0;
        // Looking at up to four digits is enough to tell "1234" from "123" and refuse it, and it
        // leaves std::stoi three digits at most, so it cannot overflow.
        while (digits < line.size() && digits < 4 &&
               std::isdigit(static_cast<unsigned char>(line[digits]))) {
            ++digits;
        }
        if (digits == 0 || digits > 3) {
            return false;
        }
        value = std::stoi(std::string(line.substr(0, digits)));
        line.remove_prefix(digits);
        // A number must end at a blank or at the line's end: "12,5,7" fails at the first comma,
        // and "256 0 0" fails on its range.
        if (value > 255 || (!line.empty() && line.front() != ' ' && line.front() != '\t')) {
            return false;
        }
    }
    colour = Rgb{std::uint8_t(values[0]), std::uint8_t(values[1]), std::uint8_t(values[2])};
    return true;
}

bool add_colour(std::vector<Rgb>& colours, Rgb c, std::size_t line, std::string& error) {
    if (colours.size() == kMaxColours) {
        error = line_error(line, "more than 256 colours");
        return false;
    }
    colours.push_back(c);
    return true;
}

bool parse_gpl(const std::vector<std::string_view>& lines, std::vector<Rgb>& colours,
               std::string& error) {
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = trimmed(lines[n]);
        if (line.empty() || line.front() == '#' || line.starts_with("Name:") ||
            line.starts_with("Columns:")) {
            continue;
        }
        Rgb c;
        if (!parse_rgb(line, c)) {
            error = line_error(n, "expected red, green and blue from 0 to 255");
            return false;
        }
        // GIMP palettes may hold any number of colours; only the first of
        // them can stand for the editor's.
        if (colours.size() < kMaxColours) {
            // Lines past the limit are still parsed above, so a malformed one fails the whole file
            // even though its colour would be dropped.
            colours.push_back(c);
        }
    }
    return true;
}

bool parse_pal(const std::vector<std::string_view>& lines, std::vector<Rgb>& colours,
               std::string& error) {
    if (lines.size() < 3 || trimmed(lines[1]) != "0100") {
        error = line_error(1, "a JASC palette has version 0100 here");
        return false;
    }
    const std::string_view count_text = trimmed(lines[2]);
    const bool numeric = !count_text.empty() && count_text.size() <= 3 &&
                         std::all_of(count_text.begin(), count_text.end(), [](char c) {
                             return std::isdigit(static_cast<unsigned char>(c));
                         });
    // Text that is not a number becomes 0, which the range check below refuses along with a real 0
    // or 257.
    const int count = numeric ? std::stoi(std::string(count_text)) : 0;
    if (count < 1 || count > 256) {
        error = line_error(2, "the number of colours must be 1 to 256");
        return false;
    }
    for (std::size_t n = 3; n < lines.size(); ++n) {
        const std::string_view line = trimmed(lines[n]);
        // Blank lines are accepted only once all announced colours are in; an earlier one goes on
        // to parse_rgb and fails there.
        if (line.empty() && colours.size() == std::size_t(count)) {
            continue;
        }
        Rgb c;
        if (colours.size() == std::size_t(count)) {
            error = line_error(n, "more colours than the " + std::to_string(count) + " announced");
            return false;
        }
        if (!parse_rgb(line, c)) {
            error = line_error(n, "expected red, green and blue from 0 to 255");
            return false;
        }
        colours.push_back(c);
    }
    if (colours.size() != std::size_t(count)) {
        error = "the file announces " + std::to_string(count) + " colours but holds " +
                std::to_string(colours.size());
        return false;
    }
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool parse_hex(const std::vector<std::string_view>& lines, std::vector<Rgb>& colours,
               std::string& error) {
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string_view line = trimmed(lines[n]);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '#') {
            line.remove_prefix(1);
        }
        int v[6] = {};
        // The length is settled first, so the loop never indexes past the line.
        bool ok = line.size() == 6;
        for (std::size_t i = 0; ok && i < 6; ++i) {
            v[i] = hex_digit(line[i]);
            ok = v[i] >= 0;
        }
        if (!ok) {
            error = line_error(n, "expected a colour as six hexadecimal digits (RRGGBB)");
            return false;
        }
        // Two digits make one byte: "FF8000" gives 15 * 16 + 15 = 255, then 8 * 16 + 0 = 128, then
        // 0.
        const Rgb c{std::uint8_t(v[0] * 16 + v[1]), std::uint8_t(v[2] * 16 + v[3]),
                    std::uint8_t(v[4] * 16 + v[5])};
        if (!add_colour(colours, c, n, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool parse_palette_text(std::string_view text, std::vector<Rgb>& colours, std::string& error) {
    colours.clear();
    // A byte-order mark, as editors on Windows start UTF-8 text.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::vector<std::string_view> lines = split_lines(text);
    const std::string_view first = lines.empty() ? std::string_view() : trimmed(lines[0]);
    bool ok = false;
    if (first == "GIMP Palette") {
        ok = parse_gpl(lines, colours, error);
    } else if (first == "JASC-PAL") {
        ok = parse_pal(lines, colours, error);
    } else {
        ok = parse_hex(lines, colours, error);
    }
    // Reached by an empty or blank text, which parse_hex accepts, and by a GIMP heading with no
    // colours under it.
    if (ok && colours.empty()) {
        error = "the file holds no colours";
        ok = false;
    }
    return ok;
}

} // namespace pixmora
