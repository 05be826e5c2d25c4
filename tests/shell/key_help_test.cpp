// The viewer of the keys (Shift+F1) in the running editor: the help's own
// box, arrows and closing, and every entry of the key map on its lines,
// named and described.
#include "hosts/sim/sim.h"
#include "platform/keyboard.h"
#include "platform/keyboard_host.h"
#include "screens/help.h"
#include "shell/key_help.h"
#include "shell/key_map.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

// The viewer's row n (1 to 8) and its arrows.
int row_y(int n) {
    return 337 + 15 * n;
}
constexpr int kDownX = 560;
constexpr int kArrowY = 340;
constexpr test::Point kPark{620, 250};

void click(int x, int y, int button) {
    sim::move(x, y);
    sim::press(button);
    sim::run_for(0.1);
    sim::release(button);
    sim::run_for(0.3);
}

// The eight rows show the lines from top on.
bool shows_lines(const std::vector<HelpLine>& lines, std::size_t top) {
    const std::vector<std::uint8_t> screen = sim::screen();
    for (int n = 1; n <= 8; ++n) {
        const HelpLine& line = lines[top + static_cast<std::size_t>(n - 1)];
        if (test::text_difference(screen, test::editor_font(), line.text, 10, row_y(n), line.colour,
                                  126)) {
            return false;
        }
    }
    return true;
}

// The screen's pixels of a rectangle, row by row.
std::vector<std::uint8_t> pixels_of(int x1, int y1, int x2, int y2) {
    const std::vector<std::uint8_t> screen = sim::screen();
    std::vector<std::uint8_t> pixels;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            pixels.push_back(screen[static_cast<std::size_t>(y * 640 + x)]);
        }
    }
    return pixels;
}
std::vector<std::uint8_t> arrow_box() {
    return pixels_of(528, 328, 572, 352);
}
// Below the zoom box, where the prompts and the help stand.
std::vector<std::uint8_t> text_space() {
    return pixels_of(0, 328, 639, 479);
}

TEST(KeyHelp, NamesEveryKey) {
    using namespace dos_key;
    struct Case {
        std::string_view key;
        std::string_view label;
    };
    const Case cases[] = {
        {kF1, "F1"},
        {kShiftF1, "Shift+F1"},
        {kF3, "F3"},
        {{"\0\x3e", 2}, "F4"},
        {{"\0\x85", 2}, "F11"},
        {kCtrlZ, "Ctrl+Z"},
        {kCtrlA, "Ctrl+A"},
        {kAltMinus, "Alt+-"},
        {kAltEquals, "Alt+="},
        {{"\0\x1e", 2}, "Alt+A"},
        {{"\0\x33", 2}, "Alt+,"},
        {kDelete, "Delete"},
        {{"\0\x47", 2}, "Home"},
        {{"\0\x93", 2}, "Ctrl+Delete"},
        {kEnter, "Enter"},
        {kEsc, "Esc"},
        {"b", "B"},
        {"B", "Shift+B"},
        {"]", "]"},
        {"{", "{"},
        {"1", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_label(c.key), c.label);
    }
    // Insert gives one command with Shift up and another with Shift held.
    std::vector<std::string> insert_labels;
    for (const KeyBinding& binding : kKeyMap) {
        if (binding.key == kInsert) {
            insert_labels.push_back(binding_label(binding));
        }
    }
    EXPECT_EQ(insert_labels, (std::vector<std::string>{"Insert", "Shift+Insert"}));
}

class KeyViewer : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        test::start_editor();
        ASSERT_TRUE(sim::running());
        test::move_to(kPark);
        test::settle();
    }
};

// Scrolled from its first line to its last, the viewer shows every line
// in its place; each entry of the key map is on one of them, by its name
// and its description.
TEST_F(KeyViewer, ShowsEveryEntryOfTheKeyMap) {
    const std::vector<HelpLine> lines = key_help_lines();
    ASSERT_GE(lines.size(), 8U);
    const std::vector<std::uint8_t> before = text_space();
    sim::key(Key::F1, kModShift);
    test::settle(0.3);
    for (std::size_t top = 0; top + 8 <= lines.size(); ++top) {
        ASSERT_TRUE(shows_lines(lines, top)) << "from line " << top;
        click(kDownX, kArrowY, 1);
    }
    EXPECT_TRUE(shows_lines(lines, lines.size() - 8)) << "the last line stays the last";

    for (const KeyBinding& binding : kKeyMap) {
        const std::string label = binding_label(binding);
        SCOPED_TRACE(label);
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const HelpLine& line) {
            const std::string_view text = line.text;
            const std::size_t dots = text.find(" ..");
            if (dots == std::string_view::npos) {
                return false;
            }
            const std::string labels = ", " + std::string(text.substr(0, dots)) + ",";
            const std::string_view rest = text.substr(text.find_first_not_of(". ", dots));
            return labels.find(", " + label + ",") != std::string::npos &&
                   rest.substr(0, rest.find_last_not_of(' ') + 1) == binding.description;
        });
        EXPECT_TRUE(found);
    }
    for (const HelpLine& line : lines) {
        EXPECT_EQ(line.text.size(), static_cast<std::size_t>(kHelpLineWidth)) << line.text;
    }

    // The right button closes it and leaves the text space as it was.
    click(kPark.x, kPark.y, 2);
    EXPECT_EQ(text_space(), before);
    ASSERT_TRUE(sim::running());
}

// The same box and arrows as the help's, and the same closing; the keys
// pressed meanwhile that the help drops are dropped too.
TEST_F(KeyViewer, LooksAndClosesAsTheHelpDoes) {
    const std::vector<std::uint8_t> before = text_space();
    sim::key(Key::F1);
    test::settle(0.3);
    const std::vector<std::uint8_t> help_box = arrow_box();
    click(kPark.x, kPark.y, 2);
    sim::key(Key::F1, kModShift);
    test::settle(0.3);
    EXPECT_EQ(arrow_box(), help_box);
    EXPECT_FALSE(
        test::text_difference(sim::screen(), test::editor_font(), "Keys", 10, 330, 43, 126));
    sim::key(Key::Z, kModCtrl);
    sim::type("]");
    click(kPark.x, kPark.y, 2);
    test::settle();
    EXPECT_EQ(text_space(), before);
    EXPECT_EQ(test::editor().tip.size, 1) << "a key typed while it was shown";
    EXPECT_EQ(test::editor().document.history.undo_steps(), 0U);
}

} // namespace
} // namespace pixmora
