#include "hosts/sim/sim.h"
#include "platform/keyboard_host.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "shell/main_loop.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pixmora {
namespace {

// The prompt row's block for the longest prompt, in the editor font (7 x 12).
constexpr int kPromptX2 = 10 + 18 * 7 - 1;
constexpr int kPromptY2 = 355 + 12 - 1;

bool prompt_shown() {
    for (int y = 355; y <= kPromptY2; ++y) {
        for (int x = 10; x <= kPromptX2; ++x) {
            if (sim::pixel(x, y) == 31) {
                return true;
            }
        }
    }
    return false;
}

bool cursor_is(const CursorShape& shape) {
    const CursorView view = cursor_view();
    return view.visible && std::equal(view.pixels, view.pixels + 384, shape.begin() + 2);
}

bool help_open() {
    return sim::pixel(528, 328) == 33;
}

// Holds the buttons at (x, y) for a moment; leaves them held.
void hold(int x, int y, int buttons) {
    sim::move(x, y);
    for (const int bit : {1, 2, 4}) {
        if ((buttons & bit) != 0) {
            sim::press(bit);
        }
    }
    test::settle();
}

void release_all() {
    for (const int bit : {1, 2, 4}) {
        sim::release(bit);
    }
    test::settle();
}

void click(int x, int y, int buttons = 1) {
    hold(x, y, buttons);
    release_all();
}
void click(test::Point point, int buttons = 1) {
    click(point.x, point.y, buttons);
}

using test::button_point;

// Anywhere on the preview's screen.
constexpr test::Point kOnThePreview{100, 100};

void close_help() {
    sim::move(300, 420);
    test::settle(0.2);
    click(300, 420, 2);
}

// The foreground swatch shows the colour in its fill.
int foreground_swatch() {
    return sim::pixel(502, 152);
}
int background_swatch() {
    return sim::pixel(502, 198);
}

class MainLoop : public test::SimTest {
  protected:
    void SetUp() override {
        test::start_editor();
        ASSERT_TRUE(sim::running());
    }
    test::ScratchFolder folder;
};

TEST_F(MainLoop, ExitRegionHasStrictBoundsAndExactButtons) {
    struct Case {
        int x;
        int y;
        int buttons;
        bool prompts;
    };
    const Case cases[] = {
        {60, 20, 1, true},  {61, 20, 1, false}, {6, 20, 1, true},   {5, 20, 1, false},
        {30, 18, 1, true},  {30, 24, 1, true},  {30, 25, 1, false}, {30, 20, 2, false},
        {30, 20, 3, false}, {30, 20, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.x << ", " << c.y << ") buttons " << c.buttons);
        hold(c.x, c.y, c.buttons);
        EXPECT_EQ(prompt_shown(), c.prompts);
        if (prompt_shown()) {
            EXPECT_TRUE(
                test::text_drawn(test::editor_font(), "Press [Y] to Quit", 10, 355, 31, 126));
            EXPECT_FALSE(cursor_view().visible);
        }
        release_all();
        sim::key(Key::Escape);
        test::settle();
        EXPECT_TRUE(test::region_is(10, 355, kPromptX2, kPromptY2, 126));
        ASSERT_TRUE(sim::running());
        EXPECT_TRUE(cursor_view().visible);
    }
}

TEST_F(MainLoop, QuitPromptAnswers) {
    struct Case {
        const char* name;
        KeyPress press;
        bool quits;
    };
    KeyPress altgr_z{Key::Y, kModNone, U'z', U'\u2190'};
    altgr_z.through_altgr = true;
    const Case cases[] = {
        {"y", sim::us_key_press(Key::Y), true},
        {"Y", sim::us_key_press(Key::Y, kModShift), true},
        {"n", sim::us_key_press(Key::N), false},
        {"Enter", sim::us_key_press(Key::Enter), false},
        {"Esc", sim::us_key_press(Key::Escape), false},
        {"Alt+Y", sim::us_key_press(Key::Y, kModAlt), false},
        {"Ctrl+Y", sim::us_key_press(Key::Y, kModCtrl), false},
        // Russian: the key labelled Y and Н answers Y; a letter with no
        // Latin letter on its key, and a dead key, still answer.
        {"Russian Н", KeyPress{Key::Y, kModNone, U'\u043D', U'\u043D'}, true},
        {"Russian Ж", KeyPress{Key::Semicolon, kModShift, U'\u0436', U'\u0416', true}, false},
        {"German dead acute", KeyPress{Key::Equals}, false},
        {"German AltGr+Z", altgr_z, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::start_editor();
        click(button_point("Exit"));
        ASSERT_TRUE(prompt_shown());
        sim::key_press(c.press);
        test::settle();
        if (c.quits) {
            ASSERT_TRUE(sim::exited());
            EXPECT_EQ(sim::exit_status(), 0);
            EXPECT_EQ(sim::mode(), VideoMode::Text);
        } else {
            ASSERT_TRUE(sim::running());
            EXPECT_TRUE(test::region_is(10, 355, kPromptX2, kPromptY2, 126));
            EXPECT_TRUE(cursor_view().visible);
        }
    }
}

TEST_F(MainLoop, QuitAnswerGoesOnThroughTheRestOfThePass) {
    // F1 as the answer opens the help in the same pass.
    click(button_point("Exit"));
    sim::key(Key::F1);
    test::settle();
    EXPECT_TRUE(help_open());
    close_help();
    EXPECT_FALSE(help_open());

    // Ctrl+N as the answer opens the new prompt.
    click(button_point("Exit"));
    sim::key(Key::N, kModCtrl);
    test::settle();
    EXPECT_TRUE(test::text_drawn(test::editor_font(), "Press [Y] for new", 10, 355, 31, 126));
    sim::key(Key::Escape);
    test::settle();
    EXPECT_TRUE(test::region_is(10, 355, kPromptX2, kPromptY2, 126));
    EXPECT_TRUE(sim::running());
}

TEST_F(MainLoop, ClicksDuringThePromptAreIgnored) {
    click(button_point("Exit"));
    ASSERT_TRUE(prompt_shown());
    click(test::cell_point(37, 37));
    click(button_point("Exit"));
    test::settle(0.2);
    sim::key(Key::N);
    test::settle();
    ASSERT_TRUE(sim::running());
    // Neither a cell under the first click nor the prompt again.
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 31), 0);
    EXPECT_FALSE(prompt_shown());
}

