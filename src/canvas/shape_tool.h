// The shape tools: a press on a cell opens a drag; the shape from the
// press cell to the pointer's cell, drawn with the brush's tip and at its
// mirror places, is shown in both views over the picture
// as the band, a layer of the view, and the release commits what is shown
// as one step of the history, wherever the pointer.
#pragma once

#include "canvas/shapes.h"
#include "canvas/tool.h"

namespace pixmora {

class ShapeTool final : public ToolObject {
  public:
    ShapeTool(CursorFunction pointer, ShapeCells cells);

    bool press(Editor& editor, Cell cell, int button) override;
    void drag(Editor& editor, Cell cell) override;
    void release(Editor& editor) override;
    void cancel(Editor& editor) override;

  private:
    // The band's cells into band_.
    void make_band(const Editor& editor);
    void show(Editor& editor);

    ShapeCells cells_;
    int colour_ = 0;
    Cell from_;
    Cell to_;
    bool square_ = false;
    // The cells the band shows: the next one is made here and handed to
    // the view, which hands back the one it showed before.
    CellMask band_;
    CellMask scratch_;
};

} // namespace pixmora
