// The machine's disk: file services with DOS names and DOS failures on a
// Linux file system.
//
// Output never overwrites a file in place: the text goes to a new file in
// the same folder, which replaces the old one only once it is complete
// and on the disk. Devices and other files that are not regular files
// cannot be replaced that way and are written directly.

#include "platform/disk.h"

#include "platform/errors.h"
#include "platform/host.h"
#include "platform/process.h"
#include "platform/reset.h"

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
// Leaves room in the temporary file's name for its suffix.
constexpr std::size_t kTempBaseLimit = 120;

enum class FileMode { Output, Input, Binary };

struct OpenFile {
    bool open = false;
    FileMode mode = FileMode::Input;
    int fd = -1;
    // The old file an output replaces, held open and locked meanwhile.
    int lock_fd = -1;
    std::string target;
    // Empty when the output is written directly into the target.
    std::string temp;
    // Output: bytes not yet written. Input and binary: bytes read ahead,
    // of which those from `next` on are still to be taken.
    std::vector<std::uint8_t> buffer;
    std::size_t next = 0;
    bool at_end = false;
    // Input from a pipe or a device, whose data may be slow to come: it is
    // waited for with the window kept alive, never in a blocking read.
    bool waits_for_data = false;
};

struct DiskState {
    std::vector<OpenFile> files; // handle n is files[n - 1]
    unsigned temp_counter = 0;
};

DiskState disk;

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

std::string base_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

void fail_if(const std::optional<ErrorCode>& code) {
    if (code) {
        fail(*code);
    }
}

// A missing file, or a folder on the way that is missing.
ErrorCode missing_code(const std::string& path) {
    struct stat info {};
    const std::string parent = parent_of(path);
    if (stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return ErrorCode::FileNotFound;
    }
    return ErrorCode::PathNotFound;
}

ErrorCode open_error(int error, const std::string& path) {
    return error == ENOENT ? missing_code(path) : error_for_errno(error);
}

int write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return EIO;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

void close_quietly(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Makes a directory entry that was just created or renamed durable.
void sync_folder(const std::string& path) {
    const int dir = open(parent_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// Where and how an output goes.
struct OutputPlan {
    std::string target;
    bool direct = false;
    bool replaces = false;
    mode_t mode = 0;
};

std::optional<ErrorCode> plan_output(const std::string& path, OutputPlan& plan) {
    plan = OutputPlan{};
    plan.target = path;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error != ENOENT) {
            return error_for_errno(error);
        }
        if (missing_code(path) == ErrorCode::PathNotFound) {
            return ErrorCode::PathNotFound;
        }
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        return ErrorCode::PathFileAccessError;
    }
    if (!S_ISREG(info.st_mode)) {
        plan.direct = true;
        return std::nullopt;
    }
    // A file without its owner's write permission is read-only, as DOS
    // keeps it, whoever runs the program.
    if ((info.st_mode & S_IWUSR) == 0) {
        return ErrorCode::PathFileAccessError;
    }
    struct stat link_info {};
    if (lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
        // The file a link points to is replaced, not the link.
        if (char* real = realpath(path.c_str(), nullptr)) {
            plan.target = real;
            std::free(real);
        }
    }
    plan.replaces = true;
    plan.mode = info.st_mode & 07777;
    return std::nullopt;
}

// Creates the new file beside target, exclusively; returns its
// descriptor or -errno.
int create_temp(const std::string& target, std::string& temp, mode_t mode) {
    const std::string folder = parent_of(target);
    const std::string base = base_of(target).substr(0, kTempBaseLimit);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "/." + base + "." + std::to_string(getpid()) + "." +
               std::to_string(disk.temp_counter++) + ".tmp";
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            const int error = errno;
            temp.clear();
            return -error;
        }
    }
    temp.clear();
    return -EEXIST;
}

OpenFile& file_for(FileHandle handle) {
    if (handle < 1 || static_cast<std::size_t>(handle) > disk.files.size() ||
        !disk.files[static_cast<std::size_t>(handle - 1)].open) {
        fail(ErrorCode::BadFileNameOrNumber);
    }
    return disk.files[static_cast<std::size_t>(handle - 1)];
}

FileHandle add_file(OpenFile&& file) {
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
    close_quietly(file.lock_fd);
    if (!file.temp.empty()) {
        unlink(file.temp.c_str());
    }
    file = OpenFile{};
}

[[noreturn]] void drop_and_fail_with(OpenFile& file, ErrorCode code) {
    drop(file);
    fail(code);
}

[[noreturn]] void drop_and_fail(OpenFile& file, int error) {
    drop_and_fail_with(file, error_for_errno(error));
}

