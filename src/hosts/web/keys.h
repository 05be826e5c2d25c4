// Translation of the page's keyboard events into the machine's key
// presses: KeyboardEvent.code names the key's place, KeyboardEvent.key
// what the layout typed, and the modifier state says which of Shift, Ctrl,
// Alt and AltGr were held.
#pragma once

#include "platform/keyboard_host.h"

#include <string_view>

namespace pixmora::web {

// The key a KeyboardEvent.code names, Key::None for keys the machine does
// not know. With Num Lock on the keypad's digits and point are the main
// keys' (as a digit typed there says).
Key key_from_code(std::string_view code, char32_t typed);

// What a keyboard event reports, as the page's script hands it over.
struct KeyEvent {
    std::string_view code;
    // KeyboardEvent.key when it is one character, else 0.
    char32_t key = 0;
    // What the key types alone in the active layout, when the page knows
    // (the layout map), else 0.
    char32_t layout_key = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altgr = false; // getModifierState("AltGraph")
    bool caps_lock = false;
    bool dead = false; // KeyboardEvent.key is "Dead"
};

KeyPress key_press_from_event(const KeyEvent& event);

// The keys that toggle full screen and never reach the program: Alt+Enter
// and F11.
bool is_fullscreen_toggle(const KeyEvent& event);

} // namespace pixmora::web
