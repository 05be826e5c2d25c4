/*
 * Tests the conversion of 100x75 palette pictures to PNG files and back, and the exit codes of the
 * command that does it. Tests built on PngConversion write their input into a fresh folder or
 * build PNG bytes in memory, call export_picture, import_picture or decode_png, and then look at
 * the resulting bytes, pixels or error text. Refusal tests that go through files also list the
 * folder, so a half-written output or a leftover temporary file fails them. Picture records run
 * down a column first while PNG pixels run along a row, so positions are converted with
 * record_index or Image::at.
 */
#include "converter_fixture.h"
#include "files/picture_codec.h"
#include "platform/palette.h"
#include "png_convert.h"
#include "png_tool.h"
#include "support/png_chunks.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <png.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace pixmora;
using namespace pixmora::png;
using pixmora::converter_test::rgba_png;

namespace {

// Copies the platform's palette entry by entry into the Palette type that decode_png takes,
// keeping the index order that the expected values rely on.
Palette vga() {
    Palette p;
    for (std::size_t i = 0; i < 256; ++i) {
        p[i] = {vga_palette()[i].r, vga_palette()[i].g, vga_palette()[i].b};
    }
    return p;
}

// Reads until end of file without asking for a size first, so it also works on a FIFO, where
// opening waits for a writer. A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces an old file of that name. The length comes from the string, so zero bytes inside PNG
// data are written too, and the temporary stream has closed the file by the time the function
// returns.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Pixel (x, y) of a 100x75 RGBA image.
void put_rgba(std::vector<std::uint8_t>& rgba, int x, int y, Colour c, std::uint8_t alpha) {
    // Rows follow one another, four bytes to a pixel: (7, 5) starts at (5 * 100 + 7) * 4 = 2028.
    // The width is fixed at 100, so larger images need their own arithmetic.
    auto* p = &rgba[static_cast<std::size_t>((y * 100 + x) * 4)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = alpha;
}

// A picture whose pixels run through all 256 indices.
PictureRecords every_index_picture() {
    PictureRecords records{};
    for (int n = 0; n < kPictureRecords; ++n) {
        // The step of 37 shares no factor with 256, so neighbours within a column differ, and n /
        // 75 shifts the sequence by one more for each further 75 records. Record 75 is (2775 + 1)
        // % 256 = 216. Rows or columns swapped by mistake therefore change the picture.
        records[static_cast<std::size_t>(n)] = static_cast<std::int16_t>((n * 37 + n / 75) % 256);
    }
    return records;
}

// Gives a test its own folder, empty at the start and deleted at the end, so that a test can make
// claims about everything in it.
class PngConversion : public ::testing::Test {
  protected:
    void SetUp() override {
        // The seed and the test's name make up the folder name, so tests of one run do not meet in
        // the same folder.
        dir_ = fs::temp_directory_path() /
               ("pixmora-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run with the same seed can have left this folder behind, and its files
        // would upset the checks on folder contents.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Returns a string by value, so a c_str() taken from it directly is valid just until the end
    // of that statement.
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // True when the folder holds exactly these names: they must exist and their number must equal
    // the number of entries. With two names given, a forgotten temporary file makes the count 3
    // and the result false. The names must differ from one another, and subfolders count as one
    // entry without being searched.
    bool only_files(std::initializer_list<const char*> names) const {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            (void)entry;
            ++count;
        }
        for (const char* name : names) {
            if (!fs::exists(dir_ / name)) {
                return false;
            }
        }
        return count == names.size();
    }
    fs::path dir_;
};

} // namespace

// An exported PNG stores palette indices, not colours, so even indices that share a colour must
// come back as they were.
TEST_F(PngConversion, PictureRoundTripsByteForByteAtEveryScale) {
    const std::string original = encode_picture(every_index_picture());
    write_bytes(path("in.pic"), original);
    for (int scale : {1, 3, 16}) {
        std::string error;
        ASSERT_TRUE(export_picture(path("in.pic"), path("out.png"), scale, error)) << error;
        // The import is not told the scale and has to find it from the size: 300x225 is 3 times
        // 100x75.
        ASSERT_TRUE(import_picture(path("out.png"), path("back.pic"), false, error)) << error;
        const auto back = read_bytes(path("back.pic"));
        EXPECT_EQ(std::string(back.begin(), back.end()), original) << "scale " << scale;
    }
}

// Any whole enlargement up to the import's limit is taken, above the 16
// times export writes; a larger one is refused with the size it has, before
// libpng would call its header invalid.
TEST_F(PngConversion, ImportTakesEveryWholeEnlargementUpToItsLimit) {
    // Every index taken as the lowest one of its colour, which is what an
    // RGB image's colours come back as.
    const Palette palette = vga();
    PictureRecords records = every_index_picture();
    for (std::int16_t& value : records) {
        // The search stops at the first equal colour. Index 16 is black like index 0, for example,
        // so it becomes 0 here; left at 16 it could not survive the trip through RGB.
        value = static_cast<std::int16_t>(
            std::find(palette.begin(), palette.end(), palette[static_cast<std::size_t>(value)]) -
            palette.begin());
    }
    const std::string original = encode_picture(records);
    std::string error;
    // The first scale is just past what export writes, giving 1700x1275; the second gives
    // 2500x1875.
    for (const int scale : {17, 25}) {
        SCOPED_TRACE(scale);
        const int width = kPictureColumns * scale;
        const int height = kPictureRows * scale;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Whole-number division sends a block of scale x scale image pixels to one picture
                // pixel: at scale 17, x from 0 to 16 is column 0 and x = 17 starts column 1.
                const Colour c = palette[static_cast<std::size_t>(
                    records[static_cast<std::size_t>(record_index({x / scale, y / scale}))])];
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
        const auto png = rgba_png(width, height, rgba);
        write_bytes(path("big.png"), std::string(png.begin(), png.end()));
        ASSERT_TRUE(import_picture(path("big.png"), path("back.pic"), false, error)) << error;
        const auto back = read_bytes(path("back.pic"));
        // Compared inside EXPECT_TRUE, so a mismatch does not print two whole pictures.
        EXPECT_TRUE(std::string(back.begin(), back.end()) == original);
        // One pixel off its block: the enlargement's own message.
        rgba[(static_cast<std::size_t>(1) * width + 1) * 4] ^= 0xFF;
        // Inverting the red byte is certain to change it, whatever colour was there. Pixel (1, 1)
        // lies inside the first block at both scales, so that block is no longer uniform.
        const auto uneven = rgba_png(width, height, rgba);
        write_bytes(path("big.png"), std::string(uneven.begin(), uneven.end()));
        EXPECT_FALSE(import_picture(path("big.png"), path("back.pic"), false, error));
        EXPECT_NE(error.find("not an exact " + std::to_string(scale) + "-times enlargement"),
                  std::string::npos)
            << error;
    }
    // At the limit, an all-black image; one step past it, and far past it,
    // refused by its size.
    const std::uint32_t limit_w = kPictureColumns * kMaxImportScale;
    // The limit is 6400x4800, as the refusal message below spells out.
    const std::uint32_t limit_h = kPictureRows * kMaxImportScale;
    const std::string at_limit =
        test::rgb_png_header(limit_w, limit_h) +
        test::png_chunk("IDAT", test::zeros_compressed(std::size_t{limit_h} * (1 + 3 * limit_w))) +
        test::png_chunk("IEND", "");
    Image pixels = blank_picture();
    // Filled with another index first, so that the blank picture expected below has to come from
    // the decoder and not from the starting value.
    pixels.fill(7);
    ASSERT_TRUE(decode_png(reinterpret_cast<const std::uint8_t*>(at_limit.data()), at_limit.size(),
                           false, vga(), pixels, error))
        << error;
    EXPECT_EQ(pixels, blank_picture());
    // One step past the limit is 6500x4875; the far case is 1000000x750000.
    for (const std::uint32_t scale : {std::uint32_t(kMaxImportScale) + 1, std::uint32_t{10000}}) {
        // There is no image data at all, so the refusal has to come from the size in the header.
        // The error text below tells it apart from a complaint about missing data.
        const std::string too_big =
            test::rgb_png_header(kPictureColumns * scale, kPictureRows * scale) +
            test::png_chunk("IEND", "");
        error.clear();
        EXPECT_FALSE(decode_png(reinterpret_cast<const std::uint8_t*>(too_big.data()),
                                too_big.size(), false, vga(), pixels, error));
        const std::string size =
            std::to_string(kPictureColumns * scale) + "x" + std::to_string(kPictureRows * scale);
        EXPECT_NE(error.find("the PNG is " + size), std::string::npos) << error;
        EXPECT_NE(error.find("up to 6400x4800"), std::string::npos) << error;
    }
}

// Files that only look like a temporary file of PIXMORA's, or are one of
// another name, stay where an export goes; a stale one of its own name
// goes.
TEST_F(PngConversion, AnExportRemovesNothingItDidNotMake) {
    write_bytes(path("in.pic"), encode_picture(every_index_picture()));
    fs::create_directory(dir_ / "out");
    // These names each miss the pattern for output o.png in some way: another file's name, no
    // pixmora part, or the pattern of a different output. Deleting by a looser match would destroy
    // somebody else's file.
    const std::string kept[] = {".budget.xlsx.31337.7.tmp", ".x.1.1.tmp", ".o.png.123.0.tmp",
                                ".other.png.pixmora.999999999.0123456789abcdef.tmp"};
    for (const std::string& name : kept) {
        write_bytes(dir_ / "out" / name, "keep");
    }
    // A matching name is not enough for removal: this is a directory and the next one a symbolic
    // link, and both must stay. The regular file after them has the same form of name and must go.
    fs::create_directory(dir_ / "out" / ".o.png.pixmora.999999999.0000000000000000.tmp");
    fs::create_symlink("in.pic", dir_ / "out" / ".o.png.pixmora.999999999.1111111111111111.tmp");
    write_bytes(dir_ / "out" / ".o.png.pixmora.999999999.2222222222222222.tmp", "stale");
    std::string error;
    // The second run finds o.png already there, so replacing an output is covered as well as
    // creating one.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(export_picture(path("in.pic"), (dir_ / "out" / "o.png").string(), 1, error))
            << error;
    }
    // Comparing the whole set of names catches both a wrongly deleted file and a temporary file
    // left by either run. Links are listed by their own name, even one that points to nothing.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "out")) {
        names.insert(entry.path().filename().string());
    }
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    // The stale file ending in 2222222222222222.tmp is missing from this set on purpose: the
    // export has to have removed it.
    expected.insert({"o.png", ".o.png.pixmora.999999999.0000000000000000.tmp",
                     ".o.png.pixmora.999999999.1111111111111111.tmp"});
    EXPECT_EQ(names, expected);
    for (const std::string& name : kept) {
        const auto bytes = read_bytes(dir_ / "out" / name);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep") << name;
    }
}

