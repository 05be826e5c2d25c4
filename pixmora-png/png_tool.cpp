#include "png_tool.h"

#include "files/picture_codec.h"
#include "platform/palette.h"
#include "png_convert.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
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

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kMaxInputBytes) {
            error = path + ": too large";
            return false;
        }
    }
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

// Writes the file beside its final name and renames it into place only
// when everything was written and synced, so a failure leaves no partial
// output and the old file as it was.
bool write_file_replacing(const std::string& path, const void* data, std::size_t size,
                          std::string& error) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t written = 0;
    int failure = 0;
    while (written < size && failure == 0) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno != EINTR) {
            failure = errno;
        } else if (n > 0) {
            written += static_cast<std::size_t>(n);
        }
    }
    // mkstemp makes the file private; give it the mode a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (failure == 0 && ::fchmod(fd, 0666 & ~mask) != 0) {
        failure = errno;
    }
    if (failure == 0 && ::fsync(fd) != 0) {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0) {
        failure = errno;
    }
    if (failure == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(temp.c_str());
        error = path + ": " + std::strerror(failure);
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
                    std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(picture_path, bytes, error)) {
        return false;
    }
    const DecodedPicture picture = decode_picture(bytes);
    if (picture.error) {
        error = picture_path + ": " + describe_picture_error(*picture.error, picture.count);
        return false;
    }
    // The editor draws a value by its low 8 bits; the PNG shows what it shows.
    Indices pixels{};
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            const auto value = picture.records[picture_record_index(c, r)];
            pixels[static_cast<std::size_t>(r * kPictureWidth + c)] =
                static_cast<std::uint8_t>(value & 0xFF);
        }
    }
    std::vector<std::uint8_t> png;
    if (!encode_png(pixels, scale, default_palette(), png, error)) {
        return false;
    }
    return write_file_replacing(png_path, png.data(), png.size(), error);
}

bool import_picture(const std::string& png_path, const std::string& picture_path, bool nearest,
                    std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(png_path, bytes, error)) {
        return false;
    }
    Indices pixels{};
    if (!decode_png(bytes.data(), bytes.size(), nearest, default_palette(), pixels, error)) {
        error = png_path + ": " + error;
        return false;
    }
    PictureRecords records{};
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            records[picture_record_index(c, r)] =
                pixels[static_cast<std::size_t>(r * kPictureWidth + c)];
        }
    }
    const std::string text = encode_picture(records);
    return write_file_replacing(picture_path, text.data(), text.size(), error);
}

} // namespace pixmora::png
