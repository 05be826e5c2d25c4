// The real window on the X display the tests run under (Xvfb in CI).
#include "hosts/draw/view.h"
#include "hosts/sdl/sdl_host.h"
#include "platform/host.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/palette.h"
#include "platform/test_seam.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>

namespace pixmora::sdl {
namespace {

// Opens the real host for each test and closes it afterwards, so no window or mode is carried from
// one test to the next.
class SdlWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            // Skips the test body, but TearDown() still runs, so close_host() is also called when
            // open_host() was not.
            GTEST_SKIP() << "needs an X display";
        }
        ASSERT_TRUE(open_host());
        ASSERT_NE(host_window(), nullptr);
    }
    void TearDown() override { close_host(); }

    // Reads one pixel of the window surface as 8-bit red, green, blue.
    static Rgb shown(int x, int y) {
        // Fetched again on each call, since SDL invalidates the window surface when the window is
        // resized.
        SDL_Surface* s = SDL_GetWindowSurface(host_window());
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        Uint32 pixel = 0;
        // The display decides the pixel format, so the bytes are copied by its pixel size and
        // SDL_GetRGB turns them into 8-bit channels.
        std::memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        Rgb c;
        SDL_GetRGB(pixel, s->format, &c.r, &c.g, &c.b);
        return c;
    }
};

TEST_F(SdlWindow, OpensTitledAtTheLargestScaleThatFitsTheDesktop) {
    EXPECT_TRUE(host::display_available());
    EXPECT_EQ(std::string(SDL_GetWindowTitle(host_window())), "PIXMORA");
    // SDL can fall back to a driver that shows nothing, and the other checks might pass there too.
    EXPECT_EQ(std::string(SDL_GetCurrentVideoDriver()), "x11");
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const int scale = draw::window_scale_for_desktop(usable.w, usable.h);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(host_window(), &w, &h);
    EXPECT_EQ(w, 640 * scale);
    EXPECT_EQ(h, 480 * scale);
    // SDL_QUERY asks for the state without changing it. The system pointer has to be hidden over
    // the window.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(host::video_memory_kb(), 1024);
    EXPECT_TRUE(host::mouse_driver_present());
}

TEST_F(SdlWindow, PresentShowsTheScreenScaledInTheWindow) {
    ASSERT_EQ(detect_svga(), 1);
    ASSERT_TRUE(set_mode_640x480());
    fill_screen(126);
    // Colour 40 from (100, 50) to (103, 53) with both corners included: the checks below find it
    // at (103, 53) and the background at (104, 53).
    fill_box(kDrawReplace, 40, 100, 50, 103, 53);
    present_now();
    int w = 0;
    int h = 0;
    // Uses the size the window really has, which depends on the desktop, so the test holds at
    // whatever scale was opened.
    SDL_GetWindowSize(host_window(), &w, &h);
    const draw::View view = draw::view_for_window(w, h);
    const auto expect_colour = [&](int mx, int my, int colour) {
        // Looks at the four corners of the block that one mode pixel becomes, which catches a
        // wrong scale or an offset that is one out. At scale 1 the four are the same pixel.
        for (const int dy : {0, view.scale - 1}) {
            for (const int dx : {0, view.scale - 1}) {
                const Rgb got =
                    shown(view.x0 + mx * view.scale + dx, view.y0 + my * view.scale + dy);
                const Rgb want = vga_palette()[colour];
                EXPECT_EQ(got.r, want.r) << mx << "," << my;
                EXPECT_EQ(got.g, want.g) << mx << "," << my;
                EXPECT_EQ(got.b, want.b) << mx << "," << my;
            }
        }
    };
    expect_colour(0, 0, 126);
    expect_colour(100, 50, 40);
    expect_colour(103, 53, 40);
    expect_colour(104, 53, 126);
    expect_colour(639, 479, 126);
}

