// The sprite at true size in the 320x200 mode, drawn from the picture in
// memory, which the mode switches leave as it is; back in the editor it is
// painted into both views again.
#include "screens/preview.h"

#include "canvas/colours.h"
#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "canvas/layout.h"
#include "canvas/selection.h"
#include "platform/kit.h"
#include "platform/picture_palette.h"
#include "platform/resources.h"
#include "platform/text_rules.h"

#include <algorithm>
#include <string>

namespace pixmora {

namespace {

using L = ScreenLayout;

// In the 320x200 mode the picture stands at (c, 50 + r).
constexpr int kLowResTop = 50;

} // namespace

void paint_back_pixel(Editor& editor, Cell cell) {
    // The fresh editor screen shows colour 0 already.
    if (editor.document.picture.at(cell) != 0) {
        editor.view.show_cell(editor.document.picture, cell);
    }
    std::string text = "Percent Loaded : ";
    append_number_text(text, cell.c);
    text += '%';
    draw_text(kDrawReplace, L::progress_colour, L::screen_background, text, L::progress_x,
              L::progress_y);
}

void paint_back_preview(Editor& editor) {
    if (editor.document.own_palette()) {
        // A picture of its own palette may be far larger: its progress is
        // shown once a column, in percent.
        const Image& picture = editor.document.picture;
        for (int c = 0; c < picture.width(); ++c) {
            for (int r = 0; r < picture.height(); ++r) {
                editor.view.show_cell(picture, {c, r});
            }
            std::string text = "Percent Loaded : ";
            append_number_text(text, c * 100 / picture.width());
            text += '%';
            draw_text(kDrawReplace, L::progress_colour, L::screen_background, text, L::progress_x,
                      L::progress_y);
        }
        return;
    }
    for (const Cell cell : editor.document.picture.cells()) {
        paint_back_pixel(editor, cell);
    }
}

void show_preview(Editor& editor) {
    const ModalAction modal;
    set_mode_320x200();
    const Image& picture = editor.document.picture;
    for (const Cell cell : picture.cells()) {
        draw_point(kDrawReplace, picture.at(cell), cell.c, kLowResTop + cell.r);
    }
    if (editor.document.own_palette()) {
        PicturePalette shown;
        std::copy(editor.document.colours.colours.begin(), editor.document.colours.colours.end(),
                  shown.colours.begin());
        shown.areas[0] = {0, kLowResTop, picture.width() - 1, kLowResTop + picture.height() - 1};
        shown.area_count = 1;
        show_picture_palette(shown);
    }
    draw_text(kDrawReplace, 31, 0, "Click To Continue", 1, 150);
    mouse_enter();
    mouse_set_cursor(brush_cursor());
    mouse_show();
    // The click on "320 Res" is usually still held: only a new press ends
    // the preview.
    wait_until_no_button();
    int x = 0;
    int y = 0;
    wait_for_button(x, y);
    set_mode_640x480();
    // The frame and a floating piece went with the screen they were on.
    forget_selection(editor, false);
    draw_fresh_editor_screen(editor);
    paint_back_preview(editor);
    draw_text(kDrawReplace, L::progress_colour, L::screen_background,
              std::string(L::progress_blank_length, ' '), L::progress_x, L::progress_y);
    mouse_enter();
    mouse_set_cursor(brush_cursor());
    const Rect& range = L::pointer_range;
    mouse_set_range(range.x1, range.y1, range.x2, range.y2);
    mouse_show();
    // The ending click belongs to the preview; held on into the editor it
    // would paint a cell where the pointer now stands in the zoom box.
    wait_until_no_button();
}

} // namespace pixmora
