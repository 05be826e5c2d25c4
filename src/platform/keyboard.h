// The keyboard as DOS programs read it: a BIOS-like queue of keys, each
// either one code page 437 character or NUL followed by a scan code.
#pragma once

#include <string>
#include <string_view>

namespace pixmora {

// Never waits: empty when no key is waiting, one character for an
// ordinary key, two characters (code 0, then the scan code) for an
// extended key. F1 is "\0" followed by 59.
std::string poll_key();
// Polls until a key comes, and gives it.
std::string wait_for_key();

// Takes every waiting key equal to entry out of the queue, keeping the
// others in their order: for keys that must not act on what a screen
// that did not read the keyboard leaves behind.
void discard_waiting_keys(std::string_view entry);

// Either Shift key is held down now.
bool shift_held();

// The entries of the keys the program acts on, named once. An extended
// key is NUL and its scan code; Ctrl with a letter is the letter's place
// in the alphabet. Ctrl+Shift+Z, the redo of other editors, has an entry
// of its own, a code no BIOS key gives; Ctrl+Shift with any other letter
// is that letter's Ctrl code.
namespace dos_key {
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kF1{"\0\x3b", 2};
inline constexpr std::string_view kShiftF1{"\0\x54", 2};
inline constexpr std::string_view kF2{"\0\x3c", 2};
inline constexpr std::string_view kF3{"\0\x3d", 2};
inline constexpr std::string_view kF4{"\0\x3e", 2};
inline constexpr std::string_view kUp{"\0\x48", 2};
inline constexpr std::string_view kDown{"\0\x50", 2};
inline constexpr std::string_view kLeft{"\0\x4b", 2};
inline constexpr std::string_view kRight{"\0\x4d", 2};
inline constexpr std::string_view kPageUp{"\0\x49", 2};
inline constexpr std::string_view kPageDown{"\0\x51", 2};
inline constexpr std::string_view kHome{"\0\x47", 2};
inline constexpr std::string_view kEnd{"\0\x4f", 2};
inline constexpr std::string_view kInsert{"\0\x52", 2};
inline constexpr std::string_view kDelete{"\0\x53", 2};
inline constexpr std::string_view kCtrlDelete{"\0\x93", 2};
inline constexpr std::string_view kAltComma{"\0\x33", 2};
inline constexpr std::string_view kAltPeriod{"\0\x34", 2};
inline constexpr std::string_view kAltMinus{"\0\x82", 2};
inline constexpr std::string_view kAltEquals{"\0\x83", 2};
// Ctrl with the key typing "-" is the control code the PC gives it; with
// the key typing "=" or "+", which has none there, an extended code no key
// has on the PC; the keypad's "-" and "+" with Ctrl have codes of their own.
inline constexpr std::string_view kCtrlMinus = "\x1f";
inline constexpr std::string_view kCtrlEquals{"\0\x0d", 2};
inline constexpr std::string_view kCtrlKeypadMinus{"\0\x8e", 2};
inline constexpr std::string_view kCtrlKeypadPlus{"\0\x90", 2};
inline constexpr std::string_view kCtrlA = "\x01";
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kCtrlG = "\x07";
inline constexpr std::string_view kCtrlL = "\x0c";
inline constexpr std::string_view kCtrlN = "\x0e";
inline constexpr std::string_view kCtrlS = "\x13";
inline constexpr std::string_view kCtrlV = "\x16";
inline constexpr std::string_view kCtrlX = "\x18";
inline constexpr std::string_view kCtrlY = "\x19";
inline constexpr std::string_view kCtrlZ = "\x1a";
inline constexpr std::string_view kCtrlShiftZ{"\0\xa7", 2};
} // namespace dos_key

} // namespace pixmora
