// The DOS codes of keys and the code page 437 tables: pure mappings, no
// host needed.

#include "platform/cp437.h"
#include "platform/keyboard_host.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

// The count constructor makes exactly one byte whatever the code, so codes above 127 keep their
// bit pattern even where char is signed.
std::string ch(int code) {
    return std::string(1, static_cast<char>(code));
}
// The NUL is built by count because a plain "\0" literal would convert to an empty string.
// ext(59), for F1, is the two bytes 0 and 59.
std::string ext(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}
// Both meanings share this one expectation, so a row using it does not tell which of them applies.
const std::string kText; // typed through the layout, or no code at all

// `mods` is a bitwise OR of the kMod flags, with 0 for none held.
struct KeyCase {
    Key key;
    unsigned mods;
    std::string expected;
};

// Short forms for the table below, where Key::A is the letter key and a bare A is the Alt flag.
constexpr unsigned S = kModShift;
constexpr unsigned C = kModCtrl;
constexpr unsigned A = kModAlt;

TEST(KeyboardCodes, KeysGiveTheirDosCodes) {
    // Most groups are runs, checked at their ends. F1 to F10 start at 59 alone, 84 with Shift, 94
    // with Ctrl and 104 with Alt, so Ctrl+F10 is 94 + 9 = 103. F11 and F12 stand apart, in pairs
    // from 133: Alt is the fourth pair, so Alt+F12 is 133 + 6 + 1 = 140. In the Alt digit row 0
    // comes after 9, hence 129. With Alt and Ctrl both held, Alt decides.
    const KeyCase cases[] = {
        // Control keys.
        {Key::Enter, 0, ch(13)},
        {Key::Enter, S, ch(13)},
        {Key::Enter, C, ch(10)},
        {Key::KeypadEnter, 0, ch(13)},
        {Key::Escape, 0, ch(27)},
        {Key::Backspace, 0, ch(8)},
        {Key::Tab, 0, ch(9)},
        {Key::Tab, S, ext(15)},
        // Ctrl with letters, Shift not mattering.
        {Key::A, C, ch(1)},
        {Key::L, C, ch(12)},
        {Key::N, C, ch(14)},
        {Key::S, C, ch(19)},
        {Key::Z, C | S, ch(26)},
        // Function keys and their shifted planes.
        {Key::F1, 0, ext(59)},
        {Key::F10, 0, ext(68)},
        {Key::F1, S, ext(84)},
        {Key::F10, S, ext(93)},
        {Key::F1, C, ext(94)},
        {Key::F10, C, ext(103)},
        {Key::F1, A, ext(104)},
        {Key::F10, A, ext(113)},
        {Key::F11, 0, ext(133)},
        {Key::F12, 0, ext(134)},
        {Key::F11, S, ext(135)},
        {Key::F12, S, ext(136)},
        {Key::F11, C, ext(137)},
        {Key::F12, A, ext(140)},
        // The cursor block, Shift not mattering.
        {Key::Home, 0, ext(71)},
        {Key::Up, 0, ext(72)},
        {Key::PageUp, 0, ext(73)},
        {Key::Left, 0, ext(75)},
        {Key::Right, S, ext(77)},
        {Key::End, 0, ext(79)},
        {Key::Down, 0, ext(80)},
        {Key::PageDown, 0, ext(81)},
        {Key::Insert, 0, ext(82)},
        {Key::Delete, 0, ext(83)},
        {Key::Left, C, ext(115)},
        // Alt with letters gives their scan codes, Ctrl or not.
        {Key::Q, A, ext(16)},
        {Key::P, A, ext(25)},
        {Key::A, A, ext(30)},
        {Key::L, A, ext(38)},
        {Key::Z, A, ext(44)},
        {Key::M, A | C, ext(50)},
        // Alt with the digit row.
        {Key::Digit1, A, ext(120)},
        {Key::Digit9, A, ext(128)},
        {Key::Digit0, A, ext(129)},
        {Key::Minus, A, ext(130)},
        {Key::Equals, A, ext(131)},
        // Typed through the layout: no code here.
        {Key::A, 0, kText},
        {Key::A, S, kText},
        {Key::Digit5, 0, kText},
        {Key::Minus, 0, kText},
        {Key::Minus, S, kText},
        {Key::Slash, 0, kText},
        {Key::Space, 0, kText},
        {Key::Keypad7, 0, kText},
        {Key::KeypadPlus, 0, kText},
        {Key::KeypadPeriod, S, kText},
        // Modifiers alone and lock keys have no code.
        {Key::LeftShift, S, kText},
        {Key::RightCtrl, C, kText},
        {Key::LeftAlt, A, kText},
        {Key::CapsLock, 0, kText},
        {Key::NumLock, 0, kText},
        {Key::None, 0, kText},
    };
    // EXPECT rather than ASSERT lets one run report every wrong row.
    for (const KeyCase& c : cases) {
        EXPECT_EQ(dos_code_for_key(c.key, c.mods), c.expected)
            << "key " << static_cast<int>(c.key) << " mods " << c.mods;
    }
}