TEST_F(MainLoop, EqualsAsQuitAnswerRaisesTheForeground) {
    click(button_point("Exit"));
    sim::type("=");
    EXPECT_EQ(foreground_swatch(), 32);
    EXPECT_TRUE(sim::running());
}

TEST_F(MainLoop, HelpButtonAndF1) {
    struct Case {
        int x;
        int y;
        int buttons;
        bool opens;
    };
    const Case cases[] = {{576, 20, 1, true},  {575, 20, 1, false}, {622, 24, 1, true},
                          {600, 25, 1, false}, {600, 20, 2, false}, {600, 20, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.x << ", " << c.y << ") buttons " << c.buttons);
        click(c.x, c.y, c.buttons);
        EXPECT_EQ(help_open(), c.opens);
        if (help_open()) {
            close_help();
        }
    }
    sim::key(Key::F1);
    test::settle();
    EXPECT_TRUE(help_open());
}

// A held button's way, however far the pointer jumped between two passes,
// is walked by strokes in the zoom box only: every other row sees where the
// pointer has come to, not what it went over.
TEST_F(MainLoop, AHeldButtonsWayRunsThroughNoRowButTheZoomBox) {
    // From Brush straight to Help along the menu bar, over Eraser and
    // 320 Res: Help opens, nothing on the way acts.
    const test::Point brush = button_point("Brush");
    const test::Point help = button_point("Help");
    hold(brush.x, brush.y, 1);
    sim::move(help.x, help.y);
    test::settle(0.3);
    EXPECT_EQ(sim::mode(), VideoMode::Graphics640x480) << "the preview opened";
    EXPECT_TRUE(help_open());
    EXPECT_EQ(test::editor().state.tool, Tool::Brush);
    release_all();
    close_help();
    ASSERT_FALSE(help_open());

    // A stroke from cell (50, 40) straight up, over the palette strip to
    // the menu bar's edge: the cells on its way are painted, no colour is
    // picked.
    hold(test::zoom_cell_x(50), test::zoom_cell_y(40), 1);
    sim::move(test::zoom_cell_x(50), 27);
    test::settle(0.3);
    release_all();
    EXPECT_EQ(foreground_swatch(), 31);
    EXPECT_EQ(background_swatch(), 0);
    for (int r = 0; r <= 40; ++r) {
        EXPECT_EQ(test::picture().at({50, r}), 31) << "cell (50, " << r << ")";
    }
    EXPECT_EQ(test::count_colour(500, 50, 599, 124, 0), 7500 - 41);
}

