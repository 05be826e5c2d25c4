// The frames of a picture through the whole program: the frames' keys, at
// the ends and with one frame; undo and redo of what they do and of paint
// in another frame; playing until a key or a click; the title; the onion
// skin the window is asked for; loads and saves of files of frames, and
// the rescue of every frame.
#include "canvas/editor.h"
#include "canvas/layout.h"
#include "files/picture_codec.h"
#include "files/settings.h"
#include "platform/keyboard_host.h"
#include "platform/process.h"
#include "shell/program.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

namespace fs = std::filesystem;

// Parts of the window title are joined by this, in the order program, file, tool, then frame and
// pointer's cell. The name of an open file and the frame count appear just when there is something
// to tell.
const std::string kDash = " \u2014 ";

// Frame k of a set: colour 0 but for a mark of colour 10 + k at cell
// (0, 0) and a cell of its own at (k, 10).
Image marked_frame(int k) {
    // The two colours are tied to k, so a frame can be told by its mark alone and a swap of pixels
    // between two frames would show. Frame 2 has 12 at (0, 0) and 52 at (2, 10). Keep k below the
    // picture's 100 columns.
    Image frame = blank_picture();
    frame.at({0, 0}) = static_cast<std::uint8_t>(10 + k);
    frame.at({k, 10}) = static_cast<std::uint8_t>(50 + k);
    return frame;
}

// The marks run 10, 11, 12 and so on in file order, which is what the lists of marks in the tests
// below count on.
std::vector<Image> marked_frames(int count) {
    std::vector<Image> frames;
    for (int k = 0; k < count; ++k) {
        frames.push_back(marked_frame(k));
    }
    return frames;
}

// Asked for anew at each use, so that a test which calls start() again reads the editor of the new
// run.
Document& document() {
    return test::editor().document;
}

// The marks of the frames in their order, and the mark of the frame shown.
std::vector<int> marks() {
    // A frame is known here by cell (0, 0) alone, so tests that use this list must paint
    // elsewhere. A frame added in the background colour gives that colour as its mark.
    std::vector<int> out;
    for (int k = 0; k < document().frame_count(); ++k) {
        out.push_back(document().frame_picture(k).at({0, 0}));
    }
    return out;
}

// The picture both views show, as the picture in memory is.
PictureRecords records_of_image(const Image& picture) {
    return test::records_of([&](int c, int r) { return int{picture.at({c, r})}; });
}
bool views_show(const Image& picture) {
    return test::picture_on_screen() == records_of_image(picture);
}

// The settling lets the editor act on the key and redraw before a test looks at the document or
// the screen.
void press(Key key, unsigned mods = kModNone) {
    sim::key(key, mods);
    test::settle();
}

// Insert has the same key code with Shift up or held, and the state of Shift picks the command. So
// Shift is held around the press as well as passed with it, and let go at once to leave later keys
// unshifted.
void shift_insert() {
    sim::hold_shift(true);
    press(Key::Insert, kModShift);
    sim::hold_shift(false);
    test::settle();
}

// A click on zoom cell (c, r), the pointer taken off the zoom box after
// it, so that the title shows no cell.
void paint(int c, int r) {
    test::click_at(test::cell_point(c, r));
    sim::move(620, 250);
    test::settle();
}

// The n is typed ahead of the name and is no part of it: load("WALK.DAT") opens WALK.DAT. The
// longer settling gives the file time to be read and shown.
void load(const std::string& name) {
    press(Key::L, kModCtrl);
    sim::type("n" + name + "\r");
    test::settle(0.5);
}

// The same keys serve when the file is there already, as the test of loads saves OUT.DAT again in
// each of its rounds.
void save(const std::string& name) {
    press(Key::S, kModCtrl);
    sim::type(name + "\r");
    test::settle(0.5);
}

// A fresh editor in a scratch folder, with settings of its own, and the
// pointer off the zoom box.
class Frames : public ::testing::Test {
  protected:
    // May be called several times in one test: each call begins a new run, while the scratch
    // folder and the settings in it stay. It must return void, as ASSERT_TRUE leaves a function by
    // a plain return.
    void start() {
        test::start_editor();
        ASSERT_TRUE(sim::running());
        sim::move(620, 250);
        test::settle();
    }
    // Started with the frames of a file loaded.
    void start_with(const std::vector<Image>& frames) {
        start();
        // Written after the start and before the load, under a name relative to the scratch
        // folder. The count checked below catches a file that was read in part.
        test::write_file("WALK.DAT", encode_picture_frames(frames));
        load("WALK.DAT");
        ASSERT_EQ(document().frame_count(), static_cast<int>(frames.size()));
    }

