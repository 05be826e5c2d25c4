// Saving the picture in memory to a picture file and loading it back.
#pragma once

namespace pixmora {

void save_picture();
void load_picture();

} // namespace pixmora