void flush_output(OpenFile& file) {
    const int error = write_all(file.fd, file.buffer.data(), file.buffer.size());
    if (error != 0) {
        drop_and_fail(file, error);
    }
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
    keep_alive();
    file.buffer.resize(kBufferSize);
    file.next = 0;
    for (;;) {
        if (file.waits_for_data && !readable_now(file.fd)) {
            host::wait_readable(file.fd, kDataWait_s);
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
        if (mode == FileMode::Binary && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
            fail(ErrorCode::PathFileAccessError);
        }
    }
    // Without O_NONBLOCK opening a pipe would wait for its writer unseen.
    const int flags = mode == FileMode::Binary ? (O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK)
                                               : (O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // In the table with its buffer before the descriptor exists, so that
    // whatever fails later (memory included) closes it on the way out.
    OpenFile entry;
    entry.mode = mode;
    entry.target = name.path;
    entry.buffer.reserve(kBufferSize);
    const FileHandle handle = add_file(std::move(entry));
    OpenFile& file = disk.files[static_cast<std::size_t>(handle - 1)];
    file.fd = open(name.path.c_str(), flags, 0666);
    if (file.fd < 0) {
        drop_and_fail_with(file, open_error(errno, name.path));
    }
    struct stat opened {};
    file.waits_for_data = fstat(file.fd, &opened) == 0 && !S_ISREG(opened.st_mode);
    // Another program's exclusive lock keeps the file from us.
    if (flock(file.fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        drop_and_fail_with(file, ErrorCode::PermissionDenied);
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

FileHandle file_open_output(std::string_view dos_name) {
    const ResolvedName name = resolve_dos_name(dos_name);
    if (name.error) {
        fail(*name.error);
    }
    OutputPlan plan;
    fail_if(plan_output(name.path, plan));
    // The file is in the table, with its buffer, before any descriptor or
    // temporary file exists: whatever fails from here on (memory
    // included) closes and removes them on the way out.
    OpenFile entry;
    entry.mode = FileMode::Output;
    entry.target = plan.target;
    entry.buffer.reserve(kBufferSize);
    const FileHandle handle = add_file(std::move(entry));
    OpenFile& file = disk.files[static_cast<std::size_t>(handle - 1)];
    if (plan.direct) {
        file.fd = open(plan.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (file.fd < 0) {
            drop_and_fail_with(file, open_error(errno, plan.target));
        }
    } else {
        if (plan.replaces) {
            file.lock_fd = open(plan.target.c_str(), O_RDONLY | O_CLOEXEC);
            if (file.lock_fd < 0) {
                drop_and_fail_with(file, open_error(errno, plan.target));
            }
            if (flock(file.lock_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                drop_and_fail_with(file, ErrorCode::PermissionDenied);
            }
        }
        const int fd = create_temp(plan.target, file.temp, plan.replaces ? plan.mode : 0666);
        if (fd < 0) {
            drop_and_fail_with(file, open_error(-fd, plan.target));
        }
        file.fd = fd;
        // The new file keeps the old one's permissions despite the umask.
        if (plan.replaces) {
            fchmod(file.fd, plan.mode);
        }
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
        const int error =
            write_all(file.fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        if (error != 0) {
            drop_and_fail(file, error);
        }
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
    if (file.temp.empty()) {
        const int fd = file.fd;
        file.fd = -1;
        const int error = close(fd) == 0 ? 0 : errno;
        drop(file);
        if (error != 0) {
            fail(error_for_errno(error));
        }
        return;
    }
    if (fsync(file.fd) != 0) {
        drop_and_fail(file, errno);
    }
    const int fd = file.fd;
    file.fd = -1;
    if (close(fd) != 0) {
        drop_and_fail(file, errno);
    }
    if (rename(file.temp.c_str(), file.target.c_str()) != 0) {
        drop_and_fail(file, errno);
    }
    sync_folder(file.target);
    file.temp.clear();
    drop(file);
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

bool write_file_atomically(const std::string& path, std::string_view bytes) {
    OutputPlan plan;
    if (plan_output(path, plan)) {
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (plan.direct) {
        const int fd = open(plan.target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const bool written = write_all(fd, data, bytes.size()) == 0;
        return close(fd) == 0 && written;
    }
    std::string temp;
    int fd = create_temp(plan.target, temp, plan.replaces ? plan.mode : 0666);
    if (fd < 0) {
        return false;
    }
    if (plan.replaces) {
        fchmod(fd, plan.mode);
    }
    bool ok = write_all(fd, data, bytes.size()) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), plan.target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    sync_folder(plan.target);
    return true;
}

int write_new_file(const std::string& path, std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // An unnamed file in the folder, linked to its name at the end: the
    // link fails rather than replace what took the name meanwhile.
    int fd = open(parent_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    std::string temp;
    if (fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return errno;
        }
        // The file system has no unnamed files: a named one beside it.
        fd = create_temp(path, temp, 0666);
        if (fd < 0) {
            return -fd;
        }
    }
    int error = write_all(fd, data, bytes.size());
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (error == 0) {
        const int linked = temp.empty()
                               ? linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd)).c_str(),
                                        AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW)
                               : link(temp.c_str(), path.c_str());
        error = linked == 0 ? 0 : errno;
    }
    close(fd);
    if (!temp.empty()) {
        unlink(temp.c_str());
    }
    if (error == 0) {
        sync_folder(path);
    }
    return error;
}

} // namespace pixmora
