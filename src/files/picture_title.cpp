// The title follows the document: its file's name, and the mark while the
// history's frames differ from those that file holds, so an undo back to
// them takes the mark away again. Whether they differ is looked at only
// when the frames or the name have changed.
#include "files/picture_title.h"

#include "platform/window_title.h"

#include <string_view>

namespace pixmora {
namespace {

constexpr std::string_view kProgramName = "PIXMORA";
constexpr std::string_view kPartSeparator = " \u2014 ";
constexpr std::string_view kChangedMark = " *";

std::string& part(TitleParts& parts, TitlePart which) {
    return parts[static_cast<std::size_t>(which)];
}

std::string name_part(const Document& document) {
    if (!document.file_open) {
        return {};
    }
    std::string text = document.file_name;
    if (document.changed_since_saved()) {
        text += kChangedMark;
    }
    return text;
}

std::string frame_part(const Document& document, bool duration) {
    if (duration) {
        return std::to_string(document.frame_duration_ms) + " ms";
    }
    if (document.frame_count() == 1) {
        return {};
    }
    return std::to_string(document.frame + 1) + "/" + std::to_string(document.frame_count());
}

std::string cell_part(const std::optional<Cell>& cell) {
    if (!cell) {
        return {};
    }
    return std::to_string(cell->c) + "," + std::to_string(cell->r);
}

} // namespace

std::string title_text(const TitleParts& parts) {
    std::string text(kProgramName);
    for (const std::string& each : parts) {
        if (!each.empty()) {
            text += kPartSeparator;
            text += each;
        }
    }
    return text;
}

void start_picture_title(PictureTitle& title) {
    title = PictureTitle{};
    title.shown = kProgramName;
    set_window_title(title.shown);
}

void show_picture_title(PictureTitle& title, const Document& document, const TitleView& view) {
    const History& history = document.history;
    if (!title.valid || title.serial != history.serial() || title.naming != document.naming) {
        title.name = name_part(document);
        title.valid = true;
        title.serial = history.serial();
        title.naming = document.naming;
    }
    TitleParts parts;
    part(parts, TitlePart::Name) = title.name;
    part(parts, TitlePart::Frame) = frame_part(document, view.duration);
    part(parts, TitlePart::Cell) = cell_part(view.cell);
    std::string text = title_text(parts);
    if (text != title.shown) {
        title.shown = std::move(text);
        set_window_title(title.shown);
    }
}

} // namespace pixmora
