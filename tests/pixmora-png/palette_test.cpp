// Palette files, and true-colour images mapped to the colours the palette
// strip offers by how alike they look.
#include "colour_match.h"
#include "converter_fixture.h"
#include "palette_files.h"
#include "png_tool.h"

#include <png.h>

using namespace pixmora::png;
using namespace pixmora::converter_test;
using pixmora::blank_picture;
using pixmora::Image;
using PaletteFiles = ConverterTest;

namespace {

std::vector<Colour> vga_colours() {
    return {default_palette().begin(), default_palette().end()};
}

// A 100x75 image running through the colours: red across, green down,
// blue in bands, with a fully transparent column.
std::vector<std::uint8_t> gradient_rgba() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 75; ++y) {
        for (int x = 0; x < 100; ++x) {
            rgba.insert(rgba.end(), {std::uint8_t(x * 255 / 99), std::uint8_t(y * 255 / 74),
                                     std::uint8_t((x / 10 + y / 15) * 23 % 256),
                                     std::uint8_t(x == 50 ? 0 : 255)});
        }
    }
    return rgba;
}

} // namespace

TEST_F(PaletteFiles, EachFormatWrittenThenReadGivesThe256Colours) {
    for (const char* name : {"vga.gpl", "vga.pal", "vga.hex", "VGA.GPL"}) {
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(write_palette_file(path(name), error)) << error;
        std::vector<Colour> colours;
        pixmora::FileIdentity identity;
        ASSERT_TRUE(read_palette_file(path(name), colours, identity, error)) << error;
        EXPECT_EQ(colours, vga_colours());
    }
    // The GIMP palette names every colour, and those the strip does not
    // offer as such; JASC files have CR LF line ends.
    const std::string gpl = file_text(path("vga.gpl"));
    EXPECT_TRUE(gpl.starts_with("GIMP Palette\n")) << gpl.substr(0, 40);
    EXPECT_NE(gpl.find("\tColour 247\n"), std::string::npos);
    EXPECT_NE(gpl.find("\tColour 248 (not offered)\n"), std::string::npos);
    EXPECT_NE(gpl.find("\tColour 255 (not offered)\n"), std::string::npos);
    EXPECT_EQ(gpl.find("\tColour 247 (not offered)"), std::string::npos);
    EXPECT_TRUE(file_text(path("vga.pal")).starts_with("JASC-PAL\r\n0100\r\n256\r\n0 0 0\r\n"));
    const std::string hex = file_text(path("vga.hex"));
    EXPECT_TRUE(hex.starts_with("000000\n0000aa\n")) << hex.substr(0, 20);
    EXPECT_EQ(std::count(hex.begin(), hex.end(), '\n'), 256);

    std::string error;
    EXPECT_FALSE(write_palette_file(path("vga.act"), error));
    EXPECT_NE(error.find("must end in .gpl, .pal or .hex"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path("vga.act")));
}

