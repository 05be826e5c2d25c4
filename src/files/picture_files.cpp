// Saving and loading the picture. A save writes the picture in memory
// column by column; a load changes it value by value, each changed pixel
// repainted in both views as it is read.
#include "files/picture_files.h"

#include "canvas/editor_screen.h"
#include "canvas/edits.h"
#include "canvas/layout.h"
#include "canvas/picture.h"
#include "files/file_name_field.h"
#include "files/picture_codec.h"
#include "files/picture_title.h"
#include "files/rescue.h"
#include "platform/disk.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/process.h"
#include "platform/text_rules.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pixmora {
namespace {

using L = ScreenLayout;

constexpr int kTextSpaceX = L::prompt_x;
constexpr int kTextSpaceY = L::prompt_y;
constexpr int kScreenColour = L::screen_background;
constexpr int kPromptColour = 43;
constexpr int kFieldX0 = 255;
constexpr int kFieldTextColour = 31;
constexpr int kProgressX = L::progress_x;
constexpr int kProgressY = L::progress_y;
constexpr int kProgressColour = L::progress_colour;
constexpr int kStripX = L::file_name_strip_x;
constexpr int kStripY = L::file_name_strip_y;

const std::string kPromptBlank(78, ' ');
const std::string kProgressBlank(L::progress_blank_length, ' ');
const std::string kStripBlank(50, ' ');

// The picture reader takes the file in the pieces it comes in.
std::span<const std::uint8_t> refill_from_file(void* context) {
    return file_read_some(*static_cast<const FileHandle*>(context));
}

// Draws the prompt, takes a name in the field and blanks the row again;
// true when a name was entered.
bool ask_for_name(std::string_view prompt) {
    draw_prompt(kPromptColour, prompt);
    enter_file_name(kFieldX0, kTextSpaceY, kFieldTextColour, kScreenColour);
    draw_prompt(kPromptColour, kPromptBlank);
    return !picture_file_name.empty();
}

void show_progress(std::string_view label, int column) {
    std::string text(label);
    append_number_text(text, column);
    text += '%';
    draw_text(kDrawReplace, kProgressColour, kScreenColour, text, kProgressX, kProgressY);
}

void blank_progress() {
    draw_text(kDrawReplace, kProgressColour, kScreenColour, kProgressBlank, kProgressX, kProgressY);
}

void show_name_strip() {
    draw_text_down(kDrawReplace, kPromptColour, kScreenColour, kStripBlank, kStripX, kStripY);
    draw_text_down(kDrawReplace, kPromptColour, kScreenColour, picture_file_name, kStripX, kStripY);
}

// Load's steps once the name is entered: the file picture_file_name names
// read into the picture and both views, then the name shown.
void read_named_file() {
    FileHandle file = file_open_input(picture_file_name);
    PictureReader reader;
    reader.refill = refill_from_file;
    reader.context = &file;

    // Until the last value is read the picture is a mix of two; should the
    // program end meanwhile, the old one is kept.
    rescue_hold_current_picture();
    begin_picture_change();
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            const PictureValue read = read_picture_value(reader);
            if (read.error) {
                raise_error(*read.error);
            }
            paint_picture_pixel(c, r, read.value);
        }
        show_progress("Percent Loaded : ", c);
        keep_alive();
    }
    rescue_release();
    end_picture_change();
    picture_loaded();
    blank_progress();
    file_close(file);
    remember_file_name();
    show_name_strip();
    mouse_show();
}

} // namespace

void save_picture() {
    const ModalAction modal;
    mouse_hide();
    if (!ask_for_name("[Save] Please enter file name :")) {
        mouse_show();
        return;
    }
    const FileHandle file = file_open_output(picture_file_name);
    const PicturePixels& picture = current_picture();
    std::string column_text;
    for (int c = 0; c < kPictureColumns; ++c) {
        column_text.clear();
        for (int r = 0; r < kPictureRows; ++r) {
            append_picture_record(column_text, pixel_of(picture, c, r));
        }
        file_write_text(file, column_text);
        show_progress("Percent Saved : ", c);
        keep_alive();
    }
    blank_progress();
    file_close(file);
    picture_saved(picture);
    remember_file_name();
    show_name_strip();
    mouse_show();
}

void load_picture() {
    const ModalAction modal;
    mouse_hide();
    draw_prompt(kPromptColour, "Press [Y] to save current picture");
    std::string key;
    while (key.empty()) {
        key = poll_key();
    }
    // Drawn in the screen colour on itself, the text leaves its whole box
    // blank.
    draw_text(kDrawReplace, kScreenColour, kScreenColour, "press [Y] to save current picture",
              kTextSpaceX, kTextSpaceY);
    if (answers_yes(key)) {
        save_picture();
    }
    mouse_hide();
    if (!ask_for_name("[Load] Please enter file name :")) {
        mouse_show();
        return;
    }
    read_named_file();
}

void load_named_picture(std::string_view name) {
    picture_file_name = name;
    mouse_hide();
    read_named_file();
}

} // namespace pixmora
