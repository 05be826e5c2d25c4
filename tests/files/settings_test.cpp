// The settings file: where it is, which of its lines count, and which
// files under its name are read and replaced.
#include "files/settings.h"
#include "support/editor_session.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFile, KnownLinesAreTakenAndOthersIgnored) {
    test::ScratchFolder folder;
    const fs::path config_home = folder.path() / "config";
    const test::ScopedEnv config_env("XDG_CONFIG_HOME", config_home.string());
    fs::create_directories(config_home / "pixmora");
    const fs::path file = config_home / "pixmora" / "settings";
    struct Case {
        const char* name;
        std::string text;
        bool cell_grid;
    };
    const Case cases[] = {
        {"as the editor writes it", "# PIXMORA settings, written by the editor\ncell-grid = on\n",
         true},
        {"off", "cell-grid = off\n", false},
        {"blanks, CR LF, no last line end, comments", "\n# a comment\r\n  cell-grid=on  \r\n",
         true},
        {"the last of two lines counts", "cell-grid = on\ncell-grid = off", false},
        {"empty", "", false},
        {"an unknown value", "cell-grid = yes\n", false},
        {"an unknown name beside a known one", "cell-grid = on\nzoom = 8\n", true},
        {"an unknown value beside a known one", "cell-grid = on\ncell-grid = yes\n", true},
        {"a line without =", "cell-grid on\n", false},
        {"upper case", "CELL-GRID = ON\n", false},
        {"binary junk", std::string("\0\xff\x01=on\n", 6), false},
        {"longer than a settings file can be", "cell-grid = on\n" + std::string(5000, '#'), false},
        {"a comment up to the longest a file can be",
         "cell-grid = on\n#" + std::string(4096 - 16, 'x'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::write_file(file, c.text);
        EXPECT_EQ(read_settings().cell_grid, c.cell_grid);
    }
    // A missing file.
    fs::remove(file);
    EXPECT_FALSE(read_settings().cell_grid);
}

// What is under the settings file's name decides whether it is read and
// whether the editor replaces it: only a regular file of the user's own,
// whose lines it does not know it keeps. Each case reads the file, then
// turns the cell grid on as Ctrl+G does; as root, the case of a file that
// cannot be read runs in a process of its own as nobody.
TEST(SettingsFile, OnlyARegularFileOfOursIsReadAndReplaced) {
    test::ScratchFolder folder;
    const bool as_root = geteuid() == 0;
    const fs::path config_home = folder.path() / "config";
    const test::ScopedEnv config_env("XDG_CONFIG_HOME", config_home.string());
    const fs::path settings = config_home / "pixmora" / "settings";
    const fs::path notes = folder.path() / "notes.txt";
    const std::string header = "# PIXMORA settings, written by the editor\n";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool reads_on;          // what reading the file gives
        std::string afterwards; // the settings file's bytes after Ctrl+G; empty: as it was
        bool as_nobody = false;
    };
    std::vector<Case> cases = {
        {"a regular file", [&] { test::write_file(settings, "cell-grid = off\n"); }, false,
         "cell-grid = on\n"},
        {"missing", [] {}, false, header + "cell-grid = on\n"},
        {"unknown lines",
         [&] {
             test::write_file(settings, "# mine\r\nzoom = 8\ncell-grid=off\ncell-grid = off\n"
                                        "colour = 12");
         },
         false, "# mine\r\nzoom = 8\ncell-grid = on\ncolour = 12"},
        {"unknown lines only", [&] { test::write_file(settings, "zoom = 8"); }, false,
         "zoom = 8\ncell-grid = on\n"},
        {"a symbolic link to a file of the user's",
         [&] {
             test::write_file(notes, "cell-grid = on\n");
             fs::create_symlink(notes, settings);
         },
         false, ""},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0); }, false, ""},
        {"a folder", [&] { fs::create_directory(settings); }, false, ""},
        {"a file that cannot be read",
         [&] {
             test::write_file(settings, "cell-grid = on\nzoom = 8\n");
             chmod(settings.c_str(), 0200);
         },
         false, "", true},
    };
    if (as_root) {
        cases.push_back({"another user's file",
                         [&] {
                             test::write_file(settings, "cell-grid = off\n");
                             ASSERT_EQ(chown(settings.c_str(), 65534, 65534), 0);
                         },
                         false, ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config_home);
        fs::remove(notes);
        fs::create_directories(settings.parent_path());
        c.prepare();
        const fs::file_type type = fs::symlink_status(settings).type();
        // The bytes of a regular file (opening a FIFO would wait).
        const auto bytes = [&] {
            return fs::is_regular_file(fs::symlink_status(settings)) ? test::read_file(settings)
                                                                     : std::string();
        };
        const std::string notes_before = test::read_file(notes);
        const std::string before = bytes();
        // A reader on the FIFO, so that a writer would not wait and what
        // it wrote would show.
        const int fifo =
            type == fs::file_type::fifo ? open(settings.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        int outcome = 0;
        const auto run = [&] {
            RunSettings run_settings;
            run_settings.read();
            const bool read_on = run_settings.current().cell_grid;
            run_settings.keep(Settings{true});
            return (read_on ? 1 : 0) + (run_settings.current().cell_grid ? 2 : 0);
        };
        if (c.as_nobody && as_root) {
            fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
            for (const fs::path& p : {config_home, settings.parent_path(), settings}) {
                ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
            }
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) {
                    _exit(90);
                }
                _exit(run());
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            outcome = WEXITSTATUS(status);
        } else {
            outcome = run();
        }
        EXPECT_EQ(outcome & 1, c.reads_on ? 1 : 0) << "read";
        EXPECT_EQ(outcome & 2, 2) << "the setting holds for the run";
        if (fifo >= 0) {
            char byte = 0;
            EXPECT_EQ(read(fifo, &byte, 1), 0) << "written into the FIFO";
            close(fifo);
        }
        chmod(settings.c_str(), 0600);
        EXPECT_EQ(bytes(), c.afterwards.empty() ? before : c.afterwards);
        EXPECT_EQ(test::read_file(notes), notes_before);
        if (type != fs::file_type::not_found) {
            EXPECT_EQ(fs::symlink_status(settings).type(), type);
        }
        // What reads the file next finds the new setting, where it was ours.
        if (!c.afterwards.empty()) {
            EXPECT_TRUE(read_settings().cell_grid);
        }
        // Nothing else appeared beside it.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(settings.parent_path())) {
            ++entries;
        }
        EXPECT_EQ(entries, 1u);
    }
}

TEST(SettingsFile, FolderFollowsTheDesktopsVariables) {
    const test::ScopedEnv home("HOME", "/home/someone");
    struct Case {
        const char* config_home; // nullptr: not set
        std::string folder;
    };
    const Case cases[] = {
        {"/tmp/elsewhere", "/tmp/elsewhere/pixmora"},
        {nullptr, "/home/someone/.config/pixmora"},
        {"", "/home/someone/.config/pixmora"},
        {"relative/config", "/home/someone/.config/pixmora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config_home == nullptr ? "unset" : c.config_home);
        // A std::string cannot be made from a null pointer, so the unset row becomes nullopt,
        // which keeps it apart from a variable set to nothing.
        const test::ScopedEnv config("XDG_CONFIG_HOME",
                                     c.config_home ? std::optional<std::string>(c.config_home)
                                                   : std::nullopt);
        EXPECT_EQ(settings_folder(), c.folder);
    }
    const test::ScopedEnv no_config("XDG_CONFIG_HOME", "relative");
    const test::ScopedEnv no_home("HOME", "relative");
    EXPECT_EQ(settings_folder(), "");
}

} // namespace
} // namespace pixmora
