#include "picture_io.h"

#include "files/picture_codec.h"
#include "platform/palette.h"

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

std::string describe_picture_error(ErrorCode code, int count) {
    if (code == ErrorCode::InputPastEndOfFile) {
        return "the picture file ends after " + std::to_string(count) + " values; a picture has " +
               std::to_string(kPictureRecords);
    }
    if (code == ErrorCode::Overflow) {
        return "value " + std::to_string(count + 1) + " lies outside -32768 to 32767";
    }
    return "the picture file cannot be read (error " + std::to_string(static_cast<int>(code)) + ")";
}

} // namespace

const Palette& default_palette() {
    static const Palette palette = [] {
        Palette p;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Rgb& c = vga_palette()[i];
            p[i] = Colour{c.r, c.g, c.b};
        }
        return p;
    }();
    return palette;
}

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

bool write_output(const std::string& path, std::string_view bytes,
                  std::optional<FileIdentity> input, std::string& error) {
    const auto failure = write_whole_file(path, bytes, input);
    if (failure) {
        error = describe_output_failure(path, *failure);
        return false;
    }
    return true;
}

bool write_output(const std::string& path, const std::vector<std::uint8_t>& bytes,
                  std::optional<FileIdentity> input, std::string& error) {
    return write_output(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, input,
                        error);
}

bool write_outputs(const std::vector<OutputBytes>& outputs, const std::vector<FileIdentity>& inputs,
                   std::string& error) {
    std::vector<OutputFile> files(outputs.size());
    std::size_t opened = 0;
    const auto fail = [&](const std::string& path, const OutputFailure& failure) {
        for (std::size_t i = 0; i < opened; ++i) {
            output_abandon(files[i]);
        }
        error = describe_output_failure(path, failure);
        return false;
    };
    for (const OutputBytes& output : outputs) {
        // The writer itself guards one input; the others are compared here.
        struct stat info {};
        if (::stat(output.path.c_str(), &info) == 0) {
            for (const FileIdentity& input : inputs) {
                if (input.device == info.st_dev && input.inode == info.st_ino) {
                    return fail(output.path, OutputFailure{OutputStep::SameFile, EINVAL});
                }
            }
        }
        const std::optional<FileIdentity> guarded =
            inputs.empty() ? std::nullopt : std::optional<FileIdentity>(inputs.front());
        if (const auto failure = output_open(output.path, files[opened], guarded)) {
            return fail(output.path, *failure);
        }
        ++opened;
        if (const auto failure = output_write(
                files[opened - 1], reinterpret_cast<const std::uint8_t*>(output.bytes.data()),
                output.bytes.size())) {
            return fail(output.path, *failure);
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const auto failure = output_finish(files[i])) {
            // Those put in place already stay: each is whole.
            for (std::size_t j = i + 1; j < files.size(); ++j) {
                output_abandon(files[j]);
            }
            error = describe_output_failure(outputs[i].path, *failure);
            return false;
        }
    }
    return true;
}

bool read_png_file(const std::string& path, const DecodeRule& rule, DecodedImage& image,
                   FileIdentity& identity, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(path, bytes, identity, error)) {
        return false;
    }
    if (!decode_png_image(bytes.data(), bytes.size(), default_palette(), rule, image, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool load_picture(const std::string& path, Image& pixels, FileIdentity& identity,
                  std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!read_whole_file(path, bytes, identity, error)) {
        return false;
    }
    const DecodedPicture picture = decode_picture(bytes);
    if (picture.error) {
        error = path + ": " + describe_picture_error(*picture.error, picture.count);
        return false;
    }
    // The editor draws a value by its low 8 bits.
    pixels = picture_of_records(picture.records);
    return true;
}

std::string picture_file_text(const Image& pixels) {
    return encode_picture(pixels);
}

} // namespace pixmora::png
