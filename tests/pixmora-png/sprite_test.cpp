// Sprite-sized PNGs out (--crop, --trim) and in (--at, --fill, --into).
#include "converter_fixture.h"
#include "png_tool.h"
#include "sprite.h"

#include <png.h>

using namespace pixmora::png;
using namespace pixmora::converter_test;
using pixmora::blank_picture;
using pixmora::Image;
using SpritePngs = ConverterTest;

namespace {

// Sends PNGs out through export_sprite and in through import_sprite and checks the results pixel
// by pixel as colour numbers on a 100x75 picture. On the way out, a saved picture is cut by a crop
// box or a trim colour, written enlarged, and decoded again at its full PNG size. On the way in, a
// PNG made here or just exported is placed at a point, and the rest of the picture comes from a
// fill colour or from another picture. Refused cases must give the expected message and leave no
// output file.
std::vector<std::uint8_t> bytes_of(const std::string& path) {
    const std::string text = file_text(path);
    return {text.begin(), text.end()};
}

// The PNG's pixels as they are, without undoing an enlargement.
DecodedImage read_png_as_is(const std::string& path) {
    const auto png = bytes_of(path);
    DecodeRule rule;
    // Keeps the enlarged size, so that the callers can check it: a 16x16 box exported at scale 2
    // has to come back as 32x32.
    rule.size = PngSize::Sheet;
    DecodedImage image;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion can only return from a function without
    // a result. After a failed decode the caller still gets an image and goes on to its own size
    // checks.
    EXPECT_TRUE(decode_png_image(png.data(), png.size(), default_palette(), rule, image, error))
        << error;
    return image;
}

// A w x h RGBA PNG of one colour.
std::vector<std::uint8_t> flat_png(int w, int h, Colour c) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) {
        rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
    }
    return rgba_png(w, h, rgba);
}

} // namespace

TEST_F(SpritePngs, ExportCropAndTrimWriteJustTheBox) {
    // A 16x16 character in a corner of the picture, and one on colour 5.
    save_picture("corner.dat", picture_with_box(84, 59, 16, 16, 1));
    save_picture("on5.dat", picture_with_box(3, 4, 10, 2, 2, 5));
    struct Case {
        const char* picture;
        SpriteChoice choice;
        int scale;
        // In picture pixels, before scaling.
        Box expected;
    };
    const Case cases[] = {
        {"corner.dat", {Box{84, 59, 16, 16}, {}}, 1, Box{84, 59, 16, 16}},
        {"corner.dat", {Box{80, 50, 20, 25}, {}}, 3, Box{80, 50, 20, 25}},
        {"corner.dat", {Box{0, 0, 100, 75}, {}}, 1, Box{0, 0, 100, 75}},
        {"corner.dat", {Box{99, 74, 1, 1}, {}}, 16, Box{99, 74, 1, 1}},
        {"corner.dat", {{}, std::uint8_t{0}}, 2, Box{84, 59, 16, 16}},
        {"on5.dat", {{}, std::uint8_t{5}}, 1, Box{3, 4, 10, 2}},
        // Trimming by another colour keeps the whole picture.
        {"on5.dat", {{}, std::uint8_t{0}}, 1, Box{0, 0, 100, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + describe_choice(c.choice));
        std::string error;
        // All cases write the same out.png, so a failed export must stop the test here, or the PNG
        // of the case before would be compared.
        ASSERT_TRUE(export_sprite(path(c.picture), path("out.png"),
                                  ExportOptions{c.scale, {}, c.choice}, error))
            << error;
        const DecodedImage image = read_png_as_is(path("out.png"));
        // The loops below run over the decoded size, so it has to be right first: 20x25 at scale 3
        // is 60x75.
        ASSERT_EQ(image.width, c.expected.w * c.scale);
        ASSERT_EQ(image.height, c.expected.h * c.scale);
        const Image picture = picture_at(c.picture);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // The division maps each block of scale x scale PNG pixels to one picture pixel.
                // For the crop at 80,50 with scale 3, PNG pixel 59,74 is picture pixel 80+19,
                // 50+24, the corner 99,74.
                const int c_x = c.expected.x + x / c.scale;
                const int c_y = c.expected.y + y / c.scale;
                ASSERT_EQ(image.pixels[std::size_t(y * image.width + x)], picture.at({c_x, c_y}))
                    << x << "," << y;
            }
        }
    }
}

