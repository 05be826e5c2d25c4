// The cells a shape tool covers between the cell it was pressed on and the
// pointer's cell; square makes a rectangle a square and an ellipse a
// circle (Shift). Cells outside the mask's picture are left out; the
// mask's other cells are left as they are.
#pragma once

#include "canvas/image.h"

namespace pixmora {

using ShapeCells = void (*)(Cell from, Cell to, bool square, CellMask& mask);
void line_cells(Cell from, Cell to, bool square, CellMask& mask);
void rectangle_cells(Cell from, Cell to, bool square, CellMask& mask);
void filled_rectangle_cells(Cell from, Cell to, bool square, CellMask& mask);
void ellipse_cells(Cell from, Cell to, bool square, CellMask& mask);
void filled_ellipse_cells(Cell from, Cell to, bool square, CellMask& mask);

} // namespace pixmora
