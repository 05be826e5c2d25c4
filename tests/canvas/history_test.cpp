// The undo history on its own: pictures in, the cells it paints out.
#include "canvas/history.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace pixmora {
namespace {

// What the history painted since the last take_painted(), pixel by pixel.
std::map<int, int> painted;
int paints = 0;

void record_paint(int c, int r, int colour) {
    painted[picture_pixel_index(c, r)] = colour;
    ++paints;
}

std::map<int, int> take_painted() {
    paints = 0;
    return std::exchange(painted, {});
}

// The pixels where two pictures differ, with their colour in `to`.
std::map<int, int> differences(const PicturePixels& from, const PicturePixels& to) {
    std::map<int, int> out;
    for (int i = 0; i < kPicturePixels; ++i) {
        if (from[static_cast<std::size_t>(i)] != to[static_cast<std::size_t>(i)]) {
            out[i] = to[static_cast<std::size_t>(i)];
        }
    }
    return out;
}

PicturePixels with_cells(PicturePixels picture, const std::vector<std::pair<int, int>>& cells) {
    for (const auto& [cell, colour] : cells) {
        picture[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(colour);
    }
    return picture;
}

PicturePixels random_picture(std::mt19937& random) {
    PicturePixels picture{};
    std::uniform_int_distribution<int> colour(0, 255);
    for (std::uint8_t& cell : picture) {
        cell = static_cast<std::uint8_t>(colour(random));
    }
    return picture;
}

class History : public ::testing::Test {
  protected:
    void SetUp() override {
        history_start(PicturePixels{});
        take_painted();
    }
};

// Pictures that stress the record's runs: lone cells at both ends, gaps of
// unchanged cells just below and at the length that ends a run of changed
// cells, runs of one value on both sides of the length that gets a run of
// its own, and every cell changed.
std::vector<std::pair<const char*, PicturePixels>> awkward_pictures() {
    std::vector<std::pair<const char*, PicturePixels>> out;
    out.emplace_back("first cell", with_cells({}, {{0, 7}}));
    out.emplace_back("last cell", with_cells({}, {{kPicturePixels - 1, 200}}));
    for (const int gap : {1, 5, 6, 7, 200}) {
        PicturePixels picture{};
        for (int cell = 10; cell < kPicturePixels; cell += gap + 1) {
            picture[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(1 + cell % 250);
        }
        out.emplace_back("gaps", picture);
    }
    for (const int run : {7, 8, 9, 130}) {
        PicturePixels picture{};
        for (int cell = 3; cell + run < kPicturePixels; cell += run + 3) {
            for (int k = 0; k < run; ++k) {
                picture[static_cast<std::size_t>(cell + k)] = static_cast<std::uint8_t>(9);
            }
            picture[static_cast<std::size_t>(cell + run)] = static_cast<std::uint8_t>(10);
        }
        out.emplace_back("same runs", picture);
    }
    PicturePixels full{};
    full.fill(255);
    out.emplace_back("every cell one colour", full);
    std::mt19937 random(7);
    out.emplace_back("every cell any colour", random_picture(random));
    return out;
}

TEST_F(History, UndoAndRedoPaintExactlyThePixelsThatDiffer) {
    // Each picture is committed over the one before, so every change is
    // made from a picture that is not blank.
    PicturePixels previous{};
    const auto pictures = awkward_pictures();
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(history_commit(picture));
        EXPECT_EQ(history_picture(), picture);

        ASSERT_TRUE(history_undo(record_paint));
        EXPECT_EQ(history_picture(), previous);
        EXPECT_EQ(take_painted(), differences(picture, previous));

        ASSERT_TRUE(history_redo(record_paint));
        EXPECT_EQ(history_picture(), picture);
        const std::map<int, int> redone = differences(previous, picture);
        EXPECT_EQ(paints, static_cast<int>(redone.size())) << "a pixel painted twice";
        EXPECT_EQ(take_painted(), redone);
        previous = picture;
    }

    // And all the way back, one change at a time.
    for (std::size_t k = pictures.size(); k-- > 0;) {
        ASSERT_TRUE(history_undo(record_paint));
        EXPECT_EQ(history_picture(), k == 0 ? PicturePixels{} : pictures[k - 1].second);
    }
    EXPECT_FALSE(history_undo(record_paint));
    take_painted();
    EXPECT_EQ(history_redo_steps(), pictures.size());
}

TEST_F(History, NothingToUndoOrRedoPaintsNothing) {
    EXPECT_FALSE(history_undo(record_paint));
    EXPECT_FALSE(history_redo(record_paint));
    ASSERT_TRUE(history_commit(with_cells({}, {{5, 1}})));
    EXPECT_FALSE(history_redo(record_paint));
    EXPECT_TRUE(take_painted().empty());
}

TEST_F(History, ThePictureAsItStandsIsNoChange) {
    const PicturePixels picture = with_cells({}, {{42, 3}});
    ASSERT_TRUE(history_commit(picture));
    const std::uint64_t serial = history_serial();
    EXPECT_FALSE(history_commit(picture));
    EXPECT_EQ(history_undo_steps(), 1U);
    EXPECT_EQ(history_serial(), serial);
}

TEST_F(History, ANewChangeDropsWhatCouldBeRedone) {
    const PicturePixels a = with_cells({}, {{1, 1}});
    const PicturePixels b = with_cells(a, {{2, 2}});
    const PicturePixels c = with_cells(a, {{3, 3}});
    history_commit(a);
    history_commit(b);
    history_undo(record_paint);
    ASSERT_EQ(history_redo_steps(), 1U);

    ASSERT_TRUE(history_commit(c));
    EXPECT_EQ(history_redo_steps(), 0U);
    EXPECT_FALSE(history_redo(record_paint));
    EXPECT_EQ(history_picture(), c);
    history_undo(record_paint);
    EXPECT_EQ(history_picture(), a);
}

TEST_F(History, TheChangeAfterTheLastKeptOneDropsTheOldest) {
    // Change k sets cell k, so the picture after it tells how many remain.
    PicturePixels picture{};
    for (std::size_t k = 0; k <= kHistoryMaxSteps; ++k) {
        picture[k] = 1;
        ASSERT_TRUE(history_commit(picture));
    }
    EXPECT_EQ(history_undo_steps(), kHistoryMaxSteps);
    while (history_undo(record_paint)) {
    }
    // The first change (cell 0) is gone for good; the second is the oldest.
    EXPECT_EQ(history_picture(), with_cells({}, {{0, 1}}));
    EXPECT_EQ(history_redo_steps(), kHistoryMaxSteps);
}

TEST_F(History, AThousandChangesOfEveryPixelFitTheBudget) {
    std::mt19937 random(11);
    std::vector<PicturePixels> pictures{PicturePixels{}};
    for (std::size_t k = 0; k < kHistoryMaxSteps; ++k) {
        pictures.push_back(random_picture(random));
        ASSERT_TRUE(history_commit(pictures.back()));
    }
    EXPECT_EQ(history_undo_steps(), kHistoryMaxSteps);
    EXPECT_LE(history_bytes(), kHistoryBudgetBytes);
    for (std::size_t k = kHistoryMaxSteps; k-- > 0;) {
        ASSERT_TRUE(history_undo(record_paint));
        ASSERT_EQ(history_picture(), pictures[k]) << "undo " << kHistoryMaxSteps - k;
    }
}

TEST_F(History, SmallChangesKeepSmallRecords) {
    // A cell, and a fill of one colour over a blank picture: a handful of
    // bytes each, where a byte per cell would be 7500.
    struct Case {
        const char* name;
        PicturePixels picture;
    };
    PicturePixels filled{};
    filled.fill(31);
    const Case cases[] = {
        {"one cell at the end", with_cells({}, {{kPicturePixels - 1, 9}})},
        {"the whole picture filled", filled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history_start(PicturePixels{});
        const std::size_t empty = history_bytes();
        ASSERT_TRUE(history_commit(c.picture));
        EXPECT_LT(history_bytes() - empty, 100U);
    }
}

TEST_F(History, StartingAfreshForgetsEveryChange) {
    history_commit(with_cells({}, {{1, 1}}));
    history_commit(with_cells({}, {{1, 2}}));
    history_undo(record_paint);
    const PicturePixels picture = with_cells({}, {{9, 9}});
    history_start(picture);
    EXPECT_EQ(history_undo_steps(), 0U);
    EXPECT_EQ(history_redo_steps(), 0U);
    EXPECT_EQ(history_bytes(), 0U);
    EXPECT_EQ(history_picture(), picture);
}

} // namespace
} // namespace pixmora