    // Must stay above config_, whose initialiser asks it for its path: members are built in the
    // order they are declared and destroyed in reverse.
    test::ScratchFolder folder_;
    // Keeps the settings of the person running the tests out of reach, and lets a second start()
    // in one test find what the first run stored.
    test::ScopedEnv config_{"XDG_CONFIG_HOME", (folder_.path() / "config").string()};
};

// Each case loads three fresh frames, steps to the frame it starts from, presses its keys, then
// compares order, frame shown, screen and pixels. Insert in frame 1 of 10, 11, 12 gives 10, 11,
// 11, 12 and shows the copy, at place 2.
TEST_F(Frames, EachKeyAtTheEndsAndBetween) {
    struct Case {
        const char* what;
        int from; // the frame shown first, from 0
        std::function<void()> keys;
        std::vector<int> marks;
        int shown;
    };
    const Case cases[] = {
        {". to the next frame", 0, [] { sim::type("."); }, {10, 11, 12}, 1},
        {". from the last to the first", 2, [] { sim::type("."); }, {10, 11, 12}, 0},
        {", to the frame before", 1, [] { sim::type(","); }, {10, 11, 12}, 0},
        {", from the first to the last", 0, [] { sim::type(","); }, {10, 11, 12}, 2},
        {"Home", 2, [] { press(Key::Home); }, {10, 11, 12}, 0},
        {"End", 0, [] { press(Key::End); }, {10, 11, 12}, 2},
        {"Insert: a copy after this one", 1, [] { press(Key::Insert); }, {10, 11, 11, 12}, 2},
        {"Insert after the last", 2, [] { press(Key::Insert); }, {10, 11, 12, 12}, 3},
        {"Shift+Insert: the background colour",
         0,
         [] {
             // Three presses take the background colour from 0 to 3, so the new frame gets a mark
             // that neither a blank frame nor a marked one has.
             for (int k = 0; k < 3; ++k) {
                 press(Key::Equals, kModAlt);
             }
             shift_insert();
         },
         {10, 3, 11, 12},
         1},
        {"Ctrl+Delete: the one after is shown",
         1,
         [] { press(Key::Delete, kModCtrl); },
         {10, 12},
         1},
        {"Ctrl+Delete of the last: the new last",
         2,
         [] { press(Key::Delete, kModCtrl); },
         {10, 11},
         1},
        {"Alt+, one place earlier", 1, [] { press(Key::Comma, kModAlt); }, {11, 10, 12}, 0},
        {"Alt+, of the first: nothing", 0, [] { press(Key::Comma, kModAlt); }, {10, 11, 12}, 0},
        {"Alt+. one place later", 1, [] { press(Key::Period, kModAlt); }, {10, 12, 11}, 2},
        {"Alt+. of the last: nothing", 2, [] { press(Key::Period, kModAlt); }, {10, 11, 12}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_with(marked_frames(3));
        // A load shows frame 0, so as many steps as c.from reach the frame wanted without passing
        // the end and wrapping round.
        for (int k = 0; k < c.from; ++k) {
            sim::type(".");
        }
        test::settle();
        ASSERT_EQ(document().frame, c.from);
        c.keys();
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(document().frame, c.shown);
        EXPECT_TRUE(views_show(document().picture));
        // Every frame keeps its pixels through the change.
        for (int k = 0; k < document().frame_count(); ++k) {
            const int mark = marks()[static_cast<std::size_t>(k)];
            // Marks from 10 up belong to the loaded frames or copies of them, and mark - 10 gives
            // back the k that made them. A lower mark is the background colour of an added frame,
            // which must fill all of its 100 by 75 cells.
            if (mark >= 10) {
                EXPECT_EQ(document().frame_picture(k), marked_frame(mark - 10)) << k;
            } else {
                EXPECT_EQ(document().frame_picture(k), Image(100, 75, std::uint8_t(mark))) << k;
            }
        }
    }
}

TEST_F(Frames, WithOneFrameNothingChanges) {
    start();
    // Gives the history a step and the screen something to lose, so that a key that undid, cleared
    // or removed the frame would show below.
    paint(3, 4);
    const std::vector<std::uint8_t> screen = sim::screen();
    const std::size_t steps = document().history.undo_steps();
    const std::string title = sim::window_title();
    const std::function<void()> keys[] = {
        [] { sim::type(","); },
        [] { sim::type("."); },
        [] { press(Key::Home); },
        [] { press(Key::End); },
        [] { press(Key::Delete, kModCtrl); },
        [] { press(Key::Comma, kModAlt); },
        [] { press(Key::Period, kModAlt); },
        [] { sim::type("p"); },
        [] { sim::type("k"); },
    };
    // The keys follow one another in the same run and are all held against the state taken before
    // the first, so an effect that came late would fail a later round.
    for (const auto& key : keys) {
        key();
        EXPECT_EQ(document().frame_count(), 1);
        // A key that does nothing must not leave an empty step either, or the next undo would seem
        // to do nothing.
        EXPECT_EQ(document().history.undo_steps(), steps);
        EXPECT_TRUE(sim::screen() == screen);
        EXPECT_EQ(sim::window_title(), title);
        EXPECT_FALSE(sim::onion_skin().shown());
    }
    EXPECT_TRUE(sim::running());
}

TEST_F(Frames, UndoGoesToTheFrameOfTheChange) {
    start();
    paint(1, 1);
    // Insert copies the frame shown, so the second frame begins with the paint at (1, 1). That is
    // why second is built from first below.
    press(Key::Insert);
    paint(2, 2);
    // Moving to another frame is no step of the history. It puts the view away from the last
    // change, so the first undo has to bring frame 2 back by itself.
    sim::type(",");
    test::settle();
    ASSERT_EQ(document().frame, 0);
    Image first = blank_picture();
    // 31 is the foreground colour a fresh editor paints with.
    first.at({1, 1}) = 31;
    Image second = first;
    second.at({2, 2}) = 31;

    struct Step {
        const char* what;
        Key key;
        int count;
        int shown;
        std::vector<Image> frames;
    };
    const Step steps[] = {
        {"undo paint made in frame 2: frame 2 shown", Key::Z, 2, 1, {first, first}},
        {"undo the Insert: frame 1 shown", Key::Z, 1, 0, {first}},
        {"undo paint in frame 1", Key::Z, 1, 0, {blank_picture()}},
        {"redo the paint", Key::Y, 1, 0, {first}},
        {"redo the Insert: the new frame shown", Key::Y, 2, 1, {first, first}},
        {"redo paint in frame 2", Key::Y, 2, 1, {first, second}},
    };
    // Each step goes on from the one before: three undos lead back to the blank picture, three
    // redos to both paints. The order of the table is therefore part of the test.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        press(s.key, kModCtrl);
        EXPECT_EQ(document().frame_count(), s.count);
        EXPECT_EQ(document().frame, s.shown);
        for (int k = 0; k < s.count; ++k) {
            EXPECT_EQ(document().frame_picture(k), s.frames[static_cast<std::size_t>(k)]) << k;
        }
        EXPECT_TRUE(views_show(document().picture));
    }
}

