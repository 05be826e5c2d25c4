// The machine's disk: file services with DOS names and DOS failures on a
// Linux file system.
//
// Output never overwrites a file in place: it goes through the one writer
// of output_file.h, which replaces the old file only once the new one is
// complete and on the disk.

#include "platform/disk.h"

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/output_file.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/reset.h"
#include "platform/test_seam.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pixmora {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

enum class FileMode { Output, Input, Binary };

struct OpenFile {
    bool open = false;
    FileMode mode = FileMode::Input;
    // Input and binary files.
    int fd = -1;
    OutputFile output;
    // Output: bytes not yet written. Input and binary: bytes read ahead,
    // of which those from `next` on are still to be taken.
    std::vector<std::uint8_t> buffer;
    std::size_t next = 0;
    bool at_end = false;
    // Input from a pipe or a device, whose data may be slow to come: it is
    // waited for with the window kept alive, never in a blocking read.
    bool waits_for_data = false;
    // Whether a read has been made; the first one of a file looks at the
    // window only if it has to wait, so that opening a file (the font at
    // start-up) does not show a half-drawn screen a display refresh early.
    bool read_before = false;
};

struct DiskState {
    std::vector<OpenFile> files; // handle n is files[n - 1]
};

DiskState disk;
const RegisteredAt disk_registered{Occasion::Reset, disk_reset};

ErrorCode error_for_errno(int error) {
    switch (error) {
    case ENOENT:
        return ErrorCode::FileNotFound;
    case ENOTDIR:
    case ELOOP:
        return ErrorCode::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ErrorCode::PathFileAccessError;
    case EWOULDBLOCK:
        return ErrorCode::PermissionDenied;
    case EMFILE:
    case ENFILE:
        return ErrorCode::TooManyFiles;
    case ENOSPC:
    case EDQUOT:
    // A file larger than the process may write: the disk is full as far
    // as the program can tell.
    case EFBIG:
        return ErrorCode::DiskFull;
    case ENAMETOOLONG:
        return ErrorCode::BadFileName;
    default:
        return ErrorCode::DeviceIoError;
    }
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

std::string parent_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

struct Match {
    std::string name;
    std::optional<ErrorCode> error;
};

// The entry of folder that a name part stands for: the exact entry, else
// the one entry equal ignoring case, else the part as given.
Match match_entry(const std::string& folder, const std::string& part) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return {part, ErrorCode::PathNotFound};
        }
        if (error == EMFILE || error == ENFILE || error == ENOMEM) {
            return {part, ErrorCode::TooManyFiles};
        }
        // A folder that may be passed through but not listed.
        return {part, std::nullopt};
    }
    std::string only;
    int folded = 0;
    bool exact = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == part) {
            exact = true;
            break;
        }
        if (same_ignoring_case(name, part)) {
            ++folded;
            only = name;
        }
    }
    closedir(dir);
    if (exact || folded != 1) {
        return {part, std::nullopt};
    }
    return {only, std::nullopt};
}

[[noreturn]] void fail(ErrorCode code) {
    raise_error(code);
}

// A missing file, or a folder on the way that is missing: a current
// folder that was deleted can still be looked at, but it is gone.
ErrorCode missing_code(const std::string& path) {
    struct stat info {};
    const std::string parent = parent_of(path);
    if (stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_nlink > 0) {
        return ErrorCode::FileNotFound;
    }
    return ErrorCode::PathNotFound;
}

ErrorCode open_error(int error, const std::string& path) {
    return error == ENOENT ? missing_code(path) : error_for_errno(error);
}

