// The one list of what the machine's modules and the program do at a
// reset, a hidden page, a close, the exit and an export.
#include "hosts/sim/sim.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/reset.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

// The log of the work that has run. Each function appends its own mark, so the string shows both
// the order and the number of runs.
std::string ran;

void a() {
    ran += "a";
}
void b() {
    ran += "b";
}
void c() {
    ran += "c";
}
// Work registered together with an object gets that object by reference; the letter logged tells
// which object it was called for.
void named(char& name) {
    ran += name;
}

// A module of this test, registered beside its state as the machine's are.
int resets_seen = 0;
void count_reset() {
    ++resets_seen;
}
// Registers during static initialisation, before any test runs. Unlike work added with
// register_for, it stays on the list across resets, which the reset test relies on.
const RegisteredAt counted{Occasion::Reset, count_reset};

class Registry : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ran.clear();
    }
};

TEST_F(Registry, WorkRunsTheLatestFirstOnceEachEndingRunsItOnce) {
    struct Case {
        Occasion occasion;
        bool once;
    };
    for (const Case& t : {Case{Occasion::Hide, false}, Case{Occasion::Export, false},
                          Case{Occasion::Close, true}, Case{Occasion::Exit, true}}) {
        SCOPED_TRACE(static_cast<int>(t.occasion));
        platform_reset();
        ran.clear();
        register_for(t.occasion, a);
        register_for(t.occasion, b);
        // A second entry would make the run "aba", and a move to the end would make it "ab"; "ba"
        // shows that neither happened.
        register_for(t.occasion, a); // once, where it was
        // Work for a different occasion, which must stay out of the log: Export when Hide is
        // tested, Hide otherwise.
        register_for(Occasion::Hide == t.occasion ? Occasion::Export : Occasion::Hide, c);
        run_registered(t.occasion);
        EXPECT_EQ(ran, "ba");
        run_registered(t.occasion);
        EXPECT_EQ(ran, t.once ? "ba" : "baba");
    }
}

TEST_F(Registry, WorkIsTakenOffByItsFunctionAndObject) {
    // Static, because y's work is still registered when the test returns and refers to the object.
    static char x = 'x';
    static char y = 'y';
    const auto twice = [](char& name) { ran += std::string(2, name); };
    register_for(Occasion::Hide, x, named);
    register_for(Occasion::Hide, y, named);
    register_for(Occasion::Hide, x, twice);
    register_for(Occasion::Hide, a);
    unregister_for(Occasion::Hide, x, named);
    unregister_for(Occasion::Exit, a); // another occasion's: nothing
    run_registered(Occasion::Hide);
    // Left are y with named, x with twice, and a, in order of registration. Run backwards they
    // give "a", "xx" and "y".
    EXPECT_EQ(ran, "axxy");
    unregister_for(Occasion::Hide, a);
    unregister_for(Occasion::Hide, x, twice);
    ran.clear();
    run_registered(Occasion::Hide);
    EXPECT_EQ(ran, "y");
}

TEST_F(Registry, AResetRunsTheModulesResetsAndDropsTheRunsWork) {
    register_for(Occasion::Close, a);
    register_for(Occasion::Hide, b);
    // Counted from here, since the resets of earlier tests and of the set-up are in the total too.
    const int before = resets_seen;
    platform_reset();
    EXPECT_EQ(resets_seen, before + 1);
    run_registered(Occasion::Close);
    run_registered(Occasion::Hide);
    EXPECT_EQ(ran, "");
    platform_reset();
    EXPECT_EQ(resets_seen, before + 2);
}

TEST_F(Registry, CloseWorkThatEndsTheProgramRunsOnceAndTheExitsWorkAfterIt) {
    ASSERT_TRUE(sim::call([] {
        register_for(Occasion::Exit, [] { ran += " exit"; });
        register_for(Occasion::Close, [] {
            ran += "close";
            exit_program(3);
        });
        // The close work calls exit_program from inside this run. The exit must run its own work
        // without starting the close work again, so "close" appears once in the log.
        run_registered(Occasion::Close);
    }));
    EXPECT_TRUE(sim::exited());
    EXPECT_EQ(sim::exit_status(), 3);
    EXPECT_EQ(ran, "close exit");
}

TEST_F(Registry, AnExportHandsOutWhatItsWorkGives) {
    EXPECT_EQ(current_picture().file, "");
    register_for(Occasion::Export, [] { hand_out_picture({" 1 \r\n", {1}, 0, ""}); });
    EXPECT_EQ(current_picture().file, " 1 \r\n");
    // Asked twice because an export, unlike a close, leaves its work on the list.
    EXPECT_EQ(current_picture().file, " 1 \r\n");
}

} // namespace
} // namespace pixmora
