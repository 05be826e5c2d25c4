// The file services against a real file system: every failure is really
// provoked in a scratch folder, which is the current folder meanwhile.

#include "platform/disk.h"
#include "platform/errors.h"
#include "platform/reset.h"
#include "platform/test_seam.h"
#include "support/editor_session.h"
#include "support/raised.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <pthread.h>
#include <random>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pixmora {
namespace {

namespace fs = std::filesystem;
using test::raised_by;

class FileServices : public ::testing::Test {
  protected:
    void SetUp() override {
        test::arm_throwing_handler();
        disk_reset();
    }
    void TearDown() override { file_close_all(); }

    static void put(const fs::path& path, const std::string& bytes) {
        if (path.has_parent_path()) {
            fs::create_directories(path.parent_path());
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every entry below the scratch folder, relative to it.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            names.insert(entry.path().lexically_relative(folder_).string());
        }
        return names;
    }
    static std::string read_all(FileHandle file) {
        std::string text;
        for (int c = file_read_char(file); c >= 0; c = file_read_char(file)) {
            text += static_cast<char>(c);
        }
        return text;
    }

    test::ScratchFolder scratch_;
    const fs::path& folder_ = scratch_.path();
};

struct FailureCase {
    const char* what;
    std::function<void()> prepare;
    std::function<void()> operation;
    ErrorCode expected;
};

void write_one(std::string_view name) {
    const FileHandle file = file_open_output(name);
    file_write_text(file, " 1 \r\n");
    file_close(file);
}

TEST_F(FileServices, EveryFailureRaisesItsCode) {
    int locker = -1;
    auto lock = [&locker](const char* name) {
        put(name, "x");
        locker = open(name, O_RDONLY);
        ASSERT_EQ(flock(locker, LOCK_EX | LOCK_NB), 0);
    };
    auto read_only = [](const char* name) {
        put(name, "old");
        chmod(name, 0444);
    };
    const std::string too_long(300, 'N');
    const FailureCase cases[] = {
        {"missing file", [] {}, [] { file_open_input("MISSING.DAT"); }, ErrorCode::FileNotFound},
        {"missing folder, input", [] {}, [] { file_open_input("NOPE\\A.DAT"); },
         ErrorCode::PathNotFound},
        {"missing folder, output", [] {}, [] { write_one("NOPE\\A.DAT"); },
         ErrorCode::PathNotFound},
        {"missing folder, binary", [] {}, [] { file_open_binary("NOPE\\A.DAT"); },
         ErrorCode::PathNotFound},
        {"a file as a folder", [] { put("plain.txt", "x"); },
         [] { file_open_input("PLAIN.TXT\\A.DAT"); }, ErrorCode::PathNotFound},
        {"read-only file, output", [&] { read_only("ro.dat"); }, [] { write_one("RO.DAT"); },
         ErrorCode::PathFileAccessError},
        {"folder as the name, output", [] { fs::create_directory("pics"); },
         [] { write_one("PICS"); }, ErrorCode::PathFileAccessError},
        {"folder as the name, input", [] { fs::create_directory("pics"); },
         [] { file_open_input("PICS"); }, ErrorCode::PathFileAccessError},
        {"locked file, input", [&] { lock("locked.dat"); }, [] { file_open_input("LOCKED.DAT"); },
         ErrorCode::PermissionDenied},
        {"locked file, output", [&] { lock("locked.dat"); }, [] { write_one("LOCKED.DAT"); },
         ErrorCode::PermissionDenied},
        {"full device", [] {}, [] { write_one("\\dev\\full"); }, ErrorCode::DiskFull},
        // A link that names nothing: nothing is made where it points.
        {"link to nothing, binary", [] { fs::create_symlink("target.fnt", "font.fnt"); },
         [] { file_open_binary("FONT.FNT"); }, ErrorCode::FileNotFound},
        {"link to nothing, input", [] { fs::create_symlink("target.dat", "link.dat"); },
         [] { file_open_input("LINK.DAT"); }, ErrorCode::FileNotFound},
        {"link to nothing, output", [] { fs::create_symlink("target.dat", "link.dat"); },
         [] { write_one("LINK.DAT"); }, ErrorCode::PathNotFound},
        {"drive name", [] {}, [] { write_one("C:SHIP.DAT"); }, ErrorCode::DeviceUnavailable},
        {"drive and folder", [] {}, [] { file_open_input("a:\\SHIP.DAT"); },
         ErrorCode::DeviceUnavailable},
        {"colon inside", [] {}, [] { write_one("SHIP:DAT"); }, ErrorCode::BadFileName},
        {"colon after a folder", [] {}, [] { file_open_input("X\\C:"); }, ErrorCode::BadFileName},
        {"empty name", [] {}, [] { file_open_input(""); }, ErrorCode::BadFileName},
        {"empty part", [] {}, [] { write_one("A\\\\B"); }, ErrorCode::BadFileName},
        {"name too long", [] {}, [&] { write_one(too_long); }, ErrorCode::BadFileName},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<fs::path> left(fs::directory_iterator(folder_), {});
        for (const fs::path& path : left) {
            fs::remove_all(path);
        }
        c.prepare();
        const std::set<std::string> before = entries();
        EXPECT_EQ(raised_by(c.operation), c.expected);
        // A refused file leaves nothing behind, and the old file is kept.
        EXPECT_EQ(entries(), before);
        if (fs::exists("ro.dat")) {
            EXPECT_EQ(get("ro.dat"), "old");
        }
        file_close_all();
        if (locker >= 0) {
            close(locker);
            locker = -1;
        }
    }
}

TEST_F(FileServices, TooManyOpenFiles) {
    put("a.dat", "1");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The next descriptor is the lowest free one; a limit there makes
    // the very next open fail.
    const int lowest = open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const auto input = raised_by([] { file_open_input("A.DAT"); });
    const auto output = raised_by([] { file_open_output("B.DAT"); });
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(input, ErrorCode::TooManyFiles);
    EXPECT_EQ(output, ErrorCode::TooManyFiles);
    EXPECT_FALSE(fs::exists("B.DAT"));
}

TEST_F(FileServices, NamesResolveIgnoringCase) {
    put("sprites/Ship.dat", "ship");
    put("sprites/Ship.DAT.bak", "bak");
    put("twice/a.txt", "lower");
    put("twice/A.TXT", "upper");
    put("exact/Boat.dat", "mixed");
    put("exact/BOAT.DAT", "capitals");
    put("exact/boat.dat", "small");
    const std::pair<const char*, const char*> cases[] = {
        {"SPRITES\\SHIP.DAT", "sprites/Ship.dat"},
        {"sprites\\ship.dat", "sprites/Ship.dat"},
        {"SPRITES/SHIP.DAT", "sprites/Ship.dat"},
        {"TWICE\\A.txt", "twice/A.txt"}, // two matches: as typed
        {"EXACT\\BOAT.DAT", "exact/BOAT.DAT"},
        {"EXACT\\Boat.dat", "exact/Boat.dat"},
        {"SPRITES\\NEW.DAT", "sprites/NEW.DAT"}, // a new file: as typed
        {"SPRITES\\..\\TWICE", "sprites/../twice"},
    };
    for (const auto& [dos, path] : cases) {
        const ResolvedName resolved = resolve_dos_name(dos);
        EXPECT_EQ(resolved.path, path) << dos;
        EXPECT_FALSE(resolved.error) << dos;
    }
    EXPECT_EQ(resolve_dos_name("\\tmp").path, "/tmp");
    EXPECT_EQ(resolve_dos_name("NOPE\\X").error, ErrorCode::PathNotFound);

    // Reading and replacing go to the entry found.
    const FileHandle in = file_open_input("SPRITES\\SHIP.DAT");
    EXPECT_EQ(read_all(in), "ship");
    file_close(in);
    const FileHandle out = file_open_output("Sprites\\SHIP.dat");
    file_write_text(out, "new");
    file_close(out);
    EXPECT_EQ(get("sprites/Ship.dat"), "new");
    EXPECT_EQ(entries(),
              (std::set<std::string>{"sprites", "sprites/Ship.dat", "sprites/Ship.DAT.bak", "twice",
                                     "twice/a.txt", "twice/A.TXT", "exact", "exact/Boat.dat",
                                     "exact/BOAT.DAT", "exact/boat.dat"}));
}

TEST_F(FileServices, OutputReplacesTheOldFileOnlyWhenClosed) {
    put("pic.txt", "old picture");
    chmod("pic.txt", 0640);
    const FileHandle file = file_open_output("PIC.TXT");
    file_write_text(file, " 12 \r\n");
    file_write_text(file, " 255 \r\n");
    // Until the close the old file is untouched, and the new one has no
    // name in the folder.
    EXPECT_EQ(get("pic.txt"), "old picture");
    EXPECT_EQ(entries(), std::set<std::string>{"pic.txt"});
    file_close(file);
    EXPECT_EQ(get("pic.txt"), " 12 \r\n 255 \r\n");
    EXPECT_EQ(fs::status("pic.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), std::set<std::string>{"pic.txt"});

    // A run that ends before the close keeps the old file.
    const FileHandle unfinished = file_open_output("pic.txt");
    file_write_text(unfinished, "half");
    file_close_all();
    EXPECT_EQ(get("pic.txt"), " 12 \r\n 255 \r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"pic.txt"});
    EXPECT_EQ(raised_by([&] { file_write_text(unfinished, "x"); }), ErrorCode::BadFileNameOrNumber);
}

TEST_F(FileServices, AFailedWriteKeepsTheOldFile) {
    // The file size limit makes writes to the new file fail (EFBIG) the way
    // a full disk does, with no privileges or special file system; a
    // device such as /dev/full cannot be replaced and is written directly.
    const std::string old_picture(1000, 'o');
    put("pic.txt", old_picture);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto code = raised_by([] {
        const FileHandle file = file_open_output("PIC.TXT");
        for (int record = 0; record < 7500; ++record) {
            file_write_text(file, " 128 \r\n");
        }
        file_close(file);
    });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_EQ(code, ErrorCode::DiskFull);
    EXPECT_EQ(get("pic.txt"), old_picture);
    EXPECT_EQ(entries(), std::set<std::string>{"pic.txt"});
}

TEST_F(FileServices, CharacterReadsAcrossTheBuffer) {
    // Larger than any read-ahead, so the reads run over several refills.
    std::string bytes(200'003, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
    }
    put("big.bin", bytes);
    const FileHandle file = file_open_input("BIG.BIN");
    EXPECT_EQ(read_all(file), bytes);
    EXPECT_EQ(file_read_char(file), -1);
    file_close(file);
}

TEST_F(FileServices, ByteReadsFillWithZeroPastTheEnd) {
    put("font.fnt", "ABCDEFGHIJ");
    const FileHandle file = file_open_binary("FONT.FNT");
    std::vector<std::uint8_t> first(4, 0xEE);
    EXPECT_EQ(file_read_bytes(file, first), 4U);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{'A', 'B', 'C', 'D'}));
    EXPECT_EQ(file_read_char(file), 'E');
    std::vector<std::uint8_t> rest(8, 0xEE);
    EXPECT_EQ(file_read_bytes(file, rest), 5U);
    EXPECT_EQ(rest, (std::vector<std::uint8_t>{'F', 'G', 'H', 'I', 'J', 0, 0, 0}));
    std::vector<std::uint8_t> after(3, 0xEE);
    EXPECT_EQ(file_read_bytes(file, after), 0U);
    EXPECT_EQ(after, (std::vector<std::uint8_t>(3, 0)));
    file_close(file);

    // A missing file is created empty and reads as zeros.
    const FileHandle created = file_open_binary("NEW.FNT");
    std::vector<std::uint8_t> image(4098, 0xEE);
    EXPECT_EQ(file_read_bytes(created, image), 0U);
    EXPECT_EQ(image, std::vector<std::uint8_t>(4098, 0));
    file_close(created);
    EXPECT_TRUE(fs::is_regular_file("NEW.FNT"));
    EXPECT_EQ(fs::file_size("NEW.FNT"), 0U);
}

TEST_F(FileServices, HandlesAndModes) {
    put("a.txt", "a");
    const FileHandle first = file_open_input("A.TXT");
    const FileHandle second = file_open_output("B.TXT");
    EXPECT_NE(first, second);
    EXPECT_EQ(raised_by([&] { file_write_text(first, "x"); }), ErrorCode::BadFileMode);
    EXPECT_EQ(raised_by([&] { file_read_char(second); }), ErrorCode::BadFileMode);
    file_close(first);
    EXPECT_EQ(raised_by([&] { file_read_char(first); }), ErrorCode::BadFileNameOrNumber);
    EXPECT_EQ(raised_by([] { file_close(99); }), ErrorCode::BadFileNameOrNumber);
    // A closed handle's number is given out again.
    EXPECT_EQ(file_open_input("A.TXT"), first);
    file_close(second);
    EXPECT_EQ(get("B.TXT"), "");
}

TEST_F(FileServices, WholeFileWrittenAtomically) {
    EXPECT_TRUE(write_file_atomically("rescue.rec", " 1 \r\n"));
    EXPECT_EQ(get("rescue.rec"), " 1 \r\n");
    EXPECT_TRUE(write_file_atomically("rescue.rec", " 2 \r\n"));
    EXPECT_EQ(get("rescue.rec"), " 2 \r\n");
    EXPECT_FALSE(write_file_atomically("nope/rescue.rec", "x"));
    fs::create_directory("folder");
    EXPECT_FALSE(write_file_atomically("folder", "x"));
    EXPECT_EQ(entries(), (std::set<std::string>{"rescue.rec", "folder"}));
}

TEST_F(FileServices, OutputThroughALinkKeepsTheLinkAndThePermissions) {
    put("real/pic.txt", "old");
    chmod("real/pic.txt", 0604);
    fs::create_symlink("real/pic.txt", "link.txt");
    write_one("LINK.TXT");
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    EXPECT_EQ(get("real/pic.txt"), " 1 \r\n");
    EXPECT_EQ(fs::status("real/pic.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(entries(), (std::set<std::string>{"real", "real/pic.txt", "link.txt"}));
}

// A current folder that was deleted is a folder on the way that does not
// exist, whatever is asked of it.
TEST_F(FileServices, ADeletedCurrentFolderIsAMissingFolder) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"output", [] { write_one("PIC.DAT"); }},
        {"input", [] { file_open_input("PIC.DAT"); }},
        {"binary", [] { file_open_binary("VUZAZU.FNT"); }},
    };
    for (const auto& [what, operation] : cases) {
        fs::create_directory(folder_ / "gone");
        fs::current_path(folder_ / "gone");
        fs::remove(folder_ / "gone");
        EXPECT_EQ(raised_by(operation), ErrorCode::PathNotFound) << what;
        fs::current_path(folder_);
        EXPECT_TRUE(entries().empty()) << what;
    }
}

void on_interrupting_signal(int) {}

// A FIFO's open waits for the writer; signals that interrupt the wait do
// not fail it, and then the FIFO is read as it comes, as are devices.
TEST_F(FileServices, FifosAndDevicesAreReadAsTheyAre) {
    ASSERT_EQ(mkfifo("pipe.dat", 0600), 0);
    struct sigaction action {};
    action.sa_handler = on_interrupting_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: the open comes back with EINTR
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    const pthread_t reader = pthread_self();
    const std::string text = " 12 \r\n 34 \r\n";
    std::thread writer([&] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            pthread_kill(reader, SIGUSR1);
        }
        std::ofstream(folder_ / "pipe.dat", std::ios::binary) << text;
    });
    std::string read;
    const auto code = raised_by([&] {
        const FileHandle file = file_open_input("PIPE.DAT");
        read = read_all(file);
        file_close(file);
    });
    writer.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(code, std::nullopt);
    EXPECT_EQ(read, text);
    EXPECT_TRUE(fs::is_fifo("pipe.dat"));

    const FileHandle zero = file_open_input("\\DEV\\ZERO");
    for (int i = 0; i < 100'000; ++i) {
        ASSERT_EQ(file_read_char(zero), 0) << i;
    }
    file_close(zero);
    const FileHandle empty = file_open_input("\\DEV\\NULL");
    EXPECT_EQ(file_read_char(empty), -1);
    file_close(empty);
}

