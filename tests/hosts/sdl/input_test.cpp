// Input as SDL delivers it, through the host's poll into the machine's
// keyboard queue and mouse, in the real window.
#include "hosts/draw/view.h"
#include "hosts/sdl/sdl_host.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/keyboard_host.h"
#include "platform/kit.h"
#include "platform/palette.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/reset.h"
#include "platform/screen.h"

#include <SDL.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pixmora::sdl {
namespace {

struct CloseSeen {};

void throw_close_seen() {
    throw CloseSeen{};
}

class SdlInput : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display";
        }
        ASSERT_TRUE(open_host());
        kit_reset();
        keyboard_reset();
        ASSERT_EQ(detect_svga(), 1);
        // Off the screen, no pointer moved by tests running alongside can
        // send this window motion of its own.
        SDL_SetWindowPosition(host_window(), -20000, -20000);
        // Whatever the window system sent on its own is out of the way.
        host::wait_for_input(0.05);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        keyboard_reset();
    }
    void TearDown() override { close_host(); }

    static void key(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mods,
                    const char* text = nullptr) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(host_window());
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        event.key.keysym.mod = mods;
        SDL_PushEvent(&event);
        if (text != nullptr) {
            SDL_Event typed{};
            typed.type = SDL_TEXTINPUT;
            typed.text.windowID = event.key.windowID;
            std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
            SDL_PushEvent(&typed);
        }
    }

    static std::vector<std::string> queued_keys() {
        std::vector<std::string> keys;
        for (std::string k = poll_key(); !k.empty(); k = poll_key()) {
            keys.push_back(k);
        }
        return keys;
    }

    static void button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(host_window());
        event.button.button = which;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    static void motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(host_window());
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }

    // Whether the window surface shows mode pixel (x, y) of the 640x480
    // screen in the colour.
    static bool shows(int x, int y, int colour) {
        const draw::View v = view();
        SDL_Surface* s = SDL_GetWindowSurface(host_window());
        const int wx = v.x0 + x * v.scale;
        const int wy = v.y0 + y * v.scale;
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + wy * s->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + wx * s->format->BytesPerPixel, s->format->BytesPerPixel);
        Rgb got;
        SDL_GetRGB(pixel, s->format, &got.r, &got.g, &got.b);
        const Rgb want = vga_palette()[colour];
        return got.r == want.r && got.g == want.g && got.b == want.b;
    }

    static draw::View view() {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(host_window(), &w, &h);
        return draw::view_for_window(w, h);
    }
};

TEST_F(SdlInput, EveryKeyPressMakesOneEntry) {
    const std::string nul(1, '\0');
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Uint16 mods;
        const char* text;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a", {"a"}},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", {"A"}},
        {SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, "!", {"!"}},
        // Ctrl and Alt combinations come from the key alone, even when the
        // window system also reports the key's character.
        {SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL, "s", {"\x13"}},
        {SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, "q", {nul + "\x10"}},
        {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "q", {nul + "\x10"}},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT, "-", {nul + "\x82"}},
        // A character typed with AltGr is text.
        {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", {"@"}},
        {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, nullptr, {nul + ";"}},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr, {"\r"}},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, nullptr, {"\x1b"}},
        // Characters beyond ASCII arrive in code page 437.
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, "\xC3\xA9", {"\x82"}},
        // A modifier alone, and a key the machine does not know with no
        // character, make no entry.
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, nullptr, {}},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, nullptr, {}},
        // A key the machine does not know still types its character.
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, "<", {"<"}},
        // German AltGr+Z types an arrow that code page 437 keeps at 27: the
        // key press is one entry with no code, and its text is not Esc.
        {SDL_SCANCODE_Y, SDLK_z, KMOD_RALT, "\xE2\x86\x90", {std::string(kKeyWithoutCode)}},
        // A Cyrillic letter has no code page 437 form: the key's Latin
        // letter.
        {SDL_SCANCODE_Y, 0x43D, KMOD_NONE, "\xD0\xBD", {"y"}},
        // More than one character from one key: the rest follow as text.
        {SDL_SCANCODE_X, SDLK_x, KMOD_NONE, "xy", {"x", "y"}},
    };
    for (const Case& c : cases) {
        key(c.scancode, c.keycode, c.mods, c.text);
        host::poll(host::PollSource::Keyboard);
        EXPECT_EQ(queued_keys(), c.entries) << SDL_GetScancodeName(c.scancode) << " mods " << c.mods
                                            << " text " << (c.text != nullptr ? c.text : "none");
    }
}

