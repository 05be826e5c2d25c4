// The help viewer: eight lines of the help table at a time in the text
// space, with a box of two arrow buttons beside them for scrolling, until
// the user clicks the right button.
#include "canvas/layout.h"
#include "platform/clock.h"
#include "platform/kit.h"
#include "screens/help.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace pixmora {

namespace {

constexpr int kScreenColour = ScreenLayout::screen_background;
constexpr int kRowsShown = 8;
// The help shares the text space below the zoom box with the prompts.
constexpr int kTextX = ScreenLayout::prompt_x;
constexpr int kFirstRowY = 337; // row n lies at 337 + 15 n
constexpr int kRowStep = 15;
constexpr int kLabelY = 330;
// Lets a button held on an arrow scroll at a readable pace.
constexpr double kPause_s = 0.15;

constexpr int kLeftAlone = 1;
constexpr int kRightAlone = 2;

void draw_arrow_box(std::string_view label) {
    fill_box(kDrawReplace, 34, 529, 329, 571, 351);
    draw_box(kDrawReplace, 33, 528, 328, 572, 352);
    draw_box(kDrawReplace, 54, 530, 330, 549, 350);
    draw_box(kDrawReplace, 54, 551, 330, 570, 350);

    draw_line(kDrawReplace, 54, 540, 332, 533, 339);
    draw_line(kDrawReplace, 54, 540, 332, 547, 339);
    draw_line(kDrawReplace, 54, 533, 339, 536, 339);
    draw_line(kDrawReplace, 54, 547, 339, 544, 339);
    draw_line(kDrawReplace, 54, 536, 339, 536, 347);
    draw_line(kDrawReplace, 54, 544, 339, 544, 347);
    draw_line(kDrawReplace, 54, 536, 347, 544, 347);
    flood_fill(540, 340, 34, 32);

    draw_line(kDrawReplace, 54, 560, 348, 553, 341);
    draw_line(kDrawReplace, 54, 560, 348, 567, 341);
    draw_line(kDrawReplace, 54, 553, 341, 556, 341);
    draw_line(kDrawReplace, 54, 567, 341, 564, 341);
    draw_line(kDrawReplace, 54, 556, 341, 556, 333);
    draw_line(kDrawReplace, 54, 564, 341, 564, 333);
    draw_line(kDrawReplace, 54, 556, 333, 564, 333);
    flood_fill(560, 340, 34, 32);

    draw_text(kDrawReplace, 43, kScreenColour, label, kTextX, kLabelY);
}

// Draws the eight lines from top_index in their own colours, or erases
// them by drawing the same texts in the screen colour.
void draw_rows(std::span<const HelpLine> lines, std::size_t top_index, bool erase) {
    for (int n = 1; n <= kRowsShown; ++n) {
        const HelpLine& line = lines[top_index + static_cast<std::size_t>(n - 1)];
        const int colour = erase ? kScreenColour : line.colour;
        draw_text(kDrawReplace, colour, kScreenColour, line.text, kTextX,
                  kFirstRowY + kRowStep * n);
    }
}

void close_help(std::span<const HelpLine> lines, std::size_t top_index, std::string_view label) {
    {
        const CursorHidden hidden;
        draw_rows(lines, top_index, true);
        draw_text(kDrawReplace, kScreenColour, kScreenColour, label, kTextX, kLabelY);
        fill_box(kDrawReplace, kScreenColour, 528, 328, 572, 352);
    }
    // The closing click is the help's own: held on into the editor, a
    // right button over the zoom box would paint a cell.
    wait_until_no_button();
}

} // namespace

void show_help(const HelpTable& help) {
    show_help_lines(help.lines, "Help");
}

void show_help_lines(std::span<const HelpLine> lines, std::string_view label) {
    // The table's bounds are where the scrolling stops.
    const std::size_t first_top = 0;
    const std::size_t last_top = lines.size() - kRowsShown;
    std::size_t top_index = first_top;
    const ModalAction modal;
    {
        const CursorHidden hidden;
        draw_arrow_box(label);
    }
    for (;;) {
        {
            const CursorHidden hidden;
            draw_rows(lines, top_index, false);
        }
        spin_for(kPause_s);
        int x = 0;
        int y = 0;
        int buttons = wait_for_button(x, y);
        if (buttons == kRightAlone) {
            close_help(lines, top_index, label);
            return;
        }
        {
            const CursorHidden hidden;
            draw_rows(lines, top_index, true);
        }
        // A click that came and went at once is still on the arrow it hit.
        mouse_status_after_press(x, y, buttons);
        const bool on_up = x >= 530 && x <= 549 && y >= 330 && y <= 350;
        const bool on_down = x >= 551 && x <= 570 && y >= 330 && y <= 350;
        if (on_up && buttons != 0 && top_index > first_top) {
            --top_index;
        }
        if (on_down && buttons == kLeftAlone) {
            top_index = std::min(top_index + 1, last_top);
        }
    }
}

} // namespace pixmora
