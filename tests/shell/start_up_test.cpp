/*
 * Runs the whole program on the simulated machine and checks how it starts and how it ends:
 * refused hardware, a font it cannot open, a closed window, files a killed save left. A run begins
 * with a reset to the wanted machine, then the files the program is to find, and only then the
 * start for some simulated seconds; screen, exit status and bells are read afterwards. The title
 * takes the first three seconds, so the run time chooses the phase: 1.0 s stops in the title, 3.5
 * s reaches the editor.
 */
#include "canvas/layout.h"
#include "hosts/sim/sim.h"
#include "platform/console_host.h"
#include "platform/errors.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"
#include "screens/title.h"
#include "shell/shell.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pixmora {
namespace {

std::string blank_row() {
    return std::string(kTextColumns, ' ');
}

// Rows count from 1 here, as sim::text_row takes them. Only characters are compared, so a blank
// screen in any colours passes.
bool text_screen_blank() {
    for (int row = 1; row <= kTextRows; ++row) {
        if (sim::text_row(row) != blank_row()) {
            return false;
        }
    }
    return true;
}

// Makes a text exactly one row wide, cutting a longer one. An empty string becomes a blank row,
// and trailing spaces in an expected text make no difference.
std::string padded(std::string text) {
    text.resize(kTextColumns, ' ');
    return text;
}

class StartUp : public test::SimTest {
  protected:
    test::ScratchFolder folder;
};

// The second case lacks both card and mouse and must still end silently: the mouse message may not
// appear when the card is missing. 511 KB is one below the 512 that ExactlyHalfAMegabyteIsEnough
// accepts.
TEST_F(StartUp, FailedChecksEndSilentlyWithStatusZero) {
    struct Case {
        const char* name;
        sim::Config config;
    };
    const Case cases[] = {
        {"no card", {.svga = false}},
        {"no card and no mouse", {.svga = false, .mouse = false}},
        {"511 KB", {.video_memory_kb = 511}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::reset(c.config);
        sim::start(test::run_program, 10.0);
        ASSERT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_EQ(sim::mode(), VideoMode::Text);
        EXPECT_TRUE(text_screen_blank());
        EXPECT_EQ(sim::stderr_text(), "");
        // The exit status is 0 on the error screen too; its two bells and its text are what tell
        // it from this silent end.
        EXPECT_EQ(sim::bells(), 0);
        // The title screen was shown for its three seconds first.
        EXPECT_GE(sim::now(), 3.0);
    }
}

TEST_F(StartUp, MissingMouseDriverIsExplainedOnRowsThreeToSix) {
    test::reset({.mouse = false});
    sim::start(test::run_program, 10.0);
    ASSERT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
    EXPECT_EQ(sim::mode(), VideoMode::Text);
    const std::string expected[kTextRows] = {
        "",
        "",
        "MOUSE REQUIRED (Driver has not been installed)",
        "",
        "If you only use windows you may not have a DOS based mouse driver which this",
        "program can detect",
    };
    // The array has an entry for every row, and those not listed are empty strings, so the rest of
    // the screen must be blank. Row 3 is expected[2].
    for (int row = 1; row <= kTextRows; ++row) {
        EXPECT_EQ(sim::text_row(row), padded(expected[row - 1])) << row;
    }
    // In the colours the title screen left: yellow on blue.
    EXPECT_EQ(sim::text_screen()[2 * kTextColumns].attr, 0x1E);
}

TEST_F(StartUp, ExactlyHalfAMegabyteIsEnough) {
    test::reset({.video_memory_kb = 512});
    // Without the font the run would end on the error screen with code 53 instead of reaching the
    // editor.
    test::write_file("VUZAZU.FNT", test::editor_font());
    sim::start(test::run_program, 4.0);
    EXPECT_TRUE(sim::running());
    EXPECT_EQ(sim::mode(), VideoMode::Graphics640x480);
}

TEST_F(StartUp, BrushCursorAtTheCentreOfItsRange) {
    test::start_editor();
    ASSERT_TRUE(sim::running());
    const CursorView view = cursor_view();
    ASSERT_TRUE(view.visible);
    // The Brush cursor's hotspot is (1, 20).
    EXPECT_EQ(view.x, 313 - 1);
    // The pointer starts midway in its range: (4 + 622) / 2 = 313 and (18 + 477) / 2 = 247,
    // rounded down. The view gives the image's corner, which is the pointer less the hotspot.
    EXPECT_EQ(view.y, 247 - 20);
    EXPECT_TRUE(std::equal(view.pixels, view.pixels + 384, brush_cursor().begin() + 2));

    // The pointer cannot leave (4, 18)-(622, 477).
    sim::move(0, 0);
    test::settle();
    EXPECT_EQ(cursor_view().x, 4 - 1);
    // At the top of the range this is -2: the image may begin above the screen.
    EXPECT_EQ(cursor_view().y, 18 - 20);
    sim::move(639, 479);
    test::settle();
    EXPECT_EQ(cursor_view().x, 622 - 1);
    EXPECT_EQ(cursor_view().y, 477 - 20);
}

TEST_F(StartUp, AClickOnTheTitleScreenPaintsNothing) {
    // The editor comes up with the pointer in the zoom box; a click made
    // while the title was shown is not a click there.
    test::reset();
    test::write_file("VUZAZU.FNT", test::editor_font());
    sim::start(test::run_program, 1.0);
    sim::click(ScreenLayout::pointer_start_x, ScreenLayout::pointer_start_y);
    // 1.0 s and 2.5 s make 3.5 s, just past the title, so a click kept from it would have had time
    // to paint.
    sim::run_for(2.5);
    ASSERT_TRUE(sim::running());
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    EXPECT_TRUE(test::region_is(50, 50, 449, 349, 0));
    EXPECT_TRUE(test::region_is(500, 50, 599, 124, 0));
}

TEST_F(StartUp, ClosingTheWindowEndsLikeTheQuitPrompt) {
    struct Case {
        const char* name;
        double after_s;
    };
    for (const Case c : {Case{"during the title screen", 1.0}, Case{"in the editor", 4.0}}) {
        SCOPED_TRACE(c.name);
        test::reset();
        test::write_file("VUZAZU.FNT", test::editor_font());
        sim::start(test::run_program, c.after_s);
        ASSERT_TRUE(sim::running());
        sim::close_window();
        // In the first case this is 1.1 s after the start, so closing must cut the title short and
        // not wait for its three seconds.
        sim::run_for(0.1);
        ASSERT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_EQ(sim::mode(), VideoMode::Text);
        EXPECT_FALSE(mouse_active());
        EXPECT_EQ(sim::bells(), 0);
    }
}

// A failed ASSERT leaves only this helper; the calling test goes on with its next line.
void expect_fatal_error_screen(const std::string& code_line) {
    ASSERT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
    EXPECT_EQ(sim::mode(), VideoMode::Text);
    EXPECT_EQ(sim::bells(), 2);
    const std::string expected[kTextRows] = {
        "WARNING ERROR : WARNING ERROR",
        "",
        code_line,
        "An unexpected error has acurred probable to do with loading or saving",
        "a file. Check paths and restart, bad luck if you were saving.",
    };
    for (int row = 1; row <= kTextRows; ++row) {
        EXPECT_EQ(sim::text_row(row), padded(expected[row - 1])) << row;
    }
}

// A folder of that name cannot be opened; a link that names nothing is a
// missing file, and nothing is made where it points.
TEST_F(StartUp, FontFileThatCannotBeOpenedEndsOnTheErrorScreen) {
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { std::filesystem::create_directory("VUZAZU.FNT"); }, "Error Code :  75 "},
        {[] { std::filesystem::create_symlink("elsewhere.fnt", "VUZAZU.FNT"); },
         "Error Code :  53 "},
    };
    for (const auto& [prepare, screen] : cases) {
        SCOPED_TRACE(screen);
        // The folder made by the first case would keep the second from creating its link. For a
        // link, remove_all takes the link and not what it names.
        std::filesystem::remove_all("VUZAZU.FNT");
        test::reset();
        prepare();
        sim::start(test::run_program, 10.0);
        expect_fatal_error_screen(screen);
        EXPECT_FALSE(std::filesystem::exists("elsewhere.fnt"));
    }
}

