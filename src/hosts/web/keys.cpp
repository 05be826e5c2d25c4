#include "hosts/web/keys.h"

#include <array>

namespace pixmora::web {

namespace {

struct CodeKey {
    std::string_view code;
    Key key;
};

// Every key but the letters, named by KeyboardEvent.code.
constexpr std::array kCodeKeys{
    CodeKey{"Digit0", Key::Digit0},
    CodeKey{"Digit1", Key::Digit1},
    CodeKey{"Digit2", Key::Digit2},
    CodeKey{"Digit3", Key::Digit3},
    CodeKey{"Digit4", Key::Digit4},
    CodeKey{"Digit5", Key::Digit5},
    CodeKey{"Digit6", Key::Digit6},
    CodeKey{"Digit7", Key::Digit7},
    CodeKey{"Digit8", Key::Digit8},
    CodeKey{"Digit9", Key::Digit9},
    CodeKey{"Minus", Key::Minus},
    CodeKey{"Equal", Key::Equals},
    CodeKey{"BracketLeft", Key::LeftBracket},
    CodeKey{"BracketRight", Key::RightBracket},
    CodeKey{"Backslash", Key::Backslash},
    CodeKey{"IntlBackslash", Key::Backslash},
    CodeKey{"Semicolon", Key::Semicolon},
    CodeKey{"Quote", Key::Apostrophe},
    CodeKey{"Backquote", Key::Grave},
    CodeKey{"Comma", Key::Comma},
    CodeKey{"Period", Key::Period},
    CodeKey{"Slash", Key::Slash},
    CodeKey{"Space", Key::Space},
    CodeKey{"Enter", Key::Enter},
    CodeKey{"Escape", Key::Escape},
    CodeKey{"Backspace", Key::Backspace},
    CodeKey{"Tab", Key::Tab},
    CodeKey{"F1", Key::F1},
    CodeKey{"F2", Key::F2},
    CodeKey{"F3", Key::F3},
    CodeKey{"F4", Key::F4},
    CodeKey{"F5", Key::F5},
    CodeKey{"F6", Key::F6},
    CodeKey{"F7", Key::F7},
    CodeKey{"F8", Key::F8},
    CodeKey{"F9", Key::F9},
    CodeKey{"F10", Key::F10},
    CodeKey{"F11", Key::F11},
    CodeKey{"F12", Key::F12},
    CodeKey{"Home", Key::Home},
    CodeKey{"ArrowUp", Key::Up},
    CodeKey{"PageUp", Key::PageUp},
    CodeKey{"ArrowLeft", Key::Left},
    CodeKey{"ArrowRight", Key::Right},
    CodeKey{"End", Key::End},
    CodeKey{"ArrowDown", Key::Down},
    CodeKey{"PageDown", Key::PageDown},
    CodeKey{"Insert", Key::Insert},
    CodeKey{"Delete", Key::Delete},
    CodeKey{"NumpadEnter", Key::KeypadEnter},
    CodeKey{"NumpadSubtract", Key::KeypadMinus},
    CodeKey{"NumpadAdd", Key::KeypadPlus},
    CodeKey{"NumpadMultiply", Key::KeypadMultiply},
    CodeKey{"NumpadDivide", Key::KeypadDivide},
    CodeKey{"NumpadDecimal", Key::KeypadPeriod},
    CodeKey{"Numpad0", Key::Keypad0},
    CodeKey{"Numpad1", Key::Keypad1},
    CodeKey{"Numpad2", Key::Keypad2},
    CodeKey{"Numpad3", Key::Keypad3},
    CodeKey{"Numpad4", Key::Keypad4},
    CodeKey{"Numpad5", Key::Keypad5},
    CodeKey{"Numpad6", Key::Keypad6},
    CodeKey{"Numpad7", Key::Keypad7},
    CodeKey{"Numpad8", Key::Keypad8},
    CodeKey{"Numpad9", Key::Keypad9},
    CodeKey{"ShiftLeft", Key::LeftShift},
    CodeKey{"ShiftRight", Key::RightShift},
    CodeKey{"ControlLeft", Key::LeftCtrl},
    CodeKey{"ControlRight", Key::RightCtrl},
    CodeKey{"AltLeft", Key::LeftAlt},
    CodeKey{"AltRight", Key::RightAlt},
    CodeKey{"CapsLock", Key::CapsLock},
    CodeKey{"NumLock", Key::NumLock},
};

char32_t lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

struct PlaceCharacter {
    Key key;
    char32_t character;
};

// What the keys of the US layout type alone, but for letters and digits.
constexpr std::array kUsPunctuation{
    PlaceCharacter{Key::Minus, U'-'},       PlaceCharacter{Key::Equals, U'='},
    PlaceCharacter{Key::LeftBracket, U'['}, PlaceCharacter{Key::RightBracket, U']'},
    PlaceCharacter{Key::Backslash, U'\\'},  PlaceCharacter{Key::Semicolon, U';'},
    PlaceCharacter{Key::Apostrophe, U'\''}, PlaceCharacter{Key::Grave, U'`'},
    PlaceCharacter{Key::Comma, U','},       PlaceCharacter{Key::Period, U'.'},
    PlaceCharacter{Key::Slash, U'/'},       PlaceCharacter{Key::Space, U' '},
};

// The key's own character where neither the event nor the page's layout
// map tells it: the US layout's, so that a key that typed a character is
// never taken for a dead key.
char32_t us_character(Key key) {
    if (key >= Key::A && key <= Key::Z) {
        return U'a' + static_cast<char32_t>(static_cast<int>(key) - static_cast<int>(Key::A));
    }
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        return U'0' + static_cast<char32_t>(static_cast<int>(key) - static_cast<int>(Key::Digit0));
    }
    for (const PlaceCharacter& entry : kUsPunctuation) {
        if (entry.key == key) {
            return entry.character;
        }
    }
    return 0;
}

bool is_keypad_digit_or_point(Key key) {
    return (key >= Key::Keypad0 && key <= Key::Keypad9) || key == Key::KeypadPeriod;
}

} // namespace

