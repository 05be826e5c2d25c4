/*
 * Turns an SDL key event into one KeyPress that carries both the key's place and what it types.
 * key_press_from_sdl gathers the parts: the place comes from the scancode by arithmetic or table,
 * the layout's character from the keycode, and the modifiers from SDL's bits, corrected last when
 * the text came through AltGr. Nothing is kept between calls, so the caller must supply the text
 * that belongs to the event. The host asks is_fullscreen_toggle first and builds no press for
 * those keys.
 */
#include "hosts/sdl/keys.h"

#include "platform/keyboard_host.h"

namespace pixmora::sdl {

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    Key key;
};

// Every key but the letters, by its place on the keyboard.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_1, Key::Digit1},
    {SDL_SCANCODE_2, Key::Digit2},
    {SDL_SCANCODE_3, Key::Digit3},
    {SDL_SCANCODE_4, Key::Digit4},
    {SDL_SCANCODE_5, Key::Digit5},
    {SDL_SCANCODE_6, Key::Digit6},
    {SDL_SCANCODE_7, Key::Digit7},
    {SDL_SCANCODE_8, Key::Digit8},
    {SDL_SCANCODE_9, Key::Digit9},
    {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    {SDL_SCANCODE_GRAVE, Key::Grave},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    {SDL_SCANCODE_KP_0, Key::Keypad0},
    {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},
    {SDL_SCANCODE_KP_3, Key::Keypad3},
    {SDL_SCANCODE_KP_4, Key::Keypad4},
    {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},
    {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},
    {SDL_SCANCODE_KP_9, Key::Keypad9},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
    {SDL_SCANCODE_NUMLOCKCLEAR, Key::NumLock},
};

// With Num Lock on these keypad keys type what the main keys type.
Key numlocked_keypad_key(Key key) {
    // The keypad's Enter and operators, like keys off the keypad, come back unchanged, so the
    // caller may pass in any key.
    switch (key) {
    case Key::Keypad0:
        return Key::Digit0;
    case Key::Keypad1:
        return Key::Digit1;
    case Key::Keypad2:
        return Key::Digit2;
    case Key::Keypad3:
        return Key::Digit3;
    case Key::Keypad4:
        return Key::Digit4;
    case Key::Keypad5:
        return Key::Digit5;
    case Key::Keypad6:
        return Key::Digit6;
    case Key::Keypad7:
        return Key::Digit7;
    case Key::Keypad8:
        return Key::Digit8;
    case Key::Keypad9:
        return Key::Digit9;
    case Key::KeypadPeriod:
        return Key::Period;
    default:
        return key;
    }
}

} // namespace

Key key_from_sdl(SDL_Scancode scancode, Uint16 sdl_mods) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // This needs Key's letters to be consecutive from A to Z, as SDL's letter scancodes are:
        // SDL_SCANCODE_C is 2 past A and gives Key::A + 2.
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    }
    for (const ScancodeKey& entry : kScancodeKeys) {
        if (entry.scancode == scancode) {
            return (sdl_mods & KMOD_NUM) != 0 ? numlocked_keypad_key(entry.key) : entry.key;
        }
    }
    return Key::None;
}

namespace {

// What a key types alone in the active layout. SDL names it by the
// character for keys that type one, and by the key otherwise (dead keys
// included); the keypad's digits with Num Lock on type their digits.
char32_t layout_character(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 sdl_mods) {
    // SDL's scancodes from KP_1 to KP_PERIOD run 1 to 9, 0, point, so the range leaves out the
    // keypad's Enter and operators. The digits and point are handled apart because their SDL
    // keycodes carry the scancode mask and would give 0 below.
    const Key numlocked = (sdl_mods & KMOD_NUM) != 0 && scancode >= SDL_SCANCODE_KP_1 &&
                                  scancode <= SDL_SCANCODE_KP_PERIOD
                              ? key_from_sdl(scancode, sdl_mods)
                              : Key::None;
    if (numlocked >= Key::Digit0 && numlocked <= Key::Digit9) {
        // Relies on Digit0 to Digit9 being consecutive: Keypad7 became Digit7, which gives U'0' +
        // 7.
        return U'0' +
               static_cast<char32_t>(static_cast<int>(numlocked) - static_cast<int>(Key::Digit0));
    }
    if (numlocked == Key::Period) {
        return U'.';
    }
    // The mask bit marks keycodes made from a scancode, such as those of arrows and function keys.
    // Enter, Tab, Backspace and Escape have codes below the space, so they too count as typing no
    // character.
    if ((keycode & SDLK_SCANCODE_MASK) != 0 || keycode < SDLK_SPACE || keycode == SDLK_DELETE) {
        return 0;
    }
    return static_cast<char32_t>(keycode);
}

} // namespace

unsigned mods_from_sdl(Uint16 sdl_mods) {
    unsigned mods = kModNone;
    if ((sdl_mods & KMOD_SHIFT) != 0) {
        mods |= kModShift;
    }
    if ((sdl_mods & KMOD_CTRL) != 0) {
        mods |= kModCtrl;
    }
    if ((sdl_mods & KMOD_ALT) != 0) {
        mods |= kModAlt;
    }
    return mods;
}

bool typed_through_altgr(Uint16 sdl_mods, SDL_Keycode base_keycode, char32_t typed) {
    // A left Alt or a Ctrl held as well makes it a key combination, whatever was typed.
    const bool right_alt_only =
        (sdl_mods & KMOD_RALT) != 0 && (sdl_mods & (KMOD_LALT | KMOD_CTRL)) == 0;
    if (!right_alt_only) {
        return false;
    }
    // Folding ASCII capitals keeps a shifted letter from passing for AltGr: 'A' typed over base
    // 'a' is equal and stays an Alt combination, while '@' over base 'q' differs and is text.
    auto lower = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; };
    return lower(typed) != lower(static_cast<char32_t>(base_keycode));
}

KeyPress key_press_from_sdl(const SDL_Keysym& keysym, char32_t typed) {
    KeyPress press;
    press.key = key_from_sdl(keysym.scancode, keysym.mod);
    press.mods = mods_from_sdl(keysym.mod);
    press.layout_character = layout_character(keysym.scancode, keysym.sym, keysym.mod);
    press.typed = typed;
    // Shift and Caps Lock cancel each other, so exactly one of them gives capitals.
    press.capitals = ((keysym.mod & KMOD_SHIFT) != 0) != ((keysym.mod & KMOD_CAPS) != 0);
    // typed is tested first because 0 would differ from the base character and be taken for AltGr
    // text. Clearing Alt leaves a held Shift in place, and Ctrl cannot be set here.
    if (typed != 0 && typed_through_altgr(keysym.mod, keysym.sym, typed)) {
        press.mods &= ~static_cast<unsigned>(kModAlt);
        press.through_altgr = true;
    }
    return press;
}

bool is_fullscreen_toggle(SDL_Scancode scancode, Uint16 sdl_mods) {
    if (scancode == SDL_SCANCODE_F11) {
        return true;
    }
    // Enter counts only with an Alt held, either one, while F11 has already counted with any
    // modifiers.
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (sdl_mods & KMOD_ALT) != 0;
}

} // namespace pixmora::sdl
