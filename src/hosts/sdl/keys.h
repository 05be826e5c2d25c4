// Translation of SDL keyboard events into the machine's key presses: the
// key's place, the modifiers, and the characters the user's layout types.
#pragma once

#include "platform/keyboard_host.h"

#include <SDL.h>

namespace pixmora::sdl {

// The place of the key of an SDL key event, named after the US layout.
// With Num Lock on, the keypad's digits and point type their characters
// like the main keys do. Key::None for keys the machine does not know.
Key key_from_sdl(SDL_Scancode scancode, Uint16 sdl_mods);

// Shift, Ctrl and Alt held, as the machine's modifier bits. Either Alt key
// counts as Alt.
unsigned mods_from_sdl(Uint16 sdl_mods);

// True when a character typed with the right Alt key held came through the
// layout's third level (AltGr) rather than being the key's own character:
// the typed character is then text, not an Alt combination. base_keycode is
// the key's unshifted character in the layout.
bool typed_through_altgr(Uint16 sdl_mods, SDL_Keycode base_keycode, char32_t typed);

// The key press of an SDL key event; typed is the first character of the
// text event that SDL queued right behind it (what the key typed), 0 when
// there was none.
KeyPress key_press_from_sdl(const SDL_Keysym& keysym, char32_t typed);

// The keys that toggle full screen and never reach the program: Alt+Enter
// and F11.
bool is_fullscreen_toggle(SDL_Scancode scancode, Uint16 sdl_mods);

// Decodes UTF-8 text from an SDL text event into code points; malformed
// bytes are skipped.
template <typename Fn>
void for_each_code_point(const char* text, Fn&& fn);

} // namespace pixmora::sdl

namespace pixmora::sdl {

template <typename Fn>
void for_each_code_point(const char* text, Fn&& fn) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        const unsigned lead = *p;
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            ++p;
            continue;
        }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        if (ok) {
            fn(cp);
        }
    }
}

} // namespace pixmora::sdl