// Shift held is what the last key event's modifiers say: down with a Shift
// key, up once its release comes, whatever other keys do meanwhile.
TEST_F(SdlInput, ShiftHeldFollowsTheShiftKeys) {
    const auto key_event = [](Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode,
                              Uint16 mods) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(host_window());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        event.key.keysym.mod = mods;
        SDL_PushEvent(&event);
        host::poll(host::PollSource::Keyboard);
    };
    struct Step {
        Uint32 type;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Uint16 mods;
        bool held;
    };
    const Step steps[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, true},
        {SDL_KEYDOWN, SDL_SCANCODE_U, SDLK_u, KMOD_LSHIFT, true},
        {SDL_KEYUP, SDL_SCANCODE_U, SDLK_u, KMOD_LSHIFT, true},
        {SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, false},
        {SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, true},
        {SDL_KEYUP, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_NONE, false},
    };
    EXPECT_FALSE(shift_held());
    for (const Step& step : steps) {
        key_event(step.type, step.scancode, step.keycode, step.mods);
        EXPECT_EQ(shift_held(), step.held) << "after scan code " << step.scancode;
    }
    queued_keys();
}

TEST_F(SdlInput, TextThatNoKeyPressBroughtIsTypedText) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = SDL_GetWindowID(host_window());
    std::strncpy(typed.text.text, "a\xC3\xA9\xC4\xB1\xE2\x82\xAC", sizeof typed.text.text - 1);
    SDL_PushEvent(&typed);
    host::poll(host::PollSource::Keyboard);
    EXPECT_EQ(queued_keys(),
              (std::vector<std::string>{"a", "\x82", "i", std::string(kKeyWithoutCode)}));
}

TEST_F(SdlInput, FullScreenKeysToggleAndNeverReachTheProgram) {
    const auto full = [] {
        return (SDL_GetWindowFlags(host_window()) & SDL_WINDOW_FULLSCREEN) != 0;
    };
    ASSERT_FALSE(full());
    key(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
    host::poll(host::PollSource::Keyboard);
    EXPECT_TRUE(full());
    key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, "\r");
    host::poll(host::PollSource::Keyboard);
    EXPECT_FALSE(full());
    EXPECT_TRUE(queued_keys().empty());
}

TEST_F(SdlInput, ButtonsAndPositionReachTheMouseInModePixels) {
    ASSERT_TRUE(set_mode_640x480());
    mouse_enter();
    const draw::View v = view();
    const int s = v.scale;
    motion(v.x0 + 100 * s, v.y0 + 200 * s);
    int x = 0;
    int y = 0;
    int buttons = 0;
    mouse_status(x, y, buttons);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(buttons, 0);
    // A click that starts and ends between two samples is still seen.
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, v.x0 + 50 * s, v.y0 + 60 * s);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, v.x0 + 50 * s, v.y0 + 60 * s);
    mouse_status(x, y, buttons);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(buttons, 2);
    mouse_status(x, y, buttons);
    EXPECT_EQ(buttons, 0);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, v.x0, v.y0);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, v.x0, v.y0);
    mouse_status(x, y, buttons);
    EXPECT_EQ(buttons, 1 + 4);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, v.x0, v.y0);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, v.x0, v.y0);
    mouse_status(x, y, buttons);
    EXPECT_EQ(buttons, 0);

    // The low-resolution mode: pixels twice as wide and 2.4 times as tall.
    ASSERT_TRUE(set_mode_320x200());
    mouse_enter();
    const draw::ModeMap low = draw::mode_map(VideoMode::Graphics320x200, v);
    motion(low.x.window_centre(160), low.y.window_centre(100));
    mouse_status(x, y, buttons);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 100);
    motion(-40, 100000);
    mouse_status(x, y, buttons);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 199);
}

