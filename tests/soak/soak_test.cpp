// A long run of the whole editor on the simulated machine, driven by
// random but valid input from a fixed seed: keys, moves, clicks and drags
// in every region, prompts answered, pictures saved and loaded under
// random names in a scratch folder. After every step the driver looks at
// the screen to tell which screen or prompt the program is in and chooses
// its next input from what a user could do there; whatever the program
// shows must be one of those. Every few steps, with the editor screen up
// and nothing open, it checks that the picture and the screen are whole,
// and it samples the resident memory, which must stay flat.
//
// PIXMORA_SOAK_EVENTS sets the number of input events (default 100000);
// PIXMORA_SOAK_SEED the seed.
#include "canvas/editor.h"
#include "canvas/layout.h"
#include "files/picture_codec.h"
#include "hosts/sim/sim.h"
#include "platform/disk.h"
#include "platform/keyboard_host.h"
#include "platform/kit_host.h"
#include "platform/rect.h"
#include "platform/resources.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"
#include "shell/shell.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace pixmora {
namespace {

namespace fs = std::filesystem;
using L = ScreenLayout;

constexpr long kDefaultEvents = 100'000;
constexpr unsigned kDefaultSeed = 20240611;
// Steps between two full checks of the editor screen.
constexpr long kCheckEverySteps = 40;
// Input events between two samples of the resident memory, and how many
// events run before the first sample counts.
constexpr long kMemoryEveryEvents = 2'000;
constexpr long kWarmUpEvents = 20'000;
constexpr long kMemoryGrowthLimit_bytes = 8L * 1024 * 1024;

// AddressSanitizer holds freed memory back for a while, so the resident
// size says nothing about leaks there (its leak checker does).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeShowsLeaks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentSizeShowsLeaks = false;
#else
constexpr bool kResidentSizeShowsLeaks = true;
#endif
#else
constexpr bool kResidentSizeShowsLeaks = true;
#endif

// Run time given to the program after each input event: enough for
// several passes of the main loop.
constexpr double kSettle_s = 0.002;

constexpr int kFontWidth = 8;
constexpr int kFontHeight = 14;

long env_number(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return std::strtol(text, nullptr, 10);
}

long resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long size_pages = 0;
    long resident_pages = 0;
    statm >> size_pages >> resident_pages;
    return resident_pages * ::sysconf(_SC_PAGESIZE);
}

// What the program is doing, as its screen shows it.
enum class Screen {
    Editor,
    Help,
    Eyedropper,
    Preview,
    QuitPrompt,
    NewPrompt,
    SaveOffer,
    SaveName,
    LoadName,
    Ended,
    Unknown,
};

const char* screen_name(Screen s) {
    switch (s) {
    case Screen::Editor:
        return "editor";
    case Screen::Help:
        return "help";
    case Screen::Eyedropper:
        return "eyedropper";
    case Screen::Preview:
        return "preview";
    case Screen::QuitPrompt:
        return "quit prompt";
    case Screen::NewPrompt:
        return "new prompt";
    case Screen::SaveOffer:
        return "save offer";
    case Screen::SaveName:
        return "save name";
    case Screen::LoadName:
        return "load name";
    case Screen::Ended:
        return "ended";
    case Screen::Unknown:
        break;
    }
    return "unknown";
}

// Where the main loop reacts, as the pointer can reach it (y 18 and more).
constexpr Rect kZoomBox{50, 50, 449, 349};
constexpr Rect kPaletteStrip{50, 30, 544, 45};
constexpr Rect kPointerRange{4, 18, 622, 477};
constexpr Rect kWholeScreen{0, 0, 639, 479};
constexpr Rect kUpArrow{530, 330, 549, 350};
constexpr Rect kDownArrow{551, 330, 570, 350};
constexpr Rect kArrowGap{550, 330, 550, 350};

// The inside of a menu button's hit region.
Rect button_area(std::string_view label) {
    for (const MenuButton& button : menu_buttons) {
        if (button.label == label) {
            // Strict bounds one pixel outside the outline; Exit also takes
            // the column left of it.
            const int x1 = button.label == "Exit" ? 6 : button.outline.x1;
            return {x1, 18, button.outline.x2, 24};
        }
    }
    return {};
}

