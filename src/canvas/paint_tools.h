// The tools that paint on every pass their button is held: the Brush, the
// Eraser and Shade paint the cells of the tip along the pointer's way;
// Fill turns the 4-connected area of the cell's colour into the
// foreground (left) or background (right) colour, and Replace every cell
// of that colour, once per press and not on a press that painted with
// another tool. With the mirror on, each paints at the mirror places too.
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

// The left button steps each cell's colour one up its ramp of the palette
// strip, the right one one down; a cell once in a stroke.
class ShadeTool final : public ToolObject {
  public:
    using ToolObject::ToolObject;
    bool press(Editor& editor, Cell cell, int button) override;

  private:
    // The cells the stroke has shaded.
    CellMask shaded_;
};

enum class FillReach { Connected, WholePicture };

class FillTool final : public ToolObject {
  public:
    FillTool(CursorFunction pointer, FillReach reach) : ToolObject(pointer), reach_(reach) {}
    bool press(Editor& editor, Cell cell, int button) override;

  private:
    FillReach reach_;
    // The picture as the fill leaves it, and the cells still to fill from.
    Image after_;
    std::vector<Cell> seeds_;
};

// The 4-connected area of the cell's colour in the picture takes the
// colour; seeds is room to work in.
void fill_area(Image& picture, Cell cell, std::uint8_t colour, std::vector<Cell>& seeds);

} // namespace pixmora