TEST_F(PaletteFiles, ReadingTakesWhatOtherToolsWriteAndRefusesTheRest) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Colour> colours; // empty when refused
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"GIMP with a comment and names",
         "GIMP Palette\r\nName: x\r\nColumns: 4\r\n# hi\r\n255   0 0 Red\r\n  0 255\t0\r\n",
         {{255, 0, 0}, {0, 255, 0}},
         ""},
        {"JASC of two", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n\n", {{1, 2, 3}, {4, 5, 6}}, ""},
        {"hex with # and capitals", "#FF8000\n\n00ff00\n", {{255, 128, 0}, {0, 255, 0}}, ""},
        {"GIMP after a byte-order mark", "\xEF\xBB\xBFGIMP Palette\n1 2 3\n", {{1, 2, 3}}, ""},
        {"JASC after a byte-order mark", "\xEF\xBB\xBFJASC-PAL\n0100\n1\n1 2 3\n", {{1, 2, 3}}, ""},
        {"hex after a byte-order mark", "\xEF\xBB\xBF#010203\n", {{1, 2, 3}}, ""},
        {"GIMP value above 255", "GIMP Palette\n256 0 0\n", {}, "line 2: expected red, green"},
        {"GIMP two values", "GIMP Palette\n1 2\n", {}, "line 2"},
        {"JASC one short",
         "JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n",
         {},
         "announces 3 colours but holds 2"},
        {"JASC one over",
         "JASC-PAL\n0100\n1\n1 2 3\n4 5 6\n",
         {},
         "line 5: more colours than the 1"},
        {"JASC 257", "JASC-PAL\n0100\n257\n", {}, "line 3: the number of colours must be 1 to 256"},
        {"JASC version", "JASC-PAL\n0200\n1\n1 2 3\n", {}, "version 0100"},
        {"hex not hex", "00ff0g\n", {}, "line 1: expected a colour as six hexadecimal digits"},
        {"hex short", "fff\n", {}, "line 1"},
        {"empty", "", {}, "holds no colours"},
        {"GIMP without colours", "GIMP Palette\nName: none\n", {}, "holds no colours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Colour> colours;
        std::string error;
        const bool ok = parse_palette_file(c.text, colours, error);
        EXPECT_EQ(ok, *c.refusal == '\0') << error;
        if (ok) {
            EXPECT_EQ(colours, c.colours);
        } else {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
    }
    std::string many;
    for (int i = 0; i < 257; ++i) {
        many += "010203\n";
    }
    std::vector<Colour> colours;
    std::string error;
    EXPECT_FALSE(parse_palette_file(many, colours, error));
    EXPECT_NE(error.find("line 257: more than 256 colours"), std::string::npos) << error;
    // A GIMP palette of 300 colours gives its first 256, every line checked.
    std::string gimp = "GIMP Palette\n";
    for (int i = 0; i < 300; ++i) {
        gimp += std::to_string(i % 256) + " 0 0\n";
    }
    ASSERT_TRUE(parse_palette_file(gimp, colours, error)) << error;
    ASSERT_EQ(colours.size(), 256u);
    EXPECT_EQ(colours[255], (Colour{255, 0, 0}));
    EXPECT_FALSE(parse_palette_file(gimp + "1 2\n", colours, error));
    EXPECT_NE(error.find("line 302: expected red"), std::string::npos) << error;
}

TEST(ColourMatch, LabOfKnownColours) {
    struct Case {
        Colour rgb;
        Lab lab;
    };
    // Reference values of sRGB under D65.
    for (const Case& c :
         {Case{{255, 255, 255}, {100.0f, 0.0f, 0.0f}}, Case{{0, 0, 0}, {0.0f, 0.0f, 0.0f}},
          Case{{255, 0, 0}, {53.24f, 80.09f, 67.20f}},
          Case{{0, 0, 255}, {32.30f, 79.19f, -107.86f}},
          Case{{128, 128, 128}, {53.59f, 0.0f, 0.0f}}}) {
        const Lab got = to_lab(c.rgb);
        EXPECT_NEAR(got.l, c.lab.l, 0.02)
            << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
        EXPECT_NEAR(got.a, c.lab.a, 0.02);
        EXPECT_NEAR(got.b, c.lab.b, 0.02);
    }
}

// Colours whose nearest by look (CIE76) is known, most of them where the
// nearest by RGB distance is another one.
TEST(ColourMatch, NearestByLookAgainstAFixture) {
    const std::vector<Colour> palette = {{0, 0, 0},     {255, 255, 255}, {128, 128, 128},
                                         {255, 0, 0},   {0, 0, 255},     {0, 128, 0},
                                         {255, 255, 0}, {96, 64, 32}};
    const OfferedColours offered = offered_colours(palette);
    struct Case {
        Colour colour;
        int by_look;
    };
    // The first five are nearest by RGB distance to 7, 2, 6, 4 and 2.
    const Case cases[] = {
        {{68, 32, 130}, 0},  {{60, 253, 230}, 1},  {{241, 194, 107}, 1},
        {{14, 113, 224}, 2}, {{118, 112, 235}, 4}, {{10, 10, 10}, 0},
        {{200, 30, 40}, 3},  {{140, 100, 60}, 7},  {{96, 64, 32}, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_offered(offered, c.colour), c.by_look)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
    }
    // Equally near: the lower index.
    const OfferedColours twins = offered_colours({{9, 9, 9}, {50, 50, 50}, {50, 50, 50}});
    EXPECT_EQ(nearest_offered(twins, Colour{60, 60, 60}), 1);
}

TEST(ColourMatch, OnlyTheFirst248ColoursAreCandidates) {
    // Colours 248 to 255 are exactly the image's; 0 to 247 only greys.
    std::vector<Colour> palette(256);
    for (int i = 0; i < 248; ++i) {
        palette[std::size_t(i)] = Colour{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    }
    for (int i = 248; i < 256; ++i) {
        palette[std::size_t(i)] = Colour{255, std::uint8_t((i - 248) * 30), 0};
    }
    const OfferedColours offered = offered_colours(palette);
    EXPECT_EQ(offered.count, 248);
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 64; ++i) {
        const Colour c = palette[std::size_t(248 + i % 8)];
        rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
    }
    for (const bool dither : {false, true}) {
        std::vector<std::uint8_t> out(64, 255);
        map_to_offered(rgba.data(), 8, 8, offered, dither, 0, out.data());
        EXPECT_LT(*std::max_element(out.begin(), out.end()), 248) << "dither " << dither;
    }
}

TEST(ColourMatch, DitheringMixesNeighboursToTheColourBetween) {
    // Mid grey between black and white: plain mapping takes one of them for
    // every pixel; dithering mixes them about half and half.
    const OfferedColours offered = offered_colours({{0, 0, 0}, {255, 255, 255}});
    const std::vector<std::uint8_t> grey = [] {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 100 * 75; ++i) {
            rgba.insert(rgba.end(), {128, 128, 128, 255});
        }
        return rgba;
    }();
    std::vector<std::uint8_t> plain(7500);
    map_to_offered(grey.data(), 100, 75, offered, false, 0, plain.data());
    EXPECT_EQ(std::count(plain.begin(), plain.end(), plain[0]), 7500);
    std::vector<std::uint8_t> mixed(7500);
    map_to_offered(grey.data(), 100, 75, offered, true, 0, mixed.data());
    const auto white = std::count(mixed.begin(), mixed.end(), 1);
    EXPECT_NEAR(double(white) / 7500.0, 128.0 / 255.0, 0.02);
}

