// The kit's waits on the mouse that the eye-dropper, the help viewer and
// the preview share.
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>

namespace pixmora {
namespace {

class MouseWaits : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_TRUE(test::bring_up_editor());
    }
    test::ScratchFolder folder;
};

TEST_F(MouseWaits, ForAButtonGivesTheFirstButtonsHeldAndWhere) {
    // The values are single bits of a button mask. Position and result start at values the wait
    // cannot properly give, so one left unwritten is noticed.
    for (const int buttons : {1, 2, 4}) {
        SCOPED_TRACE(buttons);
        int x = -1;
        int y = -1;
        int got = 0;
        sim::move(200, 300);
        sim::start([&] { got = wait_for_button(x, y); }, 0.2);
        EXPECT_TRUE(sim::running());
        sim::press(buttons);
        sim::run_for(0.05);
        ASSERT_FALSE(sim::running());
        EXPECT_EQ(got, buttons);
        EXPECT_EQ(x, 200);
        EXPECT_EQ(y, 300);
        // Let go before the next round, which expects its own button alone in the mask.
        sim::release(buttons);
        sim::run_for(0.05);
    }
}

TEST_F(MouseWaits, UntilNoButtonWaitsForTheLastOneLetGo) {
    sim::press(1);
    sim::press(2);
    sim::start([] { wait_until_no_button(); }, 0.2);
    // Button 2 is still down, so the wait has to go on; ending at the first release would fail the
    // check below.
    sim::release(1);
    sim::run_for(0.2);
    EXPECT_TRUE(sim::running());
    sim::release(2);
    sim::run_for(0.05);
    EXPECT_FALSE(sim::running());

    // With nothing held it returns at once.
    ASSERT_TRUE(sim::call([] { wait_until_no_button(); }, 0.05));
}

} // namespace
} // namespace pixmora
