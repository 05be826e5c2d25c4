// Measures from outside how long a window takes to show something after a
// key: presses and releases the key through the XTEST extension, then
// reads one pixel of the window again and again until it has the given
// colour, and prints the milliseconds from the key to that frame.
//
//     pixmora-frame-watch WINDOW_ID KEYSYM X Y RRGGBB TIMEOUT_S
//     pixmora-frame-watch WINDOW_ID - X Y RRGGBB TIMEOUT_S   (no key)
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s WINDOW_ID KEYSYM|- X Y RRGGBB TIMEOUT_S\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const std::string key = argv[2];
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    const long want = std::strtol(argv[5], nullptr, 16);
    const auto timeout = std::chrono::duration<double>(std::atof(argv[6]));

    Clock::time_point start = Clock::now();
    if (key != "-") {
        int event_base = 0;
        int error_base = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
            std::fprintf(stderr, "no XTEST extension\n");
            return 2;
        }
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
        if (code == 0) {
            std::fprintf(stderr, "no key for %s\n", key.c_str());
            return 2;
        }
        // Timed from just before the key leaves, so the figure includes the
        // trip to the server.
        start = Clock::now();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XSync(display, False);
    }
    while (Clock::now() - start < timeout) {
        if (pixel_at(display, window, x, y) == want) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%.2f\n", ms);
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    XCloseDisplay(display);
    return 1;
}
