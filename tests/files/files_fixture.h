// Shared by the picture-file tests: a fixture with a scratch folder that
// is the current folder while a test runs, the editor screen with a
// picture on it, and ways to look at the picture and the fatal-error
// screen.
#pragma once

#include "canvas/editor_screen.h"
#include "files/file_name_field.h"
#include "files/picture_codec.h"
#include "files/rescue.h"
#include "hosts/sim/sim.h"
#include "platform/errors.h"
#include "platform/kit.h"
#include "platform/resources.h"
#include "shell/shell.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace pixmora::test {

namespace fs = std::filesystem;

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

// Each test runs on a fresh machine and program, in a folder of its own
// that is removed afterwards.
class ScratchFolderTest : public SimTest {
  protected:
    const fs::path& folder() const { return folder_.path(); }

  private:
    ScratchFolder folder_;
};

// The names in the current folder, sorted.
inline std::vector<std::string> folder_entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh machine and program showing the editor screen as start-up
// leaves it, with the picture; texts in the kit's built-in font.
inline void prepare_editor(const Picture& picture) {
    ASSERT_TRUE(bring_up_editor(system_font_image()));
    paint_picture_of(picture);
}

// The whole program, started and run up to the editor, with pixel (10, 20)
// painted in the default foreground, colour 31, by a click in its cell.
inline void start_editor_with_a_cell(const sim::Config& config = {}) {
    test::reset(config);
    sim::start(test::run_program, 4.0);
    ASSERT_TRUE(sim::running());
    ASSERT_EQ(sim::mode(), VideoMode::Graphics640x480);
    click_at(cell_point(10, 20));
}

// The picture start_editor_with_a_cell paints.
inline PictureRecords one_cell_picture() {
    PictureRecords records{};
    records[std::size_t(record_index({10, 20}))] = 31;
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

} // namespace pixmora::test
