// From a key press, as the user's layout reports it, to the one keyboard
// entry it makes: what matters is the character the key types, not where
// the key sits, so that shortcuts and typing work alike on every layout.

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keyboard_host.h"

#include <array>
#include <string_view>

namespace pixmora {

namespace {

// The base letters of U+00C0..U+017F; '.' where the character is no Latin
// letter with a diacritic.
constexpr std::string_view kBaseLetters = "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY.."
                                          "aaaaaa.ceeeeiiii.nooooo.ouuuuy.y"
                                          "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
                                          "GgGgHhHhIiIiIiIiIi..JjKk.LlLlLlL"
                                          "lLlNnNnNnn..OoOoOo..RrRrRrSsSsSs"
                                          "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
constexpr char32_t kFirstWithBase = 0xC0;

struct Range {
    char32_t first;
    char32_t last;
};

// Letters of scripts other than Latin, and Latin letters beyond the table
// above, as far as keyboard layouts type them.
constexpr std::array kOtherLetters{
    Range{0x0180, 0x02AF}, // Latin Extended-B, IPA
    Range{0x0370, 0x03FF}, // Greek
    Range{0x0400, 0x052F}, // Cyrillic
    Range{0x0530, 0x058F}, // Armenian
    Range{0x0590, 0x06FF}, // Hebrew, Arabic
    Range{0x0900, 0x0DFF}, // Indic scripts
    Range{0x0E00, 0x0EFF}, // Thai, Lao
    Range{0x10A0, 0x11FF}, // Georgian, Hangul Jamo
    Range{0x1E00, 0x1EFF}, // Latin Extended Additional
    Range{0x3040, 0x30FF}, // Hiragana, Katakana
    Range{0x3130, 0x318F}, // Hangul compatibility Jamo
    Range{0x4E00, 0x9FFF}, // CJK ideographs
    Range{0xAC00, 0xD7AF}, // Hangul syllables
};

bool is_ascii_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

char32_t lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

char32_t upper(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - (U'a' - U'A') : c;
}

// The letter without its diacritic (é gives e, İ gives I, ı gives i); 0
// for anything else.
char32_t base_letter(char32_t c) {
    if (c < kFirstWithBase || c >= kFirstWithBase + kBaseLetters.size()) {
        return 0;
    }
    const char base = kBaseLetters[c - kFirstWithBase];
    return base == '.' ? 0 : static_cast<char32_t>(base);
}

bool is_letter(char32_t c) {
    if (is_ascii_letter(c) || base_letter(c) != 0) {
        return true;
    }
    if (c >= 0xC0 && c <= 0xFF) {
        // Latin-1 letters without a base letter (Æ, Ð, Þ, ß, ...), but not
        // × and ÷.
        return c != 0xD7 && c != 0xF7;
    }
    for (const Range& range : kOtherLetters) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

std::string character(int code) {
    return std::string(1, static_cast<char>(code));
}

std::string without_code() {
    return std::string(kKeyWithoutCode);
}

bool is_letter_key(Key key) {
    return key >= Key::A && key <= Key::Z;
}

Key letter_key(char32_t letter) {
    return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(lower(letter) - U'a'));
}

// The Latin letter of a key whose layout types another letter there: the
// letter itself when it is Latin, else the letter of the key's place
// (where a Latin group of the layout has it on every common layout).
char32_t latin_letter(const KeyPress& press) {
    if (is_ascii_letter(press.layout_character)) {
        return lower(press.layout_character);
    }
    if (is_letter_key(press.key)) {
        return U'a' + static_cast<char32_t>(static_cast<int>(press.key) - static_cast<int>(Key::A));
    }
    return 0;
}

char32_t in_case(char32_t letter, bool capitals) {
    return capitals ? upper(letter) : lower(letter);
}

// Keys that type characters, whose entry depends on the layout; every other
// key has its codes by its place.
bool types_characters(Key key) {
    return key == Key::None || (key >= Key::A && key <= Key::Slash);
}

struct AltKey {
    char32_t typed;
    Key key;
};

// The characters whose keys have Alt codes, besides letters and digits.
constexpr std::array kAltKeys{
    AltKey{U'-', Key::Minus},       AltKey{U'=', Key::Equals},       AltKey{U'+', Key::Equals},
    AltKey{U'[', Key::LeftBracket}, AltKey{U']', Key::RightBracket}, AltKey{U'\\', Key::Backslash},
    AltKey{U';', Key::Semicolon},   AltKey{U'\'', Key::Apostrophe},  AltKey{U'`', Key::Grave},
    AltKey{U',', Key::Comma},       AltKey{U'.', Key::Period},       AltKey{U'/', Key::Slash},
};

// The Alt code of the key that types "-", "=" or "+"; empty for any other.
std::string alt_step_entry(char32_t c) {
    for (const AltKey& alt : kAltKeys) {
        if (alt.typed == c && (alt.key == Key::Minus || alt.key == Key::Equals)) {
            return dos_code_for_key(alt.key, kModAlt);
        }
    }
    return {};
}

std::string alt_entry(const KeyPress& press) {
    // A key typing "-", "=" or "+" with Shift is that key, whatever Shift
    // makes of it ("_" on US); a key whose Shift character is one of them
    // is taken by that character first (Shift+0 typing "=" on German).
    if (std::string step = alt_step_entry(press.typed); !step.empty()) {
        return step;
    }
    if ((press.mods & kModShift) != 0) {
        for (const char32_t alone : {press.layout_character, press.unshifted}) {
            if (std::string step = alt_step_entry(alone); !step.empty()) {
                return step;
            }
        }
    }
    char32_t typed = press.typed;
    if (typed == 0 && press.layout_character != 0) {
        typed = is_ascii_letter(press.layout_character)
                    ? in_case(press.layout_character, press.capitals)
                    : press.layout_character;
    }
    if (is_ascii_letter(typed)) {
        return dos_code_for_key(letter_key(typed), kModAlt);
    }
    if (typed >= U'0' && typed <= U'9') {
        return dos_code_for_key(static_cast<Key>(static_cast<int>(Key::Digit0) + (typed - U'0')),
                                kModAlt);
    }
    for (const AltKey& alt : kAltKeys) {
        if (alt.typed == typed) {
            return dos_code_for_key(alt.key, kModAlt);
        }
    }
    if (typed != 0 && is_letter(typed)) {
        const char32_t latin = latin_letter(press);
        if (latin != 0) {
            return dos_code_for_key(letter_key(latin), kModAlt);
        }
    }
    return without_code();
}

std::string ctrl_entry(const KeyPress& press) {
    const char32_t own = press.layout_character;
    for (const char32_t c : {own, press.typed}) {
        if (c == U'-') {
            return std::string(dos_key::kCtrlMinus);
        }
        if (c == U'=' || c == U'+') {
            return std::string(dos_key::kCtrlEquals);
        }
    }
    if (own != 0 && is_letter(own)) {
        const char32_t latin = latin_letter(press);
        if (latin == U'z' && (press.mods & kModShift) != 0) {
            return std::string(dos_key::kCtrlShiftZ);
        }
        if (latin != 0) {
            return dos_code_for_key(letter_key(latin), kModCtrl);
        }
    }
    if (own == U'2') {
        return dos_code_for_key(Key::Digit2, kModCtrl);
    }
    return without_code();
}

// A character typed as text; letters that code page 437 lacks become the
// key's Latin letter, else the base letter.
std::string typed_entry(const KeyPress& press, char32_t typed) {
    const char32_t own = press.layout_character;
    // A letter key typing its letter with an accent, not through AltGr:
    // the accent came from a dead key, which adds nothing with no Compose
    // table, so it adds nothing with one either.
    const char32_t base = base_letter(typed);
    if (!press.through_altgr && is_ascii_letter(own) && base != 0 && lower(base) == lower(own)) {
        return character(static_cast<int>(base));
    }
    const int ch = cp437_from_unicode(typed);
    if (ch >= 32) {
        return character(ch);
    }
    if (ch < 0 && is_letter(typed)) {
        const char32_t latin = latin_letter(press);
        if (latin != 0) {
            return character(static_cast<int>(in_case(latin, press.capitals)));
        }
        if (base != 0) {
            return character(static_cast<int>(base));
        }
    }
    return without_code();
}

} // namespace

std::string key_press_entry(const KeyPress& press) {
    if (!types_characters(press.key)) {
        std::string code = dos_code_for_key(press.key, press.mods);
        if (!code.empty()) {
            return code;
        }
        if (press.key >= Key::LeftShift && press.key <= Key::NumLock) {
            return {};
        }
        // The keypad and Space type their characters like any key.
        return press.typed != 0 ? typed_entry(press, press.typed) : without_code();
    }
    if (press.layout_character == 0 && press.typed == 0 && press.key == Key::None) {
        return {};
    }
    if ((press.mods & kModAlt) != 0) {
        return alt_entry(press);
    }
    if ((press.mods & kModCtrl) != 0) {
        return ctrl_entry(press);
    }
    if (press.layout_character == 0 && press.key != Key::None) {
        // A dead key: what it adds shows in the next key's character.
        return without_code();
    }
    if (press.typed != 0) {
        return typed_entry(press, press.typed);
    }
    // The key typed nothing, as when a dead key before it made no character
    // with it: its own character stands.
    if (is_ascii_letter(press.layout_character)) {
        return character(static_cast<int>(in_case(press.layout_character, press.capitals)));
    }
    if ((press.mods & kModShift) == 0) {
        return typed_entry(press, press.layout_character);
    }
    return without_code();
}

std::string typed_text_entry(char32_t code_point) {
    const int ch = cp437_from_unicode(code_point);
    if (ch >= 32) {
        return character(ch);
    }
    const char32_t base = ch < 0 ? base_letter(code_point) : 0;
    return base != 0 ? character(static_cast<int>(base)) : without_code();
}

} // namespace pixmora
