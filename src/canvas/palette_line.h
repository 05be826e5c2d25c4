// The palette line: the foreground colour of a PNG picture, its index and
// its red, green and blue, edited on the text space. Left and Right (or
// Tab) choose a channel; Up and Down change it by one, Page Up and Page
// Down by 16; digits type it; the picture shows every change at once.
// Enter keeps the colour as one step of the history, Esc drops it. A
// picture file's VGA colours are not edited: F4 says so.
#pragma once

namespace pixmora {

struct Editor;

void edit_palette(Editor& editor);

} // namespace pixmora
