// Saving and loading the picture, every frame of it. A save writes the
// frames in memory column by column; a load changes the frame shown into
// the file's first one value by value, each changed pixel repainted in
// both views as it is read, then reads the file's other whole frames. A
// PNG picture, one frame, is read and written whole, through pixmora-png's
// code, and whatever keeps it from being read or written is a message in
// the text space, never the end of the program. A palette file is loaded
// into a PNG picture's colours.
#include "files/picture_files.h"

#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "canvas/layout.h"
#include "canvas/selection.h"
#include "files/file_name_field.h"
#include "files/palette_text.h"
#include "files/picture_codec.h"
#include "platform/disk.h"
#include "platform/errors.h"
#include "platform/kit.h"
#include "platform/png_pictures.h"
#include "platform/process.h"
#include "platform/text_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

using L = ScreenLayout;

// The editor's first picture is the picture a file holds.
static_assert(L::picture_columns == kPictureColumns && L::picture_rows == kPictureRows);

constexpr std::string_view kPngEnding = ".PNG";
constexpr std::array<std::string_view, 3> kPaletteEndings{".GPL", ".PAL", ".HEX"};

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

bool ends_with_ignoring_case(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - ending.size(),
                      [](char a, char b) { return a == (b >= 'a' && b <= 'z' ? b - 32 : b); });
}

bool palette_file_name(std::string_view name) {
    return std::any_of(
        kPaletteEndings.begin(), kPaletteEndings.end(),
        [name](std::string_view ending) { return ends_with_ignoring_case(name, ending); });
}

// The failure of a disk service in words, after the file's name.
std::string failure_words(ErrorCode code) {
    switch (code) {
    case ErrorCode::FileNotFound:
        return "no file of that name";
    case ErrorCode::PathNotFound:
        return "no folder of that name";
    case ErrorCode::PathFileAccessError:
        return "access refused (a read-only file, or a folder of that name)";
    case ErrorCode::PermissionDenied:
        return "another program has locked it";
    case ErrorCode::DiskFull:
        return "the disk is full";
    case ErrorCode::TooManyFiles:
        return "the folder cannot take another file";
    case ErrorCode::BadFileName:
    case ErrorCode::DeviceUnavailable:
        return "not a name of this machine's files";
    default:
        return "error " + std::to_string(static_cast<int>(code));
    }
}

// What kept a load or a save from happening, in the text space until a
// key or a click; the picture stays as it is.
void refuse(std::string_view what, const std::string& name, const std::string& why) {
    show_message(kPromptColour, std::string(what) + name + ": " + why);
}

// The largest PNG file a load reads: more than any picture of 256x256 in
// 256 colours needs, with room for chunks besides the picture's.
constexpr std::size_t kLongestPngFile = 16 * 1024 * 1024;
constexpr std::size_t kLongestPaletteFile = 1024 * 1024;

// The picture of a PNG file in the document, with its colours: in place
// of one of the same size as one step of the history, else as a picture
// of its own.
void read_png_file(Editor& editor, const std::string& name) {
    const WholeFile file = read_whole_named_file(name, kLongestPngFile);
    if (file.error || file.too_long) {
        refuse("Not loaded: ", name,
               file.too_long ? "larger than any PNG picture (1x1 to 256x256 pixels)"
                             : failure_words(*file.error));
        return;
    }
    IndexedPicture read;
    std::string why;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.bytes.data());
    if (!png_to_picture({bytes, file.bytes.size()}, read, why)) {
        refuse("Not loaded: ", name, why);
        return;
    }
    Image picture(read.width, read.height);
    std::copy(read.pixels.begin(), read.pixels.end(), picture.begin());
    PictureColours colours{std::move(read.colours), std::move(read.alpha)};
    Document& document = editor.document;
    if (picture.width() == document.picture.width() &&
        picture.height() == document.picture.height()) {
        const UndoStep step(editor);
        keep_frame_shown_alone(editor);
        document.kind = PictureKind::Png;
        set_colours(editor, std::move(colours));
        replace_picture(editor, picture);
    } else {
        take_picture(editor, std::move(picture), std::move(colours), PictureKind::Png);
    }
    saved_as(document, name);
    show_name_strip(name);
}

// The picture as a PNG, in place of the file of that name; the document
// is a PNG picture's from then on.
void write_png_file(Editor& editor, const std::string& name) {
    Document& document = editor.document;
    if (document.frame_count() > 1) {
        refuse("Not saved: ", name,
               "a PNG picture is one frame; save the frames as a picture file, or "
               "pixmora-png sheet or gif");
        return;
    }
    const Image& picture = document.picture;
    IndexedPicture written{picture.width(), picture.height(),
                           std::vector<std::uint8_t>(picture.begin(), picture.end()),
                           document.colours.colours, document.colours.alpha};
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!picture_to_png(written, bytes, why)) {
        refuse("Not saved: ", name, why);
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const auto failure = write_whole_named_file(name, text)) {
        refuse("Not saved: ", name, failure_words(*failure));
        return;
    }
    const bool became_png = !document.own_palette();
    document.kind = PictureKind::Png;
    saved_as(document, name);
    show_name_strip(name);
    if (became_png) {
        show_picture_colours(editor);
    }
}

