// PNG pictures through the whole program on the simulated machine: opened
// at their zoom, changed and saved with the pixels, palette and alpha
// pixmora-png writes, their refusals, palette files put into their
// colours, New and --new.
#include "canvas/layout.h"
#include "files/files_fixture.h"
#include "platform/keyboard_host.h"
#include "png_convert.h"
#include "shell/shell.h"
#include "support/png_pictures.h"
#include "support/rgba_png.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

using namespace test;
using L = ScreenLayout;

// Each test writes its input files, types the editor's own keys to load, paint and save, and then
// compares three things: the document in memory, the pixels of the simulated screen and the file
// read back. The expected values come from an IndexedPicture, turned into file bytes by png_of and
// into the editor's picture by image_of. views_show ties the document to the screen, so a picture
// that is right in memory but drawn wrongly still fails. SetUp leaves an editor running for every
// test, and start_with replaces it with a program started from command-line arguments. The running
// editor is shared state within a test, so the cases of a loop follow one another in it unless
// they start it anew.
class PngPictures : public ScratchFolderTest {
  protected:
    void SetUp() override {
        // The base fixture is set up before the editor starts, so what it prepares is in place by
        // then.
        ScratchFolderTest::SetUp();
        start_editor();
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test goes on to
        // use an editor that did not start.
        ASSERT_TRUE(sim::running());
    }
};