// Names the user types: in the folder and in its subfolders, which exist
// (their case on disk differs from the typed one, which the machine's
// file names ignore).
const std::vector<std::string> kNames = {
    "CAT.DAT",     "dog.dat",         "PIC1.DAT",       "A",
    "Sprite7",     "SEED.DAT",        "ART\\CAT.DAT",   "art\\hero.spr",
    "OLD\\X1.PIC", "ART\\SUB\\Z.DAT", "art\\sub\\tiny",
};
const std::vector<std::string> kFolders = {"Art", "Art/sub", "old"};

class Rng {
  public:
    explicit Rng(unsigned seed) : engine_(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution(low, high)(engine_); }
    bool chance(double p) { return std::uniform_real_distribution(0.0, 1.0)(engine_) < p; }
    double real(double low, double high) {
        return std::uniform_real_distribution(low, high)(engine_);
    }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }
    // An index by weight.
    std::size_t weighted(const std::vector<double>& weights) {
        return std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(engine_);
    }

  private:
    std::mt19937 engine_;
};

// A key as the user presses it.
struct Press {
    Key key = Key::None;
    unsigned mods = kModNone;
    const char* name = "";
};

const std::vector<Press> kEditorKeys = {
    {Key::Minus, kModNone, "-"},     {Key::Equals, kModNone, "="},
    {Key::Equals, kModShift, "+"},   {Key::Minus, kModAlt, "Alt+-"},
    {Key::Equals, kModAlt, "Alt+="}, {Key::F1, kModNone, "F1"},
    {Key::F2, kModNone, "F2"},       {Key::Digit1, kModNone, "1"},
    {Key::N, kModCtrl, "Ctrl+N"},    {Key::L, kModCtrl, "Ctrl+L"},
    {Key::S, kModCtrl, "Ctrl+S"},    {Key::Escape, kModNone, "Esc"},
    {Key::Enter, kModNone, "Enter"}, {Key::Q, kModNone, "q"},
    {Key::Space, kModNone, "Space"}, {Key::Left, kModNone, "Left"},
    {Key::F5, kModNone, "F5"},       {Key::Digit2, kModNone, "2"},
    {Key::Z, kModCtrl, "Ctrl+Z"},    {Key::Y, kModCtrl, "Ctrl+Y"},
    {Key::F3, kModNone, "F3"},
};
// How often each of kEditorKeys comes.
const std::vector<double> kEditorKeyWeights = {4, 4, 1, 3, 3, 1, 1, 1, 1, 1, 1,
                                               1, 1, 1, 1, 1, 1, 1, 2, 1, 1};

// Answers to a Y/N prompt other than yes: every one of them cancels, and
// some go on to run their own action in the same pass.
const std::vector<Press> kNotYes = {
    {Key::N, kModNone, "n"},         {Key::Escape, kModNone, "Esc"},
    {Key::Enter, kModNone, "Enter"}, {Key::Space, kModNone, "Space"},
    {Key::Equals, kModNone, "="},    {Key::Minus, kModNone, "-"},
    {Key::Minus, kModAlt, "Alt+-"},  {Key::F1, kModNone, "F1"},
    {Key::F2, kModNone, "F2"},       {Key::Digit1, kModNone, "1"},
    {Key::N, kModCtrl, "Ctrl+N"},    {Key::L, kModCtrl, "Ctrl+L"},
    {Key::S, kModCtrl, "Ctrl+S"},    {Key::Up, kModNone, "Up"},
    {Key::T, kModShift, "T"},        {Key::Z, kModCtrl, "Ctrl+Z"},
};

// Keys the file-name field ignores.
const std::vector<Press> kIgnoredByField = {
    {Key::Space, kModNone, "Space"}, {Key::Minus, kModNone, "-"},     {Key::Minus, kModShift, "_"},
    {Key::F1, kModNone, "F1"},       {Key::Right, kModNone, "Right"}, {Key::Comma, kModNone, ","},
};

using test::picture_on_screen;

class SoakDriver {
  public:
    SoakDriver(unsigned seed, fs::path font_source)
        : rng_(seed), font_source_(std::move(font_source)) {}

    void prepare_folder() {
        fs::copy_file(font_source_, "VUZAZU.FNT");
        for (const std::string& folder : kFolders) {
            fs::create_directories(folder);
        }
        // A picture written by another program: commas, several values on a
        // line, and values the kit draws by their low 8 bits.
        std::string seed;
        for (int n = 0; n < kPictureRecords; ++n) {
            const int value = n % 97 == 0 ? 300 : n % 89 == 0 ? -1 : (n * 7) % 248;
            seed += std::to_string(value) + (n % 10 == 9 ? "\r\n" : ",");
        }
        std::ofstream("SEED.DAT", std::ios::binary) << seed;
    }