void close_quietly(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// The code of a failed output: a new entry that the folder cannot take
// is a full directory, a missing one a missing folder on the way.
ErrorCode output_error(const OutputFailure& failure) {
    switch (failure.step) {
    case OutputStep::ReadOnly:
    case OutputStep::SameFile:
        return ErrorCode::PathFileAccessError;
    case OutputStep::Locked:
        return ErrorCode::PermissionDenied;
    case OutputStep::Check:
    case OutputStep::Create:
        if (failure.error == ENOENT) {
            return ErrorCode::PathNotFound;
        }
        if (failure.step == OutputStep::Create &&
            (failure.error == ENOSPC || failure.error == EDQUOT)) {
            return ErrorCode::TooManyFiles;
        }
        break;
    case OutputStep::Write:
    case OutputStep::Finish:
        break;
    }
    return error_for_errno(failure.error);
}

OpenFile& file_for(FileHandle handle) {
    if (handle < 1 || static_cast<std::size_t>(handle) > disk.files.size() ||
        !disk.files[static_cast<std::size_t>(handle - 1)].open) {
        fail(ErrorCode::BadFileNameOrNumber);
    }
    return disk.files[static_cast<std::size_t>(handle - 1)];
}

FileHandle add_file(OpenFile&& file) {
    // Open files are closed on the way out, whatever ends the program.
    register_for(Occasion::Exit, file_close_all);
    file.open = true;
    auto free_slot = std::find_if(disk.files.begin(), disk.files.end(),
                                  [](const OpenFile& f) { return !f.open; });
    if (free_slot == disk.files.end()) {
        disk.files.push_back(std::move(file));
        return static_cast<FileHandle>(disk.files.size());
    }
    *free_slot = std::move(file);
    return static_cast<FileHandle>(free_slot - disk.files.begin() + 1);
}

// Closes a file's descriptors and forgets it; an unfinished replacement
// is removed, so the old file stays as it was.
void drop(OpenFile& file) {
    close_quietly(file.fd);
    output_abandon(file.output);
    file = OpenFile{};
}

void write_or_fail(OpenFile& file, const std::uint8_t* data, std::size_t size) {
    if (const auto failure = output_write(file.output, data, size)) {
        drop(file);
        fail(output_error(*failure));
    }
}

void flush_output(OpenFile& file) {
    write_or_fail(file, file.buffer.data(), file.buffer.size());
    file.buffer.clear();
}

// How long one wait for a slow input lasts before the window is looked at.
constexpr double kDataWait_s = 0.01;

bool readable_now(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

// Reads more of an input or binary file; false at its end. A pipe or a
// device is read only once it has data (or has ended), so a source that
// never ends, or never sends, never stops the program for good.
bool refill(OpenFile& file) {
    if (file.at_end) {
        return false;
    }
    if (file.read_before) {
        keep_alive();
    }
    file.read_before = true;
    file.buffer.resize(kBufferSize);
    file.next = 0;
    for (;;) {
        if (file.waits_for_data && !readable_now(file.fd)) {
            host::wait_for_descriptor(file.fd, host::Readiness::Read, kDataWait_s);
            continue;
        }
        const ssize_t got = read(file.fd, file.buffer.data(), kBufferSize);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            file.buffer.clear();
            fail(error_for_errno(error));
        }
        file.buffer.resize(static_cast<std::size_t>(got));
        file.at_end = got == 0;
        return got > 0;
    }
}

// Opens a file for reading and writing, creating it empty when there is
// none. A link that names nothing is a missing file: nothing is created
// where it points. A file that exists but may not be written (read-only,
// in a read-only folder or mount) is opened for reading: nothing is ever
// written through this handle.
int open_or_create(const std::string& path) {
    for (;;) {
        const int fd = open_retrying(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            const int refused = errno;
            const int read_only = open_retrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (read_only < 0) {
                errno = refused;
            }
            return read_only;
        }
        if (fd >= 0 || errno != ENOENT) {
            return fd;
        }
        struct stat link_info {};
        if (lstat(path.c_str(), &link_info) == 0) {
            errno = ENOENT;
            return -1;
        }
        const int created =
            open_retrying(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
        if (created >= 0 || errno != EEXIST) {
            return created;
        }
    }
}

FileHandle open_for_reading(std::string_view dos_name, FileMode mode) {
    const ResolvedName name = resolve_dos_name(dos_name);
    if (name.error) {
        fail(*name.error);
    }
    struct stat info {};
    if (stat(name.path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            fail(ErrorCode::PathFileAccessError);
        }
    }
    // In the table with its buffer before the descriptor exists, so that
    // whatever fails later (memory included) closes it on the way out.
    OpenFile entry;
    entry.mode = mode;
    entry.buffer.reserve(kBufferSize);
    const FileHandle handle = add_file(std::move(entry));
    OpenFile& file = disk.files[static_cast<std::size_t>(handle - 1)];
    // Without O_NONBLOCK opening a pipe would wait for its writer unseen.
    file.fd = mode == FileMode::Binary
                  ? open_or_create(name.path)
                  : open_retrying(name.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        const ErrorCode code = open_error(errno, name.path);
        drop(file);
        fail(code);
    }
    struct stat opened {};
    file.waits_for_data = fstat(file.fd, &opened) == 0 && !S_ISREG(opened.st_mode);
    // Another program's exclusive lock keeps the file from us.
    if (flock(file.fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        drop(file);
        fail(ErrorCode::PermissionDenied);
    }
    return handle;
}

} // namespace

ResolvedName resolve_dos_name(std::string_view dos_name) {
    auto refused = [](ErrorCode code) { return ResolvedName{{}, code}; };
    if (dos_name.empty() || dos_name.find('\0') != std::string_view::npos) {
        return refused(ErrorCode::BadFileName);
    }
    const auto first = static_cast<unsigned char>(dos_name[0]);
    if (dos_name.size() >= 2 && dos_name[1] == ':' &&
        ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) {
        // This machine has no drives.
        return refused(ErrorCode::DeviceUnavailable);
    }
    if (dos_name.find(':') != std::string_view::npos) {
        return refused(ErrorCode::BadFileName);
    }
    const bool absolute = is_separator(dos_name[0]);
    std::string path = absolute ? "/" : "";
    std::size_t at = absolute ? 1 : 0;
    while (at < dos_name.size()) {
        std::size_t end = at;
        while (end < dos_name.size() && !is_separator(dos_name[end])) {
            ++end;
        }
        const std::string part(dos_name.substr(at, end - at));
        if (part.empty()) {
            return refused(ErrorCode::BadFileName);
        }
        const Match match = match_entry(path.empty() ? "." : path, part);
        if (match.error) {
            return refused(*match.error);
        }
        if (!path.empty() && path.back() != '/') {
            path += '/';
        }
        path += match.name;
        at = end;
        if (at < dos_name.size()) {
            ++at; // past the separator
            if (at == dos_name.size()) {
                return refused(ErrorCode::BadFileName);
            }
        }
    }
    return ResolvedName{path, std::nullopt};
}

std::vector<FolderEntry> folder_entries(std::string_view dos_folder) {
    std::string path = ".";
    if (!dos_folder.empty()) {
        const ResolvedName resolved = resolve_dos_name(dos_folder);
        if (resolved.error) {
            return {};
        }
        path = resolved.path;
    }
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        // A link counts as what it points to.
        struct stat info {};
        const bool folder = stat((path + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        entries.push_back({name, folder});
    }
    closedir(dir);
    return entries;
}

// A device or a pipe that is not ready to take the bytes (or a pipe with no
// reader yet, fd -1) is waited for with the window kept alive.
void wait_for_device(int fd) {
    host::wait_for_descriptor(fd, host::Readiness::Write, kDataWait_s);
}

FileHandle file_open_output(std::string_view dos_name) {
    const ResolvedName name = resolve_dos_name(dos_name);
    if (name.error) {
        fail(*name.error);
    }
    // In the table with its buffer before the new file exists, so that
    // whatever fails later (memory included) abandons it on the way out.
    OpenFile entry;
    entry.mode = FileMode::Output;
    entry.buffer.reserve(kBufferSize);
    const FileHandle handle = add_file(std::move(entry));
    OpenFile& file = disk.files[static_cast<std::size_t>(handle - 1)];
    set_output_wait(wait_for_device);
    if (const auto failure = output_open(name.path, file.output)) {
        drop(file);
        fail(output_error(*failure));
    }
    return handle;
}

FileHandle file_open_input(std::string_view dos_name) {
    return open_for_reading(dos_name, FileMode::Input);
}

FileHandle file_open_binary(std::string_view dos_name) {
    return open_for_reading(dos_name, FileMode::Binary);
}

void file_write_text(FileHandle handle, std::string_view text) {
    OpenFile& file = file_for(handle);
    if (file.mode != FileMode::Output) {
        fail(ErrorCode::BadFileMode);
    }
    if (file.buffer.size() + text.size() > kBufferSize) {
        flush_output(file);
    }
    if (text.size() >= kBufferSize) {
        write_or_fail(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return;
    }
    file.buffer.insert(file.buffer.end(), text.begin(), text.end());
}

int file_read_char(FileHandle handle) {
    OpenFile& file = file_for(handle);
    if (file.mode == FileMode::Output) {
        fail(ErrorCode::BadFileMode);
    }
    if (file.next == file.buffer.size() && !refill(file)) {
        return -1;
    }
    return file.buffer[file.next++];
}

std::size_t file_read_bytes(FileHandle handle, std::span<std::uint8_t> target) {
    OpenFile& file = file_for(handle);
    if (file.mode == FileMode::Output) {
        fail(ErrorCode::BadFileMode);
    }
    std::size_t filled = 0;
    while (filled < target.size()) {
        if (file.next == file.buffer.size() && !refill(file)) {
            break;
        }
        const std::size_t take = std::min(target.size() - filled, file.buffer.size() - file.next);
        std::copy_n(file.buffer.begin() + static_cast<std::ptrdiff_t>(file.next), take,
                    target.begin() + static_cast<std::ptrdiff_t>(filled));
        file.next += take;
        filled += take;
    }
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(filled), target.end(), 0);
    return filled;
}

std::span<const std::uint8_t> file_read_some(FileHandle handle) {
    OpenFile& file = file_for(handle);
    if (file.mode == FileMode::Output) {
        fail(ErrorCode::BadFileMode);
    }
    if (file.next == file.buffer.size() && !refill(file)) {
        return {};
    }
    const std::span<const std::uint8_t> piece(file.buffer.data() + file.next,
                                              file.buffer.size() - file.next);
    file.next = file.buffer.size();
    return piece;
}

void file_close(FileHandle handle) {
    OpenFile& file = file_for(handle);
    if (file.mode != FileMode::Output) {
        drop(file);
        return;
    }
    flush_output(file);
    const auto failure = output_finish(file.output);
    drop(file);
    if (failure) {
        fail(output_error(*failure));
    }
    // Storage that refused the file is as full as a full disk.
    if (!host::sync_files()) {
        fail(ErrorCode::DiskFull);
    }
}

void remove_stale_temporary_files() {
    remove_stale_temporaries(".");
}

void file_close_all() {
    for (OpenFile& file : disk.files) {
        if (file.open) {
            drop(file);
        }
    }
}

void disk_reset() {
    file_close_all();
    disk = DiskState{};
}

WholeFile read_whole_named_file(std::string_view dos_name, std::size_t limit) {
    WholeFile whole;
    const ResolvedName name = resolve_dos_name(dos_name);
    if (name.error) {
        whole.error = name.error;
        return whole;
    }
    int fd = open_retrying(name.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        whole.error = open_error(errno, name.path);
        return whole;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        whole.error = ErrorCode::PathFileAccessError;
    } else if (flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        whole.error = ErrorCode::PermissionDenied;
    } else if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        whole.too_long = true;
    } else {
        whole.bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t length = 0;
        while (length < whole.bytes.size()) {
            const ssize_t got = read(fd, whole.bytes.data() + length, whole.bytes.size() - length);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                whole.error = error_for_errno(errno);
                break;
            }
            if (got == 0) {
                break;
            }
            length += static_cast<std::size_t>(got);
        }
        whole.bytes.resize(length);
    }
    close_quietly(fd);
    return whole;
}

std::optional<ErrorCode> write_whole_named_file(std::string_view dos_name, std::string_view bytes) {
    const ResolvedName name = resolve_dos_name(dos_name);
    if (name.error) {
        return name.error;
    }
    if (const auto failure = write_whole_file(name.path, bytes)) {
        return output_error(*failure);
    }
    // Storage that refused the file is as full as a full disk.
    if (!host::sync_files()) {
        return ErrorCode::DiskFull;
    }
    return std::nullopt;
}

bool write_file_atomically(const std::string& path, std::string_view bytes) {
    if (write_whole_file(path, bytes)) {
        return false;
    }
    return host::sync_files();
}

std::string user_folder(const char* variable, std::string_view below_home) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/" + std::string(below_home);
    }
    return {};
}

bool make_folder_path(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

std::optional<std::string> read_small_file(const std::string& path, std::size_t limit) {
    // Not blocking: a FIFO or a device under the name is refused, not
    // waited on; nor is a symbolic link followed.
    const int fd = open_retrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) <= limit) {
        std::string read_so_far(limit + 1, '\0');
        std::size_t length = 0;
        for (;;) {
            const ssize_t got = read(fd, read_so_far.data() + length, read_so_far.size() - length);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                if (got == 0 && length <= limit) {
                    read_so_far.resize(length);
                    bytes = std::move(read_so_far);
                }
                break;
            }
            length += static_cast<std::size_t>(got);
            if (length > limit) {
                break;
            }
        }
    }
    close(fd);
    return bytes;
}

int write_new_file(const std::string& path, std::string_view bytes) {
    const auto failure = write_new_whole_file(path, bytes);
    if (failure) {
        return failure->error;
    }
    return host::sync_files() ? 0 : ENOSPC;
}

} // namespace pixmora
