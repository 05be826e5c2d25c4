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

class KeyboardQueue : public SimTest {};

TEST_F(KeyboardQueue, HoldsFifteenKeysInOrderAndDropsTheRest) {
    for (int i = 0; i < 20; ++i) {
        keyboard_push(std::string(1, static_cast<char>('a' + i)));
    }
    std::string taken;
    for (std::string key = poll_key(); !key.empty(); key = poll_key()) {
        taken += key;
    }
    EXPECT_EQ(taken, "abcdefghijklmno");
    // Room again once read.
    keyboard_push("z");
    EXPECT_EQ(poll_key(), "z");
    EXPECT_EQ(poll_key(), "");
}

TEST_F(KeyboardQueue, KeysAndTypedCharactersBecomeOneEntryEach) {
    EXPECT_TRUE(keyboard_key_down(Key::F1, kModNone));
    EXPECT_FALSE(keyboard_key_down(Key::LeftShift, kModShift));
    EXPECT_FALSE(keyboard_key_down(Key::E, kModNone));
    keyboard_text(U'\u00E9');
    keyboard_text(U'\u20AC'); // not in code page 437: nothing
    EXPECT_TRUE(keyboard_key_down(Key::S, kModCtrl));
    EXPECT_EQ(keyboard_press_count(), 4U);
    EXPECT_EQ(poll_key(), std::string("\0;", 2));
    EXPECT_EQ(poll_key(), "\x82");
    EXPECT_EQ(poll_key(), "\x13");
    EXPECT_EQ(poll_key(), "");
    keyboard_push(std::string("\0\x85", 2));
    EXPECT_EQ(poll_key(), std::string("\0\x85", 2));
}

TEST_F(KeyboardQueue, ResetEmptiesItAndTheCount) {
    keyboard_key_down(Key::Enter, kModNone);
    keyboard_reset();
    EXPECT_EQ(keyboard_press_count(), 0U);
    EXPECT_EQ(poll_key(), "");
}

} // namespace
} // namespace pixmora
