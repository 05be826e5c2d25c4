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

// Takes every waiting key equal to entry out of the queue, keeping the
// others in their order: for keys that must not act on what a screen
// that did not read the keyboard leaves behind.
void discard_waiting_keys(std::string_view entry);

// Either Shift key is held down now.
bool shift_held();

} // namespace pixmora
