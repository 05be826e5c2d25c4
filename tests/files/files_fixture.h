// Shared by the picture-file tests: a scratch folder that is the current
// folder while a test runs, the editor screen with a picture on it, and
// ways to look at the picture and the fatal-error screen.
#pragma once

#include "canvas/editor_screen.h"
#include "files/file_name_field.h"
#include "files/picture_codec.h"
#include "files/rescue.h"
#include "platform/errors.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "platform/sim/sim.h"
#include "shell/shell.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace pixmora::testing_files {

namespace fs = std::filesystem;

// Colour of picture pixel (c, r).
using Picture = std::function<int(int c, int r)>;

inline int all_zero(int, int) {
    return 0;
}
// Every pixel different from its neighbours, and no colour 200.
inline int varied(int c, int r) {
    return (7 * c + 3 * r + 1) % 199;
}
inline Picture uniform(int colour) {
    return [colour](int, int) { return colour; };
}

// Each test runs in a folder of its own, removed afterwards.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "pixmora-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
    }
    void TearDown() override {
        sim::reset();
        rescue_reset();
        fs::current_path(previous_);
        std::error_code ignored;
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }
    const fs::path& folder() const { return folder_; }

  private:
    fs::path previous_;
    fs::path folder_;
};

inline void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in the current folder, sorted.
inline std::vector<std::string> folder_entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Draws the picture into both views, as the tools leave it.
inline void paint_picture(const Picture& picture) {
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            const int v = picture(c, r);
            draw_point(kDrawReplace, v, 500 + c, 50 + r);
            fill_box(kDrawReplace, v, 50 + 4 * c, 50 + 4 * r, 53 + 4 * c, 53 + 4 * r);
        }
    }
}

// A fresh machine showing the editor screen with the picture, the pointer
// shown, every failure going to the fatal-error screen and the picture
// kept on the way out, as after start-up.
inline void prepare_editor(const Picture& picture) {
    sim::reset();
    rescue_reset();
    picture_file_name.clear();
    ASSERT_TRUE(sim::call([&] {
        arm_error_handler(show_fatal_error);
        detect_svga();
        set_mode_640x480();
        read_cursor_shapes();
        mouse_enter();
        mouse_set_cursor(brush_cursor());
        draw_editor_screen();
        paint_picture(picture);
        rescue_arm();
        mouse_set_range(4, 18, 622, 477);
        mouse_show();
    }));
}

// The picture in both views of the screen, in record order; a zoom cell
// that is not one colour or differs from its picture pixel gives -1.
inline PictureRecords picture_on_screen() {
    const std::vector<std::uint8_t> screen = sim::screen();
    auto at = [&](int x, int y) { return static_cast<int>(screen[std::size_t(y * 640 + x)]); };
    PictureRecords records{};
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            int v = at(500 + c, 50 + r);
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    if (at(50 + 4 * c + dx, 50 + 4 * r + dy) != v) {
                        v = -1;
                    }
                }
            }
            records[std::size_t(picture_pixel_index(c, r))] = static_cast<std::int16_t>(v);
        }
    }
    return records;
}

inline PictureRecords records_of(const Picture& picture) {
    PictureRecords records{};
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            records[std::size_t(picture_pixel_index(c, r))] =
                static_cast<std::int16_t>(picture(c, r));
        }
    }
    return records;
}

// A text-screen row without its trailing blanks.
inline std::string text_line(int row) {
    std::string line = sim::text_row(row);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The code the fatal-error screen shows, or -1 when it is not showing.
inline int fatal_error_code() {
    if (sim::running() || text_line(1) != "WARNING ERROR : WARNING ERROR") {
        return -1;
    }
    const std::string prefix = "Error Code :  ";
    const std::string line = text_line(3);
    if (line.rfind(prefix, 0) != 0) {
        return -1;
    }
    const std::string digits = line.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoi(digits);
}

} // namespace pixmora::testing_files
