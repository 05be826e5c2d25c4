// Placeholder until saving and loading land.
#include "files/picture_files.h"

namespace pixmora {
void save_picture() {}
void load_picture() {}
} // namespace pixmora