TEST_F(Frames, RemovingAndMovingAreStepsTheTitleFollows) {
    start_with(marked_frames(3));
    // Ends in a dash so that the frame's number can follow. It has no star after the name, as
    // nothing has changed since the load.
    const std::string saved = "PIXMORA" + kDash + "WALK.DAT" + kDash + "Brush" + kDash;
    EXPECT_EQ(sim::window_title(), saved + "1/3");
    struct Step {
        const char* what;
        std::function<void()> keys;
        std::vector<int> marks;
        int shown;
        std::string title;
    };
    const Step steps[] = {
        {"Alt+. moves frame 1 later",
         [] { press(Key::Period, kModAlt); },
         {11, 10, 12},
         1,
         "WALK.DAT *" + kDash + "Brush" + kDash + "2/3"},
        {"undone: back in its place, shown there",
         [] { press(Key::Z, kModCtrl); },
         {10, 11, 12},
         0,
         "WALK.DAT" + kDash + "Brush" + kDash + "1/3"},
        {"redone",
         [] { press(Key::Y, kModCtrl); },
         {11, 10, 12},
         1,
         "WALK.DAT *" + kDash + "Brush" + kDash + "2/3"},
        {"Ctrl+Delete",
         [] { press(Key::Delete, kModCtrl); },
         {11, 12},
         1,
         "WALK.DAT *" + kDash + "Brush" + kDash + "2/2"},
        {"undone: the frame back and shown",
         [] { press(Key::Z, kModCtrl); },
         {11, 10, 12},
         1,
         "WALK.DAT *" + kDash + "Brush" + kDash + "2/3"},
        {"both undone",
         [] { press(Key::Z, kModCtrl); },
         {10, 11, 12},
         0,
         "WALK.DAT" + kDash + "Brush" + kDash + "1/3"},
    };
    // The steps build on each other. The star goes when undo reaches the loaded state and not
    // before: undoing Ctrl+Delete alone keeps it, since the move of frame 1 still stands.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.keys();
        EXPECT_EQ(marks(), s.marks);
        EXPECT_EQ(document().frame, s.shown);
        EXPECT_EQ(sim::window_title(), "PIXMORA" + kDash + s.title);
        EXPECT_TRUE(views_show(document().picture));
    }
    // The pointer's cell comes after the frame.
    sim::move(test::zoom_cell_x(12), test::zoom_cell_y(40));
    test::settle();
    // With every step undone the name has no star again, and cell (12, 40) of frame 1 has colour
    // 0.
    EXPECT_EQ(sim::window_title(), saved + "1/3" + kDash + "12,40 #0");
}

