// The zoom box's cell grid: Ctrl+G asks the window for lines between the
// zoom cells or takes them away, the screen itself never changes, and the
// choice is remembered in the settings file for the next run.
#include "canvas/layout.h"
#include "files/settings.h"
#include "platform/keyboard_host.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

const CellGrid kZoomGrid{ScreenLayout::zoom_cells, ScreenLayout::zoom_cell_size,
                         ScreenLayout::zoom_cell_size};

// A point of the text space below the zoom box, and anywhere on the
// preview's screen.
constexpr test::Point kTextSpace{300, 420};
constexpr test::Point kOnThePreview{100, 100};

void ctrl_g() {
    sim::key(Key::G, kModCtrl);
    test::settle();
}

// A fresh editor with its settings in config_home, as a new run finds
// them.
class CellGridTest : public ::testing::Test {
  protected:
    void start_run() {
        test::start_editor();
        ASSERT_TRUE(sim::running());
    }
    std::string settings_file() const {
        return test::read_file(config_home_ / "pixmora" / "settings");
    }

    test::ScratchFolder folder_;
    fs::path config_home_ = folder_.path() / "config";
    test::ScopedEnv config_env_{"XDG_CONFIG_HOME", config_home_.string()};
};

TEST_F(CellGridTest, CtrlGTogglesTheGridAndTheNextRunKeepsIt) {
    start_run();
    // Off by default, and no file until the grid is toggled.
    EXPECT_EQ(sim::cell_grid(), CellGrid{});
    EXPECT_FALSE(fs::exists(config_home_));
    const std::vector<std::uint8_t> screen = sim::screen();

    ctrl_g();
    EXPECT_EQ(sim::cell_grid(), kZoomGrid);
    EXPECT_EQ(sim::screen(), screen);
    EXPECT_EQ(settings_file(), "# PIXMORA settings, written by the editor\ncell-grid = on\n");

    // A new run starts with the grid; Ctrl+G takes it away and the run
    // after that starts without.
    start_run();
    EXPECT_EQ(sim::cell_grid(), kZoomGrid);
    ctrl_g();
    EXPECT_EQ(sim::cell_grid(), CellGrid{});
    EXPECT_EQ(settings_file(), "# PIXMORA settings, written by the editor\ncell-grid = off\n");
    start_run();
    EXPECT_EQ(sim::cell_grid(), CellGrid{});
}

TEST_F(CellGridTest, GridLastsTheRunWhenTheFolderCannotBeWritten) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"a file where the config folder would be",
         [&] { test::write_file(config_home_, "not a folder"); }},
        {"a file where pixmora's folder would be",
         [&] {
             fs::create_directories(config_home_);
             test::write_file(config_home_ / "pixmora", "not a folder");
         }},
        {"a folder where the settings file would be",
         [&] { fs::create_directories(config_home_ / "pixmora" / "settings"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config_home_);
        c.prepare();
        start_run();
        ctrl_g();
        ASSERT_TRUE(sim::running());
        EXPECT_EQ(sim::cell_grid(), kZoomGrid);
        EXPECT_EQ(sim::stderr_text(), "");
        ctrl_g();
        EXPECT_EQ(sim::cell_grid(), CellGrid{});
        ctrl_g();
        start_run();
        EXPECT_EQ(sim::cell_grid(), CellGrid{});
    }
}

TEST_F(CellGridTest, CtrlGDoesNothingWhereOthersHaveTheKeyboard) {
    start_run();
    const int asked = sim::cell_grid_calls();

    // The name field of a save: the key is no character of a name.
    sim::key(Key::S, kModCtrl);
    test::settle();
    ctrl_g();
    sim::type("A.PIC\r");
    test::settle(0.5);
    EXPECT_TRUE(fs::exists("A.PIC"));

    // The help, open while the key is pressed.
    sim::key(Key::F1);
    test::settle(0.3);
    ctrl_g();
    test::move_to(kTextSpace);
    test::settle(0.2);
    test::click_at(kTextSpace, 2);
    test::settle(0.3);

    // The preview.
    test::click_at(test::button_point("320 Res"));
    ASSERT_EQ(sim::mode(), VideoMode::Graphics320x200);
    ctrl_g();
    test::settle(0.2);
    test::click_at(kOnThePreview);
    test::settle(1.0);
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);

    // The answer to the quit and the new prompt.
    test::click_at(test::button_point("Exit"));
    ctrl_g();
    sim::key(Key::N, kModCtrl);
    test::settle();
    ctrl_g();
    ASSERT_TRUE(sim::running());
    EXPECT_EQ(sim::cell_grid_calls(), asked);
    EXPECT_EQ(sim::cell_grid(), CellGrid{});
    EXPECT_FALSE(fs::exists(config_home_));

    // And in the editor it works.
    ctrl_g();
    EXPECT_EQ(sim::cell_grid(), kZoomGrid);
}

} // namespace
} // namespace pixmora
