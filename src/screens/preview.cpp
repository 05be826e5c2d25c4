// The sprite at true size in the 320x200 mode. The picture lives only on
// the screen, so it is copied out before the mode switch and painted back
// into both views afterwards.
#include "screens/preview.h"

#include "canvas/editor_screen.h"
#include "files/rescue.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/text_rules.h"
#include "screens/mouse_waits.h"

#include <string>

namespace pixmora {

std::array<std::int16_t, 100 * 75> preview_pixels{};

namespace {

constexpr int kPictureX = 500; // the picture area of the Actual Picture Box
constexpr int kPictureY = 50;
constexpr int kColumns = 100;
constexpr int kRows = 75;

std::int16_t& element(int c, int r) {
    return preview_pixels[static_cast<std::size_t>(c + kColumns * r)];
}

} // namespace

void paint_back_pixel(int x, int y) {
    const int v = element(x - kPictureX, y - kPictureY);
    if (v > 0) {
        draw_point(kDrawReplace, v, x, y);
        fill_box(kDrawReplace, v, 4 * x - 1950, 4 * y - 150, 4 * x - 1947, 4 * y - 147);
    }
    std::string text = "Percent Loaded : ";
    append_number_text(text, x - kPictureX);
    text += '%';
    draw_text(kDrawReplace, 31, 126, text, 25, 360);
}

void paint_back_preview() {
    for (int x = kPictureX; x < kPictureX + kColumns; ++x) {
        for (int y = kPictureY; y < kPictureY + kRows; ++y) {
            paint_back_pixel(x, y);
        }
    }
}

void show_preview() {
    mouse_hide();
    for (int x = kPictureX; x < kPictureX + kColumns; ++x) {
        for (int y = kPictureY; y < kPictureY + kRows; ++y) {
            element(x - kPictureX, y - kPictureY) = static_cast<std::int16_t>(read_point(x, y));
        }
    }
    // From here until the paint-back the copy is the only picture there is.
    rescue_hold_current_picture();
    set_mode_320x200();
    for (int c = 0; c < kColumns; ++c) {
        for (int y = kPictureY; y < kPictureY + kRows; ++y) {
            draw_point(kDrawReplace, element(c, y - kPictureY), c, y);
        }
    }
    mouse_show();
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
    mouse_hide();
    set_mode_640x480();
    draw_editor_screen();
    paint_back_preview();
    rescue_release();
    draw_text(kDrawReplace, 31, 126, std::string(76, ' '), 25, 360);
    mouse_enter();
    mouse_set_cursor(brush_cursor());
    mouse_set_range(4, 18, 622, 477);
    mouse_show();
    // The ending click belongs to the preview; held on into the editor it
    // would paint a cell where the pointer now stands in the zoom box.
    wait_until_no_button();
}

} // namespace pixmora
