// The title follows the document: its file's name, and the mark while the
// history's picture differs from the one that file holds, so an undo back
// to that picture takes the mark away again; then the editor's tool and
// the pointer.
#include "files/picture_title.h"

#include "canvas/selection.h"
#include "canvas/tools.h"
#include "platform/window_title.h"

#include <array>
#include <string_view>

namespace pixmora {
namespace {

constexpr std::string_view kProgramName = "PIXMORA";
constexpr std::string_view kPartSeparator = " \u2014 ";
constexpr std::string_view kChangedMark = " *";
constexpr std::string_view kTransparentMark = ", transparent paste";

void file_part(std::string& part, const Document& document) {
    part.clear();
    if (document.file_open) {
        part += document.file_name;
        if (document.changed_since_saved()) {
            part += kChangedMark;
        }
    }
}

void tool_part(std::string& part, const Editor& editor) {
    const Tool tool = editor.state.tool;
    part.assign(tool_name(tool));
    if (tool_row(tool).tip && editor.tip.size > kSmallestTip) {
        part += ' ';
        part += std::to_string(editor.tip.size);
    }
    if (transparent_paste(editor)) {
        part += kTransparentMark;
    }
}

void pointer_part(std::string& part, const Editor& editor) {
    part.clear();
    const std::optional<Cell> cell =
        editor.view.cell_shown_at(editor.state.mouse_x, editor.state.mouse_y);
    if (cell) {
        part += std::to_string(cell->c);
        part += ',';
        part += std::to_string(cell->r);
        part += " #";
        part += std::to_string(editor.view.shown_colour(*cell));
    }
}

} // namespace

void start_picture_title(PictureTitle& title) {
    title = PictureTitle{};
    title.shown = kProgramName;
    set_window_title(title.shown);
}

void make_title_parts(TitleParts& parts, const Editor& editor) {
    file_part(parts.file, editor.document);
    tool_part(parts.tool, editor);
    pointer_part(parts.pointer, editor);
}

void make_title(std::string& text, const TitleParts& parts) {
    text.assign(kProgramName);
    for (const std::string* part : std::array{&parts.file, &parts.tool, &parts.pointer}) {
        if (!part->empty()) {
            text += kPartSeparator;
            text += *part;
        }
    }
}

void show_picture_title(PictureTitle& title, const Editor& editor) {
    make_title_parts(title.parts, editor);
    make_title(title.text, title.parts);
    if (title.text != title.shown) {
        title.shown = title.text;
        set_window_title(title.shown);
    }
}

} // namespace pixmora
