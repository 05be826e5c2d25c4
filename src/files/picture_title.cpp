// The title follows the document: its file's name, and the mark while the
// history's frames differ from those that file holds, so an undo back to
// them takes the mark away again; then the editor's tool, the frame shown
// and the pointer. Each part is made again only when what it is made from
// has changed.
#include "files/picture_title.h"

#include "canvas/selection.h"
#include "canvas/tools.h"
#include "platform/window_title.h"

#include <string_view>
#include <utility>

namespace pixmora {
namespace {

constexpr std::string_view kProgramName = "PIXMORA";
constexpr std::string_view kPartSeparator = " \u2014 ";
constexpr std::string_view kChangedMark = " *";
constexpr std::string_view kTransparentMark = ", transparent paste";

std::string file_text(const Document& document) {
    std::string text;
    if (document.file_open) {
        text = document.file_name;
        if (document.changed_since_saved()) {
            text += kChangedMark;
        }
    }
    return text;
}

std::string tool_text(const ToolMade& made) {
    std::string text(tool_name(made.tool));
    if (tool_row(made.tool).tip && made.tip > kSmallestTip) {
        text += ' ';
        text += std::to_string(made.tip);
    }
    if (made.transparent) {
        text += kTransparentMark;
    }
    return text;
}

std::string frame_text(const FrameMade& made) {
    if (made.duration) {
        return std::to_string(made.duration_ms) + " ms";
    }
    if (made.count == 1) {
        return {};
    }
    return std::to_string(made.frame + 1) + '/' + std::to_string(made.count);
}

std::string pointer_text(const PointerMade& made) {
    if (!made.cell) {
        return {};
    }
    return std::to_string(made.cell->c) + ',' + std::to_string(made.cell->r) + " #" +
           std::to_string(made.colour);
}

// The part made again when what it is made from has changed; true then.
template <typename Made, typename Text>
bool follow(TitlePart<Made>& part, const Made& made, Text text) {
    if (part.made == made) {
        return false;
    }
    part.made = made;
    part.text = text();
    return true;
}

} // namespace

void start_picture_title(PictureTitle& title) {
    title = PictureTitle{};
    title.shown = kProgramName;
    set_window_title(title.shown);
}

std::string title_text(const TitleParts& parts) {
    std::string text(kProgramName);
    for (const std::string* part :
         {&parts.file.text, &parts.tool.text, &parts.frame.text, &parts.pointer.text}) {
        if (!part->empty()) {
            text += kPartSeparator;
            text += *part;
        }
    }
    return text;
}

void show_picture_title(PictureTitle& title, const Editor& editor, bool duration) {
    const Document& document = editor.document;
    const FileMade file{document.history.serial(), document.naming};
    const ToolMade tool{editor.state.tool, editor.tip.size, transparent_paste(editor)};
    const FrameMade frame{document.frame, document.frame_count(), document.frame_duration_ms,
                          duration};
    PointerMade pointer{editor.view.cell_shown_at(editor.state.mouse_x, editor.state.mouse_y)};
    if (pointer.cell) {
        pointer.colour = editor.view.shown_colour(*pointer.cell);
    }
    TitleParts& parts = title.parts;
    bool changed = follow(parts.file, file, [&] { return file_text(document); });
    changed = follow(parts.tool, tool, [&] { return tool_text(tool); }) || changed;
    changed = follow(parts.frame, frame, [&] { return frame_text(frame); }) || changed;
    changed = follow(parts.pointer, pointer, [&] { return pointer_text(pointer); }) || changed;
    if (!changed) {
        return;
    }
    std::string text = title_text(parts);
    if (text != title.shown) {
        title.shown = std::move(text);
        set_window_title(title.shown);
    }
}

} // namespace pixmora