TEST_F(SpritePngs, ExportRefusesBoxesOutsideAndPicturesOfNothingButTheTrimColour) {
    save_picture("pic.dat", picture_with_box(10, 10, 5, 5, 3));
    Image plain = blank_picture();
    plain.fill(7);
    save_picture("plain.dat", plain);
    struct Case {
        const char* picture;
        SpriteChoice choice;
        // Only a part of the error has to match.
        const char* message;
    };
    // The first two boxes start inside but end outside: 90+20 is 110 of 100 columns, and 70+10 is
    // 80 of 75 rows.
    const Case cases[] = {
        {"pic.dat", {Box{90, 0, 20, 10}, {}}, "--crop 90,0,20,10: the box reaches outside"},
        {"pic.dat", {Box{0, 70, 10, 10}, {}}, "--crop 0,70,10,10: the box reaches outside"},
        {"pic.dat", {Box{-1, 0, 5, 5}, {}}, "--crop -1,0,5,5"},
        {"pic.dat", {Box{0, 0, 0, 5}, {}}, "--crop 0,0,0,5: the box must be at least 1x1"},
        {"plain.dat", {{}, std::uint8_t{7}}, "--trim 7: the picture is nothing but colour 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(
            export_sprite(path(c.picture), path("out.png"), ExportOptions{1, {}, c.choice}, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // No case here may write out.png, so it needs no removing between them.
        EXPECT_FALSE(fs::exists(path("out.png")));
    }
}

// export --crop and then import --at the same place give the picture back:
// into a picture of the fill colour when the rest is that colour, and over
// the original (--into) whatever the rest is.
TEST_F(SpritePngs, CropThenImportAtGivesThePictureBack) {
    const Image sprite_on_3 = picture_with_box(40, 30, 20, 12, 4, 3);
    Image busy = picture_with_box(0, 0, 100, 75, 9);
    save_picture("on3.dat", sprite_on_3);
    save_picture("busy.dat", busy);
    for (const int scale : {1, 2, 5}) {
        SCOPED_TRACE(scale);
        std::string error;
        // Trimming colour 3 leaves the 20x12 box at 40,30. The import below must name that corner,
        // the same scale and the same colour as fill to rebuild the picture.
        ASSERT_TRUE(export_sprite(path("on3.dat"), path("s.png"),
                                  ExportOptions{scale, {}, {{}, std::uint8_t{3}}}, error))
            << error;
        ImportOptions in;
        in.at = Point{40, 30};
        in.scale = scale;
        in.fill = 3;
        ASSERT_TRUE(import_sprite(path("s.png"), path("back.dat"), in, error)) << error;
        EXPECT_EQ(picture_at("back.dat"), sprite_on_3);
        // Stricter than equal pixels: the import must also write the same bytes as save_picture.
        EXPECT_EQ(file_text(path("back.dat")), file_text(path("on3.dat")));

        ASSERT_TRUE(export_sprite(path("busy.dat"), path("b.png"),
                                  ExportOptions{scale, {}, {Box{90, 60, 10, 15}, {}}}, error))
            << error;
        // Colour 200 marks the pixels that must come from the --into picture; no fill is set for
        // this import.
        Image base = blank_picture();
        base.fill(200);
        save_picture("base.dat", base);
        ImportOptions over;
        over.at = Point{90, 60};
        over.scale = scale;
        over.into = path("base.dat");
        ASSERT_TRUE(import_sprite(path("b.png"), path("over.dat"), over, error)) << error;
        const Image got = picture_at("over.dat");
        for (int r = 0; r < 75; ++r) {
            for (int c = 0; c < 100; ++c) {
                // Two lower bounds are enough, as the box ends at the picture's edges: 90+10 is
                // 100 and 60+15 is 75.
                const bool inside = c >= 90 && r >= 60;
                ASSERT_EQ(got.at({c, r}), inside ? busy.at({c, r}) : 200) << c << "," << r;
            }
        }
    }
}

TEST_F(SpritePngs, ImportAtTakesSmallPngsAndRefusesThoseThatDoNotFit) {
    const Colour white = default_palette()[15];
    struct Case {
        int w;
        int h;
        Point at;
        int scale;           // 0: the converter finds it
        const char* refusal; // empty when taken
        Box lands;           // where the white lands when taken
    };
    // The room is what lies right of and below the point: at 90,70 it is 100-90 by 75-70, so 10x5.
    const Case cases[] = {
        {16, 16, {84, 59}, 0, "", Box{84, 59, 16, 16}},
        {1, 1, {0, 0}, 0, "", Box{0, 0, 1, 1}},
        {100, 75, {0, 0}, 0, "", Box{0, 0, 100, 75}},
        // Enlargements: 32x32 taken as it is, or as 16x16 twice when told;
        // 200x150 is the whole picture twice, the smallest scale that fits.
        {32, 32, {60, 40}, 0, "", Box{60, 40, 32, 32}},
        {32, 32, {84, 59}, 2, "", Box{84, 59, 16, 16}},
        {200, 150, {0, 0}, 0, "", Box{0, 0, 100, 75}},
        {400, 32, {0, 0}, 4, "", Box{0, 0, 100, 8}},
        {17, 17, {90, 70}, 0, "the image is 17x17, but at 90,70 the picture has room for 10x5", {}},
        {100, 75, {1, 0}, 0, "room for 99x75", {}},
        {101, 10, {0, 0}, 0, "the PNG is 101x10; it must be at most 100x75", {}},
        {30, 30, {0, 0}, 4, "the PNG is 30x30, which is not 4 times an image", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto png = flat_png(c.w, c.h, white);
        put_file(path("in.png"), std::string(png.begin(), png.end()));
        // An earlier case that was taken leaves its out.dat, which would spoil the check that a
        // refusal writes nothing.
        fs::remove(path("out.dat"));
        ImportOptions options;
        options.at = c.at;
        options.scale = c.scale;
        // Differs from the 15 expected for white, so a misplaced sprite shows on both sides of its
        // edge.
        options.fill = 9;
        std::string error;
        const bool ok = import_sprite(path("in.png"), path("out.dat"), options, error);
        ASSERT_EQ(ok, *c.refusal == '\0') << error;
        if (!ok) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_FALSE(fs::exists(path("out.dat")));
            continue;
        }
        const Image got = picture_at("out.dat");
        for (int r = 0; r < 75; ++r) {
            for (int col = 0; col < 100; ++col) {
                // The right and bottom bounds are excluded: a 16x16 box at 84,59 covers columns 84
                // to 99 and rows 59 to 74.
                const bool inside = col >= c.lands.x && col < c.lands.x + c.lands.w &&
                                    r >= c.lands.y && r < c.lands.y + c.lands.h;
                ASSERT_EQ(got.at({col, r}), inside ? 15 : 9) << col << "," << r;
            }
        }
    }
    // Without --at a PNG smaller than the picture is refused as before.
    std::string error;
    // in.png is still the 30x30 PNG of the last case.
    EXPECT_FALSE(import_picture(path("in.png"), path("out.dat"), false, error));
    EXPECT_NE(error.find("a picture is 100x75"), std::string::npos) << error;
}
