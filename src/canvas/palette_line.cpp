/*
 * Runs a modal key loop that edits one palette entry, channel by channel. edit_palette works on
 * its own copy of the document's colours; a key either moves to another channel or changes the
 * value under the current one, and a changed value goes to set_colours at once. The line is
 * redrawn at the top of each pass, so it shows what the key before did. Enter and Esc end the loop
 * with either the edited copy or the history's colours.
 */
#include "canvas/palette_line.h"

#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "canvas/layout.h"
#include "platform/keyboard.h"
#include "platform/kit.h"

#include <algorithm>
#include <array>
#include <string>

namespace pixmora {
namespace {

using L = ScreenLayout;

constexpr int kLineColour = 31;
constexpr int kHelpColour = 43;
constexpr int kHelpBelow = 16;
constexpr std::size_t kLineLength = 78;
constexpr int kBigStep = 16;
constexpr std::array<char, 3> kChannelNames{'R', 'G', 'B'};

// The reference lets edit_palette write straight into its copy; any channel other than 0 and 1
// means blue.
std::uint8_t& channel_of(Rgb& colour, int channel) {
    return channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b;
}
std::uint8_t channel_of(const Rgb& colour, int channel) {
    return channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b;
}

// A number right-aligned in three places.
std::string three_places(int value) {
    std::string text = std::to_string(value);
    // The min keeps the unsigned subtraction from wrapping to a huge count when the text is longer
    // than three; 31 gets one space.
    return std::string(3 - std::min<std::size_t>(3, text.size()), ' ') + text;
}

// "Colour  31 :  R 255 [G 128] B   0", the channel being edited in
// brackets; every form is as long as every other, so each draws over the
// one before.
std::string line_text(int index, const Rgb& colour, int channel) {
    std::string text = "Colour " + three_places(index) + " : ";
    for (int k = 0; k < 3; ++k) {
        const bool chosen = k == channel;
        text += chosen ? '[' : ' ';
        text += kChannelNames[static_cast<std::size_t>(k)];
        text += ' ';
        text += three_places(channel_of(colour, k));
        text += chosen ? ']' : ' ';
    }
    return text;
}

void draw_line(int index, const Rgb& colour, int channel) {
    draw_prompt(kLineColour, line_text(index, colour, channel));
}

void blank_rows() {
    const std::string blank(kLineLength, ' ');
    draw_text(kDrawReplace, L::screen_background, L::screen_background, blank, L::prompt_x,
              L::prompt_y);
    draw_text(kDrawReplace, L::screen_background, L::screen_background, blank, L::prompt_x,
              L::prompt_y + kHelpBelow);
}

} // namespace

void edit_palette(Editor& editor) {
    const ModalAction modal;
    const CursorHidden hidden;
    Document& document = editor.document;
    if (!document.own_palette()) {
        show_message(kHelpColour, "A picture file keeps the VGA colours: only a PNG picture's "
                                  "colours are edited (save it as .PNG first)");
        return;
    }
    // An open stroke is kept as a step of its own, in the colours it was
    // painted in.
    const UndoStep step(editor);
    const int index = editor.state.foreground;
    PictureColours colours = document.colours;
    // Refers into the local copy's vector, which must not be resized during the loop. The index is
    // not checked, so the foreground must lie within the palette.
    Rgb& colour = colours.colours[static_cast<std::size_t>(index)];
    int channel = 0;
    bool typing = false;
    draw_text(kDrawReplace, kHelpColour, L::screen_background,
              "Left Right: channel  Up Down: 1  PgUp PgDn: 16  0-9: type  Enter: keep  Esc: drop",
              L::prompt_x, L::prompt_y + kHelpBelow);
    for (;;) {
        draw_line(index, colour, channel);
        const std::string key = wait_for_key();
        std::uint8_t& value = channel_of(colour, channel);
        const int before = value;
        if (key == dos_key::kEnter || key == dos_key::kEsc) {
            blank_rows();
            // Dropped, the colours are the history's again, and the step
            // finds nothing to keep.
            set_colours(editor, key == dos_key::kEnter ? colours : document.history.colours());
            // The step ends with this return, so the colours have to be settled before it.
            return;
        }
        if (key == dos_key::kLeft || key == dos_key::kRight || key == dos_key::kTab) {
            // Left adds 2 because -1 % 3 is -1 in C++: from red, (0 + 2) % 3 gives 2, blue.
            channel = (channel + (key == dos_key::kLeft ? 2 : 1)) % 3;
            typing = false;
            continue;
        }
        // Typed digits make a number; the first typed into a channel
        // starts it afresh.
        int changed = before;
        if (key == dos_key::kUp || key == dos_key::kDown) {
            changed += key == dos_key::kUp ? 1 : -1;
            typing = false;
        } else if (key == dos_key::kPageUp || key == dos_key::kPageDown) {
            changed += key == dos_key::kPageUp ? kBigStep : -kBigStep;
            typing = false;
        } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            // With 12 already typed, 8 gives 12 * 10 + 8 = 128; after an arrow key the same 8
            // gives 8.
            changed = (typing ? before * 10 : 0) + (key[0] - '0');
            typing = true;
        } else if (key == dos_key::kBackspace) {
            // 128 becomes 12 and the number stays open, so a 5 typed next makes 125.
            changed = before / 10;
            typing = true;
        } else {
            continue;
        }
        // Clamped while still an int: 250 + 16 becomes 255, where the cast alone would wrap to 10.
        value = static_cast<std::uint8_t>(std::clamp(changed, 0, 255));
        if (value != before) {
            set_colours(editor, colours);
        }
    }
}

} // namespace pixmora