    void start_program() {
        test::reset();
        sim::start(test::run_program, 3.5);
        ++counts.starts;
        file_picture_.reset();
        expect_end_ = false;
        ending_by_close_ = false;
        previous_ = Screen::Ended;
    }

    // One user action fitting what the screen shows. False once a fault
    // has been recorded.
    bool step() {
        const Screen now = observe();
        if (now != previous_) {
            counts.helps += now == Screen::Help ? 1 : 0;
            counts.previews += now == Screen::Preview ? 1 : 0;
            counts.picks += now == Screen::Eyedropper ? 1 : 0;
            previous_ = now;
        }
        switch (now) {
        case Screen::Editor:
            maybe_check();
            editor_step();
            break;
        case Screen::Help:
            help_step();
            break;
        case Screen::Eyedropper:
            eyedropper_step();
            break;
        case Screen::Preview:
            preview_step();
            break;
        case Screen::QuitPrompt:
            expect_end_ = answer(0.03, "quit");
            break;
        case Screen::NewPrompt:
            if (answer(0.3, "new")) {
                ++counts.news;
                file_picture_.reset();
                if (!picture_blank()) {
                    fail("a new picture is not blank");
                }
                run();
            }
            break;
        case Screen::SaveOffer:
            answer(0.3, "offer");
            break;
        case Screen::SaveName:
            name_step(false);
            break;
        case Screen::LoadName:
            name_step(true);
            break;
        case Screen::Ended:
            ended();
            break;
        case Screen::Unknown:
            fail("the screen shows none of the editor's screens or prompts");
            break;
        }
        ++steps_;
        after_step();
        return failure_.empty();
    }

    // What the run went through.
    struct Counts {
        long starts = 0;
        long quits = 0;
        long closes = 0;
        long saves = 0;
        long loads = 0;
        long previews = 0;
        long helps = 0;
        long picks = 0;
        long news = 0;
        long undos = 0; // Ctrl+Z or Ctrl+Y in the editor
        long checks = 0;
    };
    Counts counts;

    long events() const { return events_; }
    const std::string& failure() const { return failure_; }

    std::string summary() const {
        std::ostringstream out;
        out << events_ << " input events in " << steps_ << " steps; " << counts.starts
            << " program starts (" << counts.quits << " quit, " << counts.closes << " closed); "
            << counts.saves << " saves, " << counts.loads << " loads, " << counts.previews
            << " previews, " << counts.helps << " help openings, " << counts.picks
            << " eyedropper openings, " << counts.news << " new pictures, " << counts.undos
            << " undo or redo keys; " << counts.checks << " full checks";
        return out.str();
    }

  private:
    // --- Input -----------------------------------------------------------

    void log(const std::string& what) {
        recent_.push_back(std::to_string(events_) + " " + what);
        if (recent_.size() > 24) {
            recent_.pop_front();
        }
    }

    void run(double seconds = kSettle_s) { sim::run_for(seconds); }

    void key(const Press& press, double after_s = kSettle_s) {
        log(std::string("key ") + press.name);
        sim::key(press.key, press.mods);
        ++events_;
        run(after_s);
    }

    void move(int x, int y) {
        sim::move(x, y);
        ++events_;
        run();
    }

    void buttons_down(int buttons) {
        for (const int bit : {1, 2, 4}) {
            if ((buttons & bit) != 0) {
                sim::press(bit);
                ++events_;
            }
        }
    }

    void buttons_up(int buttons) {
        for (const int bit : {1, 2, 4}) {
            if ((buttons & bit) != 0) {
                sim::release(bit);
                ++events_;
            }
        }
    }

    // A click at (x, y): a tap is seen by exactly one mouse reading; a
    // hold keeps the buttons down for hold_s.
    void click(int x, int y, int buttons, double hold_s) {
        log("click " + std::to_string(buttons) + " at " + std::to_string(x) + "," +
            std::to_string(y) + " hold " + std::to_string(hold_s));
        sim::move(x, y);
        ++events_;
        buttons_down(buttons);
        run(hold_s);
        buttons_up(buttons);
        run();
    }

