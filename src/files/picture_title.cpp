// The title follows the history: the picture of the last save or load is
// kept, and the mark shows while the history's picture differs from it,
// so an undo back to that picture takes the mark away again.
#include "files/picture_title.h"

#include "files/file_name_field.h"
#include "platform/window_title.h"

#include <cstdint>
#include <string>

namespace pixmora {
namespace {

constexpr std::string_view kProgramName = "PIXMORA";
constexpr std::string_view kNameSeparator = " \u2014 ";
constexpr std::string_view kChangedMark = " *";

struct PictureTitle {
    bool named = false;
    std::string name;
    PicturePixels named_picture{};
    // What the title was made from last time, and what it says.
    std::uint64_t shown_serial = 0;
    std::optional<ZoomCell> shown_cell;
    bool shown_valid = false;
    std::string shown;
};
PictureTitle title;

void name_picture(const PicturePixels& picture) {
    title.named = true;
    title.name = picture_file_name;
    title.named_picture = picture;
    title.shown_valid = false;
}

} // namespace

void start_picture_title() {
    title = PictureTitle{};
    title.shown = kProgramName;
    set_window_title(title.shown);
}

void picture_saved(const PicturePixels& picture) {
    name_picture(picture);
}

void picture_loaded() {
    name_picture(history_picture());
}

void picture_renewed() {
    title.named = false;
    title.shown_valid = false;
}

void show_picture_title(std::optional<ZoomCell> pointer_cell) {
    if (title.shown_valid && title.shown_serial == history_serial() &&
        title.shown_cell == pointer_cell) {
        return;
    }
    std::string text(kProgramName);
    if (title.named) {
        text += kNameSeparator;
        text += title.name;
        if (history_picture() != title.named_picture) {
            text += kChangedMark;
        }
    }
    if (pointer_cell) {
        text += kNameSeparator;
        text += std::to_string(pointer_cell->c);
        text += ',';
        text += std::to_string(pointer_cell->r);
    }
    title.shown_serial = history_serial();
    title.shown_cell = pointer_cell;
    title.shown_valid = true;
    if (text != title.shown) {
        title.shown = text;
        set_window_title(title.shown);
    }
}

} // namespace pixmora
