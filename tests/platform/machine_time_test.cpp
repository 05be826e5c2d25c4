// The console's timed wait and the time of day, on the simulated machine
// whose clock moves only as the program polls and waits.

#include "hosts/sim/sim.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/keyboard_host.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

class ConsoleWait : public test::SimTest {};

// The clock starts at 0 after the fixture's set-up, so sim::now() after the call is the length of
// the wait itself.
TEST_F(ConsoleWait, LastsItsTimeWithoutAKey) {
    ASSERT_TRUE(sim::call([] { console_wait(3.0); }));
    EXPECT_NEAR(sim::now(), 3.0, 0.001);
}

TEST_F(ConsoleWait, MouseMovesDoNotEndIt) {
    sim::start([] { console_wait(3.0); }, 1.0);
    sim::move(100, 100);
    sim::run_for(1.0);
    EXPECT_TRUE(sim::running());
    // The steps allow 1.0 + 1.0 + 1.5 = 3.5 s in all, half a second more than the wait needs. The
    // clock must still read 3.0, because it stops moving once the program has ended.
    sim::run_for(1.5);
    EXPECT_FALSE(sim::running());
    EXPECT_NEAR(sim::now(), 3.0, 0.001);
}

TEST_F(ConsoleWait, AKeyDuringTheWaitEndsItAndStaysQueued) {
    struct Case {
        Key key;
        unsigned mods;
        std::string queued;
    };
    // The F1 entry gives its length because its first byte is zero: built from the bare literal,
    // the string would end there and be empty.
    const Case cases[] = {
        {Key::A, kModNone, "a"},
        {Key::F1, kModNone, std::string("\0;", 2)},
        {Key::LeftShift, kModShift, ""}, // a modifier alone ends it too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // The reset puts the clock back to 0 and empties the key queue, so the 1.25 s below holds
        // for each case alone.
        test::reset();
        sim::start([] { console_wait(3.0); }, 1.25);
        ASSERT_TRUE(sim::running());
        sim::key(c.key, c.mods);
        sim::run_for(0.01);
        EXPECT_FALSE(sim::running());
        // The key comes at 1.25 s and the wait must end there. Using up the further 0.01 s would
        // give 1.26, outside the tolerance.
        EXPECT_NEAR(sim::now(), 1.25, 0.001);
        EXPECT_EQ(poll_key(), c.queued);
    }
}

TEST_F(ConsoleWait, AKeyTypedBeforeTheWaitDoesNotShortenIt) {
    sim::key(Key::Y, kModShift);
    ASSERT_TRUE(sim::call([] { console_wait(3.0); }));
    EXPECT_NEAR(sim::now(), 3.0, 0.001);
    EXPECT_EQ(poll_key(), "Y");
}

TEST_F(ConsoleWait, EndsAcrossMidnight) {
    sim::Config late;
    late.start_seconds = 86400.0 - 1.0;
    test::reset(late);
    // Midnight comes 1 s into the wait, when the time of day drops from 86400 to 0. An end time of
    // 86399 + 3 = 86402 would never be reached on that clock; sim::now() counts on from the start
    // regardless.
    ASSERT_TRUE(sim::call([] { console_wait(3.0); }, 10.0));
    EXPECT_NEAR(sim::now(), 3.0, 0.001);
}

TEST_F(ConsoleWait, BellSoundsWithoutTakingACell) {
    console_bell();
    console_write("a\ab", false);
    // One bell is from console_bell and one from the \a inside the text, which must leave a and b
    // in neighbouring cells.
    EXPECT_EQ(sim::bells(), 2);
    EXPECT_EQ(sim::text_row(1).substr(0, 3), "ab ");
}

class TimeOfDay : public test::SimTest {
  protected:
    sim::Config config() const override {
        sim::Config at;
        // This is 45296.789 s, expected to read as 45296.78; half a second later 45297.289 reads
        // as 45297.28.
        at.start_seconds = 12 * 3600 + 34 * 60 + 56.789;
        return at;
    }
};

TEST_F(TimeOfDay, HundredthsTruncated) {
    EXPECT_FLOAT_EQ(seconds_since_midnight(), 45296.78F);
    ASSERT_TRUE(sim::call([] { console_wait(0.5); }));
    EXPECT_FLOAT_EQ(seconds_since_midnight(), 45297.28F);
}

TEST_F(TimeOfDay, BackToZeroAtMidnight) {
    sim::Config late;
    late.start_seconds = 86399.995;
    test::reset(late);
    EXPECT_FLOAT_EQ(seconds_since_midnight(), 86399.99F);
    // Midnight passes after 0.005 s of this wait, so 0.015 s of the new day have gone by at the
    // reading.
    ASSERT_TRUE(sim::call([] { console_wait(0.02); }));
    EXPECT_LT(seconds_since_midnight(), 0.02F);
}

// The time since an earlier reading, also when midnight lies between.
TEST_F(TimeOfDay, SecondsSinceAReadingAcrossMidnight) {
    for (const double start_s : {45296.789, 86400.0 - 0.3, 0.0}) {
        SCOPED_TRACE(start_s);
        sim::Config at;
        at.start_seconds = start_s;
        test::reset(at);
        const double reading_s = seconds_since_midnight();
        EXPECT_NEAR(seconds_since(reading_s), 0.0, 0.001);
        ASSERT_TRUE(sim::call([] { console_wait(0.5); }));
        // From 86399.7 the later reading is about 0.2, and the plain difference of -86399.5 needs
        // a day added to give 0.5. The tolerance is just over a hundredth because both readings
        // are cut to hundredths.
        EXPECT_NEAR(seconds_since(reading_s), 0.5, 0.011);
    }
}

} // namespace
} // namespace pixmora