// Nothing is ever written to the font, so one that may only be read
// starts the editor as usual: a read-only file, and (where the test may
// mount one) a read-only file system.
TEST_F(StartUp, AReadOnlyFontStartsTheEditor) {
    const std::filesystem::path scratch = std::filesystem::current_path();
    // Expects the machine reset and the font in the current folder. It closes the window at the
    // end, so the next run does not start over a live one.
    auto editor_is_up = [] {
        sim::start(test::run_program, 3.5);
        EXPECT_TRUE(sim::running());
        EXPECT_EQ(sim::mode(), VideoMode::Graphics640x480);
        EXPECT_EQ(font_image_buffer(), test::editor_font());
        sim::close_window();
        sim::run_for(0.5);
        EXPECT_TRUE(sim::exited());
    };
    {
        SCOPED_TRACE("a read-only file");
        test::reset();
        test::write_file("VUZAZU.FNT", test::editor_font());
        std::filesystem::permissions("VUZAZU.FNT", std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
        editor_is_up();
    }
    std::filesystem::create_directory("ro");
    // Mounting needs privileges; without them the test ends here, with only the read-only file
    // tried.
    if (mount("pixmora-test", "ro", "tmpfs", 0, "size=64k") != 0) {
        std::printf("skipped the read-only mount: %s\n", strerror(errno));
        return;
    }
    // The font has to be written while the mount still takes writes; the remount below then makes
    // it read-only. Such a mount refuses writes even to root, whom a file's mode does not stop.
    test::write_file("ro/VUZAZU.FNT", test::editor_font());
    if (mount(nullptr, "ro", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) {
        SCOPED_TRACE("a read-only mount");
        std::filesystem::current_path("ro");
        test::reset();
        editor_is_up();
        // "ro" below is a relative name, so it is found only from the scratch folder.
        std::filesystem::current_path(scratch);
    }
    umount2("ro", MNT_DETACH);
}

// A save killed between naming its file and renaming it leaves that name
// behind: the next start in the folder removes it, and nothing else.
TEST_F(StartUp, StartRemovesWhatKilledSavesLeft) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    // Once the child is reaped, its number belongs to no running process, which makes the file
    // named after it a dead save's.
    waitpid(child, nullptr, 0);
    const std::string stale =
        ".SHIP.DAT.pixmora." + std::to_string(child) + ".0123456789abcdef.tmp";
    // Both lack the "pixmora" part. The second even carries the dead process's number, so neither
    // that nor the .tmp ending may be enough for removal.
    const std::string lookalikes[] = {".report.2024.3.tmp",
                                      ".SHIP.DAT." + std::to_string(child) + ".0.tmp"};
    test::write_file(stale, "whole");
    for (const std::string& name : lookalikes) {
        test::write_file(name, "data");
    }
    test::start_editor();
    ASSERT_TRUE(sim::running());
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::string& name : lookalikes) {
        EXPECT_EQ(test::read_file(name), "data") << name;
    }
}

TEST_F(StartUp, FailureRightAfterTheTitleShowsTheErrorScreen) {
    // Before any check the machine is still in its text mode with the
    // title on it; the error screen replaces it in the title's colours.
    test::reset();
    sim::start(
        [] {
            arm_fatal_error(test::program());
            show_title_screen();
            raise_error(ErrorCode::FileNotFound);
        },
        10.0);
    expect_fatal_error_screen("Error Code :  53 ");
    // The row comparison sees no colours, so each cell's attribute is checked, blank ones
    // included; ASSERT stops at the first wrong one.
    for (const TextCell& c : sim::text_screen()) {
        ASSERT_EQ(c.attr, 0x1E);
    }
}

} // namespace
} // namespace pixmora