TEST_F(PngConversion, ExportIsAPalettePngWithTheWholeVgaPalette) {
    write_bytes(path("in.pic"), encode_picture(every_index_picture()));
    std::string error;
    ASSERT_TRUE(export_picture(path("in.pic"), path("out.png"), 2, error)) << error;

    png_image image{};
    // libpng checks this field before reading and refuses the image if it is not set.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path("out.png").c_str()));
    EXPECT_EQ(image.width, 200u);
    EXPECT_EQ(image.height, 150u);
    // The flag shows that pixels are stored as palette indices. Scale 2 accounts for the 200x150
    // above.
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    EXPECT_EQ(image.colormap_entries, 256u);
    // The read is begun just to get the header and is not finished, so libpng's state has to be
    // released by hand.
    png_image_free(&image);

    // The palette entries themselves, in index order.
    const auto bytes = read_bytes(path("out.png"));
    const std::string data(bytes.begin(), bytes.end());
    // The entries start right after the four letters of the chunk's name, three bytes each in the
    // order red, green, blue. Entry 44 thus begins 4 + 132 = 136 bytes after the position found.
    const auto at = data.find("PLTE");
    ASSERT_NE(at, std::string::npos);
    for (std::size_t i = 0; i < 256; ++i) {
        const auto entry = at + 4 + 3 * i;
        ASSERT_EQ(static_cast<std::uint8_t>(data[entry]), vga_palette()[i].r) << i;
        ASSERT_EQ(static_cast<std::uint8_t>(data[entry + 1]), vga_palette()[i].g) << i;
        ASSERT_EQ(static_cast<std::uint8_t>(data[entry + 2]), vga_palette()[i].b) << i;
    }
}

