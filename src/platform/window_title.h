// The title of the program's window, which the host shows in its title
// bar; the program's own texts are code page 437, this one is UTF-8.
#pragma once

#include <string_view>

namespace pixmora {

void set_window_title(std::string_view title);

} // namespace pixmora