TEST_F(Frames, DurationShowsForAMomentWithinItsBounds) {
    start_with(marked_frames(2));
    const std::string title = "PIXMORA" + kDash + "WALK.DAT" + kDash + "Brush" + kDash;
    // Each > adds one step of 10 ms to the 100 ms a fresh editor begins with, so two give 120.
    sim::type(">>");
    EXPECT_EQ(document().frame_duration_ms, 120);
    EXPECT_EQ(sim::window_title(), title + "120 ms");
    // The duration stands in the frame number's place. It must still be there after one second and
    // be gone after two, so the test leaves room for the exact moment.
    test::settle(1.0);
    EXPECT_EQ(sim::window_title(), title + "120 ms");
    test::settle(1.0);
    EXPECT_EQ(sim::window_title(), title + "1/2");
    // Twenty steps of 10 ms down from 120 would pass zero, so the value has to stop at its lower
    // bound. The 110 steps up, 1100 ms in all, then carry it to the upper one.
    sim::type(std::string(20, '<'), 0.01);
    EXPECT_EQ(document().frame_duration_ms, kShortestFrameDuration_ms);
    sim::type(std::string(110, '>'), 0.01);
    EXPECT_EQ(document().frame_duration_ms, kLongestFrameDuration_ms);
}

// The frame shown at moments of the play, from the start of it.
struct Moment {
    // Seconds since the key that began the play; mark is the colour then expected at cell (0, 0).
    double at_s;
    int mark;
};

TEST_F(Frames, PlayShowsEachFrameAtItsTimeUntilAKeyUsedUp) {
    start_with(marked_frames(3));
    sim::type(".");
    sim::type("<<"); // 80 ms a frame
    // Long enough for the duration to leave the title, which is checked for the frame's number
    // later.
    test::settle(2.0);
    const double start_s = sim::now();
    sim::key(Key::P);
    // 100 frames on, the frame is where the clock says: (1 + 100) % 3.
    const Moment moments[] = {{0.04, 11}, {0.12, 12}, {0.20, 10}, {0.28, 11}, {8.04, 12}};
    // The moments fall in the middle of an 80 ms frame, away from the changes. At 0.20 s, 2.5
    // frames have passed, so the frame is (1 + 2) % 3 = 0, with mark 10.
    for (const Moment& m : moments) {
        // Runs up to a time counted from the start rather than for a fixed span, so that time
        // spent in the checks does not add up.
        sim::run_for(start_s + m.at_s - sim::now());
        EXPECT_EQ(test::picture_on_screen()[record_index({0, 0})], m.mark) << m.at_s;
    }
    EXPECT_EQ(sim::window_title(),
              "PIXMORA" + kDash + "WALK.DAT" + kDash + "Brush" + kDash + "3/3");
    // A key ends it and does nothing else: x would swap the colours.
    sim::type("x");
    test::settle();
    // The play was showing frame 3, but its end goes back to the frame shown when it began.
    EXPECT_EQ(document().frame, 1);
    EXPECT_TRUE(views_show(marked_frame(1)));
    EXPECT_EQ(test::editor().state.foreground, 31);
    // The same key does its own work once the play is over, which proves that the first x was used
    // up and not merely without effect.
    sim::type("x");
    EXPECT_EQ(test::editor().state.foreground, 0);
}