TEST(KeyboardCodes, EveryCodeIsOneEntry) {
    // One character, or NUL and a non-zero scan code: never two entries.
    for (int k = 0; k <= static_cast<int>(Key::NumLock); ++k) {
        // The values 0 to 7 are all combinations of the three lowest bits. The outer loop ends at
        // NumLock, so a key numbered above it would not be covered.
        for (unsigned mods = 0; mods < 8; ++mods) {
            const std::string code = dos_code_for_key(static_cast<Key>(k), mods);
            const bool one_character = code.size() == 1;
            const bool extended = code.size() == 2 && code[0] == '\0' && code[1] != '\0';
            // Empty is allowed too, since keys typed through the layout and lone modifiers give no
            // code.
            EXPECT_TRUE(code.empty() || one_character || extended)
                << "key " << k << " mods " << mods << " gives " << code.size() << " bytes";
        }
    }
}

// Passing also proves that these 255 bytes show 255 different characters, since two bytes sharing
// one could not both come back. Byte 0 is left out because it shows as a space, which comes back
// as 32.
TEST(Cp437, PrintableCharactersRoundTrip) {
    for (int b = 1; b < 256; ++b) {
        const char32_t shown = unicode_from_cp437(static_cast<std::uint8_t>(b));
        EXPECT_EQ(cp437_from_unicode(shown), b) << "byte " << b;
    }
}

// Bytes below 32 are expected as their pictures, not as control characters: 0x1A shows an arrow.
TEST(Cp437, BytesShowTheirCharacters) {
    const std::pair<int, char32_t> cases[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x1A, U'\u2192'},
        {0x41, U'A'},      {0x5C, U'\\'},     {0x7F, U'\u2302'}, {0x82, U'\u00E9'},
        {0x9E, U'\u20A7'}, {0xAE, U'\u00AB'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'},
        {0xC4, U'\u2500'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'},
        {0xE1, U'\u00DF'}, {0xEA, U'\u03A9'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    // The byte is held as an int so that a failure prints a number, not a raw character.
    for (const auto& [byte, shown] : cases) {
        EXPECT_EQ(unicode_from_cp437(static_cast<std::uint8_t>(byte)), shown) << "byte " << byte;
    }
}

// Typing accepts more than the bytes show: 0xE1 shows U+00DF, yet U+03B2 types it too, and U+2126
// joins U+03A9 on 0xEA. Control characters keep their own codes. The result is an int so that -1,
// for a character with no byte, stays apart from 0 to 255.
TEST(Cp437, TypedCharacters) {
    const std::pair<char32_t, int> cases[] = {
        {U'\r', 13},         {U'\x1b', 27},     {U'\b', 8},        {U'\x7f', 0x7F},
        {U'z', 'z'},         {U'\u00FC', 0x81}, {U'\u00A3', 0x9C}, {U'\u03B2', 0xE1},
        {U'\u03BC', 0xE6},   {U'\u2126', 0xEA}, {U'\u20AC', -1},   {U'\u00E3', -1},
        {U'\U0001F600', -1},
    };
    for (const auto& [typed, expected] : cases) {
        // C++20 deletes narrow stream output of char32_t, so the message needs the cast.
        EXPECT_EQ(cp437_from_unicode(typed), expected)
            << "code point " << static_cast<unsigned>(typed);
    }
}

} // namespace
} // namespace pixmora
