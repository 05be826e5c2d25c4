// The graphics and mouse kit: mode switching, pixels, rectangles, lines,
// area recolouring, text in a loadable font, a software-drawn mouse cursor
// and mouse input. Coordinates are pixels from (0,0) at the top left;
// rectangles and lines include both end points; drawing off the screen is
// dropped. Colours use their low 8 bits. Every drawing call takes a mode,
// and the program always passes kDrawReplace: the pixels take the colour.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pixmora {

constexpr int kDrawReplace = 1;

constexpr std::size_t kCursorShapeSize = 386;
constexpr std::size_t kFontImageSize = 4098;

// 0 when no supported card (no display) is found. Precedes every mode,
// drawing and font call; makes the built-in font current. Selects the
// text mode again on its way out, which clears the text screen.
int detect_svga();
int video_memory_kb();

// Mode switches; each first ends mouse handling and leaves the new
// screen cleared. They report whether the switch worked.
bool set_mode_640x480();
bool set_mode_320x200();
bool set_text_mode();

void fill_screen(int colour);
void draw_point(int mode, int colour, int x, int y);
int read_point(int x, int y); // 0 off the screen; never a cursor pixel
void draw_box(int mode, int colour, int x1, int y1, int x2, int y2);
void fill_box(int mode, int colour, int x1, int y1, int x2, int y2);
void draw_line(int mode, int colour, int x1, int y1, int x2, int y2);
// A block of columns x rows colours, given column by column (colour
// c * rows + r for column c, row r), each drawn as a scale x scale square
// from (x, y): a whole picture view in one call.
void draw_block(int mode, int x, int y, int columns, int rows, int scale,
                std::span<const std::uint8_t> colours);
// The 4-connected area of colour old_colour holding (x, y) becomes
// new_colour; nothing when (x, y) is not old_colour.
void flood_fill(int x, int y, int old_colour, int new_colour);

// Text in the current font (code page 437 bytes): glyph cells side by
// side with the top left at (x, y); set bits fg, clear bits bg.
void draw_text(int mode, int fg, int bg, std::string_view text, int x, int y);
// Cells turned a quarter turn clockwise and stacked downward: fills the
// columns x - h .. x - 1 (h = glyph height) from row y.
void draw_text_down(int mode, int fg, int bg, std::string_view text, int x, int y);

// Copies a FontImage (4098 bytes: width, height, 256 glyphs of 16 rows)
// as the current font. An image that cannot be drawn (width outside 1..8
// or height outside 1..16) is drawn in the built-in font instead.
void set_font(std::span<const std::uint8_t> font_image);
// The built-in 8 x 14 code page 437 font replaces the current font.
void use_system_font();

int mouse_detect(); // 0 = no mouse driver
// Starts mouse handling: default cursor, range = whole screen, hidden.
void mouse_enter();
void mouse_exit();
// The cursor is drawn or removed; a flag, not a counter. mouse_hide tells
// whether it was drawn.
void mouse_show();
bool mouse_hide();
// Whether it is drawn now (mouse_show came last).
bool mouse_shown();

// Hides the cursor for its lifetime and puts it back as it was: shown
// again only when it was shown before, so that a caller need not know
// what its callees did.
class CursorHidden {
  public:
    CursorHidden() : was_shown_(mouse_hide()) {}
    ~CursorHidden() {
        if (was_shown_) {
            mouse_show();
        }
    }
    CursorHidden(const CursorHidden&) = delete;
    CursorHidden& operator=(const CursorHidden&) = delete;

  private:
    bool was_shown_;
};
// Position in pixels; buttons 1 = left, 2 = right, 4 = middle, summed.
// Each call hands out one reading, the oldest not yet taken:
// - a press or a release gives the position where it happened, so a pick
//   takes the pixel under the pointer at the moment its button went down,
//   and quick clicks are one reading each, however fast they came;
// - while a button is held, the pointer's way since the last reading (the
//   drag way) up to the next press or release is one reading, where the
//   way has come to; mouse_way() gives every pixel of the way before it,
//   so a stroke can pass over every cell however far the pointer jumped
//   and however long the program was busy, and what reads the mouse once
//   sees the pointer where it is, not every place it went over;
// - when nothing is waiting, the position now and the buttons held now.
// Buttons pressed, or let go, together at one place are one reading. The
// cursor is always drawn at the position now. Clicks that were over while
// the program was busy elsewhere (a timed wait) are dropped when it comes
// back; a button still held keeps its press and its way. Mode switches,
// mouse_enter, mouse_exit, mouse_set_range and the end of a modal action
// (mouse_modal_action_done) drop what waits.
void mouse_status(int& x, int& y, int& buttons);

// A pixel of a held button's way, with the buttons held there.
struct MouseStep {
    int x = 0;
    int y = 0;
    int buttons = 0;
};
// The pixels of the drag way that the last reading ends, oldest first, the
// reading's own position left out; empty for a press, a release or the
// mouse as it stood. Good until the next reading.
std::span<const MouseStep> mouse_way();
// For a modal action that has just taken a press and reads the mouse once
// more to see what the press was on: a release that came in the same poll
// as that press (a tap, a click the window system reports at once), or
// before the program could look again, has not come yet for it, so this
// reading gives the press again, at its place, and the release follows.
// Otherwise it is mouse_status.
void mouse_status_after_press(int& x, int& y, int& buttons);
// Reads the mouse again and again until a button is held; gives the
// buttons, with the position in x and y.
int wait_for_button(int& x, int& y);
// Reads the mouse again and again until no button is held, so that a
// click that closed a screen does not reach what comes after it.
void wait_until_no_button();
// Drops every reading not yet taken, clicks and drag ways alike: the next
// mouse_status gives the position now and the buttons held now.
void mouse_drop_readings();
// The wheel's notches since the last call (or since readings were last
// dropped), away from the user counting up.
int mouse_wheel_steps();
// The click of the last reading is used up: its buttons are left out of
// every reading until they are released, so holding one on does nothing.
void mouse_use_up_buttons();

// The one rule of every modal action (a Y/N prompt, the name field, the
// help, the preview, the eye-dropper, a save or load): what it read it
// used, and nothing it left is meant for what comes next. Every reading
// not yet taken is dropped: the next mouse_status gives the position and
// the buttons held then, and a button still held there counts as held at
// that place, its drag way starting from it.
void mouse_modal_action_done();

// Held for the whole of a modal action: keeps its rule when the action
// returns, whichever way it returns.
class ModalAction {
  public:
    ModalAction() = default;
    ~ModalAction() { mouse_modal_action_done(); }
    ModalAction(const ModalAction&) = delete;
    ModalAction& operator=(const ModalAction&) = delete;
};

// Installs a CursorShape (hotspot x, hotspot y, 24 rows of 16 colour
// indices, 255 transparent). Refuses, keeping the previous shape, one
// that is not 386 bytes or whose hotspot lies outside 0..15 x 0..23.
void mouse_set_cursor(std::span<const std::uint8_t> shape);
// Confines the cursor to the rectangle and moves it to its centre,
// (x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2).
void mouse_set_range(int x1, int y1, int x2, int y2);

} // namespace pixmora
