#include "files/picture_codec.h"
#include "platform/palette.h"
#include "png_convert.h"
#include "png_tool.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <png.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pixmora;
using namespace pixmora::png;

namespace {

Palette vga() {
    Palette p;
    for (std::size_t i = 0; i < 256; ++i) {
        p[i] = {vga_palette()[i].r, vga_palette()[i].g, vga_palette()[i].b};
    }
    return p;
}

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An RGBA PNG through libpng's simplified writer, for inputs that the
// converter itself would never produce.
std::vector<std::uint8_t> rgba_png(int width, int height, const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// A picture whose pixels run through all 256 indices.
PictureRecords every_index_picture() {
    PictureRecords records{};
    for (int n = 0; n < kPictureRecords; ++n) {
        records[static_cast<std::size_t>(n)] = static_cast<std::int16_t>((n * 37 + n / 75) % 256);
    }
    return records;
}

class PngConversion : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pixmora-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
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

TEST_F(PngConversion, PictureRoundTripsByteForByteAtEveryScale) {
    const std::string original = encode_picture(every_index_picture());
    write_bytes(path("in.pic"), original);
    for (int scale : {1, 3, 16}) {
        std::string error;
        ASSERT_TRUE(export_picture(path("in.pic"), path("out.png"), scale, error)) << error;
        ASSERT_TRUE(import_picture(path("out.png"), path("back.pic"), false, error)) << error;
        const auto back = read_bytes(path("back.pic"));
        EXPECT_EQ(std::string(back.begin(), back.end()), original) << "scale " << scale;
    }
}

TEST_F(PngConversion, ExportIsAPalettePngWithTheWholeVgaPalette) {
    write_bytes(path("in.pic"), encode_picture(every_index_picture()));
    std::string error;
    ASSERT_TRUE(export_picture(path("in.pic"), path("out.png"), 2, error)) << error;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path("out.png").c_str()));
    EXPECT_EQ(image.width, 200u);
    EXPECT_EQ(image.height, 150u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    EXPECT_EQ(image.colormap_entries, 256u);
    png_image_free(&image);

    // The palette entries themselves, in index order.
    const auto bytes = read_bytes(path("out.png"));
    const std::string data(bytes.begin(), bytes.end());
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
    records[0] = 300;
    records[1] = -1;
    Indices pixels{};
    write_bytes(path("in.pic"), encode_picture(records));
    std::string error;
    ASSERT_TRUE(export_picture(path("in.pic"), path("out.png"), 1, error)) << error;
    const auto png = read_bytes(path("out.png"));
    ASSERT_TRUE(decode_png(png.data(), png.size(), false, vga(), pixels, error)) << error;
    EXPECT_EQ(pixels[0], 44);    // column 0, row 0
    EXPECT_EQ(pixels[100], 255); // column 0, row 1
}

TEST_F(PngConversion, RgbColoursMapToTheLowestPaletteIndex) {
    const Palette palette = vga();
    std::vector<std::uint8_t> rgba(100 * 75 * 4, 0);
    auto put = [&](int x, int y, Colour c, std::uint8_t alpha = 255) {
        auto* p = &rgba[static_cast<std::size_t>((y * 100 + x) * 4)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = alpha;
    };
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
    Indices pixels{};
    std::string error;
    ASSERT_TRUE(decode_png(png.data(), png.size(), false, palette, pixels, error)) << error;
    EXPECT_EQ(pixels[1], 44);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[3], 15);
    EXPECT_EQ(pixels[4], 0);
}

TEST_F(PngConversion, OffPaletteColourIsRefusedWithItsPlaceUnlessNearest) {
    std::vector<std::uint8_t> rgba(100 * 75 * 4, 0);
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    auto* p = &rgba[(5 * 100 + 7) * 4];
    p[0] = 250; // close to white (63, 63, 63) -> index 15
    p[1] = 251;
    p[2] = 253;
    const auto png = rgba_png(100, 75, rgba);
    Indices pixels{};
    std::string error;
    EXPECT_FALSE(decode_png(png.data(), png.size(), false, vga(), pixels, error));
    EXPECT_NE(error.find("(7, 5)"), std::string::npos) << error;
    EXPECT_NE(error.find("#FAFBFD"), std::string::npos) << error;
    ASSERT_TRUE(decode_png(png.data(), png.size(), true, vga(), pixels, error)) << error;
    EXPECT_EQ(pixels[5 * 100 + 7], 15);
}

TEST_F(PngConversion, RefusesWhatIsNotAPictureAndWritesNothing) {
    std::string error;
    // Wrong sizes, and an enlargement that is not exact.
    const auto wrong_png = rgba_png(101, 75, std::vector<std::uint8_t>(101 * 75 * 4, 255));
    write_bytes(path("wrong.png"), std::string(wrong_png.begin(), wrong_png.end()));
    EXPECT_FALSE(import_picture(path("wrong.png"), path("out.pic"), true, error));
    EXPECT_NE(error.find("101x75"), std::string::npos) << error;

    std::vector<std::uint8_t> uneven(200 * 150 * 4, 255);
    uneven[(1 * 200 + 1) * 4] = 0; // one pixel inside the first 2x2 block differs
    const auto uneven_png = rgba_png(200, 150, uneven);
    write_bytes(path("uneven.png"), std::string(uneven_png.begin(), uneven_png.end()));
    EXPECT_FALSE(import_picture(path("uneven.png"), path("out.pic"), true, error));
    EXPECT_NE(error.find("(1, 1)"), std::string::npos) << error;

    write_bytes(path("junk.png"), "\x89PNG\r\n\x1a\n this is no PNG at all");
    EXPECT_FALSE(import_picture(path("junk.png"), path("out.pic"), true, error));

    // A picture file the reader refuses: one value short.
    std::string short_picture = encode_picture(PictureRecords{});
    short_picture.resize(short_picture.size() - 5);
    write_bytes(path("short.pic"), short_picture);
    EXPECT_FALSE(export_picture(path("short.pic"), path("out.png"), 1, error));
    EXPECT_NE(error.find("7499"), std::string::npos) << error;

    EXPECT_TRUE(only_files({"wrong.png", "uneven.png", "junk.png", "short.pic"}));
}

TEST_F(PngConversion, FailedImportKeepsTheOldPictureFile) {
    write_bytes(path("old.pic"), "keep me");
    write_bytes(path("junk.png"), "not a png");
    std::string error;
    EXPECT_FALSE(import_picture(path("junk.png"), path("old.pic"), false, error));
    const auto kept = read_bytes(path("old.pic"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
    EXPECT_TRUE(only_files({"old.pic", "junk.png"}));
}

TEST(PngCommand, HelpAndUsageErrors) {
    const std::string tool = PIXMORA_PNG_TOOL;
    struct Case {
        std::string args;
        int status;
    };
    for (const Case& c :
         {Case{"--help", 0}, Case{"", 2}, Case{"export only-one", 2},
          Case{"export a b --scale 17", 2}, Case{"import a b --scale 2", 2},
          Case{"frobnicate a b", 2}, Case{"export /nonexistent/x.pic /tmp/x.png", 1}}) {
        const std::string command = tool + " " + c.args + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.args;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
    }
}
