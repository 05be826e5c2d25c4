// Animated GIFs: read back with giflib, every frame's indices are the
// picture's, in the exact VGA palette, with the delay, plays and
// transparency asked for.
#include "converter_fixture.h"
#include "gif_out.h"

#include <gif_lib.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

using namespace pixmora::png;
using namespace pixmora::converter_test;
using pixmora::blank_picture;
using pixmora::Image;
using AnimatedGifs = ConverterTest;

namespace {

// Lets a unique_ptr own the handle. DGifCloseFile also frees the colour map and the saved images,
// so nothing taken from the GIF may be used after its ReadGif is gone.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using ReadGif = std::unique_ptr<GifFileType, GifCloser>;

// Reads the whole file into memory at once, so the tests can index its SavedImages. It returns
// null when the file cannot be opened. When only the reading fails, it records a test failure and
// still returns the handle.
ReadGif read_gif(const std::string& path) {
    int error = 0;
    ReadGif gif(DGifOpenFileName(path.c_str(), &error));
    EXPECT_TRUE(gif) << GifErrorString(error);
    if (gif) {
        EXPECT_EQ(DGifSlurp(gif.get()), GIF_OK) << GifErrorString(gif->Error);
    }
    return gif;
}

// The repeat count of the NETSCAPE2.0 block, or -1 without one.
int repeat_count(const GifFileType* gif) {
    // There must be at least one image, since the first is read unchecked. DGifSlurp attaches the
    // extension blocks it meets before an image to that image, so a block about the whole
    // animation is found on the first.
    const SavedImage& first = gif->SavedImages[0];
    // The count sits in the block after the name, so the search stops one short of the end and i +
    // 1 is always there.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        // The length is tested first because Bytes has no terminating zero and exactly 11 of them
        // are compared.
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0") {
            const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
            // Byte 0 is the sub-block's own number; the count follows, low byte first. Bytes of
            // 255 and 255 give 255 + 255 * 256 = 65535.
            return data.Bytes[1] | (data.Bytes[2] << 8);
        }
    }
    return -1;
}

} // namespace

