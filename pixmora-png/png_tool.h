// The two conversions of pixmora-png, from file to file.
#pragma once

#include "png_convert.h"

#include <string>

namespace pixmora::png {

// Picture file -> indexed PNG. False with a message on any failure; the
// output file is then left as it was.
bool export_picture(const std::string& picture_path, const std::string& png_path, int scale,
                    std::string& error, TransparentIndex transparent = {});

// PNG -> picture file, written as the editor's save writes it.
bool import_picture(const std::string& png_path, const std::string& picture_path, bool nearest,
                    std::string& error, TransparentIndex transparent = {});

} // namespace pixmora::png