    void drag(const std::vector<std::pair<int, int>>& points, int buttons) {
        log("drag " + std::to_string(buttons) + " from " + std::to_string(points.front().first) +
            "," + std::to_string(points.front().second) + " over " + std::to_string(points.size()) +
            " points");
        sim::move(points.front().first, points.front().second);
        ++events_;
        buttons_down(buttons);
        run(0.0005);
        for (std::size_t i = 1; i < points.size(); ++i) {
            sim::move(points[i].first, points[i].second);
            ++events_;
            run(0.0005);
        }
        buttons_up(buttons);
        // The kit hands out the whole way a drag went, one pixel per mouse
        // reading: the program has drawn it once no reading waits (a few
        // thousand pixels take a fraction of a second), unless the drag
        // ended where the program stops reading the mouse, at a prompt.
        run(0.06);
        for (int i = 0; i < 100 && mouse_readings_waiting(); ++i) {
            run(0.01);
        }
    }

    std::pair<int, int> point_in(const Rect& area) {
        return {rng_.between(area.x1, area.x2), rng_.between(area.y1, area.y2)};
    }

    int random_buttons() {
        const std::size_t which = rng_.weighted({60, 30, 5, 5});
        return std::array{1, 2, 3, 4}[which];
    }

    // --- Looking at the screen -------------------------------------------

    // Whether the cells at (x, y) show the text in the editor's font.
    static bool shows_text(const std::vector<std::uint8_t>& pixels, std::string_view text, int x,
                           int y, int fg, int bg) {
        return !test::text_difference(pixels, font_image_buffer(), text, x, y, fg, bg);
    }

    static bool cursor_is(const CursorView& view, const CursorShape& shape) {
        return std::equal(view.pixels, view.pixels + 384, shape.begin() + 2);
    }

    Screen observe() const {
        if (!sim::running()) {
            return Screen::Ended;
        }
        if (sim::mode() == VideoMode::Graphics320x200) {
            return Screen::Preview;
        }
        if (sim::mode() != VideoMode::Graphics640x480) {
            return Screen::Unknown;
        }
        const CursorView view = cursor_view();
        if (view.visible) {
            if (cursor_is(view, idrop_cursor())) {
                return Screen::Eyedropper;
            }
            if (!cursor_is(view, brush_cursor()) && !cursor_is(view, eraser_cursor()) &&
                !cursor_is(view, fill_cursor())) {
                return Screen::Unknown;
            }
            return sim::pixel(528, 328) == 33 ? Screen::Help : Screen::Editor;
        }
        // Every prompt hides the pointer while it waits.
        const std::vector<std::uint8_t> pixels = sim::screen();
        const int x = L::prompt_x;
        const int y = L::prompt_y;
        if (shows_text(pixels, "Press [Y] to Quit", x, y, 31, 126)) {
            return Screen::QuitPrompt;
        }
        if (shows_text(pixels, "Press [Y] for new", x, y, 31, 126)) {
            return Screen::NewPrompt;
        }
        if (shows_text(pixels, "Press [Y] to save current picture", x, y, 43, 126)) {
            return Screen::SaveOffer;
        }
        if (shows_text(pixels, "[Save] Please enter file name :", x, y, 43, 126)) {
            return Screen::SaveName;
        }
        if (shows_text(pixels, "[Load] Please enter file name :", x, y, 43, 126)) {
            return Screen::LoadName;
        }
        return Screen::Unknown;
    }

    // The slot the field's cursor stands at (1..51), 0 when it shows none.
    static int field_cursor_slot() {
        for (int slot = 1; slot <= 51; ++slot) {
            const int left = 255 + 8 * slot;
            for (int y = L::prompt_y; y < L::prompt_y + kFontHeight; ++y) {
                for (int x = left; x < std::min(left + kFontWidth, 640); ++x) {
                    if (sim::pixel(x, y) == 36) {
                        return slot;
                    }
                }
            }
        }
        return 0;
    }

    void fail(const std::string& what) {
        if (!failure_.empty()) {
            return;
        }
        std::ostringstream out;
        out << what << " (after " << events_ << " input events, step " << steps_
            << ", screen: " << screen_name(observe()) << ")\nlast inputs:";
        for (const std::string& line : recent_) {
            out << "\n  " << line;
        }
        if (!sim::stdout_text().empty()) {
            out << "\nstandard output:\n" << sim::stdout_text();
        }
        failure_ = out.str();
    }

    // --- Checks ------------------------------------------------------------

    void maybe_check() {
        if (reference_.empty()) {
            reference_ = sim::screen();
            check_palette_strip();
        }
        if (steps_ - last_check_step_ < kCheckEverySteps) {
            return;
        }
        last_check_step_ = steps_;
        check_editor_screen();
    }