TEST_F(MainLoop, ToolButtonsInstallTheirCursors) {
    struct Step {
        int x;
        int y;
        int buttons;
        bool eraser_after;
    };
    const Step steps[] = {
        {387, 20, 1, false}, {388, 20, 1, true},  {319, 20, 1, true}, {320, 20, 1, false},
        {448, 20, 2, false}, {448, 20, 1, true},  {382, 20, 3, true}, {382, 20, 1, false},
        {449, 20, 1, false}, {400, 25, 1, false}, {400, 24, 1, true}, {383, 20, 1, true},
        {350, 18, 1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << s.x << ", " << s.y << ") buttons " << s.buttons);
        click(s.x, s.y, s.buttons);
        EXPECT_TRUE(cursor_is(s.eraser_after ? eraser_cursor() : brush_cursor()));
    }
}

TEST_F(MainLoop, NewPromptAskedAndCancelled) {
    click(button_point("Eraser"));
    click(button_point("New"));
    EXPECT_TRUE(test::text_drawn(test::editor_font(), "Press [Y] for new", 10, 355, 31, 126));
    EXPECT_FALSE(cursor_view().visible);
    sim::key(Key::N);
    test::settle();
    EXPECT_TRUE(test::region_is(10, 355, kPromptX2, kPromptY2, 126));
    EXPECT_TRUE(cursor_is(eraser_cursor()));

    // Bounds of the New button: x 66..122 react, 65 and 123 do not.
    click(65, 20);
    EXPECT_FALSE(prompt_shown());
    click(123, 20);
    EXPECT_FALSE(prompt_shown());
    click(122, 20);
    EXPECT_TRUE(prompt_shown());
    sim::key(Key::Escape);
    test::settle();
}

TEST_F(MainLoop, NewConfirmedStartsAFreshPictureWithTheBrush) {
    click(button_point("Eraser"));
    sim::key(Key::N, kModCtrl);
    test::settle();
    sim::key(Key::Y);
    test::settle();
    EXPECT_TRUE(test::region_is(10, 355, kPromptX2, kPromptY2, 126));
    EXPECT_TRUE(cursor_is(brush_cursor()));
    EXPECT_TRUE(sim::running());
}

TEST_F(MainLoop, NewAndPreviewResetTheColours) {
    sim::type("==");
    sim::key(Key::Equals, kModAlt);
    test::settle();
    ASSERT_EQ(foreground_swatch(), 33);
    ASSERT_EQ(background_swatch(), 1);

    sim::key(Key::N, kModCtrl);
    test::settle();
    sim::key(Key::Y);
    test::settle();
    EXPECT_EQ(foreground_swatch(), 31);
    EXPECT_EQ(background_swatch(), 0);
    // The state follows the screen: the next step starts from 31 and 0.
    sim::type("=");
    sim::key(Key::Equals, kModAlt);
    test::settle();
    EXPECT_EQ(foreground_swatch(), 32);
    EXPECT_EQ(background_swatch(), 1);

    // The preview comes back with the defaults too.
    click(button_point("Eraser"));
    click(button_point("320 Res"));
    EXPECT_EQ(sim::mode(), VideoMode::Graphics320x200);
    test::settle(0.2);
    click(kOnThePreview);
    test::settle(1.0);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    EXPECT_TRUE(cursor_is(brush_cursor()));
    sim::type("=");
    EXPECT_EQ(foreground_swatch(), 32);
}