// Every screen pixel of the cells the zoom box shows is the cell's colour
// in the picture, and so is every pixel the Actual Picture Box shows.
::testing::AssertionResult views_show(const Image& picture) {
    const ZoomView& view = editor().view;
    // One copy of the screen serves all the comparisons, so they speak of the same moment. It
    // holds one colour index a pixel, row after row, 640 to a row: pixel (50, 50) is at 50 * 640 +
    // 50 = 32050.
    const std::vector<std::uint8_t> screen = sim::screen();
    const auto at = [&](int x, int y) {
        return int{screen[std::size_t(y) * 640 + std::size_t(x)]};
    };
    int wrong = 0;
    std::string first;
    for (const Cell cell : picture.cells()) {
        const int want = picture.at(cell);
        const Rect rect = view.zoom_rect(cell);
        // The cell's top left corner decides whether the zoom box shows it. A cell scrolled out of
        // the box is skipped without an error, so this check alone does not prove that a given
        // cell is in view.
        if (view.zoom_area().holds(rect.x1, rect.y1)) {
            for (int y = rect.y1; y <= rect.y2; ++y) {
                for (int x = rect.x1; x <= rect.x2; ++x) {
                    // wrong++ stands last in the condition, so it counts only pixels that differ,
                    // and its value before the count picks out the first of them for the message.
                    // Later ones are counted but not described.
                    if (at(x, y) != want && wrong++ == 0) {
                        first = "zoom box pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") of cell (" + std::to_string(cell.c) + ", " +
                                std::to_string(cell.r) + ")";
                    }
                }
            }
        }
        const ScreenPoint point = view.picture_point(cell);
        // The same order matters here: the count goes up only for a cell that the box holds and
        // whose pixel differs.
        if (view.picture_area().holds(point.x, point.y) && at(point.x, point.y) != want &&
            wrong++ == 0) {
            first = "Actual Picture Box pixel of cell (" + std::to_string(cell.c) + ", " +
                    std::to_string(cell.r) + ")";
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels differ, first " << first;
}

TEST_F(PngPictures, OpenedAtTheirZoomChangedAndSavedWithTheirPaletteAndAlpha) {
    struct Case {
        int width;
        int height;
        int colours;
        bool transparency;
        int zoom;
    };
    // The zooms fit a box of 400 by 300 pixels, the smaller side deciding. 20 by 10 cells at 16
    // take 320 by 160. 37 by 200 stays at 1, as 2 would need 400 rows. The single cell stops at 32
    // although far more would fit.
    const Case cases[] = {
        {1, 1, 2, false, 32},     {16, 16, 16, true, 16}, {100, 75, 256, false, 4},
        {256, 256, 256, true, 1}, {37, 200, 5, true, 1},  {20, 10, 3, false, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const IndexedPicture made = made_up_picture(c.width, c.height, c.colours, c.transparency);
        write_file("IN.PNG", png_of(made));
        load_in_editor("in.png");
        // A reference, so the checks after the click and the save see the document as it has
        // become, not as it was loaded.
        const Document& document = editor().document;
        ASSERT_EQ(document.kind, PictureKind::Png);
        EXPECT_EQ(document.picture, image_of(made));
        EXPECT_EQ(document.colours.colours, made.colours);
        EXPECT_EQ(document.colours.alpha, made.alpha);
        EXPECT_EQ(editor().view.cell_size(), c.zoom);
        EXPECT_EQ(editor().view.origin(), (Cell{0, 0}));
        EXPECT_TRUE(views_show(document.picture));
        // The window shows the picture's colours in the zoom box.
        const Rect first = editor().view.zoom_rect({0, 0});
        // Read before anything is painted: in the 1 by 1 picture the first cell is also the last,
        // which the click below changes.
        const Rgb shown = sim::shown_colour(first.x1, first.y1);
        EXPECT_EQ(shown, made.colours[made.pixels[0]]);

        // The last cell painted in the foreground, which stays within the
        // palette.
        const int foreground = editor().state.foreground;
        // With 2 colours the foreground has to be 0 or 1. A larger index would have no palette
        // entry to be shown or saved with.
        EXPECT_LT(foreground, c.colours);
        const Cell last{c.width - 1, c.height - 1};
        click_at(cell_point(last.c, last.r));
        IndexedPicture want = made;
        // The pixels lie row after row, so the cell at (width - 1, height - 1) is the last
        // element.
        want.pixels.back() = static_cast<std::uint8_t>(foreground);
        EXPECT_EQ(document.picture, image_of(want));
        EXPECT_TRUE(views_show(document.picture));

        save_in_editor("out.png");
        ASSERT_TRUE(sim::running());
        // The pixels, the palette and the alpha pixmora-png writes for the
        // picture; the editor's compression is a quicker one.
        const IndexedPicture saved = read_png("OUT.PNG");
        EXPECT_EQ(saved, want);
        EXPECT_EQ(saved, read_png_bytes(png_of(want)));
        // rfind from position 0 can match only at the start, which makes this a test of the
        // prefix. The rest of the title depends on the tool and on the cell the pointer was left
        // over.
        EXPECT_EQ(sim::window_title().rfind("PIXMORA \u2014 OUT.PNG \u2014 ", 0), 0u);
    }
}

TEST_F(PngPictures, APictureThatCannotBeTakenIsRefusedAndTheOldOneKept) {
    std::vector<std::uint8_t> many(20 * 20 * 4);
    // Red takes i modulo 256 and green the number of whole 256s, so no two of the 400 opaque
    // pixels share a colour: pixel 44 is (44, 0, 0) and pixel 300 is (44, 1, 0).
    for (std::size_t i = 0; i < 400; ++i) {
        many[i * 4] = static_cast<std::uint8_t>(i);
        many[i * 4 + 1] = static_cast<std::uint8_t>(i / 256);
        many[i * 4 + 3] = 255;
    }
    // Every pixel is opaque white, so the colour count is no ground for refusal and the width, one
    // past 256, is left as the reason.
    std::vector<std::uint8_t> wide(257 * 4, 255);
    std::string damaged = png_of(made_up_picture(16, 16, 4, false));
    damaged.resize(damaged.size() / 2);
    const std::vector<std::uint8_t> many_png = rgba_png(20, 20, many);
    const std::vector<std::uint8_t> wide_png = rgba_png(257, 1, wide);
    struct Case {
        const char* what;
        std::string contents; // no file when empty
    };
    // The PNG bytes go in through iterators, which keeps the zero bytes that a string made from a
    // plain pointer would end at.
    const Case cases[] = {
        {"400 colours", {many_png.begin(), many_png.end()}},
        {"257 pixels wide", {wide_png.begin(), wide_png.end()}},
        {"cut off halfway", damaged},
        {"no PNG at all", "GIF89a not a PNG"},
        {"no such file", ""},
    };
    const IndexedPicture kept = made_up_picture(12, 9, 6, false);
    write_file("KEPT.PNG", png_of(kept));
    load_in_editor("kept.png");
    ASSERT_EQ(editor().document.picture, image_of(kept));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case before has to go, or the last case, which writes none, would find
        // it.
        fs::remove("BAD.PNG");
        if (!c.contents.empty()) {
            write_file("BAD.PNG", c.contents);
        }
        load_in_editor("bad.png");
        ASSERT_TRUE(sim::running()) << "ended on error " << fatal_error_code();
        EXPECT_TRUE(
            text_drawn(editor_font(), "Not loaded: BAD.PNG: ", L::prompt_x, L::prompt_y, 43, 126));
        // The key takes the message away. The views are compared after that, when nothing of it
        // covers them.
        sim::key(Key::Space);
        settle();
        EXPECT_FALSE(text_drawn(editor_font(), "Not loaded", L::prompt_x, L::prompt_y, 43, 126));
        EXPECT_EQ(editor().document.picture, image_of(kept));
        EXPECT_EQ(editor().document.colours.colours, kept.colours);
        EXPECT_TRUE(views_show(editor().document.picture));
        EXPECT_EQ(sim::window_title().rfind("PIXMORA \u2014 KEPT.PNG", 0), 0u);
    }

    // A picture of its own size is no picture file's: its save as one is
    // refused and writes nothing.
    save_in_editor("kept.dat");
    // The kept picture is 12 by 9 cells, and the name's ending asks for a picture file.
    EXPECT_TRUE(
        text_drawn(editor_font(), "Not saved: KEPT.DAT: ", L::prompt_x, L::prompt_y, 43, 126));
    sim::key(Key::Space);
    settle();
    EXPECT_FALSE(fs::exists("KEPT.DAT"));
    ASSERT_TRUE(sim::running());
}

TEST_F(PngPictures, APaletteFileKeepsTheIndicesOrMapsToTheNearest) {
    // Pixels 0, 1, 2 in dark red, dark blue and a grey.
    IndexedPicture made;
    made.width = 3;
    made.height = 1;
    made.pixels = {0, 1, 2};
    made.colours = {{120, 0, 0}, {0, 0, 120}, {100, 100, 100}};
    write_file("P.PNG", png_of(made));
    // Blue, red: fewer colours than the picture uses.
    write_file("TWO.HEX", "0000ff\nff0000\n");
    struct Case {
        const char* answer;
        std::vector<std::uint8_t> pixels;
        std::vector<Rgb> colours;
    };
    // Dark red goes to entry 1 and dark blue to entry 0. The grey is equally far from both in
    // plain RGB distance, 100, 100 and 155 apart in the three parts, and the expected answer is
    // the earlier entry, 0.
    const Case cases[] = {
        // The indices kept; colour 2, past the file's, keeps its own.
        {"n", {0, 1, 2}, {{0, 0, 255}, {255, 0, 0}, {100, 100, 100}}},
        // Each pixel the file's colour nearest to its own.
        {"y", {1, 0, 0}, {{0, 0, 255}, {255, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Loaded again for each case, so that both answers start from the same three colours.
        load_in_editor("p.png");
        const IndexedPicture before = made;
        sim::key(Key::L, kModCtrl);
        // The keys answer in the order of the prompts: n before the name, the name with Enter,
        // then the case's answer on keeping or mapping the indices.
        sim::type(std::string("ntwo.hex\r") + c.answer);
        settle(0.3);
        const Document& document = editor().document;
        Image want(3, 1);
        std::copy(c.pixels.begin(), c.pixels.end(), want.begin());
        EXPECT_EQ(document.picture, want);
        EXPECT_EQ(document.colours.colours, c.colours);
        EXPECT_TRUE(views_show(document.picture));
        EXPECT_EQ(sim::shown_colour(editor().view.zoom_rect({0, 0}).x1 + 1,
                                    editor().view.zoom_rect({0, 0}).y1 + 1),
                  c.colours[c.pixels[0]]);
        // One step of the history.
        sim::key(Key::Z, kModCtrl);
        settle();
        // A single undo has to bring back pixels and palette together. If they were two steps, one
        // of these two checks would fail.
        EXPECT_EQ(document.picture, image_of(before));
        EXPECT_EQ(document.colours.colours, before.colours);
    }

    // A picture file's VGA colours take no palette file.
    start_editor();
    // A copy, not a reference, so that it can be compared with the document after the refused
    // load.
    const Image blank = editor().document.picture;
    load_in_editor("two.hex");
    ASSERT_TRUE(sim::running());
    EXPECT_TRUE(
        text_drawn(editor_font(), "Not loaded: TWO.HEX: ", L::prompt_x, L::prompt_y, 43, 126));
    EXPECT_EQ(editor().document.kind, PictureKind::PictureFile);
    EXPECT_EQ(editor().document.colours, vga_colours());
    EXPECT_EQ(editor().document.picture, blank);
}

TEST_F(PngPictures, NewKeepsTheSizeAndColoursOfThePictureItReplaces) {
    const IndexedPicture made = made_up_picture(24, 40, 7, true);
    write_file("P.PNG", png_of(made));
    load_in_editor("p.png");
    sim::key(Key::N, kModCtrl);
    sim::type("y");
    settle(0.3);
    const Document& document = editor().document;
    EXPECT_EQ(document.kind, PictureKind::Png);
    // The expected picture is a newly made Image of the old size, so nothing of the old pixels may
    // remain. The old palette and alpha are checked apart from it.
    EXPECT_EQ(document.picture, Image(24, 40));
    EXPECT_EQ(document.colours.colours, made.colours);
    EXPECT_EQ(document.colours.alpha, made.alpha);
    // The 40 rows decide: at 6 they take 240 of the box's 300 pixels, while 8 would need 320.
    EXPECT_EQ(editor().view.cell_size(), 6);
    EXPECT_TRUE(views_show(document.picture));
}

TEST_F(PngPictures, APngPictureIsOneFrame) {
    const IndexedPicture made = made_up_picture(8, 8, 4, false);
    write_file("P.PNG", png_of(made));
    load_in_editor("p.png");
    for (const unsigned mods : {unsigned{kModNone}, unsigned{kModShift}}) {
        // Insert is tried plain and with Shift. Each must bring up the message and leave the frame
        // count at 1, and Space clears the message before the next try.
        sim::key(Key::Insert, mods);
        settle();
        EXPECT_TRUE(text_drawn(editor_font(), "A PNG picture is one frame", L::prompt_x,
                               L::prompt_y, 43, 126));
        sim::key(Key::Space);
        settle();
        EXPECT_EQ(editor().document.frame_count(), 1);
    }
    EXPECT_EQ(editor().document.picture, image_of(made));
}

// The whole program started with these arguments, past its title screen.
void start_with(const std::vector<std::string>& arguments) {
    // The reset comes first because SetUp has already started an editor on the simulated machine.
    test::reset();
    write_file("VUZAZU.FNT", system_font_image());
    // The arguments are captured by value, since the program goes on running after this function
    // has returned and a reference to them would dangle.
    sim::start([arguments] { start_up(test::program(), take_arguments(arguments)); }, 3.5);
    settle(1.0);
}

TEST_F(PngPictures, NewOnTheCommandLineStartsABlankPngPicture) {
    write_file("PICO.GPL", "GIMP Palette\nName: four\n#\n  0   0   0 black\n 29  43  83 blue\n"
                           "126  37  83 plum\n  0 135  81 green\n");
    struct Case {
        std::vector<std::string> arguments;
        int width;
        int height;
        std::vector<Rgb> colours; // the VGA colours when empty
        int zoom;
    };
    // The second case also shows that a capital X separates the sides and that a palette replaces
    // the VGA colours. Its 256 columns fit the 400 pixels of the box once, hence zoom 1.
    const Case cases[] = {
        {{"--new", "16x16", "tile.png"}, 16, 16, {}, 16},
        {{"--new", "256X3", "--palette", "pico.gpl", "strip.png"},
         256,
         3,
         {{0, 0, 0}, {29, 43, 83}, {126, 37, 83}, {0, 135, 81}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        start_with(c.arguments);
        ASSERT_TRUE(sim::running());
        const Document& document = editor().document;
        EXPECT_EQ(document.kind, PictureKind::Png);
        EXPECT_EQ(document.picture, Image(c.width, c.height));
        EXPECT_EQ(document.colours.colours, c.colours.empty() ? vga_colours().colours : c.colours);
        EXPECT_EQ(editor().view.cell_size(), c.zoom);
        // Saved under its name with Up.
        sim::key(Key::S, kModCtrl);
        settle(0.3);
        sim::key(Key::Up);
        sim::key(Key::Enter);
        settle(0.5);
        IndexedPicture want;
        want.width = c.width;
        want.height = c.height;
        // A new picture is index 0 throughout, whatever colour the palette has there.
        want.pixels.assign(std::size_t(c.width * c.height), 0);
        want.colours = document.colours.colours;
        std::string name = c.arguments.back();
        for (char& ch : name) {
            // The name is saved in capitals, tile.png as TILE.PNG. The cast to unsigned char is
            // needed because toupper is undefined for a negative char.
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(read_png(name), want);
    }

    struct Wrong {
        std::vector<std::string> arguments;
        std::string error;
    };
    // The file only has to exist. Its contents are no PNG, yet the expected refusal is about the
    // name.
    write_file("TAKEN.PNG", "x");
    const Wrong wrong[] = {
        {{"--new", "0x16", "a.png"}, "--new needs WxH, each side 1 to 256, not \"0x16\""},
        {{"--new", "257x1", "a.png"}, "--new needs WxH, each side 1 to 256, not \"257x1\""},
        {{"--new", "16", "a.png"}, "--new needs WxH, each side 1 to 256, not \"16\""},
        {{"--new", "16x16", "a.dat"}, "--new makes a PNG picture: its name ends in .PNG"},
        {{"--new", "16x16", "taken.png"}, "TAKEN.PNG exists; --new starts a picture of a new name"},
        {{"--palette", "pico.gpl", "a.png"}, "--palette goes with --new"},
        {{"--new", "4x4", "--palette", "none.gpl", "a.png"}, "--palette NONE.GPL: cannot be read"},
        {{"--new"}, "--new needs a value"},
    };
    for (const Wrong& w : wrong) {
        SCOPED_TRACE(w.error);
        // Each case needs a fresh machine, as the exit status and the whole text of standard error
        // are compared.
        test::reset();
        ASSERT_TRUE(sim::call([&w] { take_arguments(w.arguments); }));
        EXPECT_TRUE(sim::exited());
        EXPECT_EQ(sim::exit_status(), 2);
        EXPECT_EQ(sim::stderr_text(), "pixmora: " + w.error + "\nTry 'pixmora --help'.\n");
        // Still in text mode: wrong arguments end the program before it has switched to its
        // graphics screen.
        EXPECT_EQ(sim::mode(), VideoMode::Text);
    }
}

} // namespace
} // namespace pixmora
