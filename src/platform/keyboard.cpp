// The keyboard as a DOS program reads it: the host reports physical keys
// and typed characters; they become BIOS-style entries (one character, or
// NUL and a scan code) in a small queue that poll_key empties.

#include "platform/keyboard.h"

#include "platform/host.h"
#include "platform/keyboard_host.h"
#include "platform/registry.h"
#include "platform/reset.h"
#include "platform/test_seam.h"

#include <algorithm>
#include <array>
#include <deque>

namespace pixmora {

namespace {

// The BIOS type-ahead buffer holds this many keys.
constexpr int kKeyboardQueueSize = 15;

struct Entry {
    std::array<char, 2> bytes{};
    std::uint8_t length = 0;
};

// Keys that come while the queue is full wait, up to this many, rather
// than being lost: a burst of keys is taken later, never dropped.
constexpr std::size_t kHeldKeysLimit = 64 * 1024;

struct KeyboardState {
    // A ring like the BIOS type-ahead buffer, all the program sees.
    std::array<Entry, kKeyboardQueueSize> queue{};
    int head = 0;
    int count = 0;
    // Keys beyond the ring's size, in order, as the window's own queue
    // would hold them; each enters the ring as a place comes free.
    std::deque<Entry> held;
    std::uint64_t presses = 0;
    // Either Shift key is down, as the BIOS keeps the shift flags.
    bool shift_held = false;
};

KeyboardState keyboard;
const RegisteredAt keyboard_registered{Occasion::Reset, keyboard_reset};

void put_in_ring(const Entry& entry) {
    keyboard
        .queue[static_cast<std::size_t>((keyboard.head + keyboard.count) % kKeyboardQueueSize)] =
        entry;
    ++keyboard.count;
}

void take_in_held_keys() {
    while (keyboard.count < kKeyboardQueueSize && !keyboard.held.empty()) {
        put_in_ring(keyboard.held.front());
        keyboard.held.pop_front();
    }
}

void enqueue(const Entry& entry) {
    if (entry.length == 0) {
        return;
    }
    if (keyboard.count == kKeyboardQueueSize || !keyboard.held.empty()) {
        if (keyboard.held.size() < kHeldKeysLimit) {
            keyboard.held.push_back(entry);
        }
        return;
    }
    put_in_ring(entry);
}

std::string character(int code) {
    return std::string(1, static_cast<char>(code));
}

std::string extended(int scan_code) {
    std::string entry(2, '\0');
    entry[1] = static_cast<char>(scan_code);
    return entry;
}

// The codes of one key under each modifier; 0 means no code, and a
// negative number stands for NUL followed by its magnitude.
struct KeyCodes {
    Key key = Key::None;
    int plain = 0;
    int shift = 0;
    int ctrl = 0;
    int alt = 0;
};

constexpr int ext(int scan_code) {
    return -scan_code;
}

// Keys whose codes do not follow from a simple rule. Letters, digits and
// function keys are handled by rule in dos_code_for_key.
constexpr std::array kKeyTable{
    KeyCodes{Key::Enter, 13, 13, 10, ext(28)},
    KeyCodes{Key::KeypadEnter, 13, 13, 10, ext(166)},
    KeyCodes{Key::Escape, 27, 27, 27, ext(1)},
    KeyCodes{Key::Backspace, 8, 8, 127, ext(14)},
    KeyCodes{Key::Tab, 9, ext(15), ext(148), ext(165)},
    KeyCodes{Key::Space, 0, 0, 32, 32},
    KeyCodes{Key::Minus, 0, 0, 0, ext(130)},
    KeyCodes{Key::Equals, 0, 0, 0, ext(131)},
    KeyCodes{Key::LeftBracket, 0, 0, 0, ext(26)},
    KeyCodes{Key::RightBracket, 0, 0, 0, ext(27)},
    KeyCodes{Key::Backslash, 0, 0, 0, ext(43)},
    KeyCodes{Key::Semicolon, 0, 0, 0, ext(39)},
    KeyCodes{Key::Apostrophe, 0, 0, 0, ext(40)},
    KeyCodes{Key::Grave, 0, 0, 0, ext(41)},
    KeyCodes{Key::Comma, 0, 0, 0, ext(51)},
    KeyCodes{Key::Period, 0, 0, 0, ext(52)},
    KeyCodes{Key::Slash, 0, 0, 0, ext(53)},
    KeyCodes{Key::Home, ext(71), ext(71), ext(119), ext(151)},
    KeyCodes{Key::Up, ext(72), ext(72), ext(141), ext(152)},
    KeyCodes{Key::PageUp, ext(73), ext(73), ext(132), ext(153)},
    KeyCodes{Key::Left, ext(75), ext(75), ext(115), ext(155)},
    KeyCodes{Key::Right, ext(77), ext(77), ext(116), ext(157)},
    KeyCodes{Key::End, ext(79), ext(79), ext(117), ext(159)},
    KeyCodes{Key::Down, ext(80), ext(80), ext(145), ext(160)},
    KeyCodes{Key::PageDown, ext(81), ext(81), ext(118), ext(161)},
    KeyCodes{Key::Insert, ext(82), ext(82), ext(146), ext(162)},
    KeyCodes{Key::Delete, ext(83), ext(83), ext(147), ext(163)},
    // The keypad types its characters through the layout; with Ctrl it
    // gives the cursor block's Ctrl codes, with Alt (digits are the Alt
    // number entry of DOS, not supported) only its operators have codes.
    KeyCodes{Key::Keypad7, 0, 0, ext(119), 0},
    KeyCodes{Key::Keypad8, 0, 0, ext(141), 0},
    KeyCodes{Key::Keypad9, 0, 0, ext(132), 0},
    KeyCodes{Key::Keypad4, 0, 0, ext(115), 0},
    KeyCodes{Key::Keypad5, 0, 0, ext(143), 0},
    KeyCodes{Key::Keypad6, 0, 0, ext(116), 0},
    KeyCodes{Key::Keypad1, 0, 0, ext(117), 0},
    KeyCodes{Key::Keypad2, 0, 0, ext(145), 0},
    KeyCodes{Key::Keypad3, 0, 0, ext(118), 0},
    KeyCodes{Key::Keypad0, 0, 0, ext(146), 0},
    KeyCodes{Key::KeypadPeriod, 0, 0, ext(147), 0},
    KeyCodes{Key::KeypadMinus, 0, 0, ext(142), ext(74)},
    KeyCodes{Key::KeypadPlus, 0, 0, ext(144), ext(78)},
    KeyCodes{Key::KeypadMultiply, 0, 0, ext(150), ext(55)},
    KeyCodes{Key::KeypadDivide, 0, 0, ext(149), ext(164)},
};

// Scan codes of the letter keys A..Z.
constexpr std::array<int, 26> kLetterScanCodes{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

std::string code_text(int code) {
    if (code == 0) {
        return {};
    }
    return code < 0 ? extended(-code) : character(code);
}

int pick(const KeyCodes& codes, unsigned mods) {
    // The BIOS looks at Alt first, then Ctrl, then Shift.
    if ((mods & kModAlt) != 0) {
        return codes.alt;
    }
    if ((mods & kModCtrl) != 0) {
        return codes.ctrl;
    }
    if ((mods & kModShift) != 0) {
        return codes.shift;
    }
    return codes.plain;
}

bool in_range(Key key, Key first, Key last) {
    return static_cast<int>(key) >= static_cast<int>(first) &&
           static_cast<int>(key) <= static_cast<int>(last);
}

int offset(Key key, Key first) {
    return static_cast<int>(key) - static_cast<int>(first);
}

} // namespace

std::string dos_code_for_key(Key key, unsigned mods) {
    if (in_range(key, Key::A, Key::Z)) {
        const int index = offset(key, Key::A);
        if ((mods & kModAlt) != 0) {
            return extended(kLetterScanCodes[static_cast<std::size_t>(index)]);
        }
        if ((mods & kModCtrl) != 0) {
            return character(index + 1);
        }
        return {};
    }
    if (in_range(key, Key::Digit0, Key::Digit9)) {
        const int digit = offset(key, Key::Digit0);
        if ((mods & kModAlt) != 0) {
            // Alt+1 .. Alt+9 are 120..128, Alt+0 is 129.
            return extended(digit == 0 ? 129 : 119 + digit);
        }
        // Ctrl+2 is Ctrl+@ (NUL 3). The control codes of Ctrl with
        // punctuation are left out: only letters and the named control
        // keys make control codes.
        if ((mods & kModCtrl) != 0 && digit == 2) {
            return extended(3);
        }
        return {};
    }
    if (in_range(key, Key::F1, Key::F10)) {
        const int n = offset(key, Key::F1);
        const KeyCodes codes{key, ext(59 + n), ext(84 + n), ext(94 + n), ext(104 + n)};
        return code_text(pick(codes, mods));
    }
    if (in_range(key, Key::F11, Key::F12)) {
        const int n = offset(key, Key::F11);
        const KeyCodes codes{key, ext(133 + n), ext(135 + n), ext(137 + n), ext(139 + n)};
        return code_text(pick(codes, mods));
    }
    const auto* found = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                                     [key](const KeyCodes& codes) { return codes.key == key; });
    if (found == kKeyTable.end()) {
        return {};
    }
    return code_text(pick(*found, mods));
}

std::string poll_key() {
    host::poll(host::PollSource::Keyboard);
    if (keyboard.count == 0) {
        return {};
    }
    const Entry& entry = keyboard.queue[static_cast<std::size_t>(keyboard.head)];
    std::string text(entry.bytes.data(), entry.length);
    keyboard.head = (keyboard.head + 1) % kKeyboardQueueSize;
    --keyboard.count;
    take_in_held_keys();
    return text;
}

void discard_waiting_keys(std::string_view entry) {
    host::poll(host::PollSource::Keyboard);
    auto is_dropped = [entry](const Entry& waiting) {
        return std::string_view(waiting.bytes.data(), waiting.length) == entry;
    };
    std::array<Entry, kKeyboardQueueSize> kept{};
    int kept_count = 0;
    for (int k = 0; k < keyboard.count; ++k) {
        const Entry& waiting =
            keyboard.queue[static_cast<std::size_t>((keyboard.head + k) % kKeyboardQueueSize)];
        if (!is_dropped(waiting)) {
            kept[static_cast<std::size_t>(kept_count++)] = waiting;
        }
    }
    keyboard.queue = kept;
    keyboard.head = 0;
    keyboard.count = kept_count;
    std::erase_if(keyboard.held, is_dropped);
    take_in_held_keys();
}

void keyboard_key_press(const KeyPress& press) {
    ++keyboard.presses;
    keyboard_push(key_press_entry(press));
}

void keyboard_text(char32_t code_point) {
    keyboard_push(typed_text_entry(code_point));
}

void keyboard_push(const std::string& entry) {
    if (entry.empty() || entry.size() > 2) {
        return;
    }
    Entry queued;
    queued.length = static_cast<std::uint8_t>(entry.size());
    std::copy(entry.begin(), entry.end(), queued.bytes.begin());
    enqueue(queued);
}

std::uint64_t keyboard_press_count() {
    return keyboard.presses;
}

bool shift_held() {
    return keyboard.shift_held;
}

void keyboard_shift_held(bool held) {
    keyboard.shift_held = held;
}

void keyboard_reset() {
    keyboard = KeyboardState{};
}

} // namespace pixmora