TEST_F(MainLoop, ColourKeys) {
    struct Case {
        Key key;
        unsigned mods;
        int foreground;
        int background;
    };
    const Case cases[] = {
        {Key::Equals, kModNone, 32, 0},
        {Key::Equals, kModShift, 33, 0}, // "+"
        {Key::Minus, kModNone, 32, 0},
        {Key::Minus, kModAlt, 32, 247},
        {Key::Equals, kModAlt, 32, 0},
        {Key::Minus, kModShift, 32, 0}, // "_"
        {Key::Minus, kModAlt | kModShift, 32, 247},
        {Key::Equals, kModAlt | kModShift, 32, 0},
    };
    for (const Case& c : cases) {
        sim::key(c.key, c.mods);
        test::settle();
        EXPECT_EQ(foreground_swatch(), c.foreground);
        EXPECT_EQ(background_swatch(), c.background);
    }
}

TEST_F(MainLoop, EyeDropperPickOnAButtonAlsoRunsTheButton) {
    struct Case {
        const char* name;
        Key key;
    };
    for (const Case c : {Case{"F2", Key::F2}, Case{"1", Key::Digit1}}) {
        SCOPED_TRACE(c.name);
        test::start_editor();
        sim::key(c.key);
        test::settle(0.3);
        ASSERT_TRUE(cursor_is(idrop_cursor()));
        // On the Eraser button, on the menu bar's colour: the pick takes 34
        // and the same pass then finds the click on the Eraser button.
        click(button_point("Eraser"));
        EXPECT_EQ(foreground_swatch(), 34);
        EXPECT_TRUE(cursor_is(eraser_cursor()));
    }
    // The Idrop button's own region: x 252..314.
    test::start_editor();
    click(251, 20);
    EXPECT_TRUE(cursor_is(brush_cursor()));
    click(314, 20);
    test::settle(0.3);
    EXPECT_TRUE(cursor_is(idrop_cursor()));
}

