// Saving and loading the picture, every frame of it. A save writes the
// frames in memory column by column; a load changes the frame shown into
// the file's first one value by value, each changed pixel repainted in
// both views as it is read, then reads the file's other whole frames.
#include "files/picture_files.h"

#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "canvas/layout.h"
#include "canvas/selection.h"
#include "files/file_name_field.h"
#include "files/picture_codec.h"
#include "platform/disk.h"
#include "platform/errors.h"
#include "platform/kit.h"
#include "platform/process.h"
#include "platform/text_rules.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

using L = ScreenLayout;

// The editor's picture is the picture a file holds.
static_assert(L::picture_columns == kPictureColumns && L::picture_rows == kPictureRows);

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

// Runs of blanks that erase the prompt row, the progress text and the
// name strip.
constexpr std::string_view kBlanks =
    "                                                                                ";
static_assert(kBlanks.size() >= 78);
constexpr std::string_view kPromptBlank = kBlanks.substr(0, 78);
constexpr std::string_view kProgressBlank = kBlanks.substr(0, L::progress_blank_length);
constexpr std::string_view kStripBlank = kBlanks.substr(0, 50);

// The picture reader takes the file in the pieces it comes in.
std::span<const std::uint8_t> refill_from_file(void* context) {
    return file_read_some(*static_cast<const FileHandle*>(context));
}

// Draws the prompt, takes a name in the field and blanks the row again:
// the name entered, or empty.
std::string ask_for_name(const Editor& editor, std::string_view prompt) {
    draw_prompt(kPromptColour, prompt);
    std::string name = enter_file_name(kFieldX0, kTextSpaceY, kFieldTextColour, kScreenColour,
                                       editor.document.file_name);
    draw_prompt(kPromptColour, kPromptBlank);
    return name;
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

void show_name_strip(std::string_view name) {
    draw_text_down(kDrawReplace, kPromptColour, kScreenColour, kStripBlank, kStripX, kStripY);
    draw_text_down(kDrawReplace, kPromptColour, kScreenColour, name, kStripX, kStripY);
}

// The frames after the first one that a reader standing after it finds:
// every whole frame, at most as many as a document holds.
std::vector<Image> read_later_frames(PictureReader& reader, const Image& first) {
    std::vector<Image> frames;
    PictureRecords records{};
    while (static_cast<int>(frames.size()) + 1 < kMaxFrameCount &&
           read_picture_frame(reader, static_cast<int>(frames.size()) + 1, records).complete) {
        Image& frame = frames.emplace_back(first.width(), first.height());
        for (std::size_t n = 0; n < frame.size(); ++n) {
            frame[n] = static_cast<std::uint8_t>(records[n]);
        }
        keep_alive();
    }
    return frames;
}

// Load's steps once the name is entered: the file of that name read into
// the frames, its first in both views, then the name shown.
void read_named_file(Editor& editor, const std::string& name) {
    const CursorHidden hidden;
    FileHandle file = file_open_input(name);
    PictureReader reader;
    reader.refill = refill_from_file;
    reader.context = &file;

    {
        const UndoStep step(editor);
        // Until the last frame is read the frames are a mix of two sets;
        // should the program end meanwhile, the old ones are kept.
        const ReplacingPicture replacing(editor.document);
        show_onion(editor);
        const Image& picture = editor.document.picture;
        for (int c = 0; c < picture.width(); ++c) {
            for (int r = 0; r < picture.height(); ++r) {
                const PictureValue read = read_picture_value(reader);
                if (read.error) {
                    raise_error(*read.error);
                }
                paint_cell(editor, {c, r}, read.value);
            }
            show_progress("Percent Loaded : ", c);
            keep_alive();
        }
        const std::vector<Image> later = read_later_frames(reader, picture);
        keep_frame_shown_alone(editor);
        append_frames(editor, later);
    }
    show_onion(editor);
    saved_as(editor.document, name);
    blank_progress();
    file_close(file);
    show_name_strip(name);
}

} // namespace

void save_picture(Editor& editor) {
    const ModalAction modal;
    const CursorHidden hidden;
    const std::string name = ask_for_name(editor, "[Save] Please enter file name :");
    if (name.empty()) {
        return;
    }
    // What the views show is what is written: a floating piece is placed
    // first, kept selected, as Enter places it.
    place_piece(editor, true);
    const FileHandle file = file_open_output(name);
    const Document& document = editor.document;
    const int frames = document.frame_count();
    // The progress runs from 0 to 99 over the columns of every frame.
    const int columns = document.picture.width() * frames;
    int shown = -1;
    std::string column_text;
    for (int k = 0; k < frames; ++k) {
        const Image& picture = document.frame_picture(k);
        for (int c = 0; c < picture.width(); ++c) {
            column_text.clear();
            for (int r = 0; r < picture.height(); ++r) {
                append_picture_record(column_text, picture.at({c, r}));
            }
            file_write_text(file, column_text);
            const int percent = (k * picture.width() + c) * 100 / columns;
            if (percent != shown) {
                show_progress("Percent Saved : ", percent);
                shown = percent;
            }
            keep_alive();
        }
    }
    blank_progress();
    file_close(file);
    saved_as(editor.document, name);
    show_name_strip(name);
}

void load_picture(Editor& editor) {
    const ModalAction modal;
    const CursorHidden hidden;
    if (answers_yes(ask_yes_no(kPromptColour, "Press [Y] to save current picture",
                               "press [Y] to save current picture"))) {
        save_picture(editor);
    }
    // The picture loaded, or kept on Esc, goes without a selection: the
    // offer to save first has seen it as the views show it.
    drop_selection(editor);
    const std::string name = ask_for_name(editor, "[Load] Please enter file name :");
    if (name.empty()) {
        return;
    }
    read_named_file(editor, name);
}

void load_named_picture(Editor& editor, std::string_view name) {
    read_named_file(editor, std::string(name));
}

} // namespace pixmora
