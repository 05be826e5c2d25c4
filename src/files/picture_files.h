// Saving the picture in memory to a picture file and loading it back.
#pragma once

#include <string_view>

namespace pixmora {

void save_picture();
void load_picture();

// Loads the picture file of that name as Load does once the name is
// entered: both views painted, the name on the strip and in the title,
// and any failure ending on the fatal-error screen. For a picture named
// when the program is started.
void load_named_picture(std::string_view name);

} // namespace pixmora
