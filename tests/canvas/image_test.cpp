/*
 * Checks the in-memory image by comparing its cell iteration, index arithmetic, column spans and
 * clipping with one another. The first two tests run over the same list of sizes, while clipping
 * uses one 10 by 6 image. Storage runs down each column before moving right, and the column spans
 * depend on that order.
 */
#include "canvas/image.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <span>
#include <utility>
#include <vector>

namespace pixmora {
namespace {

struct Size {
    int width;
    int height;
};
// Unequal sides in both directions expose a swap of width and height; single rows and columns make
// every step, or none, a change of column.
const Size kSizes[] = {{1, 1}, {100, 75}, {3, 7}, {7, 3}, {1, 5}, {5, 1}};

TEST(Image, ItsCellsComeInStorageOrderAndTheIndexHasItsInverse) {
    for (const Size size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        const Image image(size.width, size.height);
        std::vector<Cell> visited;
        for (const Cell cell : image.cells()) {
            ASSERT_TRUE(image.contains(cell));
            EXPECT_EQ(image.index(cell), visited.size());
            EXPECT_EQ(image.cell(visited.size()), cell);
            visited.push_back(cell);
        }
        ASSERT_EQ(visited.size(), image.size());
        ASSERT_EQ(image.size(), static_cast<std::size_t>(size.width * size.height));
        // Column by column, each from the top down.
        for (std::size_t k = 1; k < visited.size(); ++k) {
            const Cell before = visited[k - 1];
            // At 3 x 7, (0, 6) is followed by (1, 0).
            const Cell next =
                before.r + 1 < size.height ? Cell{before.c, before.r + 1} : Cell{before.c + 1, 0};
            EXPECT_EQ(visited[k], next);
        }
    }
}

TEST(Image, AColumnIsItsCellsFromTheTopDown) {
    for (const Size size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Image image(size.width, size.height);
        for (const Cell cell : image.cells()) {
            // The cast wraps modulo 256, so distant cells may share a value, but cells within one
            // column differ at all these heights.
            image.at(cell) = static_cast<std::uint8_t>(cell.c * 16 + cell.r);
        }
        for (int c = 0; c < size.width; ++c) {
            const std::span<const std::uint8_t> column = std::as_const(image).column(c);
            ASSERT_EQ(column.size(), static_cast<std::size_t>(size.height));
            for (int r = 0; r < size.height; ++r) {
                EXPECT_EQ(column[static_cast<std::size_t>(r)], image.at({c, r}));
            }
        }
        // Written through a column, read through the cell.
        image.column(size.width - 1)[0] = 255;
        EXPECT_EQ(image.at({size.width - 1, 0}), 255);
    }
}

TEST(Image, ClippingKeepsThePartInsideThePicture) {
    const Image image(10, 6);
    struct Case {
        const char* name;
        CellRect rect;
        CellRect clipped;
    };
    // Corners are inclusive: 10 columns by 6 rows end at (9, 5).
    const Case cases[] = {
        {"inside", {2, 1, 4, 3}, {2, 1, 4, 3}},
        {"past every edge", {-3, -2, 12, 9}, {0, 0, 9, 5}},
        {"past the right and the bottom", {8, 4, 11, 7}, {8, 4, 9, 5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(image.clipped(k.rect), k.clipped);
    }
    const CellRect outside = image.clipped({11, 7, 13, 9});
    // An empty result is recognised by reversed corners on either axis; the exact corners are left
    // open.
    EXPECT_TRUE(outside.c1 > outside.c2 || outside.r1 > outside.r2);
    EXPECT_EQ(image.whole(), (CellRect{0, 0, 9, 5}));
}

} // namespace
} // namespace pixmora
