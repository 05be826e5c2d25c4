// The brush's tip and the mirror in cells alone: the footprint of every
// size and shape, the mirror places of a cell in pictures of odd and even
// sizes, and masks grown by a tip or made symmetric.
#include "canvas/brush_tip.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pixmora {
namespace {

// A mask as rows of '#' (set) and '.'.
std::vector<std::string> rows_of(const CellMask& mask) {
    std::vector<std::string> rows;
    for (int r = 0; r < mask.height(); ++r) {
        std::string row;
        for (int c = 0; c < mask.width(); ++c) {
            row += mask.at({c, r}) != 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

CellMask mask_of(const std::vector<std::string>& rows) {
    CellMask mask(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (const Cell cell : mask.cells()) {
        mask.at(cell) =
            rows[static_cast<std::size_t>(cell.r)][static_cast<std::size_t>(cell.c)] == '#' ? 1 : 0;
    }
    return mask;
}

// The footprint with the pointer on cell (3, 3) of an 8 x 8 mask: the
// tip's cells set, the pointer's cell shown as '@' when the tip covers it.
std::vector<std::string> footprint(BrushTip tip) {
    CellMask mask(8, 8);
    int outside = 0;
    for_each_tip_cell(tip, {3, 3}, [&](Cell cell) {
        if (mask.contains(cell)) {
            ++mask.at(cell);
        } else {
            ++outside;
        }
    });
    EXPECT_EQ(outside, 0);
    std::vector<std::string> rows = rows_of(mask);
    for (const Cell cell : mask.cells()) {
        EXPECT_LE(mask.at(cell), 1) << "a cell visited twice";
    }
    if (rows[3][3] == '#') {
        rows[3][3] = '@';
    }
    return rows;
}

TEST(BrushTip, FootprintsOfEverySizeAndShape) {
    struct Case {
        int size;
        TipShape shape;
        std::vector<std::string> rows;
    };
    const TipShape square = TipShape::Square;
    const TipShape round = TipShape::Round;
    const Case cases[] = {
        {1,
         square,
         {"........", "........", "........", "...@....", "........", "........", "........",
          "........"}},
        {1,
         round,
         {"........", "........", "........", "...@....", "........", "........", "........",
          "........"}},
        {2,
         square,
         {"........", "........", "........", "...@#...", "...##...", "........", "........",
          "........"}},
        {2,
         round,
         {"........", "........", "........", "...@#...", "...##...", "........", "........",
          "........"}},
        {3,
         square,
         {"........", "........", "..###...", "..#@#...", "..###...", "........", "........",
          "........"}},
        {3,
         round,
         {"........", "........", "...#....", "..#@#...", "...#....", "........", "........",
          "........"}},
        {4,
         square,
         {"........", "........", "..####..", "..#@##..", "..####..", "..####..", "........",
          "........"}},
        {4,
         round,
         {"........", "........", "...##...", "..#@##..", "..####..", "...##...", "........",
          "........"}},
        {5,
         square,
         {"........", ".#####..", ".#####..", ".##@##..", ".#####..", ".#####..", "........",
          "........"}},
        {5,
         round,
         {"........", "..###...", ".#####..", ".##@##..", ".#####..", "..###...", "........",
          "........"}},
        {6,
         square,
         {"........", ".######.", ".######.", ".##@###.", ".######.", ".######.", ".######.",
          "........"}},
        {6,
         round,
         {"........", "..####..", ".######.", ".##@###.", ".######.", ".######.", "..####..",
          "........"}},
        {7,
         square,
         {"#######.", "#######.", "#######.", "###@###.", "#######.", "#######.", "#######.",
          "........"}},
        {7,
         round,
         {"..###...", ".#####..", "#######.", "###@###.", "#######.", ".#####..", "..###...",
          "........"}},
        {8,
         square,
         {"########", "########", "########", "###@####", "########", "########", "########",
          "########"}},
        {8,
         round,
         {"..####..", ".######.", "########", "###@####", "########", "########", ".######.",
          "..####.."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.shape == round ? " round" : " square"));
        EXPECT_EQ(footprint({c.size, c.shape}), c.rows);
    }
}

TEST(BrushTip, MirrorPlacesInOddAndEvenPictures) {
    struct Case {
        Mirror mirror;
        Cell cell;
        int columns;
        int rows;
        std::vector<Cell> places;
    };
    const Mirror off{};
    const Mirror vertical{true, false};
    const Mirror horizontal{false, true};
    const Mirror both{true, true};
    const Case cases[] = {
        {off, {1, 2}, 100, 75, {{1, 2}}},
        {vertical, {1, 2}, 100, 75, {{1, 2}, {98, 2}}},
        {vertical, {49, 2}, 100, 75, {{49, 2}, {50, 2}}},
        {horizontal, {1, 2}, 100, 75, {{1, 2}, {1, 72}}},
        // An odd height: the middle row is its own mirror place.
        {horizontal, {1, 37}, 100, 75, {{1, 37}, {1, 37}}},
        {both, {1, 2}, 100, 75, {{1, 2}, {98, 2}, {1, 72}, {98, 72}}},
        // An odd width: the middle column is its own mirror place.
        {vertical, {2, 0}, 5, 4, {{2, 0}, {2, 0}}},
        {vertical, {0, 0}, 5, 4, {{0, 0}, {4, 0}}},
        {both, {2, 1}, 5, 4, {{2, 1}, {2, 1}, {2, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.cell.c << "," << c.cell.r << " in " << c.columns << "x" << c.rows);
        const MirrorPlaces places = mirror_places(c.mirror, c.cell, c.columns, c.rows);
        EXPECT_EQ(std::vector<Cell>(places.begin(), places.end()), c.places);
    }
}

TEST(BrushTip, MasksGrowByTheTipAndTakeTheirMirrorImages) {
    CellMask scratch;
    // A line's cells grown by a round tip of 3, clipped at the mask's edge;
    // a tip of 1 leaves the mask as it is.
    CellMask line = mask_of({".......", "#####..", ".......", "......."});
    grow_by_tip(line, {1, TipShape::Round}, scratch);
    EXPECT_EQ(rows_of(line),
              (std::vector<std::string>{".......", "#####..", ".......", "......."}));
    grow_by_tip(line, {3, TipShape::Round}, scratch);
    EXPECT_EQ(rows_of(line),
              (std::vector<std::string>{"#####..", "######.", "#####..", "......."}));
    // A filled block grows at its border and keeps its inside.
    CellMask block = mask_of({"........", "........", "..####..", "..####..", "..####..",
                              "..####..", "........", "........"});
    grow_by_tip(block, {2, TipShape::Square}, scratch);
    EXPECT_EQ(rows_of(block),
              (std::vector<std::string>{"........", "........", "..#####.", "..#####.", "..#####.",
                                        "..#####.", "..#####.", "........"}));

    // Mirror images in an odd width: the middle column stays itself.
    CellMask odd = mask_of({"#....", ".#...", "..#..", "....."});
    add_mirror_images(odd, {true, false});
    EXPECT_EQ(rows_of(odd), (std::vector<std::string>{"#...#", ".#.#.", "..#..", "....."}));
    add_mirror_images(odd, {false, true});
    EXPECT_EQ(rows_of(odd), (std::vector<std::string>{"#...#", ".###.", ".###.", "#...#"}));
}

} // namespace
} // namespace pixmora
