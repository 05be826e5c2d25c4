/*
 * Checks how SDL scancodes, keycodes, modifier masks and UTF-8 text are turned into the program's
 * own keys, modifier bits and characters. The functions under test are called directly with
 * constants, so no window or event queue takes part. Two tests walk a table of cases, while the
 * others call a function once for each rule. The tests share no state and may run in any order.
 */
#include "platform/keyboard_host.h"
#include "platform/sdl/keys.h"

#include <gtest/gtest.h>
#include <vector>

namespace pixmora::sdl {
namespace {

TEST(SdlKeys, EventsTranslateToPhysicalKeys) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        // Of the masks in this table only Num Lock changes a result, and only on the keypad's
        // digits and period.
        Uint16 mods;
        Key key;
    };
    // A Latin letter keycode wins even where the place is not a letter's: the semicolon place with
    // SDLK_m gives M. A punctuation keycode does not win, so the 1 place typing an ampersand stays
    // Digit1. Num Lock turns KP_1 from Keypad1 into Digit1 yet leaves KP_MINUS as KeypadMinus. The
    // last two rows expect Key::None.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, Key::A},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_LSHIFT, Key::Z},
        // Letters follow the layout (AZERTY swaps A and Q), so Ctrl+A is
        // the key labelled A.
        {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, Key::A},
        {SDL_SCANCODE_A, SDLK_q, KMOD_NONE, Key::Q},
        // A letter key typing no Latin letter keeps its place.
        {SDL_SCANCODE_Y, 0x043D, KMOD_NONE, Key::Y},
        // Everything else is named by its place.
        {SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, Key::Digit1},
        {SDL_SCANCODE_0, SDLK_0, KMOD_NONE, Key::Digit0},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, Key::Minus},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_NONE, Key::Equals},
        {SDL_SCANCODE_SEMICOLON, SDLK_m, KMOD_NONE, Key::M},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, Key::Slash},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, Key::Space},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, Key::Enter},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, Key::Escape},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, Key::Backspace},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, Key::Tab},
        {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, Key::F1},
        {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, Key::F10},
        {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, Key::F12},
        {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, Key::Home},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, Key::PageDown},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, Key::Left},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, Key::Delete},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, Key::KeypadEnter},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NUM, Key::KeypadMinus},
        // The keypad's digits are cursor keys without Num Lock and type
        // digits with it.
        {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE, Key::Keypad1},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, Key::Keypad7},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, Key::Digit1},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, Key::Digit0},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, Key::Period},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, Key::KeypadPeriod},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, Key::RightCtrl},
        {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, Key::RightAlt},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, Key::CapsLock},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NONE, Key::NumLock},
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, Key::None},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, Key::None},
    };
    for (const Case& c : cases) {
        // The keycode is printed as well because the A place, for one, appears in two rows with
        // different keycodes.
        EXPECT_EQ(key_from_sdl(c.scancode, c.keycode, c.mods), c.key)
            << SDL_GetScancodeName(c.scancode) << " keycode " << c.keycode;
    }
}

TEST(SdlKeys, ModifiersBecomeShiftCtrlAlt) {
    struct Case {
        Uint16 sdl;
        unsigned mods;
    };
    // Left and right variants fold into one bit, and a combination gives the union of its parts.
    // The lock keys and the GUI key contribute nothing.
    const Case cases[] = {
        {KMOD_NONE, kModNone},
        {KMOD_LSHIFT, kModShift},
        {KMOD_RSHIFT, kModShift},
        {KMOD_LCTRL, kModCtrl},
        {KMOD_RCTRL, kModCtrl},
        {KMOD_LALT, kModAlt},
        {KMOD_RALT, kModAlt},
        {KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT, kModShift | kModCtrl | kModAlt},
        {KMOD_CAPS | KMOD_NUM, kModNone},
        {KMOD_LGUI, kModNone},
    };
    for (const Case& c : cases) {
        // Comparing the whole mask also catches a stray bit set beside the expected one.
        EXPECT_EQ(mods_from_sdl(c.sdl), c.mods) << "SDL mods " << c.sdl;
    }
}

TEST(SdlKeys, AltGrCharactersAreToldFromAltCombinations) {
    // German layout: AltGr+Q types '@'; on a US layout Right Alt+Q types
    // 'q', which is Alt+Q.
    EXPECT_TRUE(typed_through_altgr(KMOD_RALT, SDLK_q, U'@'));
    // Holding Shift does not rule AltGr out.
    EXPECT_TRUE(typed_through_altgr(KMOD_RALT | KMOD_LSHIFT, SDLK_e, U'\u20AC'));
    EXPECT_FALSE(typed_through_altgr(KMOD_RALT, SDLK_q, U'q'));
    // Case is ignored when the character is compared with the key's own letter: Q is only the
    // shifted q, so this is an Alt combination.
    EXPECT_FALSE(typed_through_altgr(KMOD_RALT | KMOD_RSHIFT, SDLK_q, U'Q'));
    // From here on '@' still differs from q, so the modifiers alone decide: the right Alt must be
    // held, without the left Alt or left Ctrl beside it.
    EXPECT_FALSE(typed_through_altgr(KMOD_LALT, SDLK_q, U'@'));
    EXPECT_FALSE(typed_through_altgr(KMOD_RALT | KMOD_LALT, SDLK_q, U'@'));
    EXPECT_FALSE(typed_through_altgr(KMOD_RALT | KMOD_LCTRL, SDLK_q, U'@'));
    EXPECT_FALSE(typed_through_altgr(KMOD_NONE, SDLK_q, U'@'));
}

TEST(SdlKeys, FullScreenToggleIsAltEnterOrF11) {
    EXPECT_TRUE(is_fullscreen_toggle(SDL_SCANCODE_F11, KMOD_NONE));
    // Modifiers do not matter to F11, whereas both Enter keys need an Alt, left or right.
    EXPECT_TRUE(is_fullscreen_toggle(SDL_SCANCODE_F11, KMOD_LSHIFT));
    EXPECT_TRUE(is_fullscreen_toggle(SDL_SCANCODE_RETURN, KMOD_LALT));
    EXPECT_TRUE(is_fullscreen_toggle(SDL_SCANCODE_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(is_fullscreen_toggle(SDL_SCANCODE_RETURN, KMOD_NONE));
    EXPECT_FALSE(is_fullscreen_toggle(SDL_SCANCODE_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(is_fullscreen_toggle(SDL_SCANCODE_F10, KMOD_LALT));
    EXPECT_FALSE(is_fullscreen_toggle(SDL_SCANCODE_F12, KMOD_NONE));
}

TEST(SdlKeys, TypedTextIsDecodedFromUtf8) {
    std::vector<char32_t> got;
    // One character of each encoded length, 1 to 4 bytes. For instance C3 A9 gives (3 << 6) | 0x29
    // = 0xE9.
    for_each_code_point("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                        [&](char32_t c) { got.push_back(c); });
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
    // The callback appends, so the first results must go. The next input is split into three
    // literals because b and c are hex digits and would otherwise be read as part of the escapes
    // before them.
    got.clear();
    // A stray continuation byte and a cut-short sequence are dropped; the
    // character that cut it short still counts.
    for_each_code_point("\x80"
                        "b\xC3"
                        "c",
                        [&](char32_t c) { got.push_back(c); });
    EXPECT_EQ(got, (std::vector<char32_t>{U'b', U'c'}));
}

} // namespace
} // namespace pixmora::sdl
