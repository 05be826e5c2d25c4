/*
 * Reads picture, PNG and other input files, and writes outputs without letting them replace an
 * input. Opening an input notes its device and inode; callers pass these identities on to the
 * writing side, where open_checked compares them with what already has the output's name.
 * StreamedOutput writes one output by open, write and finish. OutputSet stages several by start,
 * write and end, and put_in_place then finishes them together. PictureFrameFile feeds a frame
 * reader through a callback, so a file of many frames is read in pieces. Failures come back as
 * false with the reason in error.
 */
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

// The meaning of count depends on the code. At an early end it is the number of values read; for
// an overflow it is the number before the bad one, so a count of 9 is reported as value 10.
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

// The palette is converted on the first call and kept for the life of the program, so callers may
// hold on to the reference.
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

namespace {

// An input opened for reading, noting which file it is; -1 with
// "PATH: reason" in error.
int open_input(const std::string& path, FileIdentity& identity, std::string& error) {
    const int fd = open_retrying(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // The open descriptor is asked, not the path, so the identity belongs to the file being read
    // even if its name is given to another file meanwhile. If fstat fails, identity keeps its old
    // value and the open still succeeds.
    if (fstat(fd, &info) == 0) {
        identity = FileIdentity{info.st_dev, info.st_ino};
    }
    return fd;
}

// A read that a signal interrupts before any data arrives is tried again. The result is 0 at the
// end of the file and may be less than the buffer's size before it. The buffer must not be empty,
// as a read of no bytes would also give 0.
ssize_t read_retrying(int fd, std::vector<std::uint8_t>& buffer) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

} // namespace

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& bytes,
                     FileIdentity& identity, std::string& error) {
    const int fd = open_input(path, identity, error);
    if (fd < 0) {
        return false;
    }
    bytes.clear();
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        const ssize_t got = read_retrying(fd, buffer);
        if (got < 0) {
            // The message is built before the descriptor is closed, because close may change
            // errno.
            error = path + ": cannot be read: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
        // The size is checked as data arrives, which also covers pipes, whose length is not known
        // beforehand. Exactly 64 MiB is accepted, and at most one buffer beyond that is ever held.
        if (bytes.size() > kMaxInputBytes) {
            error = path + ": too large";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

namespace {

// stat follows symbolic links, so a link and its target give the same identity. After a failure
// errno still holds the reason, which input_identity reports.
std::optional<FileIdentity> identity_of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

// Inode numbers are unique only within one device, so both parts must match.
bool same(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

// Starts an output after looking at what has its name: never one of the
// inputs, whatever name it is reached by, and with regular_only never a
// device or a FIFO.
bool open_checked(const std::string& path, const std::vector<FileIdentity>& inputs,
                  bool regular_only, OutputFile& file, std::string& error) {
    const auto refuse = [&](OutputStep step, int code) {
        error = describe_output_failure(path, OutputFailure{step, code});
        return false;
    };
    struct stat info {};
    // If nothing can be found under this name, as for a new file, both checks are skipped and
    // output_open decides.
    if (::stat(path.c_str(), &info) == 0) {
        for (const FileIdentity& input : inputs) {
            if (same(input, FileIdentity{info.st_dev, info.st_ino})) {
                return refuse(OutputStep::SameFile, EINVAL);
            }
        }
        // A directory passes this check and is left to output_open.
        if (regular_only && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            error = path + ": not a regular file; outputs put in place together must be files";
            return false;
        }
    }
    // The writer checks the first input again as it opens the file.
    const std::optional<FileIdentity> guarded =
        inputs.empty() ? std::nullopt : std::optional<FileIdentity>(inputs.front());
    if (const auto failure = output_open(path, file, guarded)) {
        error = describe_output_failure(path, *failure);
        return false;
    }
    return true;
}

} // namespace

bool input_identity(const std::string& path, FileIdentity& identity, std::string& error) {
    const std::optional<FileIdentity> found = identity_of(path);
    if (!found) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    identity = *found;
    return true;
}

// The chain stops at the first step that fails, and the destructor of output then abandons what
// was begun.
bool write_output(const std::string& path, std::string_view bytes,
                  const std::vector<FileIdentity>& inputs, std::string& error) {
    StreamedOutput output;
    return output.open(path, inputs, error) &&
           output.write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error) &&
           output.finish(error);
}

bool write_output(const std::string& path, const std::vector<std::uint8_t>& bytes,
                  const std::vector<FileIdentity>& inputs, std::string& error) {
    return write_output(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, inputs,
                        error);
}

// This also runs after finish, after a failed write that has already abandoned the file, and when
// open was not called, so output_abandon must accept a file in each of these states.
StreamedOutput::~StreamedOutput() {
    output_abandon(file_);
}

bool StreamedOutput::open(const std::string& path, const std::vector<FileIdentity>& inputs,
                          std::string& error) {
    path_ = path;
    // With regular_only false, a single output may be a device or a FIFO as far as open_checked is
    // concerned.
    return open_checked(path, inputs, false, file_, error);
}

bool StreamedOutput::write(const std::uint8_t* data, std::size_t size, std::string& error) {
    if (const auto failure = output_write(file_, data, size)) {
        error = describe_output_failure(path_, *failure);
        output_abandon(file_);
        return false;
    }
    return true;
}

bool StreamedOutput::finish(std::string& error) {
    if (const auto failure = output_finish(file_)) {
        error = describe_output_failure(path_, *failure);
        return false;
    }
    return true;
}

OutputSet::OutputSet(std::vector<FileIdentity> inputs) : inputs_(std::move(inputs)) {}

// Leaving before put_in_place drops the output being written and all staged ones. Afterwards
// files_ is empty, so finished outputs are not touched.
OutputSet::~OutputSet() {
    output_abandon(current_);
    for (OutputFile& file : files_) {
        output_abandon(file);
    }
}

// made_ is set only if this object made the folder. rmdir removes only empty folders, so one that
// has received files stays.
FolderMade::~FolderMade() {
    if (!made_.empty()) {
        ::rmdir(made_.c_str());
    }
}

bool FolderMade::make(const std::string& path, std::string& error) {
    if (::mkdir(path.c_str(), 0777) == 0) {
        made_ = path;
        return true;
    }
    // The reason is saved at once, because the stat call below may overwrite errno.
    const int refused = errno;
    struct stat info {};
    if (refused == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        // A folder that was already there is fine, but it is not noted in made_, so the destructor
        // leaves it alone.
        return true;
    }
    error = path + ": cannot be made: " +
            (refused == EEXIST ? std::string("it is not a folder") : std::strerror(refused));
    return false;
}

bool OutputSet::add(const std::string& path, std::string_view bytes, std::string& error) {
    return start(path, error) && write(bytes, error) && end(error);
}

bool OutputSet::start(const std::string& path, std::string& error) {
    // An output already added that has this name by another way counts as
    // an input: two outputs in one file would leave only the last.
    std::vector<FileIdentity> taken = inputs_;
    for (const OutputFile& file : files_) {
        // An output whose target is not on disk yet has no identity to compare. Adding a new
        // "a.png" twice is therefore caught only by the comparison of names below.
        if (const std::optional<FileIdentity> output = identity_of(file.target)) {
            taken.push_back(*output);
        }
    }
    for (const std::string& earlier : paths_) {
        if (earlier == path) {
            error = path + ": is named twice among the outputs";
            return false;
        }
    }
    current_path_ = path;
    return open_checked(path, taken, true, current_, error);
}

bool OutputSet::write(std::string_view bytes, std::string& error) {
    if (const auto failure = output_write(
            current_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
        output_abandon(current_);
        error = describe_output_failure(current_path_, *failure);
        return false;
    }
    return true;
}

// Staging ends the writing of the current output. Its path and file are added together, so the
// same index in paths_ and files_ means the same output, which put_in_place needs to name the one
// that failed.
bool OutputSet::end(std::string& error) {
    if (const auto failure = output_stage(current_)) {
        error = describe_output_failure(current_path_, *failure);
        return false;
    }
    paths_.push_back(current_path_);
    files_.push_back(std::move(current_));
    // A moved-from file is in no state to rely on, and the destructor will pass current_ to
    // output_abandon, so it gets a fresh value.
    current_ = OutputFile{};
    return true;
}

// files_ is emptied on failure as well as on success, so the destructor does not abandon files
// that output_finish_staged has already dealt with.
bool OutputSet::put_in_place(std::string& error) {
    if (const auto failure = output_finish_staged(files_)) {
        error = describe_output_failure(paths_[failure->index], failure->failure);
        files_.clear();
        return false;
    }
    files_.clear();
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

PictureFrameFile::~PictureFrameFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// The reader keeps a pointer to this object, so the object must stay at the same address while
// frames are read. Call this once per object: the byte count, the frame number and any earlier
// failure are not reset here.
bool PictureFrameFile::open(const std::string& path, FileIdentity& identity, std::string& error) {
    path_ = path;
    fd_ = open_input(path, identity, error);
    if (fd_ < 0) {
        return false;
    }
    // The buffer needs its size before the first refill, since read_retrying asks for as many
    // bytes as it holds.
    buffer_.resize(65536);
    reader_ = PictureReader{};
    reader_.refill = refill;
    reader_.context = this;
    return true;
}

// The reader gets an empty span at the end of the file, after a read error and past the size limit
// alike; the last two are told apart by read_errno_ and too_large_. A returned span points into
// buffer_ and is overwritten by the next refill.
std::span<const std::uint8_t> PictureFrameFile::refill(void* context) {
    auto& file = *static_cast<PictureFrameFile*>(context);
    const ssize_t got = read_retrying(file.fd_, file.buffer_);
    if (got < 0) {
        file.read_errno_ = errno;
        return {};
    }
    file.bytes_ += std::size_t(got);
    // The limit applies to the whole file, not to each frame.
    if (file.bytes_ > kMaxInputBytes) {
        file.too_large_ = true;
        return {};
    }
    return {file.buffer_.data(), std::size_t(got)};
}

// False with an empty error means that the frames have ended; false with a text means a failure.
// Callers must look at error to tell the two apart.
bool PictureFrameFile::next(Image& pixels, std::string& error) {
    error.clear();
    const PictureFrameRead read = read_picture_frame(reader_, frame_, records_);
    // The causes noted by refill come first, because to the reader a failed or refused read looks
    // like the end of the file, and its own error would then blame the picture.
    if (read_errno_ != 0) {
        error = path_ + ": cannot be read: " + std::strerror(read_errno_);
        return false;
    }
    if (too_large_) {
        error = path_ + ": too large";
        return false;
    }
    if (read.error) {
        error = path_ + ": " + describe_picture_error(*read.error, read.count);
        return false;
    }
    if (!read.complete) {
        return false;
    }
    ++frame_;
    pixels = picture_of_records(records_);
    return true;
}

// The bytes have no path, so the message carries none, and frames is left as it was on failure.
bool picture_frames_of(std::span<const std::uint8_t> bytes, std::vector<Image>& frames,
                       std::string& error) {
    DecodedFrames decoded = decode_picture_frames(bytes);
    if (decoded.error) {
        error = describe_picture_error(*decoded.error, decoded.count);
        return false;
    }
    frames = std::move(decoded.frames);
    return true;
}

// After a failure partway, frames still holds those read before it.
bool load_picture_frames(const std::string& path, std::vector<Image>& frames,
                         FileIdentity& identity, std::string& error) {
    frames.clear();
    PictureFrameFile file;
    if (!file.open(path, identity, error)) {
        return false;
    }
    Image pixels = blank_picture();
    while (file.next(pixels, error)) {
        frames.push_back(pixels);
    }
    return error.empty();
}

bool load_frames_of(const std::vector<std::string>& paths, std::size_t max_frames, const char* what,
                    std::vector<Image>& frames, std::vector<FileIdentity>& inputs,
                    std::string& error) {
    if (paths.empty()) {
        error = std::string(what) + " needs at least one picture";
        return false;
    }
    // Each file holds a frame at least.
    if (paths.size() > max_frames) {
        error = std::to_string(paths.size()) + " pictures: " + what + " holds at most " +
                std::to_string(max_frames) + " frames";
        return false;
    }
    frames.clear();
    // Each identity sits at the index of its path. If loading stops early, the entries of files
    // not reached stay at their default value.
    inputs.assign(paths.size(), FileIdentity{});
    std::vector<Image> own;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!load_picture_frames(paths[i], own, inputs[i], error)) {
            return false;
        }
        // The total is checked before a file's frames are added, so frames never exceeds the
        // limit. With a limit of 4, files of 3 and 2 frames are refused at the second, with 3
        // frames in the list.
        if (frames.size() + own.size() > max_frames) {
            error = "more than " + std::to_string(max_frames) + " frames: " + what +
                    " holds at most " + std::to_string(max_frames);
            return false;
        }
        frames.insert(frames.end(), own.begin(), own.end());
    }
    return true;
}

} // namespace pixmora::png