pid_t ended_process() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

// Where a save could not finish, what it left under its temporary name is
// removed by the next save of that name, once its process has ended; the
// temporaries of running processes and of other names, and every file that
// only looks like one, stay.
TEST_F(FileServices, OnlyStaleTemporariesOfTheSameNameAreRemovedByASave) {
    const std::string dead = std::to_string(ended_process());
    const std::string alive = std::to_string(getppid());
    const std::string random = ".0123456789abcdef.tmp";
    const std::string stale[] = {".pic.txt.pixmora." + dead + random,
                                 ".pic.txt.pixmora." + dead + ".fedcba9876543210.tmp"};
    const std::string kept[] = {
        // What earlier versions and other programs name so.
        ".pic.txt." + dead + ".0.tmp", ".x.1.1.tmp", ".report.2024.3.tmp",
        ".budget.xlsx.31337.7.tmp",
        // PIXMORA's own form, but of a running process or another name.
        ".pic.txt.pixmora." + alive + random, ".other.dat.pixmora." + dead + random,
        ".PIC.TXT.pixmora." + dead + random,
        // Near misses of the form.
        ".pic.txt.pixmora." + dead + ".0123456789abcde.tmp",
        ".pic.txt.pixmora." + dead + ".0123456789ABCDEF.tmp", ".pic.txt.pixmora.0" + dead + random,
        ".pic.txt.pixmora.x" + dead + random, "pic.txt.pixmora." + dead + random,
        ".pic.txt.pixmora." + dead + random + "~"};
    put("pic.txt", "old");
    for (const std::string& name : stale) {
        put(name, "half");
    }
    for (const std::string& name : kept) {
        put(name, "keep");
    }
    // Of the right form, but no regular file: a link and a folder.
    const std::string link = ".pic.txt.pixmora." + dead + ".1111111111111111.tmp";
    const std::string folder = ".pic.txt.pixmora." + dead + ".2222222222222222.tmp";
    fs::create_symlink("pic.txt", link);
    fs::create_directory(folder);
    write_one("PIC.TXT");
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert({"pic.txt", link, folder});
    EXPECT_EQ(entries(), expected);
    for (const std::string& name : kept) {
        EXPECT_EQ(get(name), "keep") << name;
    }
}