Key key_from_code(std::string_view code, char32_t typed) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    }
    for (const CodeKey& entry : kCodeKeys) {
        if (entry.code == code) {
            // Num Lock on: the keypad types its digit or point, as the main
            // keys do.
            if (is_keypad_digit_or_point(entry.key) && typed >= U'0' && typed <= U'9') {
                return static_cast<Key>(static_cast<int>(Key::Digit0) + (typed - U'0'));
            }
            if (entry.key == Key::KeypadPeriod && (typed == U'.' || typed == U',')) {
                return Key::Period;
            }
            return entry.key;
        }
    }
    return Key::None;
}

KeyPress key_press_from_event(const KeyEvent& event) {
    KeyPress press;
    press.key = key_from_code(event.code, event.key);
    if (event.shift) {
        press.mods |= kModShift;
    }
    // AltGr typed the character as the layout's third level: neither Alt
    // nor Ctrl (a browser on some systems reports AltGr as both).
    if (!event.altgr) {
        if (event.ctrl) {
            press.mods |= kModCtrl;
        }
        if (event.alt) {
            press.mods |= kModAlt;
        }
    }
    const bool typed_text = event.key >= U' ' && event.key != 0x7F;
    // The key's own character: what it typed when no Shift or AltGr
    // changed it (a letter in either case), else the page's layout map
    // (where the browser has one), else the US layout's.
    if (typed_text && !event.dead &&
        ((!event.shift && !event.altgr) || lower(event.key) != event.key)) {
        press.layout_character = lower(event.key);
    } else if (event.layout_key != 0) {
        press.layout_character = event.layout_key;
    } else if (typed_text && !event.dead) {
        press.layout_character = us_character(press.key);
    }
    if (event.dead) {
        press.layout_character = 0;
    }
    // With Ctrl a key types nothing, as in the window.
    if (typed_text && !event.dead && (press.mods & kModCtrl) == 0) {
        press.typed = event.key;
    }
    press.capitals = event.shift != event.caps_lock;
    press.through_altgr = event.altgr && press.typed != 0;
    return press;
}

bool is_fullscreen_toggle(const KeyEvent& event) {
    if (event.code == "F11") {
        return true;
    }
    return (event.code == "Enter" || event.code == "NumpadEnter") && event.alt && !event.altgr;
}

} // namespace pixmora::web
