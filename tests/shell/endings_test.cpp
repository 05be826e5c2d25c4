// How the program ends: the last message stays in the window until the
// user dismisses it, every signal that ends a desktop program ends it like
// the close button, and exhausted memory is a failure like any other.
#include "files/files_fixture.h"
#include "files/picture_files.h"
#include "support/failing_allocator.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using namespace test;

class Endings : public ScratchFolderTest {};

// Compared byte for byte with standard output, so the spelling and the two spaces before 53 count.
const std::string kFatalErrorText =
    "WARNING ERROR : WARNING ERROR\n"
    "\n"
    "Error Code :  53\n"
    "An unexpected error has acurred probable to do with loading or "
    "saving\n"
    "a file. Check paths and restart, bad luck if you were saving.\n";

// Loads a name that does not exist: the fatal-error screen, code 53.
void fail_a_load() {
    // The first n typed is a keystroke ahead of the name, which is NOSUCH.DAT.
    sim::key_and_run(Key::L, kModCtrl);
    sim::type("nNOSUCH.DAT\r");
    sim::run_for(1.0);
}

// A way for the user or the system to dismiss the last message; act is a plain function pointer,
// so its lambdas can capture nothing.
struct Dismissal {
    const char* name;
    void (*act)();
};

// std::raise sends the signal to the test process itself, so the program's handlers must be in
// place by then, or the default action would end the whole test run.
const Dismissal kDismissals[] = {
    {"a key", [] { sim::key(Key::Space); }},           {"a click", [] { sim::click(320, 240); }},
    {"the close button", [] { sim::close_window(); }}, {"SIGHUP", [] { std::raise(SIGHUP); }},
    {"SIGTERM", [] { std::raise(SIGTERM); }},          {"SIGINT", [] { std::raise(SIGINT); }},
};

TEST_F(Endings, FatalErrorScreenStaysOnViewUntilDismissed) {
    for (const Dismissal& d : kDismissals) {
        SCOPED_TRACE(d.name);
        // The simulator holds the last message only when asked to; the tests without this setting
        // expect the program to have exited with no dismissal.
        start_editor_with_a_cell({.last_message_stays = true});
        fail_a_load();
        // Half a minute without input shows that no timeout closes the screen.
        sim::run_for(30.0);
        ASSERT_TRUE(sim::last_message_on_view());
        EXPECT_FALSE(sim::exited());
        EXPECT_EQ(sim::mode(), VideoMode::Text);
        EXPECT_EQ(text_line(3), "Error Code :  53");
        EXPECT_EQ(sim::window_title(), "PIXMORA \u2014 picture kept in PIXMORA.REC");
        // The picture is already on disk while the message is still up, so it does not depend on
        // how the user dismisses it.
        EXPECT_EQ(read_file("PIXMORA.REC"), encode_picture(one_cell_picture()));

        d.act();
        sim::run_for(0.1);
        ASSERT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_EQ(sim::stdout_text(), kFatalErrorText);
        EXPECT_EQ(sim::stderr_text(), "PIXMORA: picture kept in PIXMORA.REC\n");
        // Removed so that the next pass can only find a file it wrote itself.
        fs::remove("PIXMORA.REC");
    }
}

TEST_F(Endings, MissingMouseLinesStayOnViewUntilAKey) {
    test::reset({.mouse = false, .last_message_stays = true});
    // The 30 seconds cover both reaching the message and staying on it. No picture was kept, so
    // the title below is the bare program name.
    sim::start(test::run_program, 30.0);
    ASSERT_TRUE(sim::last_message_on_view());
    EXPECT_EQ(text_line(3), "MOUSE REQUIRED (Driver has not been installed)");
    EXPECT_EQ(sim::window_title(), "PIXMORA");
    sim::key(Key::Enter);
    sim::run_for(0.1);
    ASSERT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
    EXPECT_NE(sim::stdout_text().find("program can detect"), std::string::npos);
}

