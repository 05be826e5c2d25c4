#include "hosts/sdl/keys.h"
#include "platform/keyboard_host.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora::sdl {
namespace {

TEST(SdlKeys, EventsTranslateToThePlacesOfKeys) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 mods;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, KMOD_NONE, Key::A},
        {SDL_SCANCODE_Z, KMOD_LSHIFT, Key::Z},
        {SDL_SCANCODE_1, KMOD_NONE, Key::Digit1},
        {SDL_SCANCODE_0, KMOD_NONE, Key::Digit0},
        {SDL_SCANCODE_MINUS, KMOD_NONE, Key::Minus},
        {SDL_SCANCODE_EQUALS, KMOD_NONE, Key::Equals},
        {SDL_SCANCODE_SEMICOLON, KMOD_NONE, Key::Semicolon},
        {SDL_SCANCODE_SLASH, KMOD_NONE, Key::Slash},
        {SDL_SCANCODE_SPACE, KMOD_NONE, Key::Space},
        {SDL_SCANCODE_RETURN, KMOD_NONE, Key::Enter},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, Key::Escape},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, Key::Backspace},
        {SDL_SCANCODE_TAB, KMOD_NONE, Key::Tab},
        {SDL_SCANCODE_F1, KMOD_NONE, Key::F1},
        {SDL_SCANCODE_F10, KMOD_NONE, Key::F10},
        {SDL_SCANCODE_F12, KMOD_NONE, Key::F12},
        {SDL_SCANCODE_HOME, KMOD_NONE, Key::Home},
        {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Key::PageDown},
        {SDL_SCANCODE_LEFT, KMOD_NONE, Key::Left},
        {SDL_SCANCODE_DELETE, KMOD_NONE, Key::Delete},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, Key::KeypadEnter},
        {SDL_SCANCODE_KP_MINUS, KMOD_NUM, Key::KeypadMinus},
        // The keypad's digits are cursor keys without Num Lock and type
        // digits with it.
        {SDL_SCANCODE_KP_1, KMOD_NONE, Key::Keypad1},
        {SDL_SCANCODE_KP_7, KMOD_NONE, Key::Keypad7},
        {SDL_SCANCODE_KP_1, KMOD_NUM, Key::Digit1},
        {SDL_SCANCODE_KP_0, KMOD_NUM, Key::Digit0},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, Key::Period},
        {SDL_SCANCODE_KP_PERIOD, KMOD_NONE, Key::KeypadPeriod},
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RCTRL, KMOD_RCTRL, Key::RightCtrl},
        {SDL_SCANCODE_RALT, KMOD_RALT, Key::RightAlt},
        {SDL_SCANCODE_CAPSLOCK, KMOD_NONE, Key::CapsLock},
        {SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, Key::NumLock},
        {SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE, Key::None},
        {SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, Key::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_from_sdl(c.scancode, c.mods), c.key)
            << SDL_GetScancodeName(c.scancode) << " mods " << c.mods;
    }
}

TEST(SdlKeys, ModifiersBecomeShiftCtrlAlt) {
    struct Case {
        Uint16 sdl;
        unsigned mods;
    };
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
        EXPECT_EQ(mods_from_sdl(c.sdl), c.mods) << "SDL mods " << c.sdl;
    }
}

TEST(SdlKeys, AltGrCharactersAreToldFromAltCombinations) {
    // German layout: AltGr+Q types '@'; on a US layout Right Alt+Q types
    // 'q', which is Alt+Q.
    EXPECT_TRUE(typed_through_altgr(KMOD_RALT, SDLK_q, U'@'));
    EXPECT_TRUE(typed_through_altgr(KMOD_RALT | KMOD_LSHIFT, SDLK_e, U'\u20AC'));
    EXPECT_FALSE(typed_through_altgr(KMOD_RALT, SDLK_q, U'q'));
    EXPECT_FALSE(typed_through_altgr(KMOD_RALT | KMOD_RSHIFT, SDLK_q, U'Q'));
    EXPECT_FALSE(typed_through_altgr(KMOD_LALT, SDLK_q, U'@'));
    EXPECT_FALSE(typed_through_altgr(KMOD_RALT | KMOD_LALT, SDLK_q, U'@'));
    EXPECT_FALSE(typed_through_altgr(KMOD_RALT | KMOD_LCTRL, SDLK_q, U'@'));
    EXPECT_FALSE(typed_through_altgr(KMOD_NONE, SDLK_q, U'@'));
}

// The entry a key press makes, from the SDL key event and the text event
// that SDL queued behind it, as the host hands them over.
std::string entry_of(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mods, const char* text) {
    SDL_Keysym keysym{};
    keysym.scancode = scancode;
    keysym.sym = keycode;
    keysym.mod = mods;
    char32_t typed = 0;
    if (text != nullptr) {
        bool first = true;
        for_each_code_point(text, [&](char32_t cp) {
            if (first) {
                typed = cp;
                first = false;
            }
        });
    }
    return key_press_entry(key_press_from_sdl(keysym, typed));
}

