#include "platform/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pixmora {

namespace {

// Leaves room in a temporary file's name for its suffix.
constexpr std::size_t kTempBaseLimit = 120;
constexpr const char* kTempSuffix = ".tmp";

struct OutputState {
    std::uint64_t temp_counter = 0;
    bool named_only = false;
};

OutputState output_state;

std::optional<OutputFailure> failed(OutputStep step, int error) {
    return OutputFailure{step, error};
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

void close_quietly(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// A folder that exists and is still linked: a current folder that was
// deleted can be looked at but takes no new entries.
bool folder_exists(const std::string& folder) {
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_nlink > 0;
}

// The folder of path, built on the stack: a rescue writes its file when
// memory may be exhausted. Empty when it does not fit.
struct FolderName {
    char text[PATH_MAX] = {};
};
FolderName folder_of(const std::string& path) {
    FolderName folder;
    const std::size_t slash = path.find_last_of('/');
    const std::size_t length = slash == std::string::npos ? 1 : slash == 0 ? 1 : slash;
    if (length < sizeof folder.text) {
        std::memcpy(folder.text, slash == std::string::npos ? "." : path.c_str(), length);
    }
    return folder;
}

// Makes a directory entry that was just created or renamed durable.
void sync_folder(const std::string& path) {
    const int dir = open_retrying(folder_of(path).text, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// A temporary name is ".NAME.pixmora.<pid>.<16 hex digits>.tmp": the
// mark says PIXMORA made it, the pid whether its maker still runs, and
// the random part keeps two runs of one pid apart.
constexpr std::string_view kTempMark = ".pixmora.";
constexpr std::size_t kRandomDigits = 16;

std::string temp_base(const std::string& target) {
    return base_of(target).substr(0, kTempBaseLimit);
}

// The kernel's random bytes (the browser's in a page). Who made a
// temporary file, and whether it is gone. On Linux the process;
// in a web page every tab has the same process id, so a run picks a random
// number instead, and as one tab at a time holds the folder, any other
// run's file is left over.
#ifdef __EMSCRIPTEN__
bool random_bytes(void* out, std::size_t size) {
    return getentropy(out, size) == 0;
}
pid_t temp_owner_id() {
    static const pid_t id = [] {
        unsigned value = 0;
        if (getentropy(&value, sizeof value) != 0) {
            value = static_cast<unsigned>(time(nullptr));
        }
        return static_cast<pid_t>(1 + value % 999'999'999u);
    }();
    return id;
}
bool temp_owner_gone(pid_t owner) {
    return owner != temp_owner_id();
}
#else
bool random_bytes(void* out, std::size_t size) {
    return getrandom(out, size, GRND_NONBLOCK) == static_cast<ssize_t>(size);
}
pid_t temp_owner_id() {
    return getpid();
}
bool temp_owner_gone(pid_t owner) {
    return owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH;
}
#endif

std::uint64_t random_part() {
    std::uint64_t value = 0;
    if (random_bytes(&value, sizeof value)) {
        return value;
    }
    // Without the kernel's randomness, the clock and a count differ enough.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    value = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ULL ^
            static_cast<std::uint64_t>(now.tv_sec) ^ (++output_state.temp_counter << 32U);
    return value;
}

std::string temp_name(const std::string& target) {
    char random[kRandomDigits + 1] = {};
    std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(random_part()));
    return parent_of(target) + "/." + temp_base(target) + std::string(kTempMark) +
           std::to_string(temp_owner_id()) + "." + random + kTempSuffix;
}

bool all_of_set(std::string_view text, std::string_view set) {
    return !text.empty() && text.find_first_not_of(set) == std::string_view::npos;
}

// The process that made a temporary file of PIXMORA's own form for the
// target base (any target when base is empty), or 0 when the name is
// anything else.
pid_t temp_owner(std::string_view name, std::string_view base) {
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(kTempSuffix)) {
        return 0;
    }
    name.remove_prefix(1);
    name.remove_suffix(std::strlen(kTempSuffix));
    if (name.size() < kRandomDigits + 1) {
        return 0;
    }
    const std::string_view random = name.substr(name.size() - kRandomDigits);
    name.remove_suffix(kRandomDigits);
    if (!all_of_set(random, "0123456789abcdef") || !name.ends_with('.')) {
        return 0;
    }
    name.remove_suffix(1);
    const std::size_t pid_dot = name.find_last_of('.');
    if (pid_dot == std::string_view::npos) {
        return 0;
    }
    const std::string_view pid_text = name.substr(pid_dot + 1);
    name = name.substr(0, pid_dot);
    if (!all_of_set(pid_text, "0123456789") || pid_text.size() > 9 || pid_text[0] == '0' ||
        !name.ends_with(kTempMark.substr(0, kTempMark.size() - 1))) {
        return 0;
    }
    name.remove_suffix(kTempMark.size() - 1);
    if (name.empty() || (!base.empty() && name != base)) {
        return 0;
    }
    return static_cast<pid_t>(std::strtol(std::string(pid_text).c_str(), nullptr, 10));
}

// Removes the temporary files of PIXMORA's own form whose process ended
// before it could rename them, for the target base (empty: every
// target). Only regular files of the user's own are taken.
void remove_stale_temps(const std::string& folder, std::string_view base) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const pid_t owner = temp_owner(entry->d_name, base);
        if (owner <= 0 || !temp_owner_gone(owner)) {
            continue;
        }
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

// Gives the unnamed file its name; 0 or errno.
int link_unnamed(int fd, const std::string& name) {
    // Built on the stack: a rescue names its file when memory may be gone.
    char self[32] = {};
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    const int error = errno;
    if (error == ENOENT && access("/proc/self/fd", F_OK) != 0) {
        // Without /proc, the file can still be named by its descriptor
        // where the process may do so.
        return linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
    }
    return error;
}

// The new file in the target's folder: unnamed where the file system
// can make one, else under a fresh temporary name.
std::optional<OutputFailure> create_new_file(OutputFile& file, const std::string& target,
                                             mode_t mode) {
    if (!output_state.named_only) {
        file.fd = open_retrying(folder_of(target).text, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (file.fd >= 0) {
            return std::nullopt;
        }
        const int error = errno;
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) {
            return failed(OutputStep::Create, error);
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.temp = temp_name(target);
        file.fd = open_retrying(file.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file.fd >= 0) {
            return std::nullopt;
        }
        if (errno != EEXIST) {
            const int create_error = errno;
            file.temp.clear();
            return failed(OutputStep::Create, create_error);
        }
    }
    file.temp.clear();
    return failed(OutputStep::Create, EEXIST);
}

// Names the unnamed new file: directly as the target when there was none
// and it may take it now, else under a temporary name that the rename then
// puts in its place.
std::optional<OutputFailure> name_new_file(OutputFile& file, bool take_target = true) {
    if (!file.replaces && take_target) {
        const int error = link_unnamed(file.fd, file.target);
        if (error == 0) {
            return std::nullopt;
        }
        if (error != EEXIST) {
            return failed(OutputStep::Create, error);
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.temp = temp_name(file.target);
        const int error = link_unnamed(file.fd, file.temp);
        if (error == 0) {
            return std::nullopt;
        }
        file.temp.clear();
        if (error != EEXIST) {
            return failed(OutputStep::Create, error);
        }
    }
    return failed(OutputStep::Create, EEXIST);
}

struct OutputWaiting {
    OutputWait wait = nullptr;
};
OutputWaiting waiting;

// Opens a device or a FIFO for writing. With a wait, a FIFO that has no
// reader yet is waited on rather than blocked on, and the descriptor does
// not block.
int open_direct(const std::string& path) {
    if (waiting.wait == nullptr) {
        return open_retrying(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    for (;;) {
        const int fd = open_retrying(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0 || errno != ENXIO) {
            return fd;
        }
        waiting.wait(-1);
    }
}

} // namespace

void set_output_wait(OutputWait wait) {
    waiting.wait = wait;
}

int open_retrying(const char* path, int flags, mode_t mode) {
    for (;;) {
        const int fd = open(path, flags, mode);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

std::optional<OutputFailure> output_open(const std::string& path, OutputFile& file,
                                         std::optional<FileIdentity> not_this) {
    file = OutputFile{};
    file.target = path;
    struct stat link_info {};
    const bool is_link = lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        // A link that names nothing is refused rather than followed to
        // make a file wherever it points.
        if (error != ENOENT || is_link || !folder_exists(parent_of(path))) {
            file = OutputFile{};
            return failed(OutputStep::Check, error);
        }
    } else if (S_ISDIR(info.st_mode)) {
        file = OutputFile{};
        return failed(OutputStep::Check, EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        file.direct = true;
        file.fd = open_direct(path);
        if (file.fd < 0) {
            const int error = errno;
            file = OutputFile{};
            return failed(OutputStep::Create, error);
        }
        return std::nullopt;
    } else {
        if (not_this && info.st_dev == not_this->device && info.st_ino == not_this->inode) {
            file = OutputFile{};
            return failed(OutputStep::SameFile, EINVAL);
        }
        // A file without its owner's write permission is read-only, as DOS
        // keeps it, whoever runs the program.
        if ((info.st_mode & S_IWUSR) == 0) {
            file = OutputFile{};
            return failed(OutputStep::ReadOnly, EACCES);
        }
        if (is_link) {
            if (char* real = realpath(path.c_str(), nullptr)) {
                file.target = real;
                std::free(real);
            }
        }
        file.replaces = true;
        file.lock_fd = open_retrying(file.target.c_str(), O_RDONLY | O_CLOEXEC);
        if (file.lock_fd < 0) {
            const int error = errno;
            file = OutputFile{};
            return failed(OutputStep::Check, error);
        }
        if (flock(file.lock_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            output_abandon(file);
            return failed(OutputStep::Locked, EWOULDBLOCK);
        }
    }
    remove_stale_temps(parent_of(file.target), temp_base(file.target));
    const mode_t mode = file.replaces ? info.st_mode & 07777 : 0666;
    if (auto failure = create_new_file(file, file.target, mode)) {
        output_abandon(file);
        return failure;
    }
    if (file.replaces) {
        // The new file keeps the old one's owner where the process may
        // give it, and its permission bits despite the umask.
        if (fchown(file.fd, info.st_uid, info.st_gid) != 0) {
            (void)fchown(file.fd, static_cast<uid_t>(-1), info.st_gid);
        }
        fchmod(file.fd, info.st_mode & 07777);
    }
    return std::nullopt;
}

std::optional<OutputFailure> output_write(OutputFile& file, const std::uint8_t* data,
                                          std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(file.fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN && waiting.wait != nullptr) {
                waiting.wait(file.fd);
                continue;
            }
            return failed(OutputStep::Write, errno);
        }
        if (written == 0) {
            return failed(OutputStep::Write, EIO);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

std::optional<OutputFailure> output_stage(OutputFile& file) {
    if (file.direct) {
        return failed(OutputStep::Check, EINVAL);
    }
    std::optional<OutputFailure> failure;
    if (fsync(file.fd) != 0) {
        failure = failed(OutputStep::Finish, errno);
    } else if (file.temp.empty()) {
        failure = name_new_file(file, false);
    }
    if (!failure && close(std::exchange(file.fd, -1)) != 0) {
        failure = failed(OutputStep::Finish, errno);
    }
    if (failure) {
        output_abandon(file);
        return failure;
    }
    close_quietly(file.lock_fd);
    return std::nullopt;
}

std::optional<StagedFailure> output_finish_staged(std::span<OutputFile> files) {
    // The old files stay under temporary names until all are in place. On
    // a file system without hard links an old file cannot be kept so: the
    // new one then stays in its place whatever follows.
    std::vector<std::string> kept(files.size());
    const auto take_back = [&](std::size_t count) {
        for (std::size_t j = count; j-- > 0;) {
            if (!kept[j].empty()) {
                rename(kept[j].c_str(), files[j].target.c_str());
            } else if (!files[j].replaces) {
                unlink(files[j].target.c_str());
            }
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        OutputFile& file = files[i];
        int error = 0;
        if (file.replaces) {
            kept[i] = temp_name(file.target);
            if (link(file.target.c_str(), kept[i].c_str()) != 0) {
                error = errno;
                kept[i].clear();
                if (error == EPERM || error == EMLINK || error == ENOSYS || error == EOPNOTSUPP) {
                    error = 0;
                }
            }
        }
        if (error == 0 && rename(file.temp.c_str(), file.target.c_str()) != 0) {
            error = errno;
            if (!kept[i].empty()) {
                unlink(kept[i].c_str());
                kept[i].clear();
            }
        }
        if (error != 0) {
            take_back(i);
            for (OutputFile& left : files) {
                output_abandon(left);
            }
            return StagedFailure{i, OutputFailure{OutputStep::Finish, error}};
        }
        file.temp.clear();
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!kept[i].empty()) {
            unlink(kept[i].c_str());
        }
        sync_folder(files[i].target);
        output_abandon(files[i]);
    }
    return std::nullopt;
}

std::optional<OutputFailure> output_finish(OutputFile& file) {
    if (file.direct) {
        const int fd = file.fd;
        file.fd = -1;
        const int error = close(fd) == 0 ? 0 : errno;
        output_abandon(file);
        return error == 0 ? std::nullopt : failed(OutputStep::Finish, error);
    }
    std::optional<OutputFailure> failure;
    if (fsync(file.fd) != 0) {
        failure = failed(OutputStep::Finish, errno);
    } else if (file.temp.empty()) {
        failure = name_new_file(file);
    }
    if (!failure) {
        const int fd = file.fd;
        file.fd = -1;
        if (close(fd) != 0) {
            failure = failed(OutputStep::Finish, errno);
        }
    }
    if (!failure && !file.temp.empty() && rename(file.temp.c_str(), file.target.c_str()) != 0) {
        failure = failed(OutputStep::Finish, errno);
    }
    if (failure) {
        output_abandon(file);
        return failure;
    }
    file.temp.clear();
    sync_folder(file.target);
    output_abandon(file);
    return std::nullopt;
}

void output_abandon(OutputFile& file) {
    close_quietly(file.fd);
    close_quietly(file.lock_fd);
    if (!file.temp.empty()) {
        unlink(file.temp.c_str());
    }
    file = OutputFile{};
}

std::optional<OutputFailure> write_whole_file(const std::string& path, std::string_view bytes,
                                              std::optional<FileIdentity> not_this) {
    OutputFile file;
    if (auto failure = output_open(path, file, not_this)) {
        return failure;
    }
    if (auto failure =
            output_write(file, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
        output_abandon(file);
        return failure;
    }
    return output_finish(file);
}

std::optional<OutputFailure> write_new_whole_file(const std::string& path, std::string_view bytes) {
    // No copy of the path: nothing on the way asks for memory where the
    // file system makes files without a name.
    OutputFile file;
    if (auto failure = create_new_file(file, path, 0666)) {
        return failure;
    }
    std::optional<OutputFailure> failure =
        output_write(file, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!failure && fsync(file.fd) != 0) {
        failure = failed(OutputStep::Finish, errno);
    }
    if (!failure) {
        // A link, unlike a rename, never takes the place of what has the
        // name already.
        int error = file.temp.empty() ? link_unnamed(file.fd, path)
                                      : (link(file.temp.c_str(), path.c_str()) == 0 ? 0 : errno);
        if (!file.temp.empty() &&
            (error == EPERM || error == EMLINK || error == ENOSYS || error == EOPNOTSUPP)) {
            // A file system without hard links (a web page's, FAT): the
            // name is looked at, then taken by a rename, with nothing else
            // writing the folder in between but another program.
            struct stat info {};
            error = lstat(path.c_str(), &info) == 0                ? EEXIST
                    : rename(file.temp.c_str(), path.c_str()) == 0 ? 0
                                                                   : errno;
        }
        if (error != 0) {
            failure = failed(OutputStep::Create, error);
        }
    }
    if (!failure) {
        sync_folder(path);
    }
    output_abandon(file);
    return failure;
}

void remove_stale_temporaries(const std::string& folder) {
    remove_stale_temps(folder, {});
}

void output_use_named_files_only(bool named_only) {
    output_state.named_only = named_only;
}

std::string describe_output_failure(const std::string& path, const OutputFailure& failure) {
    const std::string reason = std::strerror(failure.error);
    switch (failure.step) {
    case OutputStep::ReadOnly:
        return path + ": the file is read-only";
    case OutputStep::Locked:
        return path + ": another program holds the file locked";
    case OutputStep::SameFile:
        return path + ": is the file being read; give the output another name";
    case OutputStep::Create:
        return path + ": cannot be created: " + reason;
    case OutputStep::Write:
        return path + ": cannot be written: " + reason;
    case OutputStep::Finish:
        return path + ": cannot be put in place: " + reason;
    case OutputStep::Check:
        break;
    }
    return path + ": " + reason;
}

} // namespace pixmora
