// The settings file is small and whole or ignored: a file this version
// does not fully understand is never half applied.
#include "files/settings.h"

#include "platform/disk.h"

#include <optional>
#include <string_view>

namespace pixmora {
namespace {

constexpr std::string_view kFileName = "settings";
constexpr std::size_t kLongestFile = 4096;
constexpr std::string_view kCellGrid = "cell-grid";
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";
constexpr std::string_view kHeader = "# PIXMORA settings, written by the editor\n";

std::string settings_path() {
    const std::string folder = settings_folder();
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

// The settings a file's text holds, or nothing when one of its lines is
// not a comment, blank, or a setting this version knows.
std::optional<Settings> parse(std::string_view text) {
    Settings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != kCellGrid) {
            return std::nullopt;
        }
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (value != kOn && value != kOff) {
            return std::nullopt;
        }
        settings.cell_grid = value == kOn;
    }
    return settings;
}

std::string text_of(const Settings& settings) {
    std::string text(kHeader);
    text += kCellGrid;
    text += " = ";
    text += settings.cell_grid ? kOn : kOff;
    text += '\n';
    return text;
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
    const std::optional<std::string> text = read_small_file(path, kLongestFile);
    if (!text) {
        return {};
    }
    return parse(*text).value_or(Settings{});
}

void keep_settings(const Settings& settings) {
    const std::string folder = settings_folder();
    if (folder.empty() || !make_folder_path(folder)) {
        return;
    }
    write_file_atomically(settings_path(), text_of(settings));
}

} // namespace pixmora
