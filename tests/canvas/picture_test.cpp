// The picture on the editor screen: where each pixel and its zoom cell
// stand, painting them and reading them back.
#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "hosts/sim/sim.h"
#include "platform/kit.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace pixmora {
namespace {

// Every pixel different from its neighbours, none 0.
int varied(int c, int r) {
    return 1 + (7 * c + 3 * r) % 250;
}

class Picture : public test::SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_TRUE(test::bring_up_editor());
        // The picture is painted and read with the pointer hidden.
        ASSERT_TRUE(sim::call([] { mouse_hide(); }));
    }
    test::ScratchFolder folder;
};

// The pixel at (500 + c, 50 + r), its zoom cell from (50 + 4c, 50 + 4r)
// to (53 + 4c, 53 + 4r), and nothing else.
TEST_F(Picture, APixelIsPaintedIntoBothViewsAndNothingElse) {
    struct Case {
        int c;
        int r;
        int colour;
    };
    const Case cases[] = {{0, 0, 31}, {99, 74, 200}, {37, 12, 255}, {0, 74, 1}, {99, 0, 126}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << k.c << ", " << k.r << ")");
        std::vector<std::uint8_t> want = sim::screen();
        want[static_cast<std::size_t>((50 + k.r) * 640 + 500 + k.c)] =
            static_cast<std::uint8_t>(k.colour);
        for (int y = 50 + 4 * k.r; y <= 53 + 4 * k.r; ++y) {
            for (int x = 50 + 4 * k.c; x <= 53 + 4 * k.c; ++x) {
                want[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(k.colour);
            }
        }
        paint_cell(test::editor(), {k.c, k.r}, k.colour);
        EXPECT_TRUE(sim::screen() == want);
        EXPECT_EQ(test::editor().view.read_cell({k.c, k.r}), k.colour);
    }
}

// Reading takes the picture area alone, column by column: the zoom box is
// not looked at.
TEST_F(Picture, ReadBackFromThePictureAreaColumnByColumn) {
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            draw_point(kDrawReplace, varied(c, r), 500 + c, 50 + r);
        }
    }
    fill_box(kDrawReplace, 9, 50, 50, 449, 349);
    Image pixels = blank_picture();
    test::editor().view.read_picture(pixels);
    int wrong = 0;
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            const int want = varied(c, r);
            wrong += pixels[static_cast<std::size_t>(c * 75 + r)] != want;
            wrong += test::editor().view.read_cell({c, r}) != want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A whole picture painted at once looks as if painted pixel by pixel, and
// reads back as it was.
TEST_F(Picture, AWholePictureIsPaintedAndReadBackUnchanged) {
    Image pixels = blank_picture();
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            pixels[static_cast<std::size_t>(record_index({c, r}))] =
                static_cast<std::uint8_t>(varied(c, r));
        }
    }
    replace_picture(test::editor(), pixels);
    const std::vector<std::uint8_t> painted = sim::screen();

    ASSERT_TRUE(sim::call([] { draw_editor_screen(); }));
    for (int c = 0; c < kPictureColumns; ++c) {
        for (int r = 0; r < kPictureRows; ++r) {
            draw_point(kDrawReplace, varied(c, r), 500 + c, 50 + r);
            fill_box(kDrawReplace, varied(c, r), 50 + 4 * c, 50 + 4 * r, 53 + 4 * c, 53 + 4 * r);
        }
    }
    EXPECT_TRUE(painted == sim::screen());

    Image read = blank_picture();
    test::editor().view.read_picture(read);
    EXPECT_TRUE(read == pixels);
}

} // namespace
} // namespace pixmora
