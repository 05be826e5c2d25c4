// Code page 437, the character set of the text screen and the keyboard
// queue, against Unicode.
#pragma once

#include <cstdint>

namespace pixmora {

// A Unicode character typed through the user's layout, as code page 437;
// -1 when code page 437 has no such character.
int cp437_from_unicode(char32_t code_point);
// The Unicode character a code page 437 byte shows.
char32_t unicode_from_cp437(std::uint8_t ch);

} // namespace pixmora
