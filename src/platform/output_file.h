// Writing a file so that it is replaced whole or not at all, for the
// machine's file services and for pixmora-png alike. No machine behind it:
// failures come back as the step that failed and its errno.
//
// The new content goes to a file without a name in the target's folder
// (O_TMPFILE), which gets its name only once it is complete and on the
// disk, so a run that ends before leaves nothing behind. Where the file
// system cannot make such a file (and for the instant between naming it
// and renaming it over an old file), it has a name of PIXMORA's own form,
// .NAME.pixmora.<pid>.<16 hex digits>.tmp; the next output to NAME
// removes those of NAME whose process is gone, and nothing else. An old file keeps its permission
// bits (and its owner where allowed); a symbolic link is written through to the file it names; a
// device or a FIFO is written directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace pixmora {

enum class OutputStep {
    Check,    // looking at the name (ENOENT: a folder on the way is missing)
    ReadOnly, // the file is read-only: its owner may not write it
    Locked,   // another program holds the file locked
    SameFile, // the file is the one being read
    Create,   // making the new file or its directory entry
    Write,    // writing it
    Finish,   // syncing it and putting it in the old one's place
};

struct OutputFailure {
    OutputStep step = OutputStep::Check;
    int error = 0; // the errno value
};

// A file being written.
struct OutputFile {
    int fd = -1;
    // The old file, held open and locked until it is replaced.
    int lock_fd = -1;
    // Where the bytes end up: the file a link names, for a link.
    std::string target;
    // The new file's name while it has one; empty while it has none.
    std::string temp;
    // Written in place: a device or a FIFO.
    bool direct = false;
    // There was a file of that name before.
    bool replaces = false;
};

// A regular file that an output must not replace.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// How a device or a FIFO that is not ready to take bytes is waited for:
// called with its descriptor (-1 while a FIFO has no reader yet) in place
// of blocking, and the write is tried again when it returns. Without one
// (the default) the writer blocks.
using OutputWait = void (*)(int fd);
void set_output_wait(OutputWait wait);

// open(2) again when a signal interrupted it; the descriptor or -1.
int open_retrying(const char* path, int flags, mode_t mode = 0);

// Starts writing path. On failure nothing is left open or created.
std::optional<OutputFailure> output_open(const std::string& path, OutputFile& file,
                                         std::optional<FileIdentity> not_this = std::nullopt);
// Writes all of the bytes.
std::optional<OutputFailure> output_write(OutputFile& file, const std::uint8_t* data,
                                          std::size_t size);
// Puts the complete file in place of the old one and closes it. On
// failure the old file stays as it was and nothing new is left.
std::optional<OutputFailure> output_finish(OutputFile& file);
// Closes the file unfinished: the old one stays as it was.
void output_abandon(OutputFile& file);

// For several files put in place together: makes the complete file
// durable under a temporary name of PIXMORA's form and closes it (the old
// file's lock too), so that many can wait without a descriptor each. A
// device or a FIFO cannot wait so (Check, EINVAL). On failure nothing new
// is left.
std::optional<OutputFailure> output_stage(OutputFile& file);
// Puts staged files in place in their order, all or none: each old file
// is kept under a temporary name (a hard link) until every one is in place,
// and when one cannot be put in place those before it are taken back (the
// old file back under its name, or the new name removed; on a file system
// without hard links a replaced file keeps its new content). Every file is
// closed and nothing temporary is left either way.
struct StagedFailure {
    std::size_t index = 0; // the file that could not be put in place
    OutputFailure failure;
};
std::optional<StagedFailure> output_finish_staged(std::span<OutputFile> files);

// A whole file in one go.
std::optional<OutputFailure> write_whole_file(const std::string& path, std::string_view bytes,
                                              std::optional<FileIdentity> not_this = std::nullopt);

// A whole new file that never replaces one: it gets its name only once it
// is complete and on the disk, and a name that is taken meanwhile is a
// failure at Create with EEXIST.
std::optional<OutputFailure> write_new_whole_file(const std::string& path, std::string_view bytes);

// Removes, in folder, every temporary file of PIXMORA's own form whose
// process is gone (a run killed between naming and renaming its file);
// for the start of a program in that folder.
void remove_stale_temporaries(const std::string& folder);

// Test seam: every new file is made under a temporary name, as on a file
// system that cannot make one without a name.
void output_use_named_files_only(bool named_only);

// The failure in words for a person, after the path: "PATH: the file is
// read-only", "PATH: cannot be written: No space left on device".
std::string describe_output_failure(const std::string& path, const OutputFailure& failure);

} // namespace pixmora