    void check_palette_strip() {
        for (int x = L::palette_strip.x1; x <= L::palette_strip.x2; ++x) {
            for (int y = L::palette_strip.y1; y <= L::palette_strip.y2; ++y) {
                if (sim::pixel(x, y) != palette_colour_at(x)) {
                    fail("palette strip column " + std::to_string(x) + " row " + std::to_string(y) +
                         " shows " + std::to_string(sim::pixel(x, y)));
                    return;
                }
            }
        }
    }

    static bool inside(const Rect& r, int x, int y) {
        return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
    }

    // What may differ from a fresh editor screen: the picture in both its
    // sizes, the two swatches with their numbers and the file-name strip.
    static bool changes_in_use(int x, int y) {
        static constexpr Rect kSwatches{501, 151, 549, 199};
        static constexpr Rect kNameStrip{L::file_name_strip_x - kFontHeight, L::file_name_strip_y,
                                         L::file_name_strip_x - 1,
                                         L::file_name_strip_y + 50 * kFontWidth - 1};
        return inside(ScreenLayout::zoom_cells, x, y) || inside(ScreenLayout::picture_area, x, y) ||
               inside(kSwatches, x, y) || inside(kNameStrip, x, y);
    }

    void check_editor_screen() {
        ++counts.checks;
        if (sim::mode() != VideoMode::Graphics640x480) {
            fail("the editor is not in the 640x480 mode");
            return;
        }
        int x = 0;
        int y = 0;
        mouse_position(x, y);
        if (!inside(L::pointer_range, x, y)) {
            fail("the pointer left its range: " + std::to_string(x) + "," + std::to_string(y));
            return;
        }
        const std::vector<std::uint8_t> pixels = sim::screen();
        for (int c = 0; c < kPictureColumns; ++c) {
            for (int r = 0; r < kPictureRows; ++r) {
                const int picture = pixels[static_cast<std::size_t>((50 + r) * 640 + 500 + c)];
                for (int dy = 0; dy < 4; ++dy) {
                    for (int dx = 0; dx < 4; ++dx) {
                        const int zoom = pixels[static_cast<std::size_t>((50 + 4 * r + dy) * 640 +
                                                                         50 + 4 * c + dx)];
                        if (zoom != picture) {
                            fail("zoom cell " + std::to_string(c) + "," + std::to_string(r) +
                                 " shows " + std::to_string(zoom) + " where the picture is " +
                                 std::to_string(picture));
                            return;
                        }
                    }
                }
            }
        }
        for (int py = 0; py < 480; ++py) {
            for (int px = 0; px < 640; ++px) {
                const std::size_t i = static_cast<std::size_t>(py * 640 + px);
                if (!changes_in_use(px, py) && pixels[i] != reference_[i]) {
                    fail("pixel " + std::to_string(px) + "," + std::to_string(py) + " shows " +
                         std::to_string(pixels[i]) + " where a fresh editor screen has " +
                         std::to_string(reference_[i]));
                    return;
                }
            }
        }
    }

    bool picture_blank() const {
        const PictureRecords records = picture_on_screen();
        return std::all_of(records.begin(), records.end(), [](std::int16_t v) { return v == 0; });
    }

    // Checks that wait for the screen the step led to.
    void after_step() {
        const Screen now = observe();
        if (picture_before_preview_ && now == Screen::Editor) {
            if (picture_on_screen() != *picture_before_preview_) {
                fail("the picture came back from the preview changed");
            }
            picture_before_preview_.reset();
        }
    }

    // --- What the user does on each screen ---------------------------------