// A save killed between naming its file and renaming it leaves that name;
// the next start in the folder removes it (and those of every name), and
// nothing else.
TEST_F(FileServices, StaleTemporariesOfEveryNameGoAtTheNextStart) {
    const std::string dead = std::to_string(ended_process());
    put(".pic.txt.pixmora." + dead + ".0123456789abcdef.tmp", "whole");
    put(".SHIP.DAT.pixmora." + dead + ".0000000000000001.tmp", "whole");
    put(".pic.txt." + dead + ".0.tmp", "someone else's");
    put(".x.1.1.tmp", "someone else's");
    remove_stale_temporary_files();
    EXPECT_EQ(entries(), (std::set<std::string>{".pic.txt." + dead + ".0.tmp", ".x.1.1.tmp"}));
}

// A font that may be read but not written (a read-only file, a file on a
// read-only mount, a file of another user) is opened for reading; a
// missing one that cannot be made is refused as before. Root may write
// anything but a read-only mount, so as root each case runs in a process
// of its own as nobody.
TEST_F(FileServices, AFontThatCannotBeWrittenIsOpenedForReading) {
    struct Case {
        const char* what;
        const char* name;
        std::function<bool()> prepare; // false: the case cannot be made here
        int expected;                  // 0: read whole; otherwise the ErrorCode raised
    };
    const bool as_root = geteuid() == 0;
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const std::string font(4098, '\x5A');
    bool mounted = false;
    const Case cases[] = {
        {"a read-only file", "FONT.FNT",
         [&] {
             put("font.fnt", font);
             return chmod("font.fnt", 0444) == 0;
         },
         0},
        {"a read-only mount", "RO\\FONT.FNT",
         [&] {
             fs::create_directory("ro");
             mounted = mount("pixmora-test", "ro", "tmpfs", 0, "size=64k,mode=0755") == 0;
             put("ro/font.fnt", font);
             chmod("ro/font.fnt", 0666);
             return mounted && mount(nullptr, "ro", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         },
         0},
        {"no write permission", "FONT.FNT",
         [&] {
             put("font.fnt", font);
             return chmod("font.fnt", as_root ? 0644 : 0444) == 0;
         },
         0},
        {"missing in a read-only folder", "FONT.FNT", [] { return chmod(".", 0555) == 0; },
         static_cast<int>(ErrorCode::PathFileAccessError)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.prepare()) {
            std::printf("skipped, cannot be made here: %s: %s\n", c.what, strerror(errno));
        } else {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (as_root &&
                    (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) {
                    _exit(90);
                }
                arm_error_handler([](ErrorCode code) { _exit(static_cast<int>(code)); });
                std::string read(4098, '\0');
                const FileHandle file = file_open_binary(c.name);
                file_read_bytes(
                    file, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(read.data()),
                                                  read.size()));
                file_close(file);
                _exit(read == std::string(4098, '\x5A') ? 0 : 91);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.expected);
        }
        chmod(".", 0755);
        if (mounted) {
            umount2("ro", MNT_DETACH);
            mounted = false;
        }
        fs::remove_all("ro");
        fs::remove("font.fnt");
        EXPECT_EQ(entries(), std::set<std::string>{});
    }
}