TEST_F(Frames, PlayEndsAtAClickUsedUpAndHidesTheOnionSkin) {
    start_with(marked_frames(3));
    // Steps to the middle frame first: this mode shows the frame before, and in the first frame
    // there would be none to see.
    sim::type(".k");
    test::settle();
    const OnionSkin skin = sim::onion_skin();
    ASSERT_TRUE(skin.shown());
    sim::type("p");
    test::settle(0.3);
    EXPECT_FALSE(sim::onion_skin().shown());
    // The click on a zoom cell paints nothing, held or after.
    sim::move(test::zoom_cell_x(30), test::zoom_cell_y(30));
    sim::press(1);
    // Held for a while, since a press let through to the Brush would paint as long as the button
    // is down.
    test::settle(0.3);
    sim::release(1);
    test::settle();
    EXPECT_EQ(document().frame, 1);
    EXPECT_EQ(document().picture, marked_frame(1));
    EXPECT_EQ(sim::onion_skin(), skin);
    // A second click on the same cell does paint, so the first was dropped because it ended the
    // play.
    test::click_at(test::cell_point(30, 30));
    EXPECT_EQ(document().picture.at({30, 30}), 31);
}

TEST_F(Frames, OnionSkinStepsThroughItsModesAndTheNextRunKeepsIt) {
    start_with(marked_frames(3));
    sim::type(".");
    test::settle();
    const std::vector<std::uint8_t> screen = sim::screen();
    const ZoomView& view = test::editor().view;
    const std::vector<Image> frames = marked_frames(3);
    const OnionSkin none{};
    // The arguments are the frame before and the frame after, null for one that is not shown. The
    // result is kept as a value, to compare with the next run's skin too.
    const OnionSkin just_before = view.onion_skin(&frames[0], nullptr);
    EXPECT_EQ(sim::onion_skin(), none);
    const struct {
        const char* keys;
        OnionSkin skin;
        const char* setting;
    } steps[] = {
        {"k", just_before, "before"},
        {"K", view.onion_skin(&frames[0], &frames[2]), "before-after"},
        // The first frame has none before it; the last none after it.
        {",", view.onion_skin(nullptr, &frames[1]), "before-after"},
        {",", view.onion_skin(&frames[1], nullptr), "before-after"},
        {".k", none, "off"},
    };
    // The steps follow one another from frame 2. The commas go to frame 1 and round to frame 3;
    // the full stop in the last step goes round to frame 1 before k turns the skin off.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.keys);
        sim::type(s.keys);
        test::settle();
        EXPECT_EQ(sim::onion_skin(), s.skin);
        // The screen itself never shows it.
        EXPECT_TRUE(views_show(document().picture));
        // Just these two steps stay in the frame that the saved screen shows; the others move to a
        // frame with other pixels.
        if (std::string(s.keys) == "k" || std::string(s.keys) == "K") {
            EXPECT_TRUE(sim::screen() == screen);
        }
        // Read while the editor runs, so the setting has to be written at each change and not at
        // the end.
        EXPECT_NE(test::read_file(fs::path("config") / "pixmora" / "settings")
                      .find(std::string("onion-skin = ") + s.setting + "\n"),
                  std::string::npos);
    }
    // Takes the mode from off to the frame before, so the next run has something other than the
    // default to find.
    sim::type("k");
    test::settle();
    start_with(marked_frames(3));
    // The mode is kept, but the first frame has none before it. The skin appears after the step to
    // frame 2.
    EXPECT_EQ(sim::onion_skin(), none);
    sim::type(".");
    test::settle();
    EXPECT_EQ(sim::onion_skin(), just_before);
}

