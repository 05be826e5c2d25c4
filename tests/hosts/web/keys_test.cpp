// The page's keyboard events as the machine's key presses: the entries
// they make follow the layout the browser reports, as in the window.
#include "hosts/web/keys.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

// Builds the two-byte entry of a key without a character: a zero byte, then the scan code. The
// zero is made by count, as a literal starting with it would give an empty string.
std::string ext(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

struct Case {
    const char* what;
    web::KeyEvent event;
    std::string entry;
};

// The modifiers keep their defaults. A key of 0 stands for a press that types no character, such
// as F1.
web::KeyEvent event(const char* code, char32_t key) {
    web::KeyEvent e;
    e.code = code;
    e.key = key;
    return e;
}

// Takes the event by value and returns the changed copy, so calls can be nested around event().
// Caps Lock and the dead-key mark are not covered and are set by hand.
web::KeyEvent with(web::KeyEvent e, bool shift, bool ctrl, bool alt, bool altgr) {
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    e.altgr = altgr;
    return e;
}

TEST(WebKeys, EntriesFollowTheLayoutTheBrowserReports) {
    web::KeyEvent dead = event("BracketRight", 0);
    dead.dead = true;
    web::KeyEvent caps = event("KeyA", U'A');
    caps.caps_lock = true;
    // Ctrl and Alt go by the character typed: z is the 26th letter, so Ctrl gives \x1a even at
    // KeyY, and Alt with - gives 130 even at Slash. A Russian letter has no such entry, so the
    // place decides and KeyY gives y.
    const Case cases[] = {
        {"a letter", event("KeyA", U'a'), "a"},
        {"Shift with a letter", with(event("KeyA", U'A'), true, false, false, false), "A"},
        {"Caps Lock with a letter", caps, "A"},
        {"Ctrl+S", with(event("KeyS", U's'), false, true, false, false), "\x13"},
        // German: the key in the place of the US Y types z.
        {"Ctrl+Z on German", with(event("KeyY", U'z'), false, true, false, false), "\x1a"},
        {"Alt with the key typing -", with(event("Slash", U'-'), false, false, true, false),
         ext(130)},
        {"Alt+Shift+0 typing = on German", with(event("Digit0", U'='), true, false, true, false),
         ext(131)},
        // AltGr (reported as Ctrl and Alt as well by some systems) types text.
        {"AltGr+ß typing \\ on German", with(event("Minus", U'\\'), false, true, true, true), "\\"},
        {"F1", event("F1", 0), ext(59)},
        {"Enter", event("Enter", 0), "\r"},
        {"the keypad with Num Lock", event("Numpad7", U'7'), "7"},
        {"a dead key", dead, std::string(kKeyWithoutCode)},
        {"Shift alone", with(event("ShiftLeft", 0), true, false, false, false), ""},
        {"Russian Н in the place of Y", event("KeyY", U'\u043D'), "y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_press_entry(web::key_press_from_event(c.event)), c.entry) << c.what;
    }
}

TEST(WebKeys, FullScreenKeysAreTheWindowsOnes) {
    EXPECT_TRUE(web::is_fullscreen_toggle(event("F11", 0)));
    EXPECT_TRUE(web::is_fullscreen_toggle(with(event("Enter", 0), false, false, true, false)));
    EXPECT_TRUE(
        web::is_fullscreen_toggle(with(event("NumpadEnter", 0), false, false, true, false)));
    EXPECT_FALSE(web::is_fullscreen_toggle(event("Enter", 0)));
    // AltGr+Enter is no Alt+Enter.
    EXPECT_FALSE(web::is_fullscreen_toggle(with(event("Enter", 0), false, false, true, true)));
}

TEST(WebKeys, CodesNameThePlaces) {
    // The place wins over the character: KeyQ stays Q although this layout types a there.
    EXPECT_EQ(web::key_from_code("KeyQ", U'a'), Key::Q);
    EXPECT_EQ(web::key_from_code("Equal", 0), Key::Equals);
    EXPECT_EQ(web::key_from_code("Numpad3", 0), Key::Keypad3);
    EXPECT_EQ(web::key_from_code("NumpadDecimal", U','), Key::Period);
    // The bare prefix has no letter after it and must give None.
    EXPECT_EQ(web::key_from_code("Key", 0), Key::None);
    EXPECT_EQ(web::key_from_code("MediaPlayPause", 0), Key::None);
}

} // namespace
} // namespace pixmora
