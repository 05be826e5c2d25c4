// Placeholder until the picture file reader and writer land.
#include "files/picture_codec.h"
