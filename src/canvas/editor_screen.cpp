// The editor screen, painted from scratch in a fixed order: later shapes
// overlap earlier ones on purpose (the "BackGround" label covers the
// bottom edge of the Selected Colours Box, each palette band covers half
// of the one before).
#include "canvas/editor_screen.h"

#include "canvas/layout.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/text_rules.h"

#include <string>
#include <vector>

namespace pixmora {

namespace {

using L = ScreenLayout;

void box(int colour, const Rect& r) {
    draw_box(kDrawReplace, colour, r.x1, r.y1, r.x2, r.y2);
}
void fill(int colour, const Rect& r) {
    fill_box(kDrawReplace, colour, r.x1, r.y1, r.x2, r.y2);
}

// Both swatches share one pair of outlines. Text here is in the kit's font, and the loaded font
// must be back before the menu labels are drawn.
void draw_selected_colours_box() {
    // These labels and numbers are in the kit's own font, whatever font
    // VUZAZU.FNT holds.
    use_system_font();

    fill(L::default_foreground, L::foreground_swatch);
    box(L::swatch_outline_inner_colour, L::swatch_outline_inner);
    box(L::swatch_outline_outer_colour, L::swatch_outline_outer);
    draw_text(kDrawReplace, L::swatch_label_colour, L::screen_background, "Forground",
              L::foreground_label_x, L::foreground_label_y);
    // The number is written in the other swatch's colour on its own. The text is a literal, so it
    // must change together with default_foreground.
    draw_text(kDrawReplace, L::default_background, L::default_foreground, "31",
              L::foreground_number_x, L::foreground_number_y);

    fill(L::default_background, L::background_swatch);
    // The outlines are drawn a second time so that they also lie over the background swatch's fill
    // wherever the two meet.
    box(L::swatch_outline_inner_colour, L::swatch_outline_inner);
    box(L::swatch_outline_outer_colour, L::swatch_outline_outer);
    draw_text(kDrawReplace, L::swatch_label_colour, L::screen_background, "BackGround",
              L::background_label_x, L::background_label_y);
    draw_text(kDrawReplace, L::default_foreground, L::default_background, "0",
              L::background_number_x, L::background_number_y);

    restore_font();
}

// A swatch of the Selected Colours Box and where its number goes: the
// sign place first, so that the digits start where a fresh screen has them.
struct Swatch {
    Rect area;
    int text_x = 0;
    int text_y = 0;
};
constexpr Swatch kForegroundSwatch{L::foreground_swatch, L::signed_number_x,
                                   L::foreground_number_y};
constexpr Swatch kBackgroundSwatch{L::background_swatch, L::signed_number_x,
                                   L::background_number_y};

// The "Help" label goes down before its outline, so the outline stays whole where the two overlap;
// for the other buttons the label is on top.
void draw_menu_buttons() {
    for (const MenuButton& button : menu_buttons) {
        const bool label_first = button.label == "Help";
        if (!label_first) {
            box(L::button_outline_colour, button.outline);
        }
        draw_text(kDrawReplace, L::button_label_colour, L::menu_bar_colour, button.label,
                  button.label_x, button.label_y);
        if (label_first) {
            box(L::button_outline_colour, button.outline);
        }
    }
}

} // namespace

void draw_palette_strip(int offered) {
    const Rect& strip = L::palette_strip;
    if (offered >= L::palette_colours) {
        // Each box covers columns i and i + 1, and the next repaints column i + 1. Stopping below
        // strip.x2 keeps the last box inside the strip.
        for (int i = strip.x1; i < strip.x2; ++i) {
            draw_box(kDrawReplace, palette_colour_at(i), i, strip.y1, i + 1, strip.y2);
        }
        return;
    }
    // Both edge columns belong to the strip, hence the + 1.
    const int width = strip.x2 - strip.x1 + 1;
    for (int k = 0; k < offered; ++k) {
        // Multiplying before dividing spreads the remainder, so bands meet without gaps and the
        // last ends on strip.x2. With a width of 10 and 3 colours they cover columns 0-2, 3-5 and
        // 6-9. An offer of 0 never enters the loop, so nothing is divided by it.
        fill_box(kDrawReplace, k, strip.x1 + k * width / offered, strip.y1,
                 strip.x1 + (k + 1) * width / offered - 1, strip.y2);
    }
}

void show_colour(const EditorState& state, WhichColour which) {
    const bool fore = which == WhichColour::Foreground;
    const Swatch& swatch = fore ? kForegroundSwatch : kBackgroundSwatch;
    const int colour = fore ? state.foreground : state.background;
    const int other = fore ? state.background : state.foreground;

    fill_box(kDrawReplace, colour, swatch.area.x1, swatch.area.y1, swatch.area.x2, swatch.area.y2);
    // The swatch numbers are in the kit's own font; everything else on the
    // screen stays in the loaded one.
    use_system_font();
    draw_text(kDrawReplace, other, colour, number_text(colour), swatch.text_x, swatch.text_y);
    restore_font();
}

// Fills come before their outlines because the menu bar and the picture box use the same rectangle
// for both. The buttons come last, over the filled menu bar.
void draw_editor_screen(int offered) {
    fill_screen(L::screen_background);
    box(L::frame_outer_colour, L::frame_outer);
    box(L::frame_inner_colour, L::frame_inner);

    fill(L::menu_bar_colour, L::menu_bar);
    box(L::menu_bar_outline_colour, L::menu_bar);

    fill(L::blank_colour, L::zoom_box_fill);
    box(35, L::zoom_box_outline_inner);
    box(36, L::zoom_box_outline_outer);

    fill(L::blank_colour, L::picture_box);
    box(35, L::picture_box);
    box(36, L::picture_box_outline_outer);

    draw_selected_colours_box();
    draw_palette_strip(offered);
    draw_menu_buttons();
}

void draw_prompt(int colour, std::string_view text) {
    draw_text(kDrawReplace, colour, L::screen_background, text, L::prompt_x, L::prompt_y);
}

void show_message(int colour, std::string_view text) {
    constexpr std::size_t kLineLength = 78;
    constexpr int kLineHeight = 16;
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.size();
        if (end > kLineLength) {
            // The search includes index 78, so a blank just after 78 characters still allows a
            // full line. A word with no blank before that point is cut at 78, as is a text whose
            // only blank in reach is its first character; end is thus never 0 and the loop always
            // advances.
            const std::size_t blank = text.rfind(' ', kLineLength);
            end = blank == std::string_view::npos || blank == 0 ? kLineLength : blank;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
        // The blanks at the break are dropped so that the next line starts with a word.
        while (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
        draw_text(kDrawReplace, colour, L::screen_background, lines[n], L::prompt_x,
                  L::prompt_y + kLineHeight * static_cast<int>(n));
    }
    for (;;) {
        int x = 0;
        int y = 0;
        int buttons = 0;
        mouse_status(x, y, buttons);
        if (!poll_key().empty() || buttons != 0) {
            break;
        }
    }
    // The click that closed the message must be released first, or the caller could read it as a
    // new press.
    wait_until_no_button();
    // No line is longer than kLineLength, so one full row of blanks covers each of them.
    const std::string blank(kLineLength, ' ');
    for (std::size_t n = 0; n < lines.size(); ++n) {
        draw_text(kDrawReplace, L::screen_background, L::screen_background, blank, L::prompt_x,
                  L::prompt_y + kLineHeight * static_cast<int>(n));
    }
}

std::string ask_yes_no(int colour, std::string_view prompt, std::string_view erasure) {
    draw_prompt(colour, prompt);
    std::string key = wait_for_key();
    // The erasure's letters are in the background colour too, so only its block shows, wiping the
    // prompt before the key is returned.
    draw_prompt(L::screen_background, erasure);
    return key;
}

} // namespace pixmora
