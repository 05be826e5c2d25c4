// The converter's files: whole inputs read once, outputs written as the
// editor saves a picture (whole or not at all, never over an input), and
// picture files to and from colour indices.
#pragma once

#include "platform/output_file.h"
#include "png_convert.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora::png {

// The default VGA palette, which every picture file's indices stand for.
const Palette& default_palette();

// Reads the whole file (at most 64 MB), noting which file it is so that
// an output can never replace it. False with "PATH: reason" in error.
bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& bytes,
                     FileIdentity& identity, std::string& error);

// Writes the output whole or not at all, never over the input named.
bool write_output(const std::string& path, std::string_view bytes,
                  std::optional<FileIdentity> input, std::string& error);
bool write_output(const std::string& path, const std::vector<std::uint8_t>& bytes,
                  std::optional<FileIdentity> input, std::string& error);

// One output of a command that writes several.
struct OutputBytes {
    std::string path;
    std::string bytes;
};

// Writes every output, each whole or not at all and none over one of the
// inputs: all are made and written under no name before the first is put
// in place, so a failure on the way leaves every old file as it was.
bool write_outputs(const std::vector<OutputBytes>& outputs, const std::vector<FileIdentity>& inputs,
                   std::string& error);

// A PNG file decoded by the rule; error starts with the path.
bool read_png_file(const std::string& path, const DecodeRule& rule, DecodedImage& image,
                   FileIdentity& identity, std::string& error);

// A picture file's pixels, row by row; a value is drawn by its low 8 bits,
// as the editor draws it.
bool load_picture(const std::string& path, Image& pixels, FileIdentity& identity,
                  std::string& error);

// The picture file the editor would save for these pixels.
std::string picture_file_text(const Image& pixels);

} // namespace pixmora::png