// A press that comes with the pointer's move, to a program that idles or
// is at work: the move alone is not shown first, taking the present that
// what the program does with the press needs (it would show one refresh
// later). The press is read, the program paints, and its next poll shows
// both. In SDL's invisible window, where no real pointer moves.
TEST_F(SdlInput, AMoveAndThePressBehindItShowInOnePresent) {
    close_host();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = asked != nullptr ? asked : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const bool opened = open_host();
    if (saved.empty()) {
        unsetenv("SDL_VIDEODRIVER");
    } else {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    }
    ASSERT_TRUE(opened);
    ASSERT_TRUE(set_mode_640x480());
    mouse_enter();
    mouse_show();
    const draw::View v = view();
    const auto at = [&](int mode) { return mode * v.scale; };
    for (const bool idle : {true, false}) {
        SCOPED_TRACE(idle ? "idle" : "at work");
        const int colour = idle ? 40 : 50;
        motion(v.x0 + at(100), v.y0 + at(100));
        host::poll(host::PollSource::Mouse);
        present_now();
        // A refresh passes: a present is due at the next poll.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        int x = 0;
        int y = 0;
        int buttons = 0;
        if (idle) {
            // A loop that reads the mouse and the clock finds nothing for
            // long enough to wait for input (briefly, as it reads the clock).
            for (int i = 0; i < 300; ++i) {
                mouse_status(x, y, buttons);
                host::poll(host::PollSource::Clock);
            }
        }
        motion(v.x0 + at(300), v.y0 + at(200));
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, v.x0 + at(300), v.y0 + at(200));
        mouse_status(x, y, buttons);
        ASSERT_EQ(buttons, 1);
        ASSERT_EQ(x, 300);
        fill_box(kDrawReplace, colour, 10, 10, 20, 20);
        host::poll(host::PollSource::Keyboard);
        EXPECT_TRUE(shows(15, 15, colour));
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, v.x0 + at(300), v.y0 + at(200));
        mouse_status(x, y, buttons);
        ASSERT_EQ(buttons, 0);
    }
}

TEST_F(SdlInput, ClosingTheWindowAsksTheProgramOnceFromInsideAPoll) {
    register_for(Occasion::Close, throw_close_seen);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(host_window());
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    EXPECT_THROW(host::poll(host::PollSource::Mouse), CloseSeen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_NO_THROW(host::poll(host::PollSource::Mouse));
    unregister_for(Occasion::Close, throw_close_seen);
}

TEST_F(SdlInput, WaitForInputEndsAtAKey) {
    key(SDL_SCANCODE_B, SDLK_b, KMOD_NONE, "b");
    // A wait that ran its course would take the whole minute; half of it
    // leaves room for a busy machine.
    const Uint64 start = SDL_GetTicks64();
    host::wait_for_input(60.0);
    EXPECT_LT(SDL_GetTicks64() - start, 30000u);
    EXPECT_EQ(queued_keys(), std::vector<std::string>{"b"});
}

TEST_F(SdlInput, AnIdleEditorLoopSleepsUntilSomethingComes) {
    ASSERT_TRUE(set_mode_640x480());
    register_for(Occasion::Close, throw_close_seen);
    // Nothing comes for a second and a half but an ending signal.
    std::thread signaller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        kill(getpid(), SIGUSR2);
    });
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(
        for (;;) {
            host::poll(host::PollSource::Keyboard);
            host::poll(host::PollSource::Mouse);
        },
        CloseSeen);
    const double waited_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    signaller.join();
    unregister_for(Occasion::Close, throw_close_seen);
    process_reset();
    EXPECT_GE(waited_s, 1.4);
    // A wait that gave up every tenth of a second would have slept about
    // fifteen times; the window's first frames and the signal take a few.
    EXPECT_LE(after.ru_nvcsw - before.ru_nvcsw, 6) << "times the loop went to sleep";
}

} // namespace
} // namespace pixmora::sdl