// A small file system of its own, mounted for the test where the process
// may mount one.
class SmallDisk : public FileServices {
  protected:
    void TearDown() override {
        if (mounted_) {
            fs::current_path(folder_);
            umount2((folder_ / "disk").c_str(), MNT_DETACH);
        }
        FileServices::TearDown();
    }
    bool mount_disk(const std::string& options) {
        fs::create_directory(folder_ / "disk");
        mounted_ =
            mount("pixmora-test", (folder_ / "disk").c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (mounted_) {
            fs::current_path(folder_ / "disk");
        }
        return mounted_;
    }
    bool mounted_ = false;
};

// A folder that cannot take one more entry gives 67 whether the save makes
// a new file or replaces one; a disk that fills while the file is written
// gives 61.
TEST_F(SmallDisk, NoRoomForAnEntryIs67AndNoRoomForTheBytesIs61) {
    if (!mount_disk("size=64k,nr_inodes=4")) {
        GTEST_SKIP() << "no tmpfs can be mounted here (mounting needs root): " << strerror(errno);
    }
    put("old.dat", "old");
    // Every inode the disk has left goes to files of its own.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "filler" + std::to_string(i);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC);
            break;
        }
        close(fd);
    }
    const std::set<std::string> full = entries();
    EXPECT_EQ(raised_by([] { write_one("NEW.DAT"); }), ErrorCode::TooManyFiles);
    EXPECT_EQ(raised_by([] { write_one("OLD.DAT"); }), ErrorCode::TooManyFiles);
    EXPECT_EQ(entries(), full);
    EXPECT_EQ(get("old.dat"), "old");

    // Room for entries again, but not for a picture's bytes.
    fs::remove("filler0");
    fs::remove("filler1");
    EXPECT_EQ(raised_by([] {
                  const FileHandle file = file_open_output("OLD.DAT");
                  for (int record = 0; record < 20'000; ++record) {
                      file_write_text(file, " 128 \r\n");
                  }
                  file_close(file);
              }),
              ErrorCode::DiskFull);
    EXPECT_EQ(get("old.dat"), "old");
}

