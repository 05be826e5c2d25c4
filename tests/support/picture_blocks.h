// Small fixture pictures for the tests of the running editor: blocks of
// digits at given cells, compared with the picture in memory and with
// what both views show.
#pragma once

#include "canvas/image.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora::test {

// Rows of digits ('.' is 0, '1'..'9' colours 1 to 9) with their top-left
// cell at (c, r).
struct Block {
    int c = 0;
    int r = 0;
    std::vector<std::string> rows;
};
// The editor's picture with the blocks on colour `rest`.
Image picture_of(const std::vector<Block>& blocks, int rest = 0);

// The pictures are equal; on failure names the first pixel that differs.
::testing::AssertionResult same_picture(const Image& got, const Image& want);
// Both views on the screen show exactly the picture in memory.
::testing::AssertionResult views_show_the_picture();

// Between the program's turns: the picture shown as the editor's, then
// time for the program to go on.
void show_picture(const Image& picture);

} // namespace pixmora::test
