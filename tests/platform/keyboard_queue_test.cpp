// The keyboard queue between the host's key reports and poll_key.

#include "platform/keyboard.h"
#include "platform/keyboard_host.h"
#include "platform/reset.h"
#include "platform/test_seam.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

class KeyboardQueue : public test::SimTest {};

// The queue holds fifteen keys; those that come while it is full wait and
// enter it in their order as places come free, so none is lost.
TEST_F(KeyboardQueue, HoldsFifteenKeysAndTheRestWaitInOrder) {
    for (int i = 0; i < 20; ++i) {
        keyboard_push(std::string(1, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(poll_key(), "a");
    // A key that comes now goes behind those waiting.
    keyboard_push("z");
    std::string taken;
    for (std::string key = poll_key(); !key.empty(); key = poll_key()) {
        taken += key;
    }
    EXPECT_EQ(taken, "bcdefghijklmnopqrstz");
    keyboard_push("y");
    EXPECT_EQ(poll_key(), "y");
    EXPECT_EQ(poll_key(), "");
}

// Keys waiting beyond the queue are waiting keys too: a discard takes them
// out as well, and the rest keep their order.
TEST_F(KeyboardQueue, DiscardTakesOutWaitingKeysBeyondTheQueue) {
    for (int i = 0; i < 40; ++i) {
        keyboard_push(i % 3 == 0 ? "\x1a" : std::string(1, static_cast<char>('A' + i)));
    }
    discard_waiting_keys("\x1a");
    std::string taken;
    for (std::string key = poll_key(); !key.empty(); key = poll_key()) {
        taken += key;
    }
    std::string want;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 != 0) {
            want += static_cast<char>('A' + i);
        }
    }
    EXPECT_EQ(taken, want);
}

TEST_F(KeyboardQueue, KeyPressesAndTypedCharactersBecomeOneEntryEach) {
    keyboard_key_press(KeyPress{Key::F1});
    keyboard_key_press(KeyPress{Key::LeftShift, kModShift}); // a modifier alone: no entry
    keyboard_key_press(KeyPress{Key::Digit2, kModNone, U'2', U'\u00E9'});
    keyboard_text(U'\u20AC'); // not in code page 437
    keyboard_key_press(KeyPress{Key::S, kModCtrl, U's'});
    EXPECT_EQ(keyboard_press_count(), 4U);
    EXPECT_EQ(poll_key(), std::string("\0;", 2));
    EXPECT_EQ(poll_key(), "\x82");
    EXPECT_EQ(poll_key(), kKeyWithoutCode);
    EXPECT_EQ(poll_key(), "\x13");
    EXPECT_EQ(poll_key(), "");
    keyboard_push(std::string("\0\x85", 2));
    EXPECT_EQ(poll_key(), std::string("\0\x85", 2));
}

TEST_F(KeyboardQueue, DiscardTakesOutOneKindOfKeyAndKeepsTheOrder) {
    const std::string f3("\0=", 2);
    for (const std::string key : {"\x1a", "a", "\x1a", "\x1a", "b", "c", "\x1a"}) {
        keyboard_push(key);
    }
    keyboard_push(f3);
    // The queue is a ring: start it away from its first slot, and fill it.
    EXPECT_EQ(poll_key(), "\x1a");
    for (int i = 0; i < 8; ++i) {
        keyboard_push(i % 2 == 0 ? "\x1a" : "d");
    }
    discard_waiting_keys("\x1a");
    std::string taken;
    for (std::string key = poll_key(); !key.empty(); key = poll_key()) {
        taken += key;
    }
    EXPECT_EQ(taken, "abc" + f3 + "dddd");
    // The queue has all its fifteen places again.
    for (int i = 0; i < 15; ++i) {
        keyboard_push("e");
    }
    discard_waiting_keys(f3);
    EXPECT_EQ(poll_key(), "e");
}

TEST_F(KeyboardQueue, ResetEmptiesItAndTheCount) {
    keyboard_key_press(KeyPress{Key::Enter});
    keyboard_reset();
    EXPECT_EQ(keyboard_press_count(), 0U);
    EXPECT_EQ(poll_key(), "");
}

} // namespace
} // namespace pixmora
