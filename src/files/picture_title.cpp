// The title follows the document: its file's name, and the mark while the
// history's picture differs from the one that file holds, so an undo back
// to that picture takes the mark away again.
#include "files/picture_title.h"

#include "platform/window_title.h"

#include <string_view>

namespace pixmora {
namespace {

constexpr std::string_view kProgramName = "PIXMORA";
constexpr std::string_view kNameSeparator = " \u2014 ";
constexpr std::string_view kChangedMark = " *";

} // namespace

void start_picture_title(PictureTitle& title) {
    title = PictureTitle{};
    title.shown = kProgramName;
    set_window_title(title.shown);
}

void show_picture_title(PictureTitle& title, const Document& document,
                        std::optional<Cell> pointer_cell) {
    const History& history = document.history;
    if (title.valid && title.serial == history.serial() && title.naming == document.naming &&
        title.cell == pointer_cell) {
        return;
    }
    std::string text(kProgramName);
    if (document.file_open) {
        text += kNameSeparator;
        text += document.file_name;
        if (document.changed_since_saved()) {
            text += kChangedMark;
        }
    }
    if (pointer_cell) {
        text += kNameSeparator;
        text += std::to_string(pointer_cell->c);
        text += ',';
        text += std::to_string(pointer_cell->r);
    }
    title.valid = true;
    title.serial = history.serial();
    title.naming = document.naming;
    title.cell = pointer_cell;
    if (text != title.shown) {
        title.shown = text;
        set_window_title(title.shown);
    }
}

} // namespace pixmora