// Writes the same five pictures from three arrangements of files under four sets of options, and
// compares each GIF with the pictures in memory, down to the single pixel.
TEST_F(AnimatedGifs, FramesReadBackAsThePictures) {
    std::vector<std::string> paths;
    std::vector<Image> pictures;
    for (int i = 0; i < 4; ++i) {
        // The box moves two pixels right and its colours change with each picture, so frames
        // swapped or repeated would not match.
        pictures.push_back(picture_with_box(20 + 2 * i, 30, 16, 16, i));
        const std::string name = std::string("W").append(std::to_string(i)).append(".DAT");
        paths.push_back(path(name));
        save_picture(name, pictures.back());
    }
    // Every index once, 248 to 255 among them, in the last frame.
    Image every = blank_picture();
    // A picture is 100 by 75, or 7500 pixels: 29 full runs of 0 to 255 and 76 pixels more.
    for (int n = 0; n < 7500; ++n) {
        every[std::size_t(n)] = std::uint8_t(n % 256);
    }
    pictures.push_back(every);
    paths.push_back(path("EVERY.DAT"));
    save_picture("EVERY.DAT", every);
    // The same five pictures as frames in files: the frames of each file
    // in turn, file after file.
    put_file(path("WALK.DAT"), pixmora::encode_picture_frames(
                                   std::vector<Image>(pictures.begin(), pictures.begin() + 4)));
    put_file(path("REST.DAT"), pixmora::encode_picture_frames(
                                   std::vector<Image>(pictures.begin() + 1, pictures.end())));
    // Each arrangement comes to five frames: five files of one, four frames and one, or one and
    // four.
    const std::vector<std::vector<std::string>> arrangements = {
        paths, {path("WALK.DAT"), path("EVERY.DAT")}, {paths[0], path("REST.DAT")}};

    struct Case {
        const char* what;
        GifOptions options;
        int repeats; // in the file; -1 for no block
    };
    const auto options = [](SpriteChoice choice, int delay, int plays, int scale,
                            TransparentIndex transparent) {
        GifOptions o;
        o.choice = choice;
        o.delay_ms = delay;
        o.plays = plays;
        o.scale = scale;
        o.transparent = transparent;
        return o;
    };
    // The file counts the repeats after the first play: 3 plays are stored as 2, 65536 as 65535,
    // the most 16 bits hold, and a single play has no block at all.
    const Case cases[] = {
        {"defaults", GifOptions{}, 0},
        {"cropped, twice, slow, played 3 times", options({Box{16, 28, 30, 20}, {}}, 250, 3, 2, {}),
         2},
        {"played once, transparent 0, four times", options({}, 20, 1, 4, std::uint8_t{0}), -1},
        {"trimmed", options({{}, std::uint8_t{0}}, 655350, 65536, 1, std::uint8_t{255}), 65535},
    };
    for (const auto& files : arrangements) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(files.size());
            std::string error;
            ASSERT_TRUE(make_gif(path("walk.gif"), files, c.options, error)) << error;
            const ReadGif gif = read_gif(path("walk.gif"));
            ASSERT_TRUE(gif);
            // This stands for the trimmed case too: the last picture has colours other than 0
            // along all four edges, so the box common to all frames is the whole picture.
            Box box{0, 0, 100, 75};
            if (c.options.choice.crop) {
                box = *c.options.choice.crop;
            }
            const int scale = c.options.scale;
            EXPECT_EQ(gif->SWidth, box.w * scale);
            EXPECT_EQ(gif->SHeight, box.h * scale);
            ASSERT_TRUE(gif->SColorMap);
            ASSERT_EQ(gif->SColorMap->ColorCount, 256);
            for (int i = 0; i < 256; ++i) {
                const Colour want = default_palette()[std::size_t(i)];
                const GifColorType got = gif->SColorMap->Colors[i];
                ASSERT_TRUE(got.Red == want.r && got.Green == want.g && got.Blue == want.b) << i;
            }
            // Must hold before what follows: repeat_count reads image 0 unchecked, and the loop
            // uses the frame number as an index into pictures.
            ASSERT_EQ(gif->ImageCount, int(pictures.size()));
            EXPECT_EQ(repeat_count(gif.get()), c.repeats);
            for (int f = 0; f < gif->ImageCount; ++f) {
                SCOPED_TRACE(f);
                const SavedImage& image = gif->SavedImages[f];
                // Every frame has to be as large as the screen, which also keeps the RasterBits
                // index below within the frame.
                ASSERT_EQ(image.ImageDesc.Width, box.w * scale);
                ASSERT_EQ(image.ImageDesc.Height, box.h * scale);
                GraphicsControlBlock control{};
                // Fails for a frame without a graphics control block, so each frame must carry its
                // own delay and transparency.
                ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), f, &control), GIF_OK);
                // GIF counts delays in hundredths of a second: 250 ms is stored as 25, and 655350
                // ms as 65535, the largest 16-bit value.
                EXPECT_EQ(control.DelayTime, c.options.delay_ms / 10);
                EXPECT_EQ(control.TransparentColor, c.options.transparent
                                                        ? int(*c.options.transparent)
                                                        : NO_TRANSPARENT_COLOR);
                for (int y = 0; y < box.h * scale; ++y) {
                    for (int x = 0; x < box.w * scale; ++x) {
                        // Dividing by the scale maps an enlarged pixel to its source: at scale 2
                        // with the crop starting at 16, x = 5 comes from column 16 + 2 = 18.
                        const int want =
                            pictures[std::size_t(f)].at({box.x + x / scale, box.y + y / scale});
                        ASSERT_EQ(image.RasterBits[y * box.w * scale + x], want) << x << "," << y;
                    }
                }
            }
        }
    }
}

