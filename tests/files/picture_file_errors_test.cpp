// Every failure a save or a load can meet on this machine ends on the
// fatal-error screen with its code, and a failed save never costs the
// file it was to replace.
#include "files/files_fixture.h"
#include "files/picture_files.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace pixmora {
namespace {

using namespace test;

class PictureFileErrors : public ScratchFolderTest {};

enum class Operation { Save, Load };

// One row of the failure table. `typed` is the name as entered in the field, without the Enter,
// and `setup` builds the folder state that the failure needs.
struct ErrorCase {
    const char* what;
    Operation operation;
    std::string typed;
    int code;
    // An empty default, so that a case that needs no files can still have its setup called.
    std::function<void()> setup = [] {};
};

// Works for both prompts: a load first offers to save the current picture, so "n" turns that down
// before the name is typed. Enter is added here.
void run(Operation operation, const std::string& typed) {
    if (operation == Operation::Save) {
        sim::start([] { save_picture(test::editor()); });
        sim::type(typed + "\r");
    } else {
        sim::start([] { load_picture(test::editor()); });
        sim::type("n" + typed + "\r");
    }
    sim::run_for(0.5);
}

// Holds an exclusive lock on a file the way another program would.
struct OtherProgramsLock {
    int fd = -1;
    void take(const char* path) {
        // The file must exist already, since O_RDONLY creates nothing. The lock belongs to this
        // open descriptor, so another open of the file conflicts with it even inside the same
        // process.
        fd = open(path, O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
    }
    // -1 stands for no lock held. Closing the descriptor releases the lock.
    ~OtherProgramsLock() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

TEST_F(PictureFileErrors, EachFailureShowsItsCode) {
    const std::string picture = encode_picture(records_of(varied));
    OtherProgramsLock lock;
    // SHORT.DAT is cut by searching for the " \r\n" of the record before the last: the final one
    // starts at size - 3, so a search from size - 4 skips it, and + 3 keeps the end that was
    // found. That leaves 7499 records. In BIG.DAT the first value is good and 40000 is above
    // 32767, the most 16 bits with a sign can hold.
    const std::vector<ErrorCase> cases = {
        {"load: no such file", Operation::Load, "NOSUCH.DAT", 53},
        {"load: no such folder", Operation::Load, "NODIR\\X.DAT", 76},
        {"save: no such folder", Operation::Save, "NODIR\\X.DAT", 76},
        {"load: a folder of that name", Operation::Load, "SPRITES", 75,
         [] { fs::create_directory("sprites"); }},
        {"save: a folder of that name", Operation::Save, "SPRITES", 75,
         [] { fs::create_directory("Sprites"); }},
        {"save: a read-only file", Operation::Save, "RO.DAT", 75,
         [&] {
             write_file("RO.DAT", picture);
             fs::permissions("RO.DAT", fs::perms::owner_read | fs::perms::group_read);
         }},
        {"load: locked by another program", Operation::Load, "LOCKED.DAT", 70,
         [&] {
             write_file("LOCKED.DAT", picture);
             lock.take("LOCKED.DAT");
         }},
        {"save: locked by another program", Operation::Save, "LOCKED.DAT", 70,
         [&] {
             write_file("LOCKED.DAT", picture);
             lock.take("LOCKED.DAT");
         }},
        {"save: the disk is full", Operation::Save, "\\DEV\\FULL", 61},
        {"load: a colon in the name", Operation::Load, "AB:C.DAT", 64},
        {"save: a colon in the name", Operation::Save, "PIC.DAT:", 64},
        {"load: a drive", Operation::Load, "A:PIC.DAT", 68},
        {"save: a drive", Operation::Save, "C:\\PIC.DAT", 68},
        {"load: too few values", Operation::Load, "SHORT.DAT", 62,
         [&] {
             // Every record but the last.
             write_file("SHORT.DAT",
                        picture.substr(0, picture.rfind(" \r\n", picture.size() - 4) + 3));
         }},
        {"load: a value too large", Operation::Load, "BIG.DAT", 6,
         [] { write_file("BIG.DAT", " 1 \r\n 40000 \r\n"); }},
    };
    for (const ErrorCase& c : cases) {
        // Empties the folder, so that no file of the case before can change this one.
        for (const auto& entry : fs::directory_iterator(".")) {
            fs::remove_all(entry.path());
        }
        // The lock is let go before the next setup, because take() overwrites `fd` and would lose
        // the open descriptor.
        if (lock.fd >= 0) {
            close(lock.fd);
            lock.fd = -1;
        }
        c.setup();
        // Listed after the setup and before the operation: the setup's own files are expected, and
        // a partial file left by a failed save shows up as a difference.
        const std::vector<std::string> entries = folder_entries();
        prepare_editor(all_zero);
        run(c.operation, c.typed);
        EXPECT_TRUE(sim::exited()) << c.what;
        // The fatal-error screen ends the program with status 0, so the failure is told only by
        // the code on the screen.
        EXPECT_EQ(sim::exit_status(), 0) << c.what;
        EXPECT_EQ(fatal_error_code(), c.code) << c.what;
        EXPECT_EQ(folder_entries(), entries) << c.what << ": a file was left behind";
    }
}

TEST_F(PictureFileErrors, SaveOntoAFullDiskKeepsTheOldFile) {
    const std::string old = encode_picture(records_of(varied));
    write_file("KEEP.DAT", old);
    prepare_editor(all_zero);

    // The disk has room for less than the new file: writes past 20000
    // bytes fail as a full disk does.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which by default kills the process. With the signal
    // ignored, the write fails with an error instead.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The new picture is all zeros, 7500 records of 5 bytes or 37,500 bytes, so the save fails
    // partway. Only the soft limit is lowered, which lets it be raised again afterwards.
    small.rlim_cur = 20'000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    run(Operation::Save, "KEEP.DAT");
    // The limit is put back before the checks, so that it holds for the save alone.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(fatal_error_code(), 61);
    EXPECT_EQ(read_file("KEEP.DAT"), old);
    // The old file must be the only entry: nothing half written may stay beside it.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"KEEP.DAT"});
}

TEST_F(PictureFileErrors, ASaveTheStorageRefusesEndsAsOntoAFullDisk) {
    prepare_editor(varied);
    // A host whose storage refuses the file once it is written (a
    // browser's quota).
    sim::refuse_file_syncs(1);
    run(Operation::Save, "KEEP.DAT");
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(fatal_error_code(), 61);
}

} // namespace
} // namespace pixmora
