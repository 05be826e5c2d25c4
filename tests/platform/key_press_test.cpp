// What key presses can and cannot make, over every character a layout
// might type: typed characters never act as control keys, Ctrl makes
// control codes only with letters, and Alt steps the background only with
// the characters "-", "=" and "+".

#include "platform/keyboard.h"
#include "platform/keyboard_host.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

std::string ext(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

const std::string kNoCode(kKeyWithoutCode);

// Characters up to the end of the scripts keyboard layouts commonly type.
constexpr char32_t kLastCharacter = 0x3100;

// Places of keys that type characters, and what such keys type alone: a
// Latin letter, a digit, punctuation, a letter of another script, nothing
// (a dead key).
constexpr Key kPlaces[] = {Key::A, Key::Y, Key::Digit3, Key::Minus, Key::Semicolon, Key::None};
constexpr char32_t kOwnCharacters[] = {U'q', U'3', U',', U'\u043D', 0};

bool is_one_printable_byte(const std::string& entry) {
    return entry.size() == 1 && static_cast<unsigned char>(entry[0]) >= 32;
}

TEST(KeyPresses, TypedCharactersNeverActAsControlKeys) {
    for (char32_t typed = U' '; typed < kLastCharacter; ++typed) {
        for (const Key place : kPlaces) {
            for (const char32_t own : kOwnCharacters) {
                for (const bool shift : {false, true}) {
                    for (const bool altgr : {false, true}) {
                        KeyPress press{place, shift ? kModShift : kModNone, own, typed, shift,
                                       altgr};
                        const std::string entry = key_press_entry(press);
                        ASSERT_TRUE(is_one_printable_byte(entry) || entry == kNoCode)
                            << "U+" << std::hex << static_cast<unsigned>(typed) << " on key "
                            << static_cast<int>(place) << " typing U+" << static_cast<unsigned>(own)
                            << (shift ? " with Shift" : "") << (altgr ? " through AltGr" : "");
                    }
                }
            }
        }
        const std::string text = typed_text_entry(typed);
        ASSERT_TRUE(is_one_printable_byte(text) || text == kNoCode)
            << "text U+" << std::hex << static_cast<unsigned>(typed);
    }
}

TEST(KeyPresses, CtrlMakesControlCodesOnlyWithLettersAndTheZoomKeys) {
    // With Shift the same, but for Z: Ctrl+Shift+Z has an entry of its own.
    for (const unsigned mods : {unsigned{kModCtrl}, kModCtrl | kModShift}) {
        const bool shift = mods != kModCtrl;
        for (char32_t own = U' '; own < kLastCharacter; ++own) {
            for (const Key place : kPlaces) {
                const std::string entry = key_press_entry(KeyPress{place, mods, own, own});
                const bool latin = (own >= U'a' && own <= U'z') || (own >= U'A' && own <= U'Z');
                if (own == U'-') {
                    EXPECT_EQ(entry, dos_key::kCtrlMinus);
                } else if (own == U'=' || own == U'+') {
                    EXPECT_EQ(entry, dos_key::kCtrlEquals);
                } else if (latin) {
                    const int letter = static_cast<int>((own | 0x20) - U'a');
                    EXPECT_EQ(entry, shift && letter == 25
                                         ? std::string(dos_key::kCtrlShiftZ)
                                         : std::string(1, static_cast<char>(letter + 1)))
                        << "Ctrl with a key typing " << static_cast<char>(own)
                        << (shift ? " with Shift" : "");
                } else if (entry.size() == 1) {
                    // Another script's letter on a letter key: the key's Latin
                    // letter.
                    EXPECT_TRUE(place == Key::A || place == Key::Y)
                        << "Ctrl with a key typing U+" << std::hex << static_cast<unsigned>(own)
                        << " at key " << std::dec << static_cast<int>(place) << " gives code "
                        << static_cast<int>(entry[0]);
                    EXPECT_EQ(entry, place == Key::A ? "\x01" : "\x19");
                } else {
                    EXPECT_TRUE(entry == kNoCode || (own == U'2' && entry == ext(3)))
                        << "Ctrl with a key typing U+" << std::hex << static_cast<unsigned>(own);
                }
            }
        }
    }
}

TEST(KeyPresses, AltStepsTheBackgroundOnlyWithMinusEqualsAndPlus) {
    for (char32_t typed = U' '; typed < kLastCharacter; ++typed) {
        for (const Key place : kPlaces) {
            for (const char32_t own : kOwnCharacters) {
                const std::string entry = key_press_entry(KeyPress{place, kModAlt, own, typed});
                const std::string why = "Alt with U+" + std::to_string(typed) + " on key " +
                                        std::to_string(static_cast<int>(place));
                EXPECT_EQ(entry == ext(130), typed == U'-') << why;
                EXPECT_EQ(entry == ext(131), typed == U'=' || typed == U'+') << why;
                EXPECT_TRUE(entry.size() == 2 && entry[0] == '\0') << why;
            }
        }
    }
}

// Alt+Shift with the keys that type "-" and "=" (or "+") alone, as the SDL
// host hands them over: Shift does not make them other keys. On French the
// "-" key is the 6 key, which SDL names by its digit; the host adds what it
// types alone.
TEST(KeyPresses, AltShiftWithTheMinusAndEqualsKeysStepsTheBackground) {
    struct Case {
        const char* layout;
        KeyPress press;
        std::string entry;
    };
    const unsigned alt_shift = kModAlt | kModShift;
    const Case cases[] = {
        {"us -", KeyPress{Key::Minus, alt_shift, U'-', U'_', true}, ext(130)},
        {"us =", KeyPress{Key::Equals, alt_shift, U'=', U'+', true}, ext(131)},
        {"de -", KeyPress{Key::Slash, alt_shift, U'-', U'_', true}, ext(130)},
        {"de = (Shift+0)", KeyPress{Key::Digit0, alt_shift, U'0', U'=', true}, ext(131)},
        {"de +", KeyPress{Key::RightBracket, alt_shift, U'+', U'*', true}, ext(131)},
        {"fr -", KeyPress{Key::Digit6, alt_shift, U'6', U'6', true, false, U'-'}, ext(130)},
        {"fr =", KeyPress{Key::Equals, alt_shift, U'=', U'+', true}, ext(131)},
        // Other keys keep their Alt codes, or have none.
        {"fr 1", KeyPress{Key::Digit1, alt_shift, U'1', U'1', true, false, U'&'}, ext(120)},
        {"us [", KeyPress{Key::LeftBracket, alt_shift, U'[', U'{', true}, kNoCode},
        {"jp106 - typing =", KeyPress{Key::Minus, alt_shift, U'-', U'=', true}, ext(131)},
        // Without Shift what the key types decides, as before.
        {"fr 6 typing 6", KeyPress{Key::Digit6, kModAlt, U'6', U'6', false, false, U'-'}, ext(125)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_press_entry(c.press), c.entry) << c.layout;
    }
}

// The frames' keys go by what the layout types: "," and "." wherever they
// are, with Alt as well, "<" and ">" as typed.
TEST(KeyPresses, TheFramesKeysFollowWhatTheLayoutTypes) {
    struct Case {
        const char* layout;
        KeyPress press;
        std::string_view entry;
    };
    const Case cases[] = {
        {"us ,", KeyPress{Key::Comma, kModNone, U',', U','}, ","},
        {"fr , (the M key)", KeyPress{Key::M, kModNone, U',', U','}, ","},
        {"fr Alt+,", KeyPress{Key::M, kModAlt, U',', U','}, dos_key::kAltComma},
        {"us Alt+.", KeyPress{Key::Period, kModAlt, U'.', U'.'}, dos_key::kAltPeriod},
        {"fr Alt+Shift+; typing .", KeyPress{Key::Comma, kModAlt | kModShift, U';', U'.', true},
         dos_key::kAltPeriod},
        {"us <", KeyPress{Key::Comma, kModShift, U',', U'<', true}, "<"},
        {"us >", KeyPress{Key::Period, kModShift, U'.', U'>', true}, ">"},
        {"Ctrl+Delete", KeyPress{Key::Delete, kModCtrl}, dos_key::kCtrlDelete},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_press_entry(c.press), c.entry) << c.layout;
    }
}

} // namespace
} // namespace pixmora
