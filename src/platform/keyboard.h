// The keyboard as DOS programs read it: a BIOS-like queue of keys, each
// either one code page 437 character or NUL followed by a scan code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pixmora {

// Never waits: empty when no key is waiting, one character for an
// ordinary key, two characters (code 0, then the scan code) for an
// extended key. F1 is "\0" followed by 59.
std::string poll_key();

// Takes every waiting key equal to entry out of the queue, keeping the
// others in their order: for keys that must not act on what a screen
// that did not read the keyboard leaves behind.
void discard_waiting_keys(std::string_view entry);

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

// A Unicode character typed through the user's layout, as code page 437;
// -1 when code page 437 has no such character.
int cp437_from_unicode(char32_t code_point);
// The Unicode character a code page 437 byte shows.
char32_t unicode_from_cp437(std::uint8_t ch);

// --- Used by the hosts -------------------------------------------------

// A key went down (repeats included). Queues its DOS code when it has one
// and counts the press for console_wait. Returns true when the key has a
// DOS code (queued, or lost to a full queue): the host must then not
// queue a character typed by the same key press.
bool keyboard_key_down(Key key, unsigned mods);
// A character was typed through the layout (for keys whose DOS code is
// empty); queues it when code page 437 has it.
void keyboard_text(char32_t code_point);
// Queues one entry (one character, or NUL plus scan code) as it stands.
void keyboard_push(const std::string& entry);
// Counts every key press, modifiers included.
std::uint64_t keyboard_press_count();
// Empties the queue and resets the press count.
void keyboard_reset();

constexpr int kKeyboardQueueSize = 15;

} // namespace pixmora
