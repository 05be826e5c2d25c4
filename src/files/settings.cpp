// The settings file is small and written by hand as well as by the
// editor: the lines this version understands are applied, and every other
// line (a comment, a newer version's setting) is kept as it was when the
// file is written again. Only a regular file is read, and only one of the
// user's own replaced: a link, a FIFO, a device or a folder under its name
// is left alone, and nothing on the way waits.
#include "files/settings.h"

#include "platform/disk.h"

#include <array>
#include <cerrno>
#include <optional>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pixmora {
namespace {

constexpr std::string_view kFileName = "settings";
constexpr std::size_t kLongestFile = 4096;
constexpr std::string_view kHeader = "# PIXMORA settings, written by the editor\n";

// A setting this version knows: its name, its values (the first is the
// default), and where the settings keep it.
struct Known {
    std::string_view name;
    std::span<const std::string_view> values;
    int (*get)(const Settings& settings);
    void (*set)(Settings& settings, int value);
};
constexpr std::array<std::string_view, 2> kOffOn{"off", "on"};
constexpr std::array<std::string_view, 3> kOnionValues{"off", "before", "before-after"};
constexpr std::array<Known, 2> kKnown{{
    {"cell-grid", kOffOn, [](const Settings& s) { return s.cell_grid ? 1 : 0; },
     [](Settings& s, int value) { s.cell_grid = value == 1; }},
    {"onion-skin", kOnionValues, [](const Settings& s) { return static_cast<int>(s.onion); },
     [](Settings& s, int value) { s.onion = static_cast<OnionMode>(value); }},
}};

std::string settings_path() {
    const std::string folder = settings_folder();
    // An empty folder gives an empty path, which read_settings takes as nowhere to read from.
    return folder.empty() ? folder : folder + "/" + std::string(kFileName);
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The lines of a file's text, each with its line end.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// A line that sets a known setting: which one, and to which value.
struct SettingLine {
    std::size_t known = 0;
    int value = 0;
};
std::optional<SettingLine> setting_of(std::string_view line) {
    line = trimmed(line.substr(0, line.find('\n')));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    for (std::size_t k = 0; k < kKnown.size(); ++k) {
        if (kKnown[k].name != name) {
            continue;
        }
        for (std::size_t v = 0; v < kKnown[k].values.size(); ++v) {
            if (kKnown[k].values[v] == value) {
                return SettingLine{k, static_cast<int>(v)};
            }
        }
    }
    return std::nullopt;
}

// The settings a file's text holds: the last line of each known setting
// counts, and the defaults stand for the others.
Settings parse(std::string_view text) {
    Settings settings;
    for (const std::string_view line : lines_of(text)) {
        if (const std::optional<SettingLine> setting = setting_of(line)) {
            kKnown[setting->known].set(settings, setting->value);
        }
    }
    return settings;
}

std::string setting_line(const Known& known, const Settings& settings) {
    std::string line(known.name);
    line += " = ";
    line += known.values[static_cast<std::size_t>(known.get(settings))];
    line += '\n';
    return line;
}

// The file's text with the settings in it: the first line of each known
// setting now says its value, its other lines go, and every other line
// stays as it was; a setting without a line gets one at the end unless it
// has its default.
std::string text_with(std::string_view old_text, const Settings& settings) {
    std::string text = old_text.empty() ? std::string(kHeader) : std::string();
    std::array<bool, kKnown.size()> written{};
    for (const std::string_view line : lines_of(old_text)) {
        const std::optional<SettingLine> setting = setting_of(line);
        if (!setting) {
            text += line;
        } else if (!written[setting->known]) {
            text += setting_line(kKnown[setting->known], settings);
            written[setting->known] = true;
        }
    }
    for (std::size_t k = 0; k < kKnown.size(); ++k) {
        if (!written[k] && kKnown[k].get(settings) != 0) {
            if (!text.empty() && text.back() != '\n') {
                text += '\n';
            }
            text += setting_line(kKnown[k], settings);
        }
    }
    return text;
}

// What is under the name of the settings file.
enum class FileKind { Missing, Ours, Other };
FileKind kind_of(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    }
    return S_ISREG(info.st_mode) && info.st_uid == geteuid() ? FileKind::Ours : FileKind::Other;
}

} // namespace

std::string settings_folder() {
    const std::string config_home = user_folder("XDG_CONFIG_HOME", ".config");
    return config_home.empty() ? config_home : config_home + "/pixmora";
}

Settings read_settings() {
    const std::string path = settings_path();
    if (path.empty()) {
        return {};
    }
    if (const std::optional<std::string> text = read_small_file(path, kLongestFile)) {
        return parse(*text);
    }
    return {};
}

void RunSettings::keep(const Settings& settings) {
    current_ = settings;
    const std::string folder = settings_folder();
    if (folder.empty() || !make_folder_path(folder)) {
        return;
    }
    const std::string path = settings_path();
    switch (kind_of(path)) {
    case FileKind::Missing:
        // Never in place of what appeared meanwhile.
        write_new_file(path, text_with({}, settings));
        return;
    case FileKind::Ours:
        // A file that cannot be read whole keeps lines that would be lost.
        if (const std::optional<std::string> old_text = read_small_file(path, kLongestFile)) {
            write_file_atomically(path, text_with(*old_text, settings));
        }
        return;
    case FileKind::Other:
        return;
    }
}

} // namespace pixmora