// import --palette through the files, with and without --dither: every
// index one the strip offers, transparent pixels the transparent index,
// palette colours themselves kept.
TEST_F(PaletteFiles, ImportWithAPaletteKeepsEveryIndexWithinThe248) {
    std::string error;
    ASSERT_TRUE(write_palette_file(path("vga.gpl"), error)) << error;
    std::vector<std::uint8_t> rgba = gradient_rgba();
    // Pixel (1, 0) is exactly colour 44; pixel (2, 0) exactly colour 250,
    // which is not offered (it is black like 0).
    const Colour c44 = default_palette()[44];
    std::copy_n(std::array<std::uint8_t, 4>{c44.r, c44.g, c44.b, 255}.begin(), 4, &rgba[4]);
    std::copy_n(std::array<std::uint8_t, 4>{0, 0, 0, 255}.begin(), 4, &rgba[8]);
    const auto png = rgba_png(100, 75, rgba);
    put_file(path("photo.png"), std::string(png.begin(), png.end()));
    for (const bool dither : {false, true}) {
        SCOPED_TRACE(dither ? "dithered" : "plain");
        ImportOptions options;
        options.palette_file = path("vga.gpl");
        options.dither = dither;
        options.transparent = 251;
        ASSERT_TRUE(import_sprite(path("photo.png"), path("out.dat"), options, error)) << error;
        const Image got = picture_at("out.dat");
        std::set<int> used;
        for (int r = 0; r < 75; ++r) {
            for (int c = 0; c < 100; ++c) {
                const int index = got.at({c, r});
                if (c == 50) {
                    ASSERT_EQ(index, 251) << "transparent at " << r;
                } else {
                    ASSERT_LT(index, 248) << c << "," << r;
                    used.insert(index);
                }
            }
        }
        EXPECT_GT(used.size(), 20u);
        if (!dither) {
            EXPECT_EQ(got.at({1, 0}), 44);
            EXPECT_EQ(got.at({2, 0}), 0);
        }
    }
    // Without a palette the same image is refused (its colours are not VGA
    // colours); a palette file that cannot be read is named with its option.
    EXPECT_FALSE(import_picture(path("photo.png"), path("out2.dat"), false, error));
    put_file(path("bad.hex"), "nothex\n");
    ImportOptions options;
    options.palette_file = path("bad.hex");
    EXPECT_FALSE(import_sprite(path("photo.png"), path("out2.dat"), options, error));
    EXPECT_NE(error.find("--palette " + path("bad.hex") + ": line 1"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path("out2.dat")));
}

