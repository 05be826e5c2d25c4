// The tools that paint on every pass their button is held: the Brush and
// the Eraser paint the cell under the pointer; Fill turns the 4-connected
// area of the cell's colour into the foreground (left) or background
// (right) colour, once per press and not on a press that painted with
// another tool.
#pragma once

#include "canvas/image.h"
#include "canvas/tool.h"

#include <vector>

namespace pixmora {

class BrushTool final : public ToolObject {
  public:
    using ToolObject::ToolObject;
    bool press(Editor& editor, Cell cell, int button) override;
};

// The left button takes away only the foreground colour, the right one any.
class EraserTool final : public ToolObject {
  public:
    using ToolObject::ToolObject;
    bool press(Editor& editor, Cell cell, int button) override;
};

class FillTool final : public ToolObject {
  public:
    using ToolObject::ToolObject;
    bool press(Editor& editor, Cell cell, int button) override;

  private:
    // The picture as the fill leaves it, and the cells still to fill from.
    Image after_;
    std::vector<Cell> seeds_;
};

} // namespace pixmora
