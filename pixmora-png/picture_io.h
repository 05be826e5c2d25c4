// The converter's files: whole inputs read once, outputs written as the
// editor saves a picture (whole or not at all, never over an input), and
// picture files to and from colour indices.
#pragma once

#include "files/picture_codec.h"
#include "platform/output_file.h"
#include "png_convert.h"

#include <cstdint>
#include <optional>
#include <span>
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
    // The same for an output written in pieces as they are made: start,
    // then write each piece, then end.
    bool start(const std::string& path, std::string& error);
    bool write(std::string_view bytes, std::string& error);
    bool end(std::string& error);
    bool put_in_place(std::string& error);

  private:
    std::vector<FileIdentity> inputs_;
    std::vector<std::string> paths_;
    std::vector<OutputFile> files_;
    std::string current_path_;
    OutputFile current_;
};

// A folder for outputs: made when it is missing, and removed again unless
// kept, so that a command that fails leaves no folder it made.
class FolderMade {
  public:
    FolderMade() = default;
    ~FolderMade();
    FolderMade(const FolderMade&) = delete;
    FolderMade& operator=(const FolderMade&) = delete;
    bool make(const std::string& path, std::string& error);
    void keep() { made_.clear(); }

  private:
    std::string made_;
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

// The frames of a picture file, read one at a time as they come from it,
// so that a command that makes its output frame by frame holds one frame
// of a file of many. A file holds every complete frame of 7500 values;
// values after the last of them are not read.
class PictureFrameFile {
  public:
    PictureFrameFile() = default;
    ~PictureFrameFile();
    PictureFrameFile(const PictureFrameFile&) = delete;
    PictureFrameFile& operator=(const PictureFrameFile&) = delete;
    // Opens the file (of at most 64 MB), noting which file it is.
    bool open(const std::string& path, FileIdentity& identity, std::string& error);
    // The next frame: true with it in pixels; false after the last one,
    // with error empty, or on a failure, with "PATH: reason" in error.
    bool next(Image& pixels, std::string& error);

  private:
    static std::span<const std::uint8_t> refill(void* context);

    std::string path_;
    int fd_ = -1;
    std::vector<std::uint8_t> buffer_;
    std::size_t bytes_ = 0;
    int read_errno_ = 0;
    bool too_large_ = false;
    PictureReader reader_;
    PictureRecords records_{};
    int frame_ = 0;
};

// Every frame of a picture file's bytes in memory; false with the reason in
// error, as load_picture_frames gives it after the path.
bool picture_frames_of(std::span<const std::uint8_t> bytes, std::vector<Image>& frames,
                       std::string& error);

// Every frame of a picture file; false with "PATH: reason" in error.
bool load_picture_frames(const std::string& path, std::vector<Image>& frames,
                         FileIdentity& identity, std::string& error);

// The frames of several picture files, one after another, at most
// max_frames of them in all (what holds them names them: "a sheet").
bool load_frames_of(const std::vector<std::string>& paths, std::size_t max_frames, const char* what,
                    std::vector<Image>& frames, std::vector<FileIdentity>& inputs,
                    std::string& error);

} // namespace pixmora::png
