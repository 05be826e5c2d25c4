// The fixed editor screen of the 640x480 mode.
#pragma once

namespace pixmora {

// Paints the whole editor screen from scratch: a blank picture and the
// default swatches (foreground 31, background 0). The caller has hidden
// the cursor; on return the font from VUZAZU.FNT is current.
void draw_editor_screen();

} // namespace pixmora
