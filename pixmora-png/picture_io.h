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

// Writes the output whole or not at all, never over one of the inputs
// (by its name, a symbolic link or a hard link to it). A device or a FIFO
// is written directly.
bool write_output(const std::string& path, std::string_view bytes,
                  const std::vector<FileIdentity>& inputs, std::string& error);
bool write_output(const std::string& path, const std::vector<std::uint8_t>& bytes,
                  const std::vector<FileIdentity>& inputs, std::string& error);

// An output written piece by piece as it is made, put in place by finish
// only when complete; left unfinished, it leaves the old file as it was.
class StreamedOutput {
  public:
    StreamedOutput() = default;
    ~StreamedOutput();
    StreamedOutput(const StreamedOutput&) = delete;
    StreamedOutput& operator=(const StreamedOutput&) = delete;
    // Checks the output as write_output does and starts it.
    bool open(const std::string& path, const std::vector<FileIdentity>& inputs, std::string& error);
    bool write(const std::uint8_t* data, std::size_t size, std::string& error);
    bool finish(std::string& error);

  private:
    std::string path_;
    OutputFile file_;
};

// The outputs of a command that writes several, put in place together:
// each must be a regular file or a new name, none an input or another
// output; each is written and made durable under no name of its own as it
// is added, one at a time, and put_in_place then puts all of them in
// their places, or none. What is not in place when this goes is removed.
class OutputSet {
  public:
    explicit OutputSet(std::vector<FileIdentity> inputs);
    ~OutputSet();
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    bool add(const std::string& path, std::string_view bytes, std::string& error);
    bool put_in_place(std::string& error);

  private:
    std::vector<FileIdentity> inputs_;
    std::vector<std::string> paths_;
    std::vector<OutputFile> files_;
};

// The identity of an input that is to be read later; false with
// "PATH: reason" in error.
bool input_identity(const std::string& path, FileIdentity& identity, std::string& error);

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