TEST_F(PngConversion, ExportTakesTheLowEightBitsAsTheEditorDraws) {
    PictureRecords records{};
    // Both values lie outside 0 to 255. Of 300 the low eight bits are 300 - 256 = 44, and of -1
    // they are 255. Record 1 is the second row of column 0, not the second column.
    records[0] = 300;
    records[1] = -1;
    Image pixels = blank_picture();
    write_bytes(path("in.pic"), encode_picture(records));
    std::string error;
    ASSERT_TRUE(export_picture(path("in.pic"), path("out.png"), 1, error)) << error;
    const auto png = read_bytes(path("out.png"));
    ASSERT_TRUE(decode_png(png.data(), png.size(), false, vga(), pixels, error)) << error;
    EXPECT_EQ(pixels.at({0, 0}), 44);  // column 0, row 0
    EXPECT_EQ(pixels.at({0, 1}), 255); // column 0, row 1
}

TEST_F(PngConversion, RgbColoursMapToTheLowestPaletteIndex) {
    const Palette palette = vga();
    std::vector<std::uint8_t> rgba(100 * 75 * 4, 0);
    const auto put = [&](int x, int y, Colour c, std::uint8_t alpha = 255) {
        put_rgba(rgba, x, y, c, alpha);
    };
    // The buffer starts as zeros, which means fully transparent. Opaque black everywhere makes the
    // pixels set below the ones that matter, with (4, 0) the sole transparent one.
    for (int y = 0; y < 75; ++y) {
        for (int x = 0; x < 100; ++x) {
            put(x, y, palette[0]);
        }
    }
    put(1, 0, palette[44]);
    put(2, 0, palette[16]); // black again: index 0 comes first
    put(3, 0, palette[15]);
    put(4, 0, palette[200], 0); // fully transparent
    const auto png = rgba_png(100, 75, rgba);
    Image pixels = blank_picture();
    std::string error;
    // Nearest matching is off, so these colours have to be found exactly.
    ASSERT_TRUE(decode_png(png.data(), png.size(), false, palette, pixels, error)) << error;
    EXPECT_EQ(pixels.at({1, 0}), 44);
    EXPECT_EQ(pixels.at({2, 0}), 0);
    EXPECT_EQ(pixels.at({3, 0}), 15);
    // The pixel has the colour of entry 200, but with no transparent index given a fully
    // transparent pixel becomes 0.
    EXPECT_EQ(pixels.at({4, 0}), 0);
}