    void editor_step() {
        enum Action {
            Move,
            OffRange,
            ZoomClick,
            ZoomDrag,
            PaletteClick,
            PaletteDrag,
            Button,
            Elsewhere,
            AnyDrag,
            KeyPress,
            Close
        };
        const std::vector<double> weights = {10, 1, 22, 8, 6, 2, 12, 5, 0.5, 24, 0.04};
        switch (static_cast<Action>(rng_.weighted(weights))) {
        case Move: {
            const auto [x, y] = point_in(kPointerRange);
            log("move");
            move(x, y);
            break;
        }
        case OffRange: {
            const auto [x, y] = point_in(kWholeScreen);
            log("move anywhere");
            move(x, y);
            break;
        }
        case ZoomClick: {
            const auto [x, y] = point_in(kZoomBox);
            click(x, y, random_buttons(), rng_.chance(0.5) ? 0.0 : rng_.real(0.0, 0.02));
            break;
        }
        case ZoomDrag:
            drag(points_in(kZoomBox, rng_.between(2, 12)), rng_.chance(0.7) ? 1 : 2);
            break;
        case PaletteClick: {
            const auto [x, y] = point_in(kPaletteStrip);
            click(x, y, rng_.chance(0.5) ? 1 : 2, rng_.chance(0.5) ? 0.0 : rng_.real(0.0, 0.01));
            break;
        }
        case PaletteDrag:
            drag(points_in(kPaletteStrip, rng_.between(2, 6)), rng_.chance(0.5) ? 1 : 2);
            break;
        case Button:
            button_click();
            break;
        case Elsewhere: {
            const auto [x, y] = point_in(kPointerRange);
            click(x, y, random_buttons(), rng_.chance(0.7) ? 0.0 : rng_.real(0.0, 0.005));
            break;
        }
        case AnyDrag:
            // Across regions, so that menu buttons are met with a button held.
            drag(points_in(kPointerRange, rng_.between(2, 4)), 1);
            break;
        case KeyPress: {
            const Press& press = kEditorKeys[rng_.weighted(kEditorKeyWeights)];
            if (press.mods == kModCtrl && (press.key == Key::Z || press.key == Key::Y)) {
                ++counts.undos;
            }
            key(press);
            break;
        }
        case Close: {
            const PictureRecords picture = picture_on_screen();
            log("close the window");
            sim::close_window();
            ++events_;
            expect_end_ = true;
            ending_by_close_ = true;
            run();
            check_kept_picture(picture);
            break;
        }
        }
    }

    std::vector<std::pair<int, int>> points_in(const Rect& area, int count) {
        std::vector<std::pair<int, int>> points;
        for (int i = 0; i < count; ++i) {
            points.push_back(point_in(area));
        }
        return points;
    }

    void button_click() {
        static const std::vector<std::string> labels = {
            "Exit", "New", "Load", "Save", "Idrop", "Brush", "Eraser", "320 Res", "Help"};
        static const std::vector<double> weights = {2, 1.5, 1.5, 1.5, 3, 3, 3, 0.6, 2};
        const std::string& label = labels[rng_.weighted(weights)];
        const auto [x, y] = point_in(button_area(label));
        // The preview ends at once on a button still held, and the held
        // button starts it again: taps only there.
        const bool tap = label == "320 Res" || rng_.chance(0.6);
        if (label == "320 Res") {
            picture_before_preview_ = picture_on_screen();
        }
        click(x, y, rng_.chance(0.9) ? 1 : random_buttons(), tap ? 0.0 : rng_.real(0.0, 0.004));
    }

    void help_step() {
        enum Action { Up, Down, BothOnArrow, Middle, Gap, Elsewhere, Close, Move };
        const std::vector<double> weights = {3, 5, 1, 0.5, 0.5, 1, 2.5, 1};
        const double hold_s = rng_.chance(0.8) ? 0.0 : rng_.real(0.0, 0.5);
        switch (static_cast<Action>(rng_.weighted(weights))) {
        case Up: {
            const auto [x, y] = point_in(kUpArrow);
            click(x, y, 1, hold_s);
            break;
        }
        case Down: {
            const auto [x, y] = point_in(kDownArrow);
            click(x, y, 1, hold_s);
            break;
        }
        case BothOnArrow: {
            const auto [x, y] = point_in(rng_.chance(0.5) ? kUpArrow : kDownArrow);
            click(x, y, 3, 0.0);
            break;
        }
        case Middle: {
            const auto [x, y] = point_in(kPointerRange);
            click(x, y, 4, 0.0);
            break;
        }
        case Gap: {
            const auto [x, y] = point_in(kArrowGap);
            click(x, y, 1, 0.0);
            break;
        }
        case Elsewhere: {
            const auto [x, y] = point_in(kPointerRange);
            click(x, y, 1, 0.0);
            break;
        }
        case Close: {
            const auto [x, y] = point_in(kPointerRange);
            click(x, y, 2, 0.0);
            break;
        }
        case Move: {
            const auto [x, y] = point_in(kPointerRange);
            log("move");
            move(x, y);
            break;
        }
        }
        // Each redraw is followed by a pause before the next click counts.
        run(0.16);
    }