std::string ext(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

// SDL reports a dead key, and a key its layout leaves empty, by this key
// code.
constexpr SDL_Keycode kNoCharacter = SDLK_SCANCODE_MASK;
const std::string kNone(kKeyWithoutCode);

// Key events as SDL 2 reports them under X11 for each layout, set with
// setxkbmap: the key's scan code (its place), its key code (what it types
// alone), the modifiers, and the text typed (nullptr when there was no text
// event). "compose" rows are typed with a Compose table, the others
// without one. Text SDL passes on that is not UTF-8 (a dead key's accent
// in Latin-1 when there is no Compose table) stands as it came.
TEST(SdlKeys, EveryLayoutGivesTheEntriesOfWhatItsKeysType) {
    struct Case {
        const char* layout;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Uint16 mods;
        const char* text;
        std::string entry;
    };
    const Case cases[] = {
        // Alt with the key typing "-" lowers, with "=" or "+" raises the
        // background; Alt with whatever sits where the US "-" is does not.
        {"de", SDL_SCANCODE_SLASH, '-', KMOD_LALT, "-", ext(130)},
        {"de", SDL_SCANCODE_0, '0', KMOD_LALT | KMOD_LSHIFT, "=", ext(131)},
        {"de", SDL_SCANCODE_RIGHTBRACKET, '+', KMOD_LALT, "+", ext(131)},
        {"de", SDL_SCANCODE_MINUS, 0xDF, KMOD_LALT, "\xC3\x9F", kNone},
        {"fr", SDL_SCANCODE_6, '6', KMOD_LALT, "-", ext(130)},
        {"fr", SDL_SCANCODE_EQUALS, '=', KMOD_LALT, "=", ext(131)},
        {"fr", SDL_SCANCODE_EQUALS, '=', KMOD_LALT | KMOD_LSHIFT, "+", ext(131)},
        {"fr", SDL_SCANCODE_MINUS, ')', KMOD_LALT, ")", kNone},
        {"tr", SDL_SCANCODE_EQUALS, '-', KMOD_LALT, "-", ext(130)},
        {"tr", SDL_SCANCODE_0, '0', KMOD_LALT | KMOD_LSHIFT, "=", ext(131)},
        {"tr", SDL_SCANCODE_MINUS, '*', KMOD_LALT, "*", kNone},
        {"jp106", SDL_SCANCODE_MINUS, '-', KMOD_LALT, "-", ext(130)},
        {"jp106", SDL_SCANCODE_MINUS, '-', KMOD_LALT | KMOD_LSHIFT, "=", ext(131)},
        {"jp106", SDL_SCANCODE_SEMICOLON, ';', KMOD_LALT | KMOD_LSHIFT, "+", ext(131)},
        {"ru+us", SDL_SCANCODE_MINUS, '-', KMOD_LALT, "-", ext(130)},
        {"ru+us", SDL_SCANCODE_EQUALS, '=', KMOD_LALT, "=", ext(131)},
        {"dvorak", SDL_SCANCODE_APOSTROPHE, '-', KMOD_LALT, "-", ext(130)},
        {"dvorak", SDL_SCANCODE_RIGHTBRACKET, '=', KMOD_LALT, "=", ext(131)},
        {"dvorak", SDL_SCANCODE_MINUS, '[', KMOD_LALT, "[", ext(26)},
        {"us-intl", SDL_SCANCODE_MINUS, '-', KMOD_LALT, "-", ext(130)},
        {"us-intl", SDL_SCANCODE_EQUALS, '=', KMOD_LALT | KMOD_LSHIFT, "+", ext(131)},
        // Shift does not change which key it is.
        {"us", SDL_SCANCODE_MINUS, '-', KMOD_LALT | KMOD_LSHIFT, "_", ext(130)},
        {"us", SDL_SCANCODE_EQUALS, '=', KMOD_LALT | KMOD_LSHIFT, "+", ext(131)},
        {"de", SDL_SCANCODE_SLASH, '-', KMOD_LALT | KMOD_LSHIFT, "_", ext(130)},
        // Alt with letters and digits by the character typed; the key's
        // Latin letter where the layout types another script.
        {"de", SDL_SCANCODE_Y, 'z', KMOD_LALT, "z", ext(44)},
        {"fr", SDL_SCANCODE_Q, 'a', KMOD_LALT, "a", ext(30)},
        {"fr", SDL_SCANCODE_1, '1', KMOD_LALT | KMOD_LSHIFT, "1", ext(120)},
        {"fr", SDL_SCANCODE_1, '1', KMOD_LALT, "&", kNone},
        {"dvorak", SDL_SCANCODE_SEMICOLON, 's', KMOD_LALT, "s", ext(31)},
        {"ru+us", SDL_SCANCODE_Y, 0x43D, KMOD_LALT, "\xD0\xBD", ext(21)},
        // Characters that code page 437 keeps among its control codes are
        // no control keys: AltGr+Z, U and I on German type arrows, Shift+3
        // the section sign, AltGr+; on US international the pilcrow.
        {"de", SDL_SCANCODE_Y, 'z', KMOD_RALT, "\xE2\x86\x90", kNone},
        {"de", SDL_SCANCODE_U, 'u', KMOD_RALT, "\xE2\x86\x93", kNone},
        {"de", SDL_SCANCODE_I, 'i', KMOD_RALT, "\xE2\x86\x92", kNone},
        {"de", SDL_SCANCODE_3, '3', KMOD_LSHIFT, "\xC2\xA7", kNone},
        {"fr", SDL_SCANCODE_Y, 'y', KMOD_RALT, "\xE2\x86\x90", kNone},
        {"us-intl", SDL_SCANCODE_SEMICOLON, ';', KMOD_RALT, "\xC2\xB6", kNone},
        // AltGr characters are text.
        {"de", SDL_SCANCODE_Q, 'q', KMOD_RALT, "@", "@"},
        {"de", SDL_SCANCODE_MINUS, 0xDF, KMOD_RALT, "\\", "\\"},
        {"fr", SDL_SCANCODE_8, '8', KMOD_RALT, "\\", "\\"},
        {"us-intl", SDL_SCANCODE_E, 'e', KMOD_RALT, "\xC3\xA9", "\x82"},
        {"jp106", SDL_SCANCODE_Q, 'q', KMOD_RALT, "q", ext(16)},
        // Ctrl with a letter by the letter the layout types there, or by
        // the key's Latin letter; Ctrl with punctuation is no letter's
        // control code, but with "-", "=" or "+" the zoom's codes.
        {"de", SDL_SCANCODE_Y, 'z', KMOD_LCTRL, nullptr, "\x1A"},
        {"de", SDL_SCANCODE_Z, 'y', KMOD_LCTRL, nullptr, "\x19"},
        {"de", SDL_SCANCODE_S, 's', KMOD_LCTRL, nullptr, "\x13"},
        {"de", SDL_SCANCODE_LEFTBRACKET, 0xFC, KMOD_LCTRL, "\xC3\xBC", kNone},
        {"de", SDL_SCANCODE_SLASH, '-', KMOD_LCTRL, "-", "\x1F"},
        {"de", SDL_SCANCODE_RIGHTBRACKET, '+', KMOD_LCTRL, "+", ext(13)},
        {"fr", SDL_SCANCODE_M, ',', KMOD_LCTRL, ",", kNone},
        {"fr", SDL_SCANCODE_SEMICOLON, 'm', KMOD_LCTRL, nullptr, "\r"},
        {"fr", SDL_SCANCODE_Q, 'a', KMOD_LCTRL, nullptr, "\x01"},
        {"dvorak", SDL_SCANCODE_P, 'l', KMOD_LCTRL, nullptr, "\x0C"},
        {"dvorak", SDL_SCANCODE_Z, ';', KMOD_LCTRL, ";", kNone},
        {"ru+us", SDL_SCANCODE_Y, 0x43D, KMOD_LCTRL, nullptr, "\x19"},
        {"ru+us", SDL_SCANCODE_N, 0x442, KMOD_LCTRL, nullptr, "\x0E"},
        {"ru+us", SDL_SCANCODE_COMMA, 0x431, KMOD_LCTRL, ",", kNone},
        {"us-intl", SDL_SCANCODE_LEFTBRACKET, '[', KMOD_LCTRL, nullptr, kNone},
        // Typed characters in code page 437; letters it lacks as the key's
        // Latin letter, from the layout's Latin group; no Latin letter, no
        // code, but still an entry.
        {"de", SDL_SCANCODE_LEFTBRACKET, 0xFC, KMOD_NONE, "\xC3\xBC", "\x81"},
        {"de", SDL_SCANCODE_Y, 'z', KMOD_NONE, "z", "z"},
        {"de", SDL_SCANCODE_NONUSBACKSLASH, '<', KMOD_NONE, "<", "<"},
        {"fr", SDL_SCANCODE_2, '2', KMOD_NONE, "\xC3\xA9", "\x82"},
        {"fr", SDL_SCANCODE_1, '1', KMOD_LSHIFT, "1", "1"},
        {"fr", SDL_SCANCODE_M, ',', KMOD_NONE, ",", ","},
        {"ru+us", SDL_SCANCODE_Y, 0x43D, KMOD_NONE, "\xD0\xBD", "y"},
        {"ru+us", SDL_SCANCODE_Y, 0x43D, KMOD_LSHIFT, "\xD0\x9D", "Y"},
        {"ru+us", SDL_SCANCODE_N, 0x442, KMOD_CAPS, "\xD0\xA2", "N"},
        {"ru+us", SDL_SCANCODE_SEMICOLON, 0x436, KMOD_NONE, "\xD0\xB6", kNone},
        {"ru+us", SDL_SCANCODE_SLASH, '.', KMOD_NONE, ".", "."},
        {"jp106", SDL_SCANCODE_INTERNATIONAL1, '\\', KMOD_NONE, "\\", "\\"},
        {"jp106", SDL_SCANCODE_INTERNATIONAL3, '\\', KMOD_NONE, "\\", "\\"},
        {"jp106", SDL_SCANCODE_GRAVE, kNoCharacter, KMOD_NONE, nullptr, kNone},
        {"dvorak", SDL_SCANCODE_Q, '\'', KMOD_NONE, "'", "'"},
        {"de", SDL_SCANCODE_E, 'e', KMOD_RALT, "\xE2\x82\xAC", kNone},
        // Turkish dotless and dotted i are the letter I; other Turkish
        // letters that code page 437 lacks give their base letter.
        {"tr", SDL_SCANCODE_I, 0x131, KMOD_NONE, "\xC4\xB1", "i"},
        {"tr", SDL_SCANCODE_APOSTROPHE, 'i', KMOD_LSHIFT, "\xC4\xB0", "I"},
        {"tr", SDL_SCANCODE_I, 0x131, KMOD_LSHIFT, "I", "I"},
        {"tr", SDL_SCANCODE_SEMICOLON, 0x15F, KMOD_NONE, "\xC5\x9F", "s"},
        {"tr", SDL_SCANCODE_COMMA, 0xF6, KMOD_NONE, "\xC3\xB6", "\x94"},
        // Dead keys: the dead key itself is a key with no code; the letter
        // after it is the base letter, with a Compose table or without.
        {"de", SDL_SCANCODE_EQUALS, kNoCharacter, KMOD_NONE, "\xB4", kNone},
        {"de compose", SDL_SCANCODE_EQUALS, kNoCharacter, KMOD_NONE, nullptr, kNone},
        {"de", SDL_SCANCODE_GRAVE, kNoCharacter, KMOD_NONE, "^", kNone},
        {"de", SDL_SCANCODE_E, 'e', KMOD_NONE, "e", "e"},
        {"de compose", SDL_SCANCODE_E, 'e', KMOD_NONE, "\xC3\xA9", "e"},
        {"de compose", SDL_SCANCODE_E, 'e', KMOD_LSHIFT, "\xC3\x89", "E"},
        {"de compose", SDL_SCANCODE_E, 'e', KMOD_NONE, "\xC3\xAA", "e"},
        {"us-intl", SDL_SCANCODE_APOSTROPHE, kNoCharacter, KMOD_NONE, "\xB4", kNone},
        {"us-intl compose", SDL_SCANCODE_6, '6', KMOD_LSHIFT, nullptr, kNone},
        {"us-intl compose", SDL_SCANCODE_E, 'e', KMOD_NONE, "\xC3\xAA", "e"},
        {"us-intl compose", SDL_SCANCODE_C, 'c', KMOD_NONE, "\xC4\x87", "c"},
        {"us-intl compose", SDL_SCANCODE_Q, 'q', KMOD_NONE, nullptr, "q"},
        {"us-intl compose", SDL_SCANCODE_A, 'a', KMOD_LSHIFT, nullptr, "A"},
        // Keys that type nothing printable keep their codes.
        {"de", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, nullptr, "\x1B"},
        {"fr", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, nullptr, ext(59)},
        {"ru+us", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr, "\r"},
        {"tr", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, nullptr, "\b"},
        {"dvorak", SDL_SCANCODE_F2, SDLK_F2, KMOD_NONE, nullptr, ext(60)},
        {"de", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NUM, "-", "-"},
        {"de", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, "1", "1"},
        {"de", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM | KMOD_LALT, "1", ext(120)},
        {"de", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, nullptr, ""},
        {"de", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entry_of(c.scancode, c.keycode, c.mods, c.text), c.entry)
            << c.layout << ": " << SDL_GetScancodeName(c.scancode) << " key code 0x" << std::hex
            << c.keycode << " mods 0x" << c.mods << " text "
            << (c.text != nullptr ? c.text : "none");
    }
}

TEST(SdlKeys, FullScreenToggleIsAltEnterOrF11) {
    EXPECT_TRUE(is_fullscreen_toggle(SDL_SCANCODE_F11, KMOD_NONE));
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
    for_each_code_point("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                        [&](char32_t c) { got.push_back(c); });
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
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