// Saves killed by SIGKILL at random moments, each in a process of its own:
// the old file stays whole each time (or the new one is there, whole), and
// no partial file is left. A kill between naming the complete new file and
// renaming it over the old one leaves it under its temporary name; the
// next save into the folder removes that, so after one more no temporary
// file is left at all.
TEST_F(FileServices, SavesKilledAtRandomMomentsKeepTheOldFileWhole) {
    auto picture = [](int round) {
        std::string text;
        for (int record = 0; record < 7500; ++record) {
            text += ' ';
            text += std::to_string((record + round) % 256) + " \r\n";
        }
        return text;
    };
    auto save = [](const std::string& text) {
        const FileHandle file = file_open_output("PIC.TXT");
        for (std::size_t at = 0; at < text.size(); at += 700) {
            file_write_text(file, std::string_view(text).substr(at, 700));
        }
        file_close(file);
    };
    put("pic.txt", picture(0));
    const auto started = std::chrono::steady_clock::now();
    save(picture(0));
    const auto save_us = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    std::mt19937 random(12345);
    std::uniform_int_distribution<long> moment_us(0, save_us * 5 / 4 + 1);
    std::string previous = picture(0);
    int finished = 0;
    // A child killed before its save reached the clean-up leaves the
    // earlier child's finished temporary file in place, so a file left over
    // may be any killed child's, whole.
    std::map<std::string, std::string> saved_by;
    for (int round = 1; round <= 50; ++round) {
        const std::string next = picture(round);
        int ready[2] = {-1, -1};
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            disk_reset();
            const char go = 'g';
            (void)!write(ready[1], &go, 1);
            save(next);
            pause();
            _exit(0);
        }
        close(ready[1]);
        saved_by[".pic.txt.pixmora." + std::to_string(child) + "."] = next;
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(moment_us(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = get("pic.txt");
        ASSERT_TRUE(now == previous || now == next) << "round " << round;
        finished += now == next ? 1 : 0;
        previous = now;
        for (const std::string& name : entries()) {
            if (name == "pic.txt") {
                continue;
            }
            const auto owner =
                std::find_if(saved_by.begin(), saved_by.end(),
                             [&](const auto& entry) { return name.rfind(entry.first, 0) == 0; });
            ASSERT_NE(owner, saved_by.end()) << "round " << round << ": " << name;
            EXPECT_EQ(get(name), owner->second) << "round " << round << ": " << name;
        }
    }
    // Some saves were cut short and some were not.
    EXPECT_GT(finished, 0);
    EXPECT_LT(finished, 50);
    save(picture(99));
    EXPECT_EQ(entries(), std::set<std::string>{"pic.txt"});
}

} // namespace
} // namespace pixmora
