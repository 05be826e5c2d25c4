// The keyboard as the hosts feed it: physical keys with their modifiers,
// and characters typed through the user's layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pixmora {

// Physical keys, named after the US layout, as the hosts report them.
enum class Key : std::uint16_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Semicolon,
    Apostrophe,
    Grave,
    Comma,
    Period,
    Slash,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
    KeypadEnter,
    KeypadMinus,
    KeypadPlus,
    KeypadMultiply,
    KeypadDivide,
    KeypadPeriod,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    CapsLock,
    NumLock,
};

// Modifier bits held with a key.
enum KeyMod : unsigned {
    kModNone = 0,
    kModShift = 1,
    kModCtrl = 2,
    kModAlt = 4,
};

// The DOS code of a key by its place alone (control keys, function and
// cursor keys, Ctrl and Alt combinations as a US keyboard makes them): one
// character or NUL plus scan code. Empty when the key is typed as text
// (letters, digits and punctuation without Ctrl or Alt) or has no code (a
// modifier alone).
std::string dos_code_for_key(Key key, unsigned mods);

// The entry of a key press that has no DOS code of its own (a character
// that code page 437 lacks or keeps among its control codes, a Ctrl or Alt
// combination with no code, a dead key): NUL and a scan code that no key
// has, so it matches nothing the program looks for and is still a key.
constexpr std::string_view kKeyWithoutCode{"\0\xFF", 2};

// One key press as the host's layout reports it.
struct KeyPress {
    // The key's place, named after the US layout.
    Key key = Key::None;
    // Shift, Ctrl and Alt held; a right Alt that typed the character as
    // the layout's third level (AltGr) is not Alt.
    unsigned mods = kModNone;
    // What the key types alone in the active layout; 0 when it types no
    // character of its own (a dead key, a key the layout leaves empty).
    char32_t layout_character = 0;
    // What the key typed with the modifiers held; 0 when it typed nothing.
    char32_t typed = 0;
    // Letters come out as capitals (Shift or Caps Lock).
    bool capitals = false;
    // The character came through AltGr.
    bool through_altgr = false;
    // What the key types alone where the window system names it by
    // another character (the digit row of AZERTY, which types "&", "-" and
    // more without Shift); 0 when it is layout_character, or unknown. Only
    // Alt with Shift needs it.
    char32_t unshifted = 0;
};

// The one entry a key press makes, from what the layout types there: Alt
// with a key typing "-" is NUL 130, with "=" or "+" NUL 131 (also with
// Shift, whatever Shift makes the key type), Alt with a letter or digit its
// Alt code; Ctrl with a key typing a letter that letter's control code
// (with Shift and Z, dos_key::kCtrlShiftZ), with "-", "=" or "+"
// kCtrlMinus or kCtrlEquals; a typed character its code page 437 form, a
// letter without one the key's Latin letter. Empty only for keys that
// never make an entry (modifiers, lock keys, keys with neither a place nor
// a character); kKeyWithoutCode for every other key with no code.
std::string key_press_entry(const KeyPress& press);

// The entry of a character that arrived without a key press (an input
// method's text): its code page 437 form, a Latin letter with a diacritic
// that code page 437 lacks as its base letter, else kKeyWithoutCode.
std::string typed_text_entry(char32_t code_point);

// A key went down (repeats included): counts the press for console_wait
// and queues the key press's entry, if it has one.
void keyboard_key_press(const KeyPress& press);
// A character arrived without a key press; queues its entry.
void keyboard_text(char32_t code_point);
// Either Shift key went down or up: what shift_held() answers.
void keyboard_shift_held(bool held);
// Counts every key press, modifiers included.
std::uint64_t keyboard_press_count();

} // namespace pixmora