    void eyedropper_step() {
        if (rng_.chance(0.2)) {
            const auto [x, y] = point_in(kPointerRange);
            log("move");
            move(x, y);
            return;
        }
        // The pick takes its click only after a short wait.
        run(0.16);
        const auto [x, y] = point_in(kPointerRange);
        click(x, y, random_buttons(), rng_.chance(0.8) ? 0.0 : rng_.real(0.0, 0.003));
    }

    void preview_step() {
        if (rng_.chance(0.2)) {
            const auto [x, y] = point_in(kWholeScreen);
            log("move");
            move(x / 2, y / 2);
            return;
        }
        click(rng_.between(0, 319), rng_.between(0, 199), random_buttons(), 0.0);
    }

    // Answers a Y/N prompt; true for a yes, which is looked at before the
    // main loop runs on.
    bool answer(double yes_chance, const char* prompt) {
        if (!rng_.chance(yes_chance)) {
            key(rng_.pick(kNotYes));
            return false;
        }
        log(std::string("yes to the ") + prompt + " prompt");
        key(rng_.chance(0.5) ? Press{Key::Y, kModNone, "y"} : Press{Key::Y, kModShift, "Y"}, 0.0);
        return true;
    }

    // Names that a load may ask for: files the program saved, or the seed.
    std::vector<std::string> names_on_disk() const {
        std::vector<std::string> names;
        for (const std::string& name : kNames) {
            const ResolvedName resolved = resolve_dos_name(name);
            if (!resolved.error && fs::is_regular_file(resolved.path)) {
                names.push_back(name);
            }
        }
        return names;
    }

    void type_name(const std::string& name) {
        for (const char c : name) {
            if (rng_.chance(0.05)) {
                key(rng_.pick(kIgnoredByField), 0.0005);
            }
            if (rng_.chance(0.03)) {
                // A slip, taken back.
                key(Press{Key::Q, kModNone, "q"}, 0.0005);
                key(Press{Key::Backspace, kModNone, "Backspace"}, 0.0005);
            }
            sim::type(std::string_view(&c, 1), 0.0005);
            ++events_;
        }
        if (rng_.chance(0.1)) {
            key(Press{Key::Digit9, kModNone, "9"}, 0.0005);
            key(Press{Key::Backspace, kModNone, "Backspace"}, 0.0005);
        }
    }

    void name_step(bool load) {
        // The field may hold keys that reached it before this step.
        const int slot = field_cursor_slot();
        if (slot == 0) {
            fail("the file-name field shows no cursor");
            return;
        }
        for (int i = 1; i < slot; ++i) {
            key(Press{Key::Backspace, kModNone, "Backspace"}, 0.0005);
        }
        std::string name;
        if (load) {
            const std::vector<std::string> existing = names_on_disk();
            if (!existing.empty() && rng_.chance(0.9)) {
                name = rng_.pick(existing);
            }
        } else if (rng_.chance(0.92)) {
            name = rng_.pick(kNames);
        }
        if (name.empty()) {
            log(std::string(load ? "load" : "save") + " cancelled");
            key(rng_.chance(0.5) ? Press{Key::Escape, kModNone, "Esc"}
                                 : Press{Key::Enter, kModNone, "Enter"});
            return;
        }
        log(std::string(load ? "load " : "save ") + name);
        type_name(name);
        std::string shown = name;
        for (char& c : shown) {
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        }
        const std::vector<std::uint8_t> pixels = sim::screen();
        if (!shows_text(pixels, shown, 263, L::prompt_y, 31, 126) ||
            field_cursor_slot() != static_cast<int>(name.size()) + 1) {
            fail("the file-name field does not show " + shown);
            return;
        }
        if (rng_.chance(0.05)) {
            key(Press{Key::Escape, kModNone, "Esc"});
            return;
        }
        const PictureRecords picture = picture_on_screen();
        // Looked at before the main loop runs on: a drag's way not yet
        // gone over may still paint after the prompt.
        key(Press{Key::Enter, kModNone, "Enter"}, 0.0);
        const ResolvedName resolved = resolve_dos_name(name);
        if (resolved.error) {
            fail("the name " + name + " does not resolve");
            return;
        }
        if (load) {
            ++counts.loads;
            check_loaded(resolved.path);
        } else {
            ++counts.saves;
            if (test::read_file(resolved.path) != encode_picture(picture)) {
                fail("the file saved as " + name + " is not the picture");
            }
            file_picture_ = picture;
        }
        run();
    }