TEST_F(MainLoop, LoadAndSaveButtonsAndKeys) {
    const std::string save_prompt = "[Save] Please enter file name :";
    const std::string load_offer = "Press [Y] to save current picture";
    struct Case {
        const char* name;
        int x; // 0: the key instead of a click
        Key key;
        const std::string* prompt; // nullptr: nothing happens
    };
    const Case cases[] = {
        {"Load at 128", 128, Key::None, &load_offer},
        {"Load at 184", 184, Key::None, &load_offer},
        {"left of Load", 127, Key::None, nullptr},
        {"Save at 190", 190, Key::None, &save_prompt},
        {"Save at 246", 246, Key::None, &save_prompt},
        {"right of Save", 247, Key::None, nullptr},
        {"Ctrl+L", 0, Key::L, &load_offer},
        {"Ctrl+S", 0, Key::S, &save_prompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> before = sim::screen();
        if (c.x != 0) {
            click(c.x, 20);
        } else {
            sim::key(c.key, kModCtrl);
            test::settle();
        }
        if (c.prompt == nullptr) {
            EXPECT_EQ(sim::screen(), before);
            continue;
        }
        EXPECT_TRUE(test::text_drawn(test::editor_font(), *c.prompt, 10, 355, 43, 126));
        // Esc leaves the offer for the name prompt, and the name prompt.
        sim::key(Key::Escape);
        test::settle();
        if (c.prompt == &load_offer) {
            sim::key(Key::Escape);
            test::settle();
        }
        EXPECT_TRUE(cursor_view().visible);
        ASSERT_TRUE(sim::running());
    }
}

TEST_F(MainLoop, PreviewButtonBounds) {
    struct Case {
        int x;
        int buttons;
        bool previews;
    };
    const Case cases[] = {{453, 1, false}, {454, 1, true},  {518, 1, true},
                          {519, 1, false}, {480, 2, false}, {480, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " buttons " << c.buttons);
        click(c.x, 20, c.buttons);
        EXPECT_EQ(sim::mode() == VideoMode::Graphics320x200, c.previews);
        if (c.previews) {
            click(100, 100);
            test::settle(1.0);
        }
        ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    }
}

// The menu buttons as the screen shows them: for each outline drawn on the
// menu bar, the label drawn inside it.
struct DrawnButton {
    std::string_view label;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

constexpr int kOutlineColour = 54;
constexpr int kLabelColour = 31;
constexpr int kMenuBarColour = 34;
constexpr int kMenuBarBottom = 28;

std::vector<DrawnButton> drawn_buttons(const std::vector<std::string_view>& labels) {
    const std::vector<std::uint8_t> screen = sim::screen();
    auto outline_at = [&](int x, int y) {
        return screen[static_cast<std::size_t>(y * 640 + x)] == kOutlineColour;
    };
    std::vector<bool> seen(640 * (kMenuBarBottom + 1), false);
    std::vector<DrawnButton> buttons;
    for (int y = 0; y <= kMenuBarBottom; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (!outline_at(x, y) || seen[static_cast<std::size_t>(y * 640 + x)]) {
                continue;
            }
            // One outline: the bounds of the connected pixels of its colour.
            DrawnButton button{{}, x, y, x, y};
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[static_cast<std::size_t>(y * 640 + x)] = true;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                button.x1 = std::min(button.x1, px);
                button.x2 = std::max(button.x2, px);
                button.y1 = std::min(button.y1, py);
                button.y2 = std::max(button.y2, py);
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    if (nx >= 0 && nx < 640 && ny >= 0 && ny <= kMenuBarBottom &&
                        outline_at(nx, ny) && !seen[static_cast<std::size_t>(ny * 640 + nx)]) {
                        seen[static_cast<std::size_t>(ny * 640 + nx)] = true;
                        todo.emplace_back(nx, ny);
                    }
                }
            }
            for (const std::string_view label : labels) {
                for (int ly = button.y1; ly <= button.y2 && button.label.empty(); ++ly) {
                    for (int lx = button.x1; lx <= button.x2 && button.label.empty(); ++lx) {
                        if (!test::text_difference(screen, test::editor_font(), label, lx, ly,
                                                   kLabelColour, kMenuBarColour)) {
                            button.label = label;
                        }
                    }
                }
            }
            buttons.push_back(button);
        }
    }
    return buttons;
}