// import --palette to a .PNG output: the PNG's own size in the palette
// file's colours, each pixel the nearest of them and a transparent one
// clear; to a picture file, colours of another palette go to the nearest
// VGA colours, with a note, since a picture file's indices stand for those.
TEST_F(PaletteFiles, ImportWithAPaletteKeepsItsColoursInAPngOrTheVgaOnesInAPictureFile) {
    // Red, blue, yellow; the last pixel fully transparent.
    const std::vector<std::uint8_t> rgba = {250, 10,  10, 255, 0, 0, 255, 255,
                                            255, 250, 0,  255, 0, 0, 0,   0};
    const auto png = rgba_png(2, 2, rgba);
    put_file(path("rby.png"), std::string(png.begin(), png.end()));
    put_file(path("four.hex"), "000000\nffff00\n0000ff\nff0000\n");

    Ran ran = run("import rby.png OUT.PNG --palette four.hex");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    const std::string bytes = file_text(path("OUT.PNG"));
    pixmora::IndexedPicture got;
    std::string error;
    ASSERT_TRUE(read_png_picture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                 got, error))
        << error;
    pixmora::IndexedPicture want;
    want.width = 2;
    want.height = 2;
    want.colours = {{0, 0, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 0}};
    want.alpha = {0};
    want.pixels = {3, 1, 2, 0}; // column by column: red, yellow; blue, clear
    EXPECT_EQ(got, want);

    struct Refused {
        const char* args;
        const char* error;
    };
    for (const Refused r : {Refused{"import rby.png B.PNG --palette four.hex --dither",
                                    "--dither goes with a picture file output, not a PNG"},
                            Refused{"import rby.png B.PNG --palette four.hex --transparent 9",
                                    "--transparent 9: the palette has 4 colours"}}) {
        SCOPED_TRACE(r.args);
        ran = run(r.args);
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find(r.error), std::string::npos) << ran.err;
        EXPECT_FALSE(fs::exists(path("B.PNG")));
    }

    // A 100x75 PNG of those colours into a picture file: the VGA colours'
    // indices of the red, blue and yellow nearest them, and a note.
    std::vector<std::uint8_t> picture_rgba(100 * 75 * 4, 255);
    for (std::size_t i = 0; i < 100 * 75; ++i) {
        const std::uint8_t* from = &rgba[(i % 3) * 4];
        std::copy_n(from, 3, &picture_rgba[i * 4]);
    }
    const auto picture_png = rgba_png(100, 75, picture_rgba);
    put_file(path("big.png"), std::string(picture_png.begin(), picture_png.end()));
    ran = run("import big.png OUT.DAT --palette four.hex");
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "pixmora-png: note: OUT.DAT keeps the VGA colours: each colour went to the "
                       "nearest of them; a .PNG output keeps four.hex's palette\n");
    const Image dat = picture_at("OUT.DAT");
    EXPECT_EQ(dat.at({0, 0}), 40); // (63, 0, 0)
    EXPECT_EQ(dat.at({1, 0}), 32); // (0, 0, 63)
    EXPECT_EQ(dat.at({2, 0}), 44); // (63, 63, 0)
}

// export of a PNG picture keeps its size and palette: each pixel scale x
// scale times, colour I of --transparent I clear; a box of it is not cut.
TEST_F(PaletteFiles, ExportOfAPngPictureKeepsItsPalette) {
    pixmora::IndexedPicture tile;
    tile.width = 2;
    tile.height = 1;
    tile.colours = {{1, 2, 3}, {200, 100, 50}, {9, 9, 9}};
    tile.pixels = {2, 1};
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(encode_png_picture(tile, bytes, error)) << error;
    put_file(path("TILE.PNG"), std::string(bytes.begin(), bytes.end()));

    Ran ran = run("export TILE.PNG big.png --scale 2 --transparent 1");
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::string out = file_text(path("big.png"));
    pixmora::IndexedPicture got;
    ASSERT_TRUE(
        read_png_picture(reinterpret_cast<const std::uint8_t*>(out.data()), out.size(), got, error))
        << error;
    pixmora::IndexedPicture want = tile;
    want.width = 4;
    want.height = 2;
    want.pixels = {2, 2, 2, 2, 1, 1, 1, 1};
    want.alpha = {255, 0};
    EXPECT_EQ(got, want);

    for (const char* args :
         {"export TILE.PNG cut.png --crop 0,0,1,1", "export TILE.PNG cut.png --trim"}) {
        SCOPED_TRACE(args);
        ran = run(args);
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find("goes with a picture file, not a PNG picture"), std::string::npos)
            << ran.err;
        EXPECT_FALSE(fs::exists(path("cut.png")));
    }
}
