// The simulated host: hand-over between test and program, virtual time,
// scripted input, and the ways a run ends.
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/test_seam.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pixmora {
namespace {

// The loop has no way out of its own, so a program ending in this call stops only when something
// is thrown or unwound through host::poll.
[[noreturn]] void poll_forever() {
    for (;;) {
        host::poll(host::PollSource::Keyboard);
    }
}

class SimHost : public test::SimTest {};

TEST_F(SimHost, RunForHandsOverExactlyTheGivenTime) {
    // A plain counter shared with the program, so the test reads it only between hand-overs, while
    // the program is standing still.
    long polls = 0;
    sim::start([&polls] {
        for (;;) {
            host::poll(host::PollSource::Mouse);
            ++polls;
        }
    });
    EXPECT_EQ(polls, 0);
    EXPECT_TRUE(sim::running());
    sim::run_for(1.0);
    EXPECT_DOUBLE_EQ(sim::now(), 1.0);
    // A poll is counted after it returns, so the one at the boundary may or may not be in the
    // total; hence the tolerance of one.
    EXPECT_NEAR(polls, 1.0 / sim::kPollStep_s, 1);
    sim::run_for(0.25);
    EXPECT_DOUBLE_EQ(sim::now(), 1.25);
    EXPECT_NEAR(polls, 1.25 / sim::kPollStep_s, 1);
    EXPECT_TRUE(sim::running());
}

TEST_F(SimHost, TimeOfDayStartsFromTheConfigAndWrapsAtMidnight) {
    sim::Config config;
    // A quarter of a second before midnight, as a day has 86400 seconds. Half a second later the
    // sum is 86400.25, which must read as 0.25.
    config.start_seconds = 86399.75;
    test::reset(config);
    EXPECT_DOUBLE_EQ(host::time_of_day_s(), 86399.75);
    sim::start(poll_forever, 0.5);
    EXPECT_NEAR(host::time_of_day_s(), 0.25, 1e-6);
}

TEST_F(SimHost, WaitsEndAtTheirTimeoutOrWhenInputArrives) {
    // The value -1 cannot be a virtual time, so it shows a wait that has not ended.
    double first_wait_ended = -1;
    double second_wait_ended = -1;
    sim::start([&] {
        host::wait_for_input(2.0);
        first_wait_ended = sim::now();
        // This wait begins at 2.0 and could last until 12.0. It is still pending when the first
        // run stops at 5.0, and the key pressed there ends it at once, so 5.0 is recorded although
        // a further second is handed over.
        host::wait_for_input(10.0);
        second_wait_ended = sim::now();
    });
    sim::run_for(5.0);
    EXPECT_DOUBLE_EQ(first_wait_ended, 2.0);
    EXPECT_DOUBLE_EQ(sim::now(), 5.0);
    EXPECT_TRUE(sim::running());
    sim::key(Key::A);
    sim::run_for(1.0);
    EXPECT_FALSE(sim::running());
    EXPECT_DOUBLE_EQ(second_wait_ended, 5.0);
}

TEST_F(SimHost, CallRunsToTheEndOrGivesUp) {
    bool drawn = false;
    EXPECT_TRUE(sim::call([&drawn] {
        set_mode_640x480();
        fill_box(1, 3, 0, 0, 9, 9);
        drawn = true;
    }));
    EXPECT_TRUE(drawn);
    // Returning from the program ends the run without counting as an exit; compare
    // ExitEndsTheRunAndKeepsTheTextScreen.
    EXPECT_FALSE(sim::exited());
    // Both corners belong to the box: 0 to 9 is ten pixels each way, which makes 100.
    EXPECT_EQ(test::count_colour(3), 100);

    // False means that the limit passed first. The program is left suspended, still running, with
    // the clock at the limit; the drawing call before it used up no virtual time.
    EXPECT_FALSE(sim::call(poll_forever, 2.0));
    EXPECT_TRUE(sim::running());
    EXPECT_NEAR(sim::now(), 2.0, 1e-9);
}

TEST_F(SimHost, ExitEndsTheRunAndKeepsTheTextScreen) {
    bool went_on = false;
    // The call gives true for an exit as well as for a plain return, so exited() is needed to tell
    // the two apart.
    EXPECT_TRUE(sim::call([&went_on] {
        console_write("Goodbye", true);
        exit_program(3);
        went_on = true;
    }));
    EXPECT_FALSE(went_on);
    EXPECT_TRUE(sim::exited());
    EXPECT_FALSE(sim::running());
    EXPECT_EQ(sim::exit_status(), 3);
    EXPECT_NE(sim::stdout_text().find("Goodbye"), std::string::npos);
}

TEST_F(SimHost, ExitClosesEveryOpenFile) {
    namespace fs = std::filesystem;
    const test::ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    EXPECT_TRUE(sim::call([] {
        const FileHandle out = file_open_output("OUT.TXT");
        file_write_text(out, " 1 \n");
        // The handle is not kept, so nothing but the exit can close this file. Opening it is
        // enough to create it.
        file_open_binary("DATA.BIN");
        exit_program(0);
    }));
    // The unfinished output is dropped, the byte-wise file stays, and
    // nothing of either is left open.
    std::vector<std::string> names;
    // Directory order is unspecified. That does not matter while one name is expected, but a
    // second one would need sorting before the comparison.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"DATA.BIN"});
}

TEST_F(SimHost, ResetUnwindsARunningProgram) {
    // The destructor is the witness: poll_forever never returns, so the flag can be set only by
    // unwinding the program's stack.
    struct Guard {
        bool* unwound;
        ~Guard() { *unwound = true; }
    };
    bool unwound = false;
    sim::start(
        [&unwound] {
            Guard guard{&unwound};
            poll_forever();
        },
        0.1);
    // The 0.1 seconds given to start let the program build its guard before the reset; without
    // them there would be nothing to unwind.
    EXPECT_TRUE(sim::running());
    test::reset();
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(sim::running());
    EXPECT_FALSE(sim::exited());
    EXPECT_EQ(sim::now(), 0.0);

    // A run that never got any time does not run at all.
    bool ran = false;
    // With no time given, start leaves the program before its first statement, and the reset drops
    // it there.
    sim::start([&ran] { ran = true; });
    test::reset();
    EXPECT_FALSE(ran);
}

TEST_F(SimHost, ProgramExceptionsReachTheTest) {
    EXPECT_THROW(sim::call([] { throw std::runtime_error("broken"); }), std::runtime_error);
    EXPECT_FALSE(sim::running());
}

TEST_F(SimHost, TypedTextArrivesAsKeys) {
    std::vector<std::string> keys;
    sim::start([&keys] {
        for (;;) {
            // An empty string means that no key is waiting, so only real entries are collected.
            std::string k = poll_key();
            if (!k.empty()) {
                keys.push_back(k);
            }
        }
    });
    // The backslash after \x1b ends that hex escape. A hex digit in its place would be read as
    // part of the number.
    sim::type("aZ1!~ \r\x1b\b\t", 0.01);
    sim::key_and_run(Key::S, kModCtrl);
    sim::key_and_run(Key::F1);
    // Ctrl with a letter gives the letter's place in the alphabet: S is the 19th, hence \x13. F1
    // is a zero byte and its scan code 0x3b; the explicit length of 2 keeps the string from ending
    // at that zero.
    const std::vector<std::string> expected = {
        "a", "Z", "1", "!", "~", " ", "\r", "\x1b", "\b", "\t", "\x13", std::string("\0\x3b", 2)};
    EXPECT_EQ(keys, expected);
}

TEST_F(SimHost, ClickIsSeenPressedThenReleased) {
    std::vector<std::vector<int>> changes;
    sim::start([&changes] {
        set_mode_640x480();
        mouse_enter();
        for (;;) {
            int x = 0;
            int y = 0;
            int buttons = 0;
            mouse_status(x, y, buttons);
            // The loop samples far more often than the mouse changes, so a state is kept only if
            // it differs from the last. The test for empty comes first because back() needs an
            // element.
            if (changes.empty() || changes.back() != std::vector<int>{x, y, buttons}) {
                changes.push_back({x, y, buttons});
            }
        }
    });
    // Gives the program time to enter the mouse and record the resting state, the first entry
    // expected below.
    sim::run_for(0.01);
    sim::click(100, 200, 2);
    const std::vector<std::vector<int>> expected = {{0, 0, 0}, {100, 200, 2}, {100, 200, 0}};
    EXPECT_EQ(changes, expected);
}

TEST_F(SimHost, BellsAndErrorLinesAreRecorded) {
    EXPECT_TRUE(sim::call([] {
        host::bell();
        host::bell();
        print_error_line("no display");
        print_error_line("second");
    }));
    EXPECT_EQ(sim::bells(), 2);
    EXPECT_EQ(sim::stderr_text(), "no display\nsecond\n");
}

class CloseRequest : public test::SimTest {};

// Set by the armed close handler, which must be a plain function.
std::thread::id close_handler_thread;

TEST_F(CloseRequest, UnarmedLeavesGraphicsAndExits) {
    sim::start([] {
        set_mode_640x480();
        mouse_enter();
        mouse_show();
        poll_forever();
    });
    sim::run_for(0.1);
    EXPECT_EQ(sim::mode(), VideoMode::Graphics640x480);
    sim::close_window();
    // The close request is acted on by the program, so it needs time after the request before its
    // effects can be checked.
    sim::run_for(0.1);
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
    EXPECT_EQ(sim::mode(), VideoMode::Text);
    EXPECT_FALSE(mouse_active());
}

TEST_F(CloseRequest, ArmedHandlerRunsOnTheProgramThread) {
    // The variable outlives a test, so it is cleared to keep an earlier run from passing for this
    // one.
    close_handler_thread = std::thread::id{};
    sim::start([] {
        register_for(Occasion::Close, [] {
            close_handler_thread = std::this_thread::get_id();
            exit_program(5);
        });
        host::wait_for_input(100.0);
        // Reached only if the wait ends without the handler exiting. Status 1 would then tell that
        // apart from the handler's 5.
        exit_program(1);
    });
    sim::run_for(1.0);
    sim::close_window();
    sim::run_for(1.0);
    EXPECT_EQ(sim::exit_status(), 5);
    // Both checks are needed: an empty id also differs from the test's thread, so the second alone
    // would pass if the handler had not run.
    EXPECT_NE(close_handler_thread, std::thread::id{});
    EXPECT_NE(close_handler_thread, std::this_thread::get_id());
}

class ErrorPath : public test::SimTest {};

// Shared by the handlers below, which capture nothing. Tests that arm one clear it first, as it
// outlives them.
std::vector<ErrorCode> handled;

TEST_F(ErrorPath, UnarmedFailureEndsWithStatusZero) {
    EXPECT_TRUE(sim::call([] { raise_error(ErrorCode::DiskFull); }));
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
}

TEST_F(ErrorPath, ArmedHandlerGetsTheCode) {
    handled.clear();
    EXPECT_TRUE(sim::call([] {
        arm_error_handler([](ErrorCode code) {
            handled.push_back(code);
            exit_program(4);
        });
        raise_error(ErrorCode::FileNotFound);
    }));
    EXPECT_EQ(handled, std::vector<ErrorCode>{ErrorCode::FileNotFound});
    EXPECT_EQ(sim::exit_status(), 4);
}

TEST_F(ErrorPath, FailureInsideTheHandlerDoesNotRestartIt) {
    handled.clear();
    EXPECT_TRUE(sim::call([] {
        arm_error_handler([](ErrorCode code) {
            handled.push_back(code);
            // A second failure while the first is being handled must end the program. Were the
            // handler entered again, handled would hold DeviceIoError too.
            raise_error(ErrorCode::DeviceIoError);
        });
        raise_error(ErrorCode::PathNotFound);
    }));
    EXPECT_EQ(handled, std::vector<ErrorCode>{ErrorCode::PathNotFound});
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
}

TEST_F(ErrorPath, HandlerThatReturnsStillEndsTheProgram) {
    handled.clear();
    EXPECT_TRUE(sim::call([] {
        arm_error_handler([](ErrorCode code) { handled.push_back(code); });
        raise_error(ErrorCode::Overflow);
    }));
    EXPECT_EQ(handled.size(), 1u);
    // A plain return from the program would leave exited() false, so this shows that raise_error
    // itself ended the run once the handler came back.
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 0);
}

} // namespace
} // namespace pixmora
