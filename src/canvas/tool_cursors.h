// The cursors of the shape tools, Select, Replace and Shade; the Brush's,
// the Eraser's and the Fill tool's are read at start-up
// (platform/resources.h).
#pragma once

#include "platform/resources.h"

namespace pixmora {

const CursorShape& line_cursor();
const CursorShape& rectangle_cursor();
const CursorShape& filled_rectangle_cursor();
const CursorShape& ellipse_cursor();
const CursorShape& filled_ellipse_cursor();
const CursorShape& select_cursor();
const CursorShape& replace_cursor();
const CursorShape& shade_cursor();

} // namespace pixmora