// The regions of the trigger table against the screen as drawn: a left
// click anywhere on a button's outline or inside it sets off that button's
// row and no other, and no row reacts next to it; the zoom box reacts over
// its black inside, the palette over the strip but its last column and
// top row. Checked at every pixel of the screen for each button value.
TEST_F(MainLoop, TriggerRegionsAreWhatTheScreenShows) {
    const std::string_view rows[] = {"Exit", "Help",  "Idrop",  "Load",   "Save",
                                     "New",  "Brush", "Eraser", "320 Res"};
    std::vector<std::string_view> labels(std::begin(rows), std::end(rows));
    const std::vector<DrawnButton> buttons = drawn_buttons(labels);
    ASSERT_EQ(buttons.size(), std::size(rows));
    std::vector<std::string_view> row_at(640 * 480);
    for (const DrawnButton& b : buttons) {
        SCOPED_TRACE(::testing::Message() << "outline (" << b.x1 << ", " << b.y1 << ")-(" << b.x2
                                          << ", " << b.y2 << ")");
        const auto* it = std::find(std::begin(rows), std::end(rows), b.label);
        ASSERT_NE(it, std::end(rows)) << "no label drawn inside";
        // Exit also takes the column left of its outline.
        const int x1 = b.label == "Exit" ? b.x1 - 1 : b.x1;
        for (int y = b.y1; y <= b.y2; ++y) {
            for (int x = x1; x <= b.x2; ++x) {
                row_at[static_cast<std::size_t>(y * 640 + x)] = *it;
            }
        }
    }

    const std::vector<std::uint8_t> screen = sim::screen();
    auto zoom_inside = [&](int x, int y) {
        // The black inside of the zoom box, bounded by its outline.
        return x >= 50 && x <= 449 && y >= 50 && y <= 349;
    };
    auto palette = [](int x, int y) { return x >= 50 && x <= 544 && y >= 30 && y <= 45; };
    for (int i = 49; i <= 450; ++i) {
        const int ring[][2] = {{i, 49}, {i, 350}, {49, std::min(i, 350)}, {450, std::min(i, 350)}};
        for (const auto& p : ring) {
            ASSERT_EQ(screen[static_cast<std::size_t>(p[1] * 640 + p[0])], 35)
                << "zoom box outline at (" << p[0] << ", " << p[1] << ")";
        }
    }

    for (const int buttons_held : {1, 2, 3, 4}) {
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                std::vector<std::string_view> want;
                const std::string_view menu_row = row_at[static_cast<std::size_t>(y * 640 + x)];
                if (buttons_held == 1 && !menu_row.empty()) {
                    want.push_back(menu_row);
                }
                if (zoom_inside(x, y) && buttons_held <= 2) {
                    ASSERT_EQ(screen[static_cast<std::size_t>(y * 640 + x)], 0);
                    want.push_back(buttons_held == 1 ? "zoom box, left" : "zoom box, right");
                }
                if (palette(x, y) && buttons_held <= 2) {
                    want.push_back(buttons_held == 1 ? "palette, left" : "palette, right");
                }
                std::vector<std::string_view> got = trigger_rows_at(x, y, buttons_held);
                // The table's order is not what this checks.
                std::sort(want.begin(), want.end());
                std::sort(got.begin(), got.end());
                if (got != want && wrong++ == 0) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") with buttons " << buttons_held
                                  << " sets off rows " << ::testing::PrintToString(got) << ", not "
                                  << ::testing::PrintToString(want);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "buttons " << buttons_held;
    }
}

TEST_F(MainLoop, ZoomBoxAndPaletteRegions) {
    // Zoom box: x 50..449 and y 50..349 react; a click just outside would
    // otherwise paint an edge cell.
    click(49, 100);
    EXPECT_EQ(sim::pixel(500, 62), 0);
    click(100, 49);
    EXPECT_EQ(sim::pixel(512, 50), 0);
    click(450, 349);
    EXPECT_EQ(sim::pixel(450, 349), 35);
    click(50, 50);
    EXPECT_EQ(sim::pixel(500, 50), 31);
    click(449, 349);
    EXPECT_EQ(sim::pixel(599, 124), 31);
    click(200, 200, 3);
    EXPECT_EQ(sim::pixel(537, 87), 0);

    // Palette: x 50..544 and y 30..45; the strip's last column and top row
    // are left out.
    struct Case {
        int x;
        int y;
        int buttons;
        int foreground;
        int background;
    };
    const Case cases[] = {
        {52, 37, 1, 1, 0},    {545, 37, 1, 1, 0},   {544, 37, 1, 247, 0}, {60, 29, 1, 247, 0},
        {60, 30, 1, 5, 0},    {70, 45, 1, 10, 0},   {80, 46, 1, 10, 0},   {90, 37, 2, 10, 20},
        {100, 37, 3, 10, 20}, {100, 37, 4, 10, 20}, {49, 37, 1, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.x << ", " << c.y << ") buttons " << c.buttons);
        click(c.x, c.y, c.buttons);
        EXPECT_EQ(foreground_swatch(), c.foreground);
        EXPECT_EQ(background_swatch(), c.background);
    }
}

