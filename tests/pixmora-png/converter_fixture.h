// What the converter's tests share: a folder of their own, picture files
// made from pixels, and the command run with its output caught.
#pragma once

#include "picture_io.h"
#include "png_convert.h"
#include "support/rgba_png.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <png.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace pixmora::converter_test {

using namespace pixmora::png;

namespace fs = std::filesystem;

inline std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A picture of colour background with a box of other colours in it, each
// pixel's colour from its place and seed, none of them background.
inline Image picture_with_box(int x, int y, int w, int h, int seed, std::uint8_t background = 0) {
    Image pixels = blank_picture();
    pixels.fill(background);
    for (int r = y; r < y + h; ++r) {
        for (int c = x; c < x + w; ++c) {
            std::uint8_t colour = static_cast<std::uint8_t>((c * 7 + r * 13 + seed * 31) % 256);
            if (colour == background) {
                colour = static_cast<std::uint8_t>(background + 1);
            }
            pixels.at({c, r}) = colour;
        }
    }
    return pixels;
}

using test::rgba_png;

// A sheet PNG as the converter reads one, its indices row by row.
inline DecodedImage read_sheet(const std::string& path) {
    const std::string png = file_text(path);
    DecodeRule rule;
    rule.size = PngSize::Sheet;
    DecodedImage image;
    std::string error;
    EXPECT_TRUE(decode_png_image(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(),
                                 default_palette(), rule, image, error))
        << error;
    return image;
}

struct Ran {
    int status = -1;
    std::string err;
};

class ConverterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("pixmora-conv-" + std::to_string(::getpid()) + "-" +
                                            info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void save_picture(const std::string& name, const Image& pixels) const {
        put_file(dir_ / name, picture_file_text(pixels));
    }

    Image picture_at(const std::string& name) const {
        Image pixels = blank_picture();
        FileIdentity identity;
        std::string error;
        EXPECT_TRUE(load_picture(path(name), pixels, identity, error)) << error;
        return pixels;
    }

    // The names in the folder, sorted.
    std::vector<std::string> listing(const std::string& sub = "") const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_ / sub)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // pixmora-png with args, run in the folder; its status and what it
    // wrote to standard error.
    Ran run(const std::string& args) const { return run_with("", args); }
    // The same after shell commands that set its limits ("ulimit -v N && ").
    Ran run_with(const std::string& limits, const std::string& args) const {
        const std::string err_file =
            (dir_.parent_path() / (dir_.filename().string() + ".stderr")).string();
        const std::string command = "cd '" + dir_.string() + "' && " + limits + PIXMORA_PNG_TOOL +
                                    " " + args + " >/dev/null 2>'" + err_file + "'";
        const int raw = std::system(command.c_str());
        Ran ran;
        ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        ran.err = file_text(err_file);
        fs::remove(err_file);
        return ran;
    }

    fs::path dir_;
};

} // namespace pixmora::converter_test