TEST_F(PngConversion, ExportWithATransparentIndexWritesItsTrnsChunk) {
    write_bytes(path("in.pic"), encode_picture(every_index_picture()));
    // The first, a middle and the last index, which make chunks of 1, 10 and 256 bytes.
    for (const int index : {0, 9, 255}) {
        SCOPED_TRACE(index);
        std::string error;
        ASSERT_TRUE(export_picture(path("in.pic"), path("out.png"), 2, error,
                                   static_cast<std::uint8_t>(index)))
            << error;
        // The chunk lists every entry up to the transparent one: opaque,
        // then fully transparent.
        const auto bytes = read_bytes(path("out.png"));
        const std::string data(bytes.begin(), bytes.end());
        const auto at = data.find("tRNS");
        ASSERT_NE(at, std::string::npos);
        // The PNG standard wants tRNS after the palette it refers to and before the image data.
        ASSERT_LT(data.find("PLTE"), at);
        ASSERT_LT(at, data.find("IDAT"));
        // A chunk's length stands in the four bytes before its name, highest byte first; for index
        // 9 they are 0, 0, 0, 10. The casts to uint8_t keep a byte above 127 from turning negative
        // and spoiling the sum.
        const auto length = (std::uint32_t(std::uint8_t(data[at - 4])) << 24) |
                            (std::uint32_t(std::uint8_t(data[at - 3])) << 16) |
                            (std::uint32_t(std::uint8_t(data[at - 2])) << 8) |
                            std::uint8_t(data[at - 1]);
        ASSERT_EQ(length, std::uint32_t(index + 1));
        for (int i = 0; i <= index; ++i) {
            EXPECT_EQ(std::uint8_t(data[at + 4 + std::size_t(i)]), i == index ? 0 : 255) << i;
        }

        // Read as RGBA, exactly the pixels of that index have no alpha.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path("out.png").c_str()));
        // Set between the two libpng calls, this makes libpng turn the palette and its
        // transparency into four bytes per pixel.
        image.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
        const PictureRecords records = every_index_picture();
        for (int c = 0; c < 100; ++c) {
            for (int r = 0; r < 75; ++r) {
                const bool clear = records[std::size_t(record_index({c, r}))] == index;
                // At scale 2 a row has 200 pixels, and picture pixel (c, r) has its top left
                // corner at (2c, 2r). For (3, 4) the alpha byte is at (8 * 200 + 6) * 4 + 3 =
                // 6427.
                const auto alpha = rgba[std::size_t(((2 * r) * 200 + 2 * c) * 4 + 3)];
                ASSERT_EQ(alpha, clear ? 0 : 255) << "pixel (" << c << ", " << r << ")";
            }
        }
    }

    // Without the option there is no such chunk.
    std::string error;
    ASSERT_TRUE(export_picture(path("in.pic"), path("plain.png"), 1, error)) << error;
    const auto plain = read_bytes(path("plain.png"));
    EXPECT_EQ(std::string(plain.begin(), plain.end()).find("tRNS"), std::string::npos);
}

