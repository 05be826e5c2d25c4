// The keyboard as the hosts feed it: physical keys with their modifiers,
// and characters typed through the user's layout.
#pragma once

#include <cstdint>
#include <string>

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

// The DOS code of a key that is not typed as text (control keys, function
// and cursor keys, Ctrl and Alt combinations): one character or NUL plus
// scan code. Empty when the key is typed as text (letters, digits and
// punctuation without Ctrl or Alt) or has no code (a modifier alone).
std::string dos_code_for_key(Key key, unsigned mods);

// A key went down (repeats included). Queues its DOS code when it has one
// and counts the press for console_wait. Returns true when the key has a
// DOS code (queued, or lost to a full queue): the host must then not
// queue a character typed by the same key press.
bool keyboard_key_down(Key key, unsigned mods);
// A character was typed through the layout (for keys whose DOS code is
// empty); queues it when code page 437 has it.
void keyboard_text(char32_t code_point);
// Counts every key press, modifiers included.
std::uint64_t keyboard_press_count();

} // namespace pixmora
