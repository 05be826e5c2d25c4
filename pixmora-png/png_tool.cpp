#include "png_tool.h"

#include "files/picture_codec.h"
#include "platform/output_file.h"
#include "platform/palette.h"
#include "png_convert.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pixmora::png {
namespace {

// Input files larger than this are refused rather than read: the largest
// picture file is about 52 KB and a 16-times PNG far below this.
constexpr std::size_t kMaxInputBytes = 64u << 20;

Palette default_palette() {
    Palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb& c = vga_palette()[i];
        palette[i] = Colour{c.r, c.g, c.b};
    }
    return palette;
}

// Reads the whole input, noting which file it is so that the output can
// never replace it.
bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& bytes,
                     FileIdentity& identity, std::string& error) {
    const int fd = open_retrying(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0) {
        identity = FileIdentity{info.st_dev, info.st_ino};
    }
    bytes.clear();
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = path + ": cannot be read: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
        if (bytes.size() > kMaxInputBytes) {
            error = path + ": too large";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Writes the output the way the editor saves a picture: whole or not at
// all, never over the file that was read.
bool write_output(const std::string& path, std::string_view bytes, const FileIdentity& input,
                  std::string& error) {
    const auto failure = write_whole_file(path, bytes, input);
    if (failure) {
        error = describe_output_failure(path, *failure);
        return false;
    }
    return true;
}

std::string describe_picture_error(ErrorCode code, int count) {
    if (code == ErrorCode::InputPastEndOfFile) {
        return "the picture file ends after " + std::to_string(count) +
               " values; a picture has 7500";
    }
    if (code == ErrorCode::Overflow) {
        return "value " + std::to_string(count + 1) + " lies outside -32768 to 32767";
    }
    return "the picture file cannot be read (error " + std::to_string(static_cast<int>(code)) + ")";
}

} // namespace

bool export_picture(const std::string& picture_path, const std::string& png_path, int scale,
                    std::string& error, TransparentIndex transparent) {
    std::vector<std::uint8_t> bytes;
    FileIdentity input;
    if (!read_whole_file(picture_path, bytes, input, error)) {
        return false;
    }
    const DecodedPicture picture = decode_picture(bytes);
    if (picture.error) {
        error = picture_path + ": " + describe_picture_error(*picture.error, picture.count);
        return false;
    }
    // The editor draws a value by its low 8 bits; the PNG shows what it shows.
    const PicturePixels pixels = picture_of_records(picture.records);
    std::vector<std::uint8_t> png;
    if (!encode_png(pixels, scale, default_palette(), png, error, transparent)) {
        return false;
    }
    return write_output(png_path, {reinterpret_cast<const char*>(png.data()), png.size()}, input,
                        error);
}

bool import_picture(const std::string& png_path, const std::string& picture_path, bool nearest,
                    std::string& error, TransparentIndex transparent) {
    std::vector<std::uint8_t> bytes;
    FileIdentity input;
    if (!read_whole_file(png_path, bytes, input, error)) {
        return false;
    }
    PicturePixels pixels{};
    if (!decode_png(bytes.data(), bytes.size(), nearest, default_palette(), pixels, error,
                    transparent)) {
        error = png_path + ": " + error;
        return false;
    }
    const std::string text = encode_picture(pixels);
    return write_output(picture_path, text, input, error);
}

} // namespace pixmora::png
