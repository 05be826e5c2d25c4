// Measures from outside how long a window takes to show something after a
// key or a click: sends it through the XTEST extension, then reads one
// pixel of the window again and again until it has the given colour, and
// prints the milliseconds from the input to that frame.
//
//     pixmora-frame-watch WINDOW_ID KEYSYM X Y RRGGBB TIMEOUT_S
//     pixmora-frame-watch WINDOW_ID - X Y RRGGBB TIMEOUT_S   (no key)
//     pixmora-frame-watch WINDOW_ID click CX CY X Y RRGGBB TIMEOUT_S
//     pixmora-frame-watch WINDOW_ID move-click CX CY X Y RRGGBB TIMEOUT_S
//     pixmora-frame-watch WINDOW_ID changes X Y COUNT TIMEOUT_S
//
// click: the pointer is put on window pixel (CX, CY) first and left there
// for a moment, so that its move is on the screen before the left button
// goes down; timed from the press. move-click: the move onto (CX, CY) and
// the press leave together, timed from the move. The button is let go once
// the pixel showed (or the time ran out). changes: no input; prints the
// milliseconds of each of the next COUNT changes of the pixel's colour,
// one a line, counted from the first (an animation's frames as shown).
//
// Exit status 0 when the colour showed, 1 when the time ran out, 2 on a
// usage or display error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long a click's pointer rests on its place before the press.
constexpr auto kSettle = std::chrono::milliseconds(100);

// The pixel as 0xRRGGBB, or -1 when it cannot be read.
long pixel_at(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return -1;
    }
    const unsigned long value = XGetPixel(image, 0, 0);
    const auto channel = [&](unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return (value >> shift) & 0xFF;
    };
    const long rgb =
        static_cast<long>((channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) |
                          channel(image->blue_mask));
    XDestroyImage(image);
    return rgb;
}

int ignore_errors(Display*, XErrorEvent*) {
    return 0;
}

bool have_xtest(Display* display) {
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "no XTEST extension\n");
        return false;
    }
    return true;
}

// Moves the pointer to a pixel of the window (XTEST moves it in screen
// coordinates).
void move_to(Display* display, Window window, int x, int y) {
    int screen_x = 0;
    int screen_y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &screen_x, &screen_y,
                          &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), screen_x, screen_y, CurrentTime);
}

// The times of the pixel's next count changes of colour, from the first.
int watch_changes(Display* display, Window window, int x, int y, int count,
                  std::chrono::duration<double> timeout) {
    const Clock::time_point start = Clock::now();
    long shown = pixel_at(display, window, x, y);
    Clock::time_point first{};
    for (int changes = 0; changes < count;) {
        if (Clock::now() - start > timeout) {
            return 1;
        }
        const long now_shown = pixel_at(display, window, x, y);
        const Clock::time_point at = Clock::now();
        if (now_shown != shown) {
            shown = now_shown;
            if (changes++ == 0) {
                first = at;
            }
            std::printf("%.3f\n", std::chrono::duration<double, std::milli>(at - first).count());
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string input = argc > 2 ? argv[2] : "";
    if (input == "changes" && argc == 7) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            std::fprintf(stderr, "no display\n");
            return 2;
        }
        XSetErrorHandler(ignore_errors);
        const int status = watch_changes(display, std::strtoul(argv[1], nullptr, 0),
                                         std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                         std::chrono::duration<double>(std::atof(argv[6])));
        XCloseDisplay(display);
        return status;
    }
    const bool clicking = input == "click" || input == "move-click";
    if (argc != (clicking ? 9 : 7)) {
        std::fprintf(stderr,
                     "usage: %s WINDOW_ID KEYSYM|- X Y RRGGBB TIMEOUT_S\n"
                     "       %s WINDOW_ID click|move-click CX CY X Y RRGGBB TIMEOUT_S\n"
                     "       %s WINDOW_ID changes X Y COUNT TIMEOUT_S\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int first = clicking ? 5 : 3;
    const int x = std::atoi(argv[first]);
    const int y = std::atoi(argv[first + 1]);
    const long want = std::strtol(argv[first + 2], nullptr, 16);
    const auto timeout = std::chrono::duration<double>(std::atof(argv[first + 3]));

    Clock::time_point start = Clock::now();
    if (clicking) {
        if (!have_xtest(display)) {
            return 2;
        }
        const int click_x = std::atoi(argv[3]);
        const int click_y = std::atoi(argv[4]);
        if (input == "click") {
            move_to(display, window, click_x, click_y);
            XSync(display, False);
            std::this_thread::sleep_for(kSettle);
            start = Clock::now();
        } else {
            start = Clock::now();
            move_to(display, window, click_x, click_y);
        }
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
    } else if (input != "-") {
        if (!have_xtest(display)) {
            return 2;
        }
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(input.c_str()));
        if (code == 0) {
            std::fprintf(stderr, "no key for %s\n", input.c_str());
            return 2;
        }
        // Timed from just before the key leaves, so the figure includes the
        // trip to the server.
        start = Clock::now();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }
    int status = 1;
    while (Clock::now() - start < timeout) {
        if (pixel_at(display, window, x, y) == want) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%.2f\n", ms);
            status = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (clicking) {
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return status;
}