// A picture file holds 100x75 pixels in the VGA colours: a PNG picture
// goes into one only when it is that.
bool fits_picture_file(const Document& document) {
    return !document.own_palette() ||
           (document.picture.width() == kPictureColumns &&
            document.picture.height() == kPictureRows && document.colours == vga_colours());
}

// A palette file's colours for a PNG picture's: with its indices kept (an
// index beyond the file's colours keeps its colour), or, answered Y, with
// every pixel's colour the nearest of the file's; one step of the history.
void read_palette_file(Editor& editor, const std::string& name) {
    Document& document = editor.document;
    if (!document.own_palette()) {
        refuse("Not loaded: ", name,
               "a picture file keeps the VGA colours; a palette file goes into a PNG picture");
        return;
    }
    const WholeFile file = read_whole_named_file(name, kLongestPaletteFile);
    if (file.error || file.too_long) {
        refuse("Not loaded: ", name,
               file.too_long ? "larger than any palette file" : failure_words(*file.error));
        return;
    }
    std::vector<Rgb> read;
    std::string why;
    if (!parse_palette_text(file.bytes, read, why)) {
        refuse("Not loaded: ", name, why);
        return;
    }
    const bool nearest =
        answers_yes(ask_yes_no(kPromptColour, "Press [Y] to map the colours to the nearest",
                               "Press [Y] to map the colours to the nearest"));
    const Image& picture = document.picture;
    Image after = picture;
    PictureColours colours{read, {}};
    if (nearest) {
        std::array<std::uint8_t, 256> to{};
        for (int i = 0; i < document.colours.count(); ++i) {
            to[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
                nearest_colour(colours, document.colours.colours[static_cast<std::size_t>(i)]));
        }
        for (std::uint8_t& pixel : after) {
            pixel = to[pixel];
        }
    } else {
        const int used = *std::max_element(picture.begin(), picture.end()) + 1;
        for (int i = colours.count(); i < used; ++i) {
            colours.colours.push_back(document.colours.colours[static_cast<std::size_t>(i)]);
        }
        colours.alpha = document.colours.alpha;
        colours.alpha.resize(std::min(colours.alpha.size(), colours.colours.size()));
    }
    const UndoStep step(editor);
    set_colours(editor, std::move(colours));
    replace_picture(editor, after);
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
// the frames, its first in both views, then the name shown. A picture of
// another size or kind becomes a blank picture file's first, with a
// history of its own.
void read_named_file(Editor& editor, const std::string& name) {
    const CursorHidden hidden;
    if (ends_with_ignoring_case(name, kPngEnding)) {
        read_png_file(editor, name);
        return;
    }
    if (palette_file_name(name)) {
        read_palette_file(editor, name);
        return;
    }
    FileHandle file = file_open_input(name);
    PictureReader reader;
    reader.refill = refill_from_file;
    reader.context = &file;

    Document& document = editor.document;
    const bool afresh =
        document.picture.width() != kPictureColumns || document.picture.height() != kPictureRows;
    {
        // Until the last frame is read the frames are a mix of two sets;
        // should the program end meanwhile, the old ones are kept.
        const ReplacingPicture replacing(document);
        if (afresh) {
            forget_selection(editor, true);
            take_picture(editor, blank_picture(), vga_colours(), PictureKind::PictureFile);
        }
        const UndoStep step(editor);
        if (document.own_palette()) {
            document.kind = PictureKind::PictureFile;
            set_colours(editor, vga_colours());
            editor.view.show_picture_of(kPictureColumns, kPictureRows);
            editor.view.flush(document.picture);
        }
        show_onion(editor);
        const Image& picture = document.picture;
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
    saved_as(document, name);
    blank_progress();
    file_close(file);
    show_name_strip(name);
}

} // namespace

bool is_png_name(std::string_view name) {
    return ends_with_ignoring_case(name, kPngEnding);
}

void save_picture(Editor& editor) {
    const ModalAction modal;
    const CursorHidden hidden;
    const std::string name = ask_for_name(editor, "[Save] Please enter file name :");
    if (name.empty()) {
        return;
    }
    Document& document = editor.document;
    const bool png = is_png_name(name);
    if (!png && !fits_picture_file(document)) {
        refuse("Not saved: ", name,
               "a picture file holds 100x75 pixels in the VGA colours; save this picture as "
               ".PNG (pixmora-png import --nearest makes a picture file of its PNG)");
        return;
    }
    // What the views show is what is written: a floating piece is placed
    // first, kept selected, as Enter places it.
    place_piece(editor, true);
    if (png) {
        write_png_file(editor, name);
        return;
    }
    const FileHandle file = file_open_output(name);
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
    if (document.own_palette()) {
        // A picture file's picture keeps the zoom box at four times.
        document.kind = PictureKind::PictureFile;
        editor.view.show_picture_of(kPictureColumns, kPictureRows);
        editor.view.flush(document.picture);
        show_picture_colours(editor);
    }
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

void new_png_picture(Editor& editor, const std::string& name, int width, int height,
                     PictureColours colours) {
    const CursorHidden hidden;
    forget_selection(editor, true);
    take_picture(editor, Image(width, height), std::move(colours), PictureKind::Png);
    named_new(editor.document, name);
    show_name_strip(name);
}

} // namespace pixmora