// What a load makes of a file, and what a save writes of it again.
TEST_F(Frames, LoadReadsEveryWholeFrameAndSaveWritesThemAll) {
    const std::vector<Image> two = marked_frames(2);
    const std::vector<Image> three = marked_frames(3);
    const std::vector<Image> eight = marked_frames(8);
    const std::string one = encode_picture(two[0]);
    std::string some_values;
    // 100 values are far short of the 7500 cells of a frame, so they make an unfinished frame
    // after whatever whole ones come first.
    for (int n = 0; n < 100; ++n) {
        some_values += " 7 \r\n";
    }
    // Frame 3 written by other rules than the editor's: commas, signs,
    // fractions, exponents and text after the numbers.
    std::string other_rules;
    for (const std::uint8_t v : three[2]) {
        // Colour 12 is written +120.4e-1px, which is 12.04 and reads as 12. The fraction stays
        // under a half, so rounding and cutting off agree.
        other_rules += "+" + std::to_string(v * 10) + ".4e-1px,";
    }
    const struct {
        const char* what;
        std::string file;
        std::vector<Image> frames;
    } cases[] = {
        {"one frame", one, {two[0]}},
        {"two frames", encode_picture_frames(two), two},
        {"eight frames", encode_picture_frames(eight), eight},
        {"two frames and 100 values", encode_picture_frames(two) + some_values, two},
        {"a short second frame", one + some_values, {two[0]}},
        {"a value outside 16 bits in frame 2", one + " 1 \r\n 40000 \r\n" + one, {two[0]}},
        {"frame 3 by other rules", encode_picture_frames(two) + other_rules, three},
    };
    // Reading stops at the first frame that is not whole. After the value 40000, beyond the 32767
    // of a signed 16-bit number, even a complete picture further on adds no frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        test::write_file("IN.DAT", c.file);
        load("IN.DAT");
        ASSERT_TRUE(sim::running());
        ASSERT_EQ(document().frame_count(), static_cast<int>(c.frames.size()));
        for (int k = 0; k < document().frame_count(); ++k) {
            EXPECT_EQ(document().frame_picture(k), c.frames[static_cast<std::size_t>(k)]) << k;
        }
        EXPECT_EQ(document().frame, 0);
        EXPECT_TRUE(views_show(c.frames[0]));
        save("OUT.DAT");
        // The save writes the frames that were read and nothing of a dropped tail, in the editor's
        // own form whatever rules the input followed.
        EXPECT_EQ(test::read_file("OUT.DAT"), encode_picture_frames(c.frames));
        if (c.frames.size() == 1) {
            // A single frame is written byte for byte as a plain picture file, so such files stay
            // the same through a load and a save.
            EXPECT_EQ(test::read_file("OUT.DAT"), one);
        }
    }
    // A first frame that ends early is error 62, as ever.
    start();
    test::write_file("IN.DAT", one.substr(0, one.size() - 5));
    load("IN.DAT");
    // A short later frame is dropped, but without a whole first frame there is no picture, and the
    // program ends with its error on the screen.
    EXPECT_FALSE(sim::running());
    EXPECT_NE(sim::text_row(3).find("Error Code :  62"), std::string::npos);
}