    void check_loaded(const std::string& path) {
        if (!sim::running()) {
            return; // the end is reported as such
        }
        const std::string bytes = test::read_file(path);
        const DecodedPicture decoded =
            decode_picture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        PictureRecords want{};
        for (std::size_t i = 0; i < want.size(); ++i) {
            want[i] = static_cast<std::int16_t>(decoded.records[i] & 0xFF);
        }
        if (decoded.error || picture_on_screen() != want) {
            fail("the picture loaded from " + path + " is not the file's");
        }
        file_picture_ = want;
    }

    void check_kept_picture(const PictureRecords& picture) {
        const bool blank =
            std::all_of(picture.begin(), picture.end(), [](std::int16_t v) { return v == 0; });
        // Only work no file holds is kept: a picture that is its file's, or
        // blank with no file, is not worth a file.
        const bool unsaved = file_picture_ ? picture != *file_picture_ : !blank;
        const bool kept = fs::exists("PIXMORA.REC");
        const bool right =
            !unsaved ? !kept : kept && test::read_file("PIXMORA.REC") == encode_picture(picture);
        if (!right) {
            fail("closing the window did not keep the picture as it was");
        }
        fs::remove("PIXMORA.REC");
    }

    void ended() {
        if (!expect_end_) {
            fail("the program ended unasked");
            return;
        }
        if (!sim::exited() || sim::exit_status() != 0 ||
            sim::stdout_text().find("WARNING ERROR") != std::string::npos ||
            sim::mode() != VideoMode::Text) {
            fail("the program did not end through its quit path");
            return;
        }
        ++(ending_by_close_ ? counts.closes : counts.quits);
        log("start again");
        start_program();
    }

    Rng rng_;
    fs::path font_source_;
    long events_ = 0;
    long steps_ = 0;
    long last_check_step_ = 0;
    bool expect_end_ = false;
    bool ending_by_close_ = false;
    Screen previous_ = Screen::Ended;
    std::optional<PictureRecords> picture_before_preview_;
    // The picture the file last saved or loaded holds; none after New.
    std::optional<PictureRecords> file_picture_;
    std::vector<std::uint8_t> reference_;
    std::deque<std::string> recent_;
    std::string failure_;
};

TEST(Soak, RandomInputKeepsTheEditorWholeAndItsMemoryFlat) {
    const long events = env_number("PIXMORA_SOAK_EVENTS", kDefaultEvents);
    const auto seed = static_cast<unsigned>(env_number("PIXMORA_SOAK_SEED", kDefaultSeed));
    test::ScratchFolder folder;
    SoakDriver driver(seed, fs::path(PIXMORA_SOURCE_DIR) / "data" / "VUZAZU.FNT");
    driver.prepare_folder();
    driver.start_program();

    const auto started = std::chrono::steady_clock::now();
    std::vector<long> samples;
    long next_sample = kWarmUpEvents;
    while (driver.events() < events) {
        if (!driver.step()) {
            break;
        }
        if (driver.events() >= next_sample && events >= 2 * kWarmUpEvents) {
            samples.push_back(resident_bytes());
            next_sample += kMemoryEveryEvents;
        }
    }
    const double elapsed_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(driver.failure().empty()) << driver.failure();

    std::printf("soak: %s; %.1f s\n", driver.summary().c_str(), elapsed_s);
    // A run of the default length reaches every screen it is meant to
    // stress; shorter ones serve to look into a failure.
    if (events >= kDefaultEvents) {
        EXPECT_GT(driver.counts.saves, 0);
        EXPECT_GT(driver.counts.loads, 0);
        EXPECT_GT(driver.counts.previews, 0);
        EXPECT_GT(driver.counts.helps, 0);
        EXPECT_GT(driver.counts.picks, 0);
        EXPECT_GT(driver.counts.news, 0);
        EXPECT_GT(driver.counts.undos, 0);
        EXPECT_GT(driver.counts.quits, 0);
        EXPECT_GT(driver.counts.checks, 0);
    }
    if (!samples.empty()) {
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        std::printf("soak: resident memory %.1f MB to %.1f MB over %zu samples\n",
                    static_cast<double>(*low) / 1048576.0, static_cast<double>(*high) / 1048576.0,
                    samples.size());
        if (kResidentSizeShowsLeaks) {
            EXPECT_LT(*high - *low, kMemoryGrowthLimit_bytes);
        }
    }
}

} // namespace
} // namespace pixmora
