/*
 * Turns small blocks of digits into whole editor pictures and compares pictures pixel by pixel,
 * stopping at the first mismatch. A test puts a picture up with show_picture, then checks memory
 * with same_picture and the screen with views_show_the_picture, which reads the screen back and
 * holds it against memory.
 */
#include "support/picture_blocks.h"

#include "canvas/editor.h"
#include "files/picture_codec.h"
#include "platform/kit.h"
#include "support/editor_session.h"

namespace pixmora::test {

Image picture_of(const std::vector<Block>& blocks, int rest) {
    Image pixels = blank_picture();
    pixels.fill(static_cast<std::uint8_t>(rest));
    for (const Block& block : blocks) {
        for (std::size_t j = 0; j < block.rows.size(); ++j) {
            for (std::size_t i = 0; i < block.rows[j].size(); ++i) {
                const char ch = block.rows[j][i];
                // A '.' writes colour 0 over the rest: with rest 5 the row "1.2" gives 1, 0, 2.
                // Where blocks overlap, the later one wins.
                pixels.at({block.c + static_cast<int>(i), block.r + static_cast<int>(j)}) =
                    static_cast<std::uint8_t>(ch == '.' ? 0 : ch - '0');
            }
        }
    }
    return pixels;
}

::testing::AssertionResult same_picture(const Image& got, const Image& want) {
    // Sizes are not compared; got must cover all the cells of want.
    for (const Cell cell : want.cells()) {
        if (got.at(cell) != want.at(cell)) {
            return ::testing::AssertionFailure()
                   << "pixel (" << cell.c << ", " << cell.r << ") is " << int{got.at(cell)}
                   << ", wanted " << int{want.at(cell)};
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult views_show_the_picture() {
    const PictureRecords shown = picture_on_screen();
    const Image& memory = picture();
    for (const Cell cell : memory.cells()) {
        const auto i = static_cast<std::size_t>(record_index(cell));
        if (shown[i] != memory[i]) {
            return ::testing::AssertionFailure()
                   << "pixel (" << cell.c << ", " << cell.r << ") is " << int{memory[i]}
                   << " in memory and shows " << shown[i];
        }
    }
    return ::testing::AssertionSuccess();
}

void show_picture(const Image& picture) {
    {
        // The inner scope ends hidden's life before settle lets the program run on.
        const CursorHidden hidden;
        replace_picture(editor(), picture);
    }
    settle();
}

} // namespace pixmora::test