// With --trim every frame is read twice, but for a file that cannot be
// read twice, a pipe, whose frames are kept from the first reading.
TEST_F(AnimatedGifs, TrimmedFramesFromAPipe) {
    // The three boxes differ in place and size, so no single frame gives the common trim box.
    const std::vector<Image> frames = {picture_with_box(20, 30, 16, 16, 1),
                                       picture_with_box(30, 10, 8, 8, 2),
                                       picture_with_box(40, 40, 4, 4, 3)};
    const std::string text = pixmora::encode_picture_frames(frames);
    save_picture("ONE.DAT", frames[0]);
    ASSERT_EQ(mkfifo(path("walk.fifo").c_str(), 0600), 0);
    // Opening a pipe for writing waits until someone opens it for reading, so the writer needs a
    // thread of its own. It writes the text only once.
    std::thread writer([&] { put_file(path("walk.fifo"), text); });
    GifOptions options;
    options.choice.trim = 0;
    std::string error;
    // The result is kept and asserted only after the join. A failed ASSERT returns from the test,
    // and destroying a thread that is still joinable ends the whole program.
    const bool made =
        make_gif(path("walk.gif"), {path("walk.fifo"), path("ONE.DAT")}, options, error);
    writer.join();
    ASSERT_TRUE(made) << error;
    const ReadGif gif = read_gif(path("walk.gif"));
    ASSERT_TRUE(gif);
    // The box that holds what the trim leaves of every frame.
    const Box box{20, 10, 24, 36};
    ASSERT_EQ(gif->SWidth, box.w);
    ASSERT_EQ(gif->SHeight, box.h);
    ASSERT_EQ(gif->ImageCount, 4);
    for (int f = 0; f < 4; ++f) {
        // The fourth frame comes from ONE.DAT, which holds the first picture again.
        const Image& want = f < 3 ? frames[std::size_t(f)] : frames[0];
        const Sprite cell = cut_box(want, box);
        EXPECT_TRUE(
            std::equal(cell.pixels.begin(), cell.pixels.end(), gif->SavedImages[f].RasterBits))
            << f;
    }
}

TEST_F(AnimatedGifs, RefusalsWriteNothing) {
    save_picture("A.DAT", picture_with_box(0, 0, 4, 4, 1));
    Image blank = blank_picture();
    save_picture("B.DAT", blank);
    struct Case {
        GifOptions options;
        std::vector<std::string> pictures;
        const char* refusal;
    };
    const auto with = [](int delay, int plays, int scale) {
        GifOptions o;
        o.delay_ms = delay;
        o.plays = plays;
        o.scale = scale;
        return o;
    };
    GifOptions trim;
    trim.choice.trim = 0;
    // The numbers sit just outside the limits: 25 ms is no whole number of hundredths, 655360 ms
    // would be 65536 of them, and 65537 plays would need 65536 repeats. The highest accepted delay
    // and play count are used in the read-back test above.
    const Case cases[] = {
        {with(15, 0, 1),
         {"A.DAT"},
         "--delay 15: browsers play a frame of less than 20 ms for 100 ms"},
        {with(25, 0, 1), {"A.DAT"}, "--delay 25: a GIF delay is 20 to 655350 milliseconds"},
        {with(655360, 0, 1), {"A.DAT"}, "--delay 655360"},
        {with(100, 65537, 1), {"A.DAT"}, "--loop 65537"},
        {with(100, 0, 17), {"A.DAT"}, "--scale 17"},
        {trim, {"B.DAT"}, "--trim 0: the picture is nothing but colour 0"},
        {GifOptions{}, {"A.DAT", "NONE.DAT"}, "NONE.DAT: No such file"},
        {GifOptions{}, {}, "a GIF needs at least one picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        std::vector<std::string> paths;
        for (const auto& p : c.pictures) {
            paths.push_back(path(p));
        }
        std::string error;
        EXPECT_FALSE(make_gif(path("out.gif"), paths, c.options, error));
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        // The full listing is compared, so a temporary file left behind fails the test as well as
        // a finished GIF.
        EXPECT_EQ(listing(), (std::vector<std::string>{"A.DAT", "B.DAT"}));
    }
}