TEST_F(Frames, NewKeepsOneBlankFrameAndIsUndone) {
    start_with(marked_frames(3));
    sim::type(".");
    press(Key::N, kModCtrl);
    // Answers the question Ctrl+N asks before it clears the picture.
    sim::type("y");
    test::settle();
    EXPECT_EQ(document().frame_count(), 1);
    EXPECT_EQ(document().picture, blank_picture());
    EXPECT_EQ(sim::window_title(), "PIXMORA" + kDash + "Brush");
    // New is a single step of the history: one undo brings back the three frames and also the
    // place of the one shown.
    press(Key::Z, kModCtrl);
    EXPECT_EQ(marks(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(document().frame, 1);
    EXPECT_TRUE(views_show(marked_frame(1)));
}

TEST_F(Frames, TheRescueKeepsEveryFrame) {
    start_with(marked_frames(3));
    sim::type(".");
    // The cell lies away from both marks, so the expected frame differs from the loaded one in
    // this cell alone.
    paint(40, 40);
    std::vector<Image> frames = marked_frames(3);
    frames[1].at({40, 40}) = 31;
    sim::close_window();
    sim::run_for(0.2);
    ASSERT_TRUE(sim::exited());
    // The rescue has the same form as a saved file of frames, paint included, so it can be
    // compared with the encoder's output.
    EXPECT_EQ(test::read_file("PIXMORA.REC"), encode_picture_frames(frames));
}

// Only frames that hold work no file holds are kept, whichever frame the
// work is in.
TEST_F(Frames, TheRescueKeepsFramesOnlyWithUnsavedWork) {
    std::vector<Image> painted = marked_frames(3);
    painted[2].at({40, 40}) = 31;
    std::vector<Image> added = marked_frames(3);
    // The Insert is pressed in frame 1, so its copy comes second: marks 10, 10, 11, 12.
    added.insert(added.begin() + 1, marked_frame(0));
    struct Case {
        const char* what;
        std::function<void()> then; // after the load, in frame 1
        std::vector<Image> kept;    // empty: no file
    };
    const Case cases[] = {
        {"stepped through, unchanged", [] { sim::type(".."); }, {}},
        {"a frame added", [] { press(Key::Insert); }, added},
        {"a frame added and undone",
         [] {
             press(Key::Insert);
             // The undo returns to the loaded state, which the file holds, so there is no work
             // left to keep.
             press(Key::Z, kModCtrl);
         },
         {}},
        {"painted in frame 3, frame 1 shown",
         [] {
             press(Key::End);
             paint(40, 40);
             // Leaves the painted frame before the window closes, so a rescue that looked at the
             // shown frame alone would miss the work.
             press(Key::Home);
         },
         painted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_with(marked_frames(3));
        c.then();
        sim::close_window();
        sim::run_for(0.2);
        ASSERT_TRUE(sim::exited());
        EXPECT_EQ(fs::exists("PIXMORA.REC"), !c.kept.empty());
        if (!c.kept.empty()) {
            EXPECT_TRUE(test::read_file("PIXMORA.REC") == encode_picture_frames(c.kept));
            // The rounds share one folder. A rescue left from this one would be found by the next,
            // which may expect none.
            fs::remove("PIXMORA.REC");
        }
    }
}

// A blank picture of several frames and no file holds nothing to keep.
TEST_F(Frames, BlankFramesWithNoFileAreNotKept) {
    start();
    // The background colour is still 0, so the frame added is as blank as the first, and Insert
    // then copies it.
    shift_insert();
    press(Key::Insert);
    ASSERT_EQ(document().frame_count(), 3);
    sim::close_window();
    sim::run_for(0.2);
    ASSERT_TRUE(sim::exited());
    EXPECT_FALSE(fs::exists("PIXMORA.REC"));
    EXPECT_EQ(sim::stderr_text(), "PIXMORA: nothing unsaved, no picture kept\n");
}

// What a page's export is handed: every frame, the frame shown as the
// views show it, the frames' duration and the file's name.
TEST_F(Frames, AnExportIsHandedEveryFrameAndTheOneShown) {
    start_with(marked_frames(3));
    // Steps to frame 2, so that the frame shown is not the first, and lengthens the duration by
    // one step from its default.
    sim::type(".>");
    PictureInHand taken;
    // current_picture() is run through the simulated host and its result handed out by reference,
    // so taken must outlive the call.
    ASSERT_TRUE(sim::call([&taken] { taken = current_picture(); }));
    EXPECT_TRUE(taken.file == encode_picture_frames(marked_frames(3)));
    const Image shown = marked_frame(1);
    // The frame shown is handed over as bare colours, one byte a cell in the picture's own order,
    // unlike the encoded file.
    EXPECT_TRUE(taken.shown == std::vector<std::uint8_t>(shown.begin(), shown.end()));
    // The duration comes beside the file and not in it: the check of taken.file above holds
    // although the duration was changed.
    EXPECT_EQ(taken.frame_duration_ms, kDefaultFrameDuration_ms + kFrameDurationStep_ms);
    EXPECT_EQ(taken.name, "WALK.DAT");
}

} // namespace
} // namespace pixmora
