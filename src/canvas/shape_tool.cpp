/*
 * Turns a press, a drag and a release into one shape in the picture. While the button is held, a
 * change of cell or of Shift builds the mask afresh and hands it to the view; the picture in
 * memory stays untouched until the release.
 */
#include "canvas/shape_tool.h"

#include "canvas/editor.h"
#include "platform/keyboard.h"
#include "platform/kit.h"

namespace pixmora {

ShapeTool::ShapeTool(CursorFunction pointer, ShapeCells cells)
    : ToolObject(pointer), cells_(cells) {}

void ShapeTool::make_band(const Editor& editor) {
    const Image& picture = editor.document.picture;
    if (band_.size() != picture.size()) {
        band_ = CellMask(picture.width(), picture.height());
    }
    // The shape function only adds cells, so the last shape must go first.
    band_.fill(0);
    cells_(from_, to_, square_, band_);
    grow_by_tip(band_, editor.tip, scratch_);
    add_mirror_images(band_, editor.mirror);
}

void ShapeTool::show(Editor& editor) {
    make_band(editor);
    editor.view.set_band(band_, colour_);
    show_layers(editor);
}

bool ShapeTool::press(Editor& editor, Cell cell, int button) {
    colour_ = button == 2 ? editor.state.background : editor.state.foreground;
    from_ = cell;
    to_ = cell;
    square_ = shift_held();
    show(editor);
    return true;
}

void ShapeTool::drag(Editor& editor, Cell cell) {
    const bool square = shift_held();
    if (cell == to_ && square == square_) {
        return;
    }
    to_ = cell;
    square_ = square;
    show(editor);
}

void ShapeTool::release(Editor& editor) {
    // The band's cells, as the view shows them, go into the picture.
    const CursorHidden hidden;
    const UndoStep step(editor);
    // Built again because set_band() swapped the masks: band_ now holds the band shown before the
    // last one, not the one on the screen.
    make_band(editor);
    Image after = editor.document.picture;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (band_[i] != 0) {
            after[i] = static_cast<std::uint8_t>(colour_ & 0xFF);
        }
    }
    editor.view.clear_band();
    replace_picture(editor, after);
}

void ShapeTool::cancel(Editor& editor) {
    editor.view.clear_band();
    show_layers(editor);
}

} // namespace pixmora