TEST_F(Endings, BlankFinalScreenEndsAtOnce) {
    struct Case {
        const char* name;
        sim::Config config;
        void (*end)();
    };
    // Each case asks for the last message to stay, so an immediate end shows that a blank screen
    // is not held. Without an SVGA card the program ends by itself, which is why that case does
    // nothing.
    const Case cases[] = {
        {"Exit and Y",
         {.last_message_stays = true},
         [] {
             test::click_at(test::button_point("Exit"));
             sim::key(Key::Y);
         }},
        {"no SVGA card", {.svga = false, .last_message_stays = true}, [] {}},
        {"the close button", {.last_message_stays = true}, [] { sim::close_window(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::reset(c.config);
        // Four seconds outlast the title's three, so the click and the key reach the editor.
        sim::start(test::run_program, 4.0);
        c.end();
        sim::run_for(0.5);
        EXPECT_TRUE(sim::exited());
        EXPECT_FALSE(sim::last_message_on_view());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_EQ(sim::stdout_text(), "");
    }
}

// Every signal that ends a desktop program ends this one as the close
// button does: the picture kept, one line on standard error, status 0.
TEST_F(Endings, EndingSignalsKeepThePictureAndEndWithStatusZero) {
    // The default action of each of these signals ends the process, so a signal left unhandled
    // would stop the test run here.
    for (const int signal_number : {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
        SCOPED_TRACE(signal_number);
        start_editor_with_a_cell();
        std::raise(signal_number);
        sim::run_for(0.1);
        ASSERT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_EQ(sim::mode(), VideoMode::Text);
        EXPECT_EQ(read_file("PIXMORA.REC"), encode_picture(one_cell_picture()));
        EXPECT_EQ(sim::stderr_text(), "PIXMORA: picture kept in PIXMORA.REC\n");
        EXPECT_EQ(sim::stdout_text(), "");
        fs::remove("PIXMORA.REC");
    }
}

TEST_F(Endings, SignalDuringTheTitleEndsWithStatusZero) {
    for (const bool display : {true, false}) {
        SCOPED_TRACE(display ? "with a display" : "without one");
        test::reset({.svga = display});
        // One second falls inside the title's three-second wait, before there is a picture, so no
        // rescue file may appear. Without a display the title must still be waiting at this point
        // too.
        sim::start(test::run_program, 1.0);
        ASSERT_TRUE(sim::running());
        std::raise(SIGTERM);
        sim::run_for(0.1);
        ASSERT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 0);
        EXPECT_FALSE(fs::exists("PIXMORA.REC"));
    }
}

TEST_F(Endings, BrokenPipeChangesNothing) {
    start_editor_with_a_cell();
    // SIGPIPE would end the process by default; here the editor must go on and still leave
    // normally through Exit and Y.
    std::raise(SIGPIPE);
    sim::run_for(0.5);
    EXPECT_TRUE(sim::running());
    test::click_at(test::button_point("Exit"));
    sim::key_and_run(Key::Y, kModNone, 0.5);
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
}

// --- Exhausted memory -----------------------------------------------------

enum class Operation { Save, Load };

// Runs the operation up to the Enter that confirms its name, and lets
// memory run out after `allowed` more allocations from there.
void run_out_of_memory_in(Operation operation, long allowed) {
    if (operation == Operation::Save) {
        sim::start([] { save_picture(test::editor()); });
        sim::type("OLD.DAT");
    } else {
        sim::start([] { load_picture(test::editor()); });
        sim::type("nNEW.DAT");
    }
    // Enter is queued before the limit is set and handled in the run after it, so typing the name
    // uses up none of the allowed allocations. Memory must be restored before returning, because
    // the caller's checks build strings of their own.
    sim::key(Key::Enter);
    test::exhaust_memory_after(allowed);
    sim::run_for(1.0);
    test::restore_memory();
}

TEST_F(Endings, OutOfMemoryDuringASaveOrALoadIsErrorSeven) {
    struct Case {
        const char* name;
        Operation operation;
    };
    for (const Case c : {Case{"save", Operation::Save}, Case{"load", Operation::Load}}) {
        // From the first allocation of the operation to one deep in it.
        for (const long allowed : {0L, 2L, 8L, 40L, 90L}) {
            SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(allowed));
            write_file("OLD.DAT", "the file a save replaces");
            // NEW.DAT holds a different picture from the editor's, so a failed load that had
            // already replaced the picture would show in the rescue file.
            write_file("NEW.DAT", encode_picture(records_of(uniform(9))));
            prepare_editor(varied);
            run_out_of_memory_in(c.operation, allowed);
            // Guards the limits themselves: if an operation needed no more than the allowed
            // allocations, for instance 90, nothing would fail and the case would prove nothing.
            EXPECT_GT(test::failed_allocations(), 0);
            EXPECT_TRUE(sim::exited());
            EXPECT_EQ(fatal_error_code(), 7);
            EXPECT_EQ(read_file("PIXMORA.REC"), encode_picture(records_of(varied)));
            EXPECT_EQ(read_file("OLD.DAT"), "the file a save replaces");
            // The exact listing also shows that no partly written file stays behind.
            EXPECT_EQ(folder_entries(),
                      (std::vector<std::string>{"NEW.DAT", "OLD.DAT", "PIXMORA.REC"}));
            fs::remove("PIXMORA.REC");
        }
    }
}

// Memory so exhausted that not even what the program gives back on the
// way out serves it again: the picture is still kept, and the line that
// names its file is written, every time, wherever memory ran out.
TEST_F(Endings, ExhaustedMemoryAlwaysWritesTheLineThatNamesTheRescue) {
    int lines = 0;
    for (long allowed = 0; allowed < 20; ++allowed) {
        SCOPED_TRACE(allowed);
        write_file("OLD.DAT", "the file a save replaces");
        prepare_editor(varied);
        sim::start([] { save_picture(test::editor()); });
        sim::type("OLD.DAT");
        sim::key(Key::Enter);
        // The limits run 0, 3, 6 up to 57 allocations, and false selects the harsher exhaustion,
        // where freed memory does not help.
        test::exhaust_memory_after(allowed * 3, false);
        sim::run_for(1.0);
        test::restore_memory();
        EXPECT_GT(test::failed_allocations(), 0);
        EXPECT_TRUE(sim::exited());
        EXPECT_EQ(read_file("PIXMORA.REC"), encode_picture(records_of(varied)));
        EXPECT_EQ(read_file("OLD.DAT"), "the file a save replaces");
        // Counted instead of checked in each pass, so the total below must equal the number of
        // passes; change the loop's bound and that 20 together.
        lines += sim::stderr_text() == "PIXMORA: picture kept in PIXMORA.REC\n" ? 1 : 0;
        fs::remove("PIXMORA.REC");
    }
    EXPECT_EQ(lines, 20);
}

TEST_F(Endings, OutOfMemoryWhileReadingTheFontIsErrorSeven) {
    for (const long allowed : {0L, 1L, 3L}) {
        SCOPED_TRACE(allowed);
        write_file("VUZAZU.FNT", std::string(4098, '\x08'));
        test::reset();
        sim::start(test::run_program, 1.0);
        ASSERT_TRUE(sim::running());
        // A key ends the title's wait at once, so the limit set next falls on what follows the
        // title, the reading of the font. The key is only queued here and takes effect in the run
        // below.
        sim::key(Key::Space);
        test::exhaust_memory_after(allowed);
        sim::run_for(1.0);
        test::restore_memory();
        EXPECT_GT(test::failed_allocations(), 0);
        EXPECT_TRUE(sim::exited());
        EXPECT_EQ(fatal_error_code(), 7);
        // Memory ran out before there was a picture to keep, so the font stays the only file.
        EXPECT_EQ(folder_entries(), std::vector<std::string>{"VUZAZU.FNT"});
    }
}

} // namespace
} // namespace pixmora