TEST_F(SdlWindow, AWindowOfAnotherShapeIsBlackAroundTheScreen) {
    ASSERT_EQ(detect_svga(), 1);
    ASSERT_TRUE(set_mode_640x480());
    // At 1000x600 the scale is 1 and the picture starts at (180, 60), so there are bars on four
    // sides.
    SDL_SetWindowSize(host_window(), 1000, 600);
    // The new size arrives as events; each mode switch redraws it all.
    for (int i = 0; i < 20; ++i) {
        // Handles events for up to about 0.4 seconds in total, so that the host learns of the new
        // size before the first mode switch.
        host::wait_for_input(0.02);
    }
    for (const bool low_resolution : {true, false}) {
        // Whatever the window held before, a mode switch leaves the bars black.
        SDL_Surface* before = SDL_GetWindowSurface(host_window());
        // White stands for old contents. Without it, bars that were black already would hide a
        // mode switch that does not clear them.
        SDL_FillRect(before, nullptr, SDL_MapRGB(before->format, 255, 255, 255));
        ASSERT_TRUE(low_resolution ? set_mode_320x200() : set_mode_640x480());
        fill_screen(126);
        present_now();
        const SDL_Surface* s = SDL_GetWindowSurface(host_window());
        ASSERT_EQ(s->w, 1000);
        ASSERT_EQ(s->h, 600);
        const draw::View view = draw::view_for_window(s->w, s->h);
        // With no bar at the left, the point at x0 - 1 would lie outside the surface.
        ASSERT_GT(view.x0, 0);
        const Rgb want = vga_palette()[126];
        // The points just outside the picture, 179 and 820 across, have to be black, and those
        // just inside, 180 and 819, have to show the screen. Both modes fill the same 640x480
        // area, so the points serve for both.
        for (const auto& [x, y, screen] :
             {std::tuple{0, 0, false}, std::tuple{view.x0 - 1, 300, false},
              std::tuple{view.x0 + 640 * view.scale, 599, false}, std::tuple{999, 300, false},
              std::tuple{view.x0, 300, true},
              std::tuple{view.x0 + 640 * view.scale - 1, view.y0, true}}) {
            const Rgb got = shown(x, y);
            const Rgb expected = screen ? want : Rgb{0, 0, 0};
            EXPECT_EQ(got.r, expected.r) << x << "," << y << " low " << low_resolution;
            EXPECT_EQ(got.g, expected.g) << x << "," << y << " low " << low_resolution;
            EXPECT_EQ(got.b, expected.b) << x << "," << y << " low " << low_resolution;
        }
    }
}

TEST_F(SdlWindow, WarpedPointerComesBackAsTheSamePosition) {
    ASSERT_EQ(detect_svga(), 1);
    ASSERT_TRUE(set_mode_640x480());
    mouse_enter();
    present_now();
    // Windows of tests running alongside may lie over this one.
    // The X server answers late on a busy machine: each wait below lasts
    // until what it waits for comes, for up to ten seconds.
    constexpr Uint64 kPatience_ms = 10000;
    const Uint64 focus_deadline_ms = SDL_GetTicks64() + kPatience_ms;
    // Raises the window and moves the pointer into it until SDL reports that the pointer is there.
    // The changing x makes successive warps go to different places.
    for (int i = 0; (SDL_GetWindowFlags(host_window()) & SDL_WINDOW_MOUSE_FOCUS) == 0 &&
                    SDL_GetTicks64() < focus_deadline_ms;
         ++i) {
        SDL_RaiseWindow(host_window());
        SDL_WarpMouseInWindow(host_window(), 10 + i % 50, 10);
        host::wait_for_input(0.01);
    }
    ASSERT_NE(SDL_GetWindowFlags(host_window()) & SDL_WINDOW_MOUSE_FOCUS, 0u);
    for (const auto& [x, y] : {std::pair{123, 456}, std::pair{0, 0}, std::pair{639, 479}}) {
        host::warp_pointer(x, y);
        // Puts the position somewhere that none of the three targets uses. Coming after the warp,
        // it also overwrites a position that warp_pointer() might have set directly, so just the
        // motion reported by the window system can bring the target back.
        mouse_host_motion(320, 240);
        const Uint64 deadline_ms = SDL_GetTicks64() + kPatience_ms;
        while (SDL_GetTicks64() < deadline_ms) {
            host::wait_for_input(0.01);
            int mx = -1;
            int my = -1;
            mouse_position(mx, my);
            if (mx == x && my == y) {
                break;
            }
        }
        int mx = -1;
        int my = -1;
        // Read again after the loop, so that a wait that ran out fails below with the position it
        // got stuck at.
        mouse_position(mx, my);
        EXPECT_EQ(mx, x);
        EXPECT_EQ(my, y);
    }
}

// Stands outside the fixture, because the environment has to be changed before the host is opened.
TEST(SdlDisplay, NoDisplayIsReportedOnceAndLeavesNoCard) {
    const char* display = std::getenv("DISPLAY");
    // Copied, since the text getenv() returns may not outlive the unsetenv() below.
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    testing::internal::CaptureStderr();
    // The results are kept and checked at the end, after DISPLAY is put back, so a failed check
    // cannot leave later tests without their display.
    const bool opened = open_host();
    const std::string said = testing::internal::GetCapturedStderr();
    close_host();
    // A display that cannot be reached leaves SDL with its invisible
    // driver, which nobody asked for.
    setenv("DISPLAY", ":12345", 1);
    testing::internal::CaptureStderr();
    const bool unreachable = open_host();
    const std::string said_unreachable = testing::internal::GetCapturedStderr();
    close_host();
    unsetenv("DISPLAY");
    // Asked for by name, the invisible driver is taken as a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const bool offscreen = open_host();
    close_host();
    unsetenv("SDL_VIDEODRIVER");
    if (!saved.empty()) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(said.find("pixmora: no display"), 0u) << said;
    // The first line break is also the last character, so the message is exactly one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_FALSE(unreachable);
    // The message has to name the driver SDL fell back to, which tells this case from having no
    // display set.
    EXPECT_NE(said_unreachable.find("pixmora: no display: only SDL's \"offscreen\""),
              std::string::npos)
        << said_unreachable;
    EXPECT_TRUE(offscreen);
}

} // namespace
} // namespace pixmora::sdl