TEST_F(PngConversion, ImportTurnsFullyTransparentPixelsIntoTheTransparentIndex) {
    const Palette palette = vga();
    std::vector<std::uint8_t> rgba(100 * 75 * 4, 0);
    const auto put = [&](int x, int y, Colour c, std::uint8_t alpha) {
        put_rgba(rgba, x, y, c, alpha);
    };
    for (int y = 0; y < 75; ++y) {
        for (int x = 0; x < 100; ++x) {
            put(x, y, palette[44], 255);
        }
    }
    put(1, 0, palette[200], 0);    // fully transparent, of any colour
    put(2, 0, Colour{1, 2, 3}, 0); // fully transparent, off the palette
    put(3, 0, palette[15], 1);     // nearly transparent: its own colour
    const auto rgb_png = rgba_png(100, 75, rgba);

    // An indexed PNG in the VGA palette whose index 9 is transparent.
    PictureRecords records{};
    // Index 9 is keyed out on export below, while 44 stays opaque as the neighbour that must not
    // change.
    records[std::size_t(record_index({5, 5}))] = 9;
    records[std::size_t(record_index({6, 5}))] = 44;
    write_bytes(path("in.pic"), encode_picture(records));
    std::string error;
    ASSERT_TRUE(export_picture(path("in.pic"), path("keyed.png"), 1, error, std::uint8_t{9}))
        << error;
    const auto keyed_png = read_bytes(path("keyed.png"));

    struct Case {
        const char* what;
        // A reference, not a copy: rgb_png and keyed_png are declared before the table and outlive
        // it.
        const std::vector<std::uint8_t>& png;
        TransparentIndex transparent;
        std::vector<std::pair<int, int>> pixels; // (picture place, index)
    };
    // The places of pixels (0, 0) to (3, 0).
    constexpr int kRow0[] = {record_index({0, 0}), record_index({1, 0}), record_index({2, 0}),
                             record_index({3, 0})};
    // Transparency decides, not the stored colour or index: entry 9 of the keyed PNG becomes 3
    // when 3 is asked for, and without a request transparent pixels become 0. Alpha 1 still counts
    // as visible, so (3, 0) stays 15 throughout.
    const Case cases[] = {
        {"RGBA, no index", rgb_png, {}, {{0, 44}, {kRow0[1], 0}, {kRow0[2], 0}, {kRow0[3], 15}}},
        {"RGBA, index 7",
         rgb_png,
         std::uint8_t{7},
         {{0, 44}, {kRow0[1], 7}, {kRow0[2], 7}, {kRow0[3], 15}}},
        {"RGBA, index 255",
         rgb_png,
         std::uint8_t{255},
         {{kRow0[1], 255}, {kRow0[2], 255}, {kRow0[3], 15}}},
        {"indexed, the same index",
         keyed_png,
         std::uint8_t{9},
         {{record_index({5, 5}), 9}, {record_index({6, 5}), 44}, {0, 0}}},
        {"indexed, another index",
         keyed_png,
         std::uint8_t{3},
         {{record_index({5, 5}), 3}, {record_index({6, 5}), 44}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image pixels = blank_picture();
        ASSERT_TRUE(
            decode_png(c.png.data(), c.png.size(), false, palette, pixels, error, c.transparent))
            << error;
        // Image is indexed here by record place, the same order as the picture file, so no
        // conversion from PNG rows is needed.
        for (const auto& [place, index] : c.pixels) {
            EXPECT_EQ(pixels[std::size_t(place)], index) << "place " << place;
        }
    }

    // Through the files: the transparent pixels land as the index in the
    // picture file.
    std::ofstream(path("rgb.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(rgb_png.data()), std::streamsize(rgb_png.size()));
    ASSERT_TRUE(import_picture(path("rgb.png"), path("out.pic"), false, error, std::uint8_t{7}))
        << error;
    const auto text = read_bytes(path("out.pic"));
    const DecodedPicture back = decode_picture(text);
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.records[std::size_t(record_index({1, 0}))], 7);
    EXPECT_EQ(back.records[std::size_t(record_index({3, 0}))], 15);
}

TEST_F(PngConversion, OffPaletteColourIsRefusedWithItsPlaceUnlessNearest) {
    std::vector<std::uint8_t> rgba(100 * 75 * 4, 0);
    // Starts at the first alpha byte and goes from pixel to pixel, making the zeroed image opaque
    // black. Left transparent, the odd colour below would be ignored.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    auto* p = &rgba[(5 * 100 + 7) * 4];
    p[0] = 250; // close to white (63, 63, 63) -> index 15
    p[1] = 251;
    p[2] = 253;
    const auto png = rgba_png(100, 75, rgba);
    Image pixels = blank_picture();
    std::string error;
    // The message must give both where and what: pixel (7, 5), and 250, 251, 253 written as
    // hexadecimal FA, FB, FD.
    EXPECT_FALSE(decode_png(png.data(), png.size(), false, vga(), pixels, error));
    EXPECT_NE(error.find("(7, 5)"), std::string::npos) << error;
    EXPECT_NE(error.find("#FAFBFD"), std::string::npos) << error;
    // The same bytes pass once nearest matching is on, so the colour was the sole reason for the
    // refusal.
    ASSERT_TRUE(decode_png(png.data(), png.size(), true, vga(), pixels, error)) << error;
    EXPECT_EQ(pixels.at({7, 5}), 15);
}

TEST_F(PngConversion, RefusesWhatIsNotAPictureAndWritesNothing) {
    std::string error;
    // Wrong sizes, and an enlargement that is not exact.
    const auto wrong_png = rgba_png(101, 75, std::vector<std::uint8_t>(101 * 75 * 4, 255));
    write_bytes(path("wrong.png"), std::string(wrong_png.begin(), wrong_png.end()));
    // Nearest matching is on in these imports, so an unknown colour cannot be the reason for a
    // refusal.
    EXPECT_FALSE(import_picture(path("wrong.png"), path("out.pic"), true, error));
    EXPECT_NE(error.find("101x75"), std::string::npos) << error;

    std::vector<std::uint8_t> uneven(200 * 150 * 4, 255);
    // 200x150 is read as scale 2. Pixel (1, 1) loses its red while the other three of its block
    // stay white, and the error has to name that pixel.
    uneven[(1 * 200 + 1) * 4] = 0; // one pixel inside the first 2x2 block differs
    const auto uneven_png = rgba_png(200, 150, uneven);
    write_bytes(path("uneven.png"), std::string(uneven_png.begin(), uneven_png.end()));
    EXPECT_FALSE(import_picture(path("uneven.png"), path("out.pic"), true, error));
    EXPECT_NE(error.find("(1, 1)"), std::string::npos) << error;

    // The eight signature bytes are right and what follows is not a chunk, so a check of the
    // signature alone would let this through.
    write_bytes(path("junk.png"), "\x89PNG\r\n\x1a\n this is no PNG at all");
    EXPECT_FALSE(import_picture(path("junk.png"), path("out.pic"), true, error));

    // A picture file the reader refuses: one value short.
    std::string short_picture = encode_picture(PictureRecords{});
    // Cutting five bytes off the end takes away one value, and the reader reports the 7499 it
    // found.
    short_picture.resize(short_picture.size() - 5);
    write_bytes(path("short.pic"), short_picture);
    EXPECT_FALSE(export_picture(path("short.pic"), path("out.png"), 1, error));
    EXPECT_NE(error.find("7499"), std::string::npos) << error;

    // Just the four inputs remain after these refusals: no output under either name, and no
    // temporary file.
    EXPECT_TRUE(only_files({"wrong.png", "uneven.png", "junk.png", "short.pic"}));
}

TEST_F(PngConversion, FailedImportKeepsTheOldPictureFile) {
    write_bytes(path("old.pic"), "keep me");
    write_bytes(path("junk.png"), "not a png");
    std::string error;
    // The input has to be refused before the old output is touched; truncating it first would lose
    // the user's picture.
    EXPECT_FALSE(import_picture(path("junk.png"), path("old.pic"), false, error));
    const auto kept = read_bytes(path("old.pic"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
    EXPECT_TRUE(only_files({"old.pic", "junk.png"}));
}

// PNGs that would make libpng allocate or inflate far more than a picture
// needs are refused before libpng reads them, saying what was too large.
TEST_F(PngConversion, ChunksBeyondWhatAPictureNeedsAreRefused) {
    const std::string picture_header = test::rgb_png_header(100, 75);
    // A 100x75 RGB image: 75 rows of a filter byte and 300 colour bytes.
    const std::string image_data = test::zeros_compressed(75 * (1 + 300));
    const std::string end = test::png_chunk("IEND", "");
    struct Case {
        const char* what;
        std::string png;
        const char* message;
    };
    // The optional third argument of png_chunk is the length the chunk claims, whatever it holds.
    // The first file claims 2147483647 bytes and has 60; the third claims 1048576 and has 10. The
    // other two really hold what they say: 5 MB of text, and data that inflates to 67108864 bytes
    // where this picture needs 75 * 301 = 22575.
    const Case cases[] = {
        {"a text chunk claiming 2 GB",
         picture_header + test::png_chunk("tEXt",
                                          std::string("Comment\0", 8) + std::string(52, 'x'),
                                          0x7FFFFFFF),
         "tEXt chunk claims 2147483647 bytes"},
        {"a text chunk of 5 MB",
         picture_header + test::png_chunk("zTXt", std::string(5 << 20, 'x')) +
             test::png_chunk("IDAT", image_data) + end,
         "at most 4 MB"},
        {"image data claiming more than the file holds",
         picture_header + test::png_chunk("IDAT", image_data.substr(0, 10), 1 << 20), "file ends"},
        {"64 MB of zeros as the image data",
         picture_header + test::png_chunk("IDAT", test::zeros_compressed(std::size_t{64} << 20)) +
             end,
         "image data is more than"},
    };
    // The same image data in a file of the right shape is taken.
    Image pixels = blank_picture();
    std::string error;
    // Built from the same helpers as the refused files, so those cannot be failing because of the
    // way they are put together.
    const std::string fine = picture_header + test::png_chunk("IDAT", image_data) + end;
    ASSERT_TRUE(decode_png(reinterpret_cast<const std::uint8_t*>(fine.data()), fine.size(), true,
                           vga(), pixels, error))
        << error;
    EXPECT_EQ(pixels, blank_picture());
    // The file is tiny, so a limit on file size could not catch it; the claimed length itself has
    // to be checked.
    EXPECT_LT(cases[0].png.size(), 120u);
    for (const Case& c : cases) {
        // Emptied so that a message from the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(decode_png(reinterpret_cast<const std::uint8_t*>(c.png.data()), c.png.size(),
                                true, vga(), pixels, error))
            << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        write_bytes(path("in.png"), c.png);
        EXPECT_FALSE(import_picture(path("in.png"), path("out.pic"), true, error)) << c.what;
        EXPECT_TRUE(only_files({"in.png"})) << c.what;
    }
}

// The output goes where and how the editor's save would put it: the old
// file's permission bits kept, a link written through, a FIFO written as
// it is; a read-only file, the input itself and a link to nothing are
// refused with the old file kept and nothing left beside it.
TEST_F(PngConversion, OutputIsWrittenAsTheEditorSavesAPicture) {
    const std::string picture = encode_picture(every_index_picture());
    // The bytes a plain export gives. The loop fills it in its first pass, and the checks below
    // see that value because they capture it by reference.
    std::string png_bytes;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* output;
        const char* refusal; // empty when the export succeeds
        std::function<void()> check;
    };
    // Uses lstat, which describes a link itself and not the file it points to; otherwise the link
    // case could not tell whether the link had survived.
    auto mode_of = [this](const char* name) {
        struct stat info {};
        EXPECT_EQ(lstat(path(name).c_str(), &info), 0) << name;
        return info.st_mode;
    };
    auto bytes_of = [this](const char* name) {
        const auto bytes = read_bytes(path(name));
        return std::string(bytes.begin(), bytes.end());
    };
    // Written by the reader thread and looked at after join, so it needs no lock.
    std::string fifo_read;
    std::thread reader;
    const Case cases[] = {
        {"a new file", [] {}, "out.png", "", [&] { EXPECT_EQ(bytes_of("out.png"), png_bytes); }},
        {"an old file of mode 0600",
         [&] {
             write_bytes(path("out.png"), "old");
             chmod(path("out.png").c_str(), 0600);
         },
         "out.png", "",
         [&] {
             // The mask drops the file type bits that lstat returns along with the permissions.
             EXPECT_EQ(mode_of("out.png") & 07777, 0600u);
             EXPECT_EQ(bytes_of("out.png"), png_bytes);
         }},
        {"an old file of mode 0751",
         [&] {
             write_bytes(path("out.png"), "old");
             // The execute bits in 0751 are ones a newly created data file does not normally get,
             // so finding them afterwards means the mode was carried over.
             chmod(path("out.png").c_str(), 0751);
         },
         "out.png", "", [&] { EXPECT_EQ(mode_of("out.png") & 07777, 0751u); }},
        {"a link to a file in another folder",
         [&] {
             fs::create_directory(dir_ / "real");
             write_bytes(dir_ / "real" / "target.png", "old");
             // The target is relative to the folder of the link. It lies in a subfolder, so the
             // export has to resolve the link and write there, with the link still a link
             // afterwards.
             fs::create_symlink("real/target.png", dir_ / "link.png");
         },
         "link.png", "",
         [&] {
             EXPECT_TRUE(S_ISLNK(mode_of("link.png")));
             EXPECT_EQ(bytes_of("real/target.png"), png_bytes);
         }},
        {"a FIFO",
         [&] {
             ASSERT_EQ(mkfifo(path("out.fifo").c_str(), 0600), 0);
             // A FIFO opened for writing waits for a reader, so the reader has to run in a thread
             // of its own beside the export. The path is copied into the thread's lambda.
             reader = std::thread([&, fifo = path("out.fifo")] {
                 const auto got = read_bytes(fifo);
                 fifo_read.assign(got.begin(), got.end());
             });
         },
         "out.fifo", "",
         [&] {
             // Lets the reader go should the export never have opened it.
             const int writer = open(path("out.fifo").c_str(), O_WRONLY | O_NONBLOCK);
             // If the reader is still waiting, opening and closing the write end gives it an end
             // of file, and join can return. If it has already finished, the non-blocking open
             // fails at once, which is fine.
             if (writer >= 0) {
                 close(writer);
             }
             reader.join();
             EXPECT_TRUE(S_ISFIFO(mode_of("out.fifo")));
             EXPECT_EQ(fifo_read, png_bytes);
         }},
        {"a read-only file",
         [&] {
             write_bytes(path("out.png"), "old");
             // Replacing a file by renaming another over it needs no write permission on the file
             // itself, so the refusal depends on an explicit check of the mode.
             chmod(path("out.png").c_str(), 0444);
         },
         "out.png", "read-only", [&] { EXPECT_EQ(bytes_of("out.png"), "old"); }},
        {"the input itself", [] {}, "in.pic", "is the file being read",
         [&] { EXPECT_EQ(bytes_of("in.pic"), picture); }},
        {"a link to the input", [&] { fs::create_symlink("in.pic", dir_ / "same.png"); },
         "same.png", "is the file being read", [&] { EXPECT_EQ(bytes_of("in.pic"), picture); }},
        {"a link to nothing", [&] { fs::create_symlink("gone.png", dir_ / "dangling.png"); },
         "dangling.png", "No such file", [&] { EXPECT_FALSE(fs::exists(path("gone.png"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases reuse names such as out.png with different modes, so the folder is rebuilt for
        // each of them.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write_bytes(path("in.pic"), picture);
        std::string error;
        // Done once, in the first pass, and first.png is removed before the folder is listed, so
        // it does not count as new or old.
        if (png_bytes.empty()) {
            ASSERT_TRUE(export_picture(path("in.pic"), path("first.png"), 1, error)) << error;
            png_bytes = bytes_of("first.png");
            fs::remove(path("first.png"));
        }
        c.prepare();
        // Listed after prepare, so that files, links and folders belonging to the case count as
        // already there.
        const std::vector<fs::path> before(fs::directory_iterator(dir_), {});
        const bool ok = export_picture(path("in.pic"), path(c.output), 1, error);
        // An empty refusal text means success is expected, so one comparison covers both kinds of
        // case.
        EXPECT_EQ(ok, *c.refusal == '\0') << error;
        if (!ok) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_NE(error.find(c.output), std::string::npos) << error;
        }
        // Runs after refusals too, to see that the old content is intact. In the FIFO case it also
        // joins the reader thread, which must happen before that thread object is destroyed.
        c.check();
        // Nothing but the output itself is new in the folder.
        std::vector<fs::path> after(fs::directory_iterator(dir_), {});
        // The output may be new and the input is known, so neither counts. When both are in.pic
        // the second erase finds nothing and does no harm.
        std::erase(after, dir_ / c.output);
        std::erase(after, dir_ / "in.pic");
        for (const fs::path& entry : after) {
            EXPECT_NE(std::find(before.begin(), before.end(), entry), before.end()) << entry;
        }
    }
}

TEST(PngCommand, HelpAndUsageErrors) {
    const std::string tool = PIXMORA_PNG_TOOL;
    struct Case {
        std::string args;
        int status;
    };
    // Status 2 is for a command line that cannot be understood, 1 for a well-formed one whose work
    // fails, 0 for help. The missing inputs make use of this: --transparent 255 and 0 end in 1, so
    // the option was accepted, while 256 and -1 end in 2.
    for (const Case& c :
         {Case{"--help", 0}, Case{"", 2}, Case{"export only-one", 2},
          Case{"export a b --scale 17", 2}, Case{"import a b --scale 2", 2},
          Case{"frobnicate a b", 2}, Case{"export /nonexistent/x.pic /tmp/x.png", 1},
          Case{"export a b --transparent 256", 2}, Case{"import a b --transparent -1", 2},
          Case{"export a b --transparent", 2}, Case{"import a b --transparent 7x", 2},
          Case{"export /nonexistent/x.pic /tmp/x.png --transparent 255", 1},
          Case{"import /nonexistent/x.png /tmp/x.pic --transparent 0", 1}}) {
        const std::string command = tool + " " + c.args + " >/dev/null 2>&1";
        // system returns a wait status, not the exit code itself, so it is first checked for a
        // normal exit and the code is then taken out of it.
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.args;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
    }
}
