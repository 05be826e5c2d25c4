// The machine's disk: file services with DOS names on a Linux file system.
// Every failure is raised as an ErrorCode (errors.h); no call returns one.
//
// Names are as a DOS program passes them: "\" separates folders, and each
// part of the name is matched against the folder's entries ignoring case
// (an exact match first; otherwise the one entry that matches ignoring
// case; with several, the part as given). A new file gets the name as
// given. A name that starts with a drive (a letter and ":") is refused
// with DeviceUnavailable, a ":" anywhere else with BadFileName.
#pragma once

#include "platform/error_code.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {

using FileHandle = int;

// Creates or replaces a file for buffered text writing. The text goes to
// a new file beside it, which file_close puts in the file's place only
// when everything was written, flushed and synced; a run that ends before
// (or a failure while writing) leaves the old file as it was.
FileHandle file_open_output(std::string_view dos_name);
// Opens an existing file for buffered character reading.
FileHandle file_open_input(std::string_view dos_name);
// Opens a file for byte-wise reading and writing, creating it empty when
// it does not exist. A file that exists but may not be written (read-only,
// or in a read-only folder or mount) is opened for reading.
FileHandle file_open_binary(std::string_view dos_name);

void file_write_text(FileHandle file, std::string_view text);
// Fills target from the current position; past the end of the file the
// rest of target is set to 0. Returns how many bytes came from the file.
std::size_t file_read_bytes(FileHandle file, std::span<std::uint8_t> target);
// The bytes that are there to be read next, as many as one read brings
// (at least one, but for the end of the file, where it is empty). A pipe
// that is slow to fill gives what has come so far. Valid until the next
// read or close of the file.
std::span<const std::uint8_t> file_read_some(FileHandle file);
// Closes the file; for an output file this is where it takes the place
// of the old one.
void file_close(FileHandle file);

// Removes from the current folder what saves that were killed between
// naming their new file and renaming it left under PIXMORA's temporary
// names. Never raises.
void remove_stale_temporary_files();

// Closes every open file; unfinished output files are dropped and the
// files they were to replace stay as they were. Never raises.
void file_close_all();

// The Linux path a DOS name resolves to, or the failure it would raise.
struct ResolvedName {
    std::string path;
    std::optional<ErrorCode> error;
};
ResolvedName resolve_dos_name(std::string_view dos_name);

// One entry of a folder, by its name on the disk.
struct FolderEntry {
    std::string name;
    bool folder = false;
};
// The entries of the folder a DOS name names (the current folder for an
// empty name), without "." and "..". A folder that cannot be found or
// listed has none. Never raises.
std::vector<FolderEntry> folder_entries(std::string_view dos_folder);

// A whole file of at most limit bytes read without raising: its bytes, or
// the failure that opening it for reading would raise (a folder, a FIFO
// or a device: PathFileAccessError), or too_long for a longer file.
struct WholeFile {
    std::string bytes;
    std::optional<ErrorCode> error;
    bool too_long = false;
};
WholeFile read_whole_named_file(std::string_view dos_name, std::size_t limit);
// Writes a whole file under a DOS name as file_open_output, file_write_text
// and file_close would, without raising: the old file is replaced only
// once the new one is complete and stored. The failure they would raise,
// or none.
std::optional<ErrorCode> write_whole_named_file(std::string_view dos_name, std::string_view bytes);

// Writes a whole file in one go, atomically, without raising: used on the
// way out of the program, where no further failure may be reported.
bool write_file_atomically(const std::string& path, std::string_view bytes);

// A folder of the user's as the desktop names it: the environment
// variable's value when it is an absolute path, else the folder below
// $HOME (".local/state", ".config"); empty when neither is known.
std::string user_folder(const char* variable, std::string_view below_home);

// Makes the folder and those above it that are missing, for the user
// only. Never raises; false when one cannot be made.
bool make_folder_path(const std::string& path);

// The bytes of a regular file of at most limit bytes, read without
// raising; nothing when it is missing, unreadable, not a regular file (a
// symbolic link included) or longer.
std::optional<std::string> read_small_file(const std::string& path, std::size_t limit);

// Writes a whole new file, never replacing one: the file appears under its
// name only when complete and on the disk. Never raises; returns 0, or the
// errno that stopped it (EEXIST when the name is taken).
int write_new_file(const std::string& path, std::string_view bytes);

} // namespace pixmora
