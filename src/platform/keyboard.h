// The keyboard as DOS programs read it: a BIOS-like queue of keys, each
// either one code page 437 character or NUL followed by a scan code.
#pragma once

#include <string>

namespace pixmora {

// Never waits: empty when no key is waiting, one character for an
// ordinary key, two characters (code 0, then the scan code) for an
// extended key. F1 is "\0" followed by 59.
std::string poll_key();

} // namespace pixmora
