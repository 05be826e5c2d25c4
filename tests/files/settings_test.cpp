// The settings file: where it is, what counts as its content, and that
// anything else leaves the defaults.
#include "files/settings.h"
#include "support/editor_session.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFile, OnlyAFileOfKnownLinesIsTaken) {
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
        {"an unknown name beside a known one", "cell-grid = on\nzoom = 8\n", false},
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