// Press and release in one poll, as a tap or a synthetic click arrives.
void one_poll_click(int x, int y, int bit) {
    sim::move(x, y);
    sim::press(bit);
    sim::release(bit);
    test::settle(0.3);
}

// With a button held, the pointer's way across the palette strip, through
// many colours, and down into the zoom box to (300, 300), reported in
// jumps as a window system does.
constexpr int kSweepEndX = 300;
constexpr int kSweepEndY = 300;
void sweep_across_palette_and_zoom_box() {
    for (int x = 60; x <= 540; x += 40) {
        sim::move(x, 37);
        sim::run_for(0.01);
    }
    for (int step = 1; step <= 8; ++step) {
        sim::move(540 - step * (540 - kSweepEndX) / 8, 37 + step * (kSweepEndY - 37) / 8);
        sim::run_for(0.01);
    }
    test::settle(0.2);
}

// The mouse around the modal actions: what a modal action leaves unread
// never reaches the passes after it, and a click whose press and release
// come in one poll is one click wherever a modal action reads it.
class ModalMouse : public MainLoop {};

// A button pressed before a modal action and held on while the pointer
// crosses the palette strip and the zoom box: none of that way reaches the
// editor after the action. Where the button is still held when the action
// returns, it counts as held where the pointer is then (its cell is
// painted, once), with nothing behind it.
TEST_F(ModalMouse, ANoHeldButtonReplaysItsWayAfterTheAction) {
    struct Case {
        const char* action;
        std::function<void()> start; // leaves the left button held
        std::function<void()> end;   // ends the action; the left button may be let go
        const char* prompt;          // what it shows in the prompt row, if anything
        int prompt_colour;
        bool paints_when_done; // the button still held when it returns paints
        int foreground;
    };
    const test::Point idrop = button_point("Idrop");
    const int idrop_face = sim::pixel(idrop.x, idrop.y);
    const auto press_at = [](test::Point point) {
        return [point] {
            test::move_to(point);
            sim::press(1);
            test::settle(0.3);
        };
    };
    const auto answer = [](Key key) {
        return [key] {
            sim::key(key);
            test::settle(0.1);
        };
    };
    const Case cases[] = {
        {"quit prompt", press_at(button_point("Exit")), answer(Key::N), "Press [Y] to Quit", 31,
         true, 31},
        {"new prompt", press_at(button_point("New")), answer(Key::N), "Press [Y] for new", 31, true,
         31},
        {"Save's name field", press_at(button_point("Save")), answer(Key::Escape),
         "[Save] Please enter file name :", 43, true, 31},
        {"Load's name field",
         [&] {
             press_at(button_point("Load"))();
             answer(Key::N)(); // the offer to save first
         },
         answer(Key::Escape), "[Load] Please enter file name :", 43, true, 31},
        {"help", press_at(button_point("Help")),
         [] {
             // Only the right button alone closes it; its closing click is
             // waited out.
             sim::release(1);
             sim::run_for(0.3);
             sim::press(2);
             sim::run_for(0.1);
             sim::release(2);
             test::settle(0.3);
         },
         "Help", 43, false, 31},
        {"eye-dropper",
         [idrop] {
             // Held on the Idrop button past its wait: the pick is there.
             test::move_to(idrop);
             sim::press(1);
             test::settle(0.3);
         },
         [] {}, nullptr, 0, false, idrop_face},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        test::start_editor();
        c.start();
        sweep_across_palette_and_zoom_box();
        c.end();
        test::settle(0.2);
        sim::release(1);
        test::settle(0.2);
        ASSERT_TRUE(sim::running());
        if (c.prompt != nullptr) {
            EXPECT_FALSE(test::text_drawn(test::editor_font(), c.prompt, 10,
                                          c.prompt == std::string("Help") ? 330 : 355,
                                          c.prompt_colour, 126))
                << "it came back";
        }
        EXPECT_FALSE(help_open());
        EXPECT_EQ(foreground_swatch(), c.foreground);
        EXPECT_EQ(background_swatch(), 0);
        const int cell_x1 = kSweepEndX - (kSweepEndX - 50) % 4;
        const int cell_y1 = kSweepEndY - (kSweepEndY - 50) % 4;
        const int painted = 7500 - test::count_colour(500, 50, 599, 124, 0);
        if (c.paints_when_done) {
            EXPECT_EQ(painted, 1);
            EXPECT_TRUE(test::region_is(cell_x1, cell_y1, cell_x1 + 3, cell_y1 + 3, 31));
            EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300 - 16);
        } else {
            EXPECT_EQ(painted, 0);
            EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);
        }
    }
}

// The preview: its ending click, held on while the pointer crosses the
// palette strip and the zoom box of the editor it hands back to, is the
// preview's own.
TEST_F(ModalMouse, ThePreviewsEndingClickHeldOnPaintsAndPicksNothing) {
    test::click_at(button_point("320 Res"));
    test::settle(0.5);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    test::move_to(kOnThePreview);
    sim::press(1);
    test::settle(1.0);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    sweep_across_palette_and_zoom_box();
    sim::release(1);
    test::settle(0.2);
    EXPECT_EQ(foreground_swatch(), 31);
    EXPECT_EQ(background_swatch(), 0);
    EXPECT_EQ(test::count_colour(500, 50, 599, 124, 0), 7500);
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);
    EXPECT_EQ(sim::mode(), VideoMode::Graphics640x480);
}

// Press and release in one poll at each place a modal action reads the
// mouse: each acts exactly once.
TEST_F(ModalMouse, AClickInOnePollActsOnceInsideModalActions) {
    // The help's arrows, up at x 540 and down at x 560 (y 340), scroll by
    // exactly one entry a click.
    sim::key(Key::F1);
    test::settle(0.3);
    ASSERT_TRUE(help_open());
    ASSERT_EQ(test::shown_help_top(test::editor_font()), 1);
    struct Scroll {
        int x;
        int top_after;
    };
    for (const Scroll s : {Scroll{560, 2}, Scroll{560, 3}, Scroll{540, 2}, Scroll{560, 3},
                           Scroll{540, 2}, Scroll{540, 1}}) {
        SCOPED_TRACE(::testing::Message() << "arrow at x " << s.x);
        one_poll_click(s.x, 340, 1);
        EXPECT_EQ(test::shown_help_top(test::editor_font()), s.top_after);
    }
    // The right button closes it, once: it is not opened again, and no
    // cell is painted under the pointer.
    one_poll_click(300, 300, 2);
    EXPECT_FALSE(help_open());
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);

    // The preview ends on the click and hands back an editor that paints
    // nothing where the pointer now stands.
    test::click_at(button_point("320 Res"));
    test::settle(0.5);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    one_poll_click(160, 100, 1);
    test::settle(1.0);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);

    // The eye-dropper takes the colour under the click, left or right, and
    // the click is used up: held nowhere, it paints nothing afterwards.
    struct Pick {
        test::Point at;
        int bit;
        int foreground;
        int background;
    };
    for (const Pick p :
         {Pick{test::palette_point(5), 1, 5, 0}, Pick{test::palette_point(35), 2, 5, 35},
          Pick{test::cell_point(37, 37), 1, 0, 35}}) {
        SCOPED_TRACE(::testing::Message() << "pick at " << p.at.x << ", " << p.at.y);
        sim::key(Key::F2);
        test::settle(0.3);
        ASSERT_TRUE(cursor_is(idrop_cursor()));
        one_poll_click(p.at.x, p.at.y, p.bit);
        EXPECT_EQ(foreground_swatch(), p.foreground);
        EXPECT_EQ(background_swatch(), p.background);
        EXPECT_TRUE(cursor_is(brush_cursor()));
    }
    EXPECT_EQ(test::count_colour(50, 50, 449, 349, 0), 400 * 300);
}

} // namespace
} // namespace pixmora
