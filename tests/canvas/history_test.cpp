// The undo history on its own: pictures in, the cells it alters out.
#include "canvas/history.h"
#include "files/picture_codec.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace pixmora {
namespace {

// What the history altered since the last take_painted(), pixel by pixel.
std::map<int, int> painted;
int paints = 0;

void record_changes(const History& history) {
    for (const std::size_t pixel : history.changed()) {
        painted[static_cast<int>(pixel)] = history.frame(0)[pixel];
        ++paints;
    }
}

std::map<int, int> take_painted() {
    paints = 0;
    return std::exchange(painted, {});
}

// The pixels where two pictures differ, with their colour in `to`.
std::map<int, int> differences(const Image& from, const Image& to) {
    std::map<int, int> out;
    for (int i = 0; i < kPicturePixels; ++i) {
        if (from[static_cast<std::size_t>(i)] != to[static_cast<std::size_t>(i)]) {
            out[i] = to[static_cast<std::size_t>(i)];
        }
    }
    return out;
}

Image with_cells(Image picture, const std::vector<std::pair<int, int>>& cells) {
    for (const auto& [cell, colour] : cells) {
        picture[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(colour);
    }
    return picture;
}

Image random_picture(std::mt19937& random) {
    Image picture = blank_picture();
    std::uniform_int_distribution<int> colour(0, 255);
    for (std::uint8_t& cell : picture) {
        cell = static_cast<std::uint8_t>(colour(random));
    }
    return picture;
}

class HistoryTest : public ::testing::Test {
  protected:
    void SetUp() override { take_painted(); }
    // Each records what it altered.
    bool undo() {
        const bool done = history.undo();
        record_changes(history);
        return done;
    }
    bool redo() {
        const bool done = history.redo();
        record_changes(history);
        return done;
    }
    History history{blank_picture()};
};

// Pictures that stress the record's runs: lone cells at both ends, gaps of
// unchanged cells just below and at the length that ends a run of changed
// cells, runs of one value on both sides of the length that gets a run of
// its own, and every cell changed.
std::vector<std::pair<const char*, Image>> awkward_pictures() {
    std::vector<std::pair<const char*, Image>> out;
    out.emplace_back("first cell", with_cells(blank_picture(), {{0, 7}}));
    out.emplace_back("last cell", with_cells(blank_picture(), {{kPicturePixels - 1, 200}}));
    for (const int gap : {1, 5, 6, 7, 200}) {
        Image picture = blank_picture();
        for (int cell = 10; cell < kPicturePixels; cell += gap + 1) {
            picture[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(1 + cell % 250);
        }
        out.emplace_back("gaps", picture);
    }
    for (const int run : {7, 8, 9, 130}) {
        Image picture = blank_picture();
        for (int cell = 3; cell + run < kPicturePixels; cell += run + 3) {
            for (int k = 0; k < run; ++k) {
                picture[static_cast<std::size_t>(cell + k)] = static_cast<std::uint8_t>(9);
            }
            picture[static_cast<std::size_t>(cell + run)] = static_cast<std::uint8_t>(10);
        }
        out.emplace_back("same runs", picture);
    }
    Image full = blank_picture();
    full.fill(255);
    out.emplace_back("every cell one colour", full);
    std::mt19937 random(7);
    out.emplace_back("every cell any colour", random_picture(random));
    return out;
}

TEST_F(HistoryTest, UndoAndRedoPaintExactlyThePixelsThatDiffer) {
    // Each picture is committed over the one before, so every change is
    // made from a picture that is not blank.
    Image previous = blank_picture();
    const auto pictures = awkward_pictures();
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(history.commit(picture));
        EXPECT_EQ(history.frame(0), picture);

        ASSERT_TRUE(undo());
        EXPECT_EQ(history.frame(0), previous);
        EXPECT_EQ(take_painted(), differences(picture, previous));

        ASSERT_TRUE(redo());
        EXPECT_EQ(history.frame(0), picture);
        const std::map<int, int> redone = differences(previous, picture);
        EXPECT_EQ(paints, static_cast<int>(redone.size())) << "a pixel painted twice";
        EXPECT_EQ(take_painted(), redone);
        previous = picture;
    }

    // And all the way back, one change at a time.
    for (std::size_t k = pictures.size(); k-- > 0;) {
        ASSERT_TRUE(undo());
        EXPECT_EQ(history.frame(0), k == 0 ? blank_picture() : pictures[k - 1].second);
    }
    EXPECT_FALSE(undo());
    take_painted();
    EXPECT_EQ(history.redo_steps(), pictures.size());
}

TEST_F(HistoryTest, NothingToUndoOrRedoPaintsNothing) {
    EXPECT_FALSE(undo());
    EXPECT_FALSE(redo());
    ASSERT_TRUE(history.commit(with_cells(blank_picture(), {{5, 1}})));
    EXPECT_FALSE(redo());
    EXPECT_TRUE(take_painted().empty());
}

TEST_F(HistoryTest, ThePictureAsItStandsIsNoChange) {
    const Image picture = with_cells(blank_picture(), {{42, 3}});
    ASSERT_TRUE(history.commit(picture));
    const std::uint64_t serial = history.serial();
    EXPECT_FALSE(history.commit(picture));
    EXPECT_EQ(history.undo_steps(), 1U);
    EXPECT_EQ(history.serial(), serial);
}

TEST_F(HistoryTest, ANewChangeDropsWhatCouldBeRedone) {
    const Image a = with_cells(blank_picture(), {{1, 1}});
    const Image b = with_cells(a, {{2, 2}});
    const Image c = with_cells(a, {{3, 3}});
    history.commit(a);
    history.commit(b);
    undo();
    ASSERT_EQ(history.redo_steps(), 1U);

    ASSERT_TRUE(history.commit(c));
    EXPECT_EQ(history.redo_steps(), 0U);
    EXPECT_FALSE(redo());
    EXPECT_EQ(history.frame(0), c);
    undo();
    EXPECT_EQ(history.frame(0), a);
}

TEST_F(HistoryTest, TheChangeAfterTheLastKeptOneDropsTheOldest) {
    // Change k sets cell k, so the picture after it tells how many remain.
    Image picture = blank_picture();
    for (std::size_t k = 0; k <= kHistoryMaxSteps; ++k) {
        picture[k] = 1;
        ASSERT_TRUE(history.commit(picture));
    }
    EXPECT_EQ(history.undo_steps(), kHistoryMaxSteps);
    while (undo()) {
    }
    // The first change (cell 0) is gone for good; the second is the oldest.
    EXPECT_EQ(history.frame(0), with_cells(blank_picture(), {{0, 1}}));
    EXPECT_EQ(history.redo_steps(), kHistoryMaxSteps);
}

TEST_F(HistoryTest, AThousandChangesOfEveryPixelFitTheBudget) {
    std::mt19937 random(11);
    std::vector<Image> pictures{blank_picture()};
    for (std::size_t k = 0; k < kHistoryMaxSteps; ++k) {
        pictures.push_back(random_picture(random));
        ASSERT_TRUE(history.commit(pictures.back()));
    }
    EXPECT_EQ(history.undo_steps(), kHistoryMaxSteps);
    EXPECT_LE(history.bytes(), kHistoryBudgetBytes);
    for (std::size_t k = kHistoryMaxSteps; k-- > 0;) {
        ASSERT_TRUE(undo());
        ASSERT_EQ(history.frame(0), pictures[k]) << "undo " << kHistoryMaxSteps - k;
    }
}

TEST_F(HistoryTest, SmallChangesKeepSmallRecords) {
    // A cell, and a fill of one colour over a blank picture: a handful of
    // bytes each, where a byte per cell would be 7500.
    struct Case {
        const char* name;
        Image picture;
    };
    Image filled = blank_picture();
    filled.fill(31);
    const Case cases[] = {
        {"one cell at the end", with_cells(blank_picture(), {{kPicturePixels - 1, 9}})},
        {"the whole picture filled", filled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        history.start(blank_picture());
        const std::size_t empty = history.bytes();
        ASSERT_TRUE(history.commit(c.picture));
        EXPECT_LT(history.bytes() - empty, 100U);
    }
}

TEST_F(HistoryTest, StartingAfreshForgetsEveryChange) {
    history.commit(with_cells(blank_picture(), {{1, 1}}));
    history.commit(with_cells(blank_picture(), {{1, 2}}));
    undo();
    const Image picture = with_cells(blank_picture(), {{9, 9}});
    history.start(picture);
    EXPECT_EQ(history.undo_steps(), 0U);
    EXPECT_EQ(history.redo_steps(), 0U);
    EXPECT_EQ(history.bytes(), 0U);
    EXPECT_EQ(history.frame(0), picture);
}

} // namespace
} // namespace pixmora

namespace pixmora {
namespace {

// Whether the history's picture is the one a file holds: through undo and
// redo, across a change of the picture not yet committed when it was
// saved, and after the steps in between are dropped by a new change or by
// the history's limit.
TEST(HistorySaved, FollowsThePictureAFileHolds) {
    const Image blank = blank_picture();
    Image a = blank;
    a[1] = 1;
    Image b = a;
    b[2] = 2;
    Image c = a;
    c[3] = 3;
    enum class Op { Commit, Save, Undo, Redo };
    struct Step {
        Op op;
        Image picture; // committed or saved
        bool at_saved;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"nothing saved", {{Op::Commit, a, false}}},
        {"undo and redo past the saved picture",
         {{Op::Commit, a, false},
          {Op::Save, a, true},
          {Op::Commit, b, false},
          {Op::Undo, {}, true},
          {Op::Redo, {}, false},
          {Op::Undo, {}, true},
          {Op::Undo, {}, false}}},
        {"saved with a change not yet committed",
         {{Op::Commit, a, false}, {Op::Save, b, false}, {Op::Commit, b, true}}},
        {"the saved picture's step dropped by a new change, then made again",
         {{Op::Commit, a, false},
          {Op::Commit, b, false},
          {Op::Save, b, true},
          {Op::Undo, {}, false},
          {Op::Commit, c, false},
          {Op::Commit, b, true},
          {Op::Undo, {}, false}}},
        {"undone to before the saved picture, which a new change drops",
         {{Op::Save, blank, true},
          {Op::Commit, a, false},
          {Op::Save, a, true},
          {Op::Undo, {}, false},
          {Op::Commit, c, false},
          {Op::Commit, a, true}}},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.what);
        History history(blank);
        int n = 0;
        for (const Step& step : run.steps) {
            switch (step.op) {
            case Op::Commit:
                history.commit(step.picture);
                break;
            case Op::Save:
                history.mark_saved(step.picture);
                break;
            case Op::Undo:
                history.undo();
                break;
            case Op::Redo:
                history.redo();
                break;
            }
            EXPECT_EQ(history.at_saved(), step.at_saved) << "step " << n++;
        }
    }

    // Saved at the oldest picture, which the history's limit drops: the
    // picture is still known when it comes back.
    History history(blank);
    history.mark_saved(blank);
    Image picture = blank;
    for (std::size_t k = 0; k <= kHistoryMaxSteps; ++k) {
        picture[k] = static_cast<std::uint8_t>(1 + k % 200);
        history.commit(picture);
    }
    EXPECT_FALSE(history.at_saved());
    EXPECT_EQ(history.undo_steps(), kHistoryMaxSteps);
    history.commit(blank);
    EXPECT_TRUE(history.at_saved());
    history.undo();
    EXPECT_FALSE(history.at_saved());
}

} // namespace
} // namespace pixmora

namespace pixmora {
namespace {

// Frames added, painted, moved and removed, alone and as one step: each
// undo and redo gives back the frames as they were and names the frame to
// show, and the saved frames are known through all of it.
TEST(HistoryFrames, StepsOfFramesGoBackAndForthWhole) {
    const auto marked = [](int mark) {
        Image picture = blank_picture();
        picture[0] = static_cast<std::uint8_t>(mark);
        picture[static_cast<std::size_t>(100 + mark)] = static_cast<std::uint8_t>(mark);
        return picture;
    };
    const Image a = marked(1);
    const Image b = marked(2);
    const Image c = marked(3);
    const Image d = marked(4);
    History history(a);
    history.mark_saved(a);
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<Image> frames;
        int undo_shows; // the frame shown once it is undone
        int redo_shows;
    };
    const Step steps[] = {
        {"a frame added after the first", [&] { history.add_frame(1, b); }, {a, b}, 0, 1},
        {"the second frame painted", [&] { history.commit(c, 1); }, {a, c}, 1, 1},
        {"the second moved first", [&] { history.move_frame(1, 0); }, {c, a}, 1, 0},
        {"the first removed", [&] { history.remove_frame(0); }, {a}, 0, 0},
        {"a frame painted, one added and one removed as one step",
         [&] {
             history.begin_step(0);
             history.add_frame(1, b);
             history.commit(d, 0);
             history.begin_step(1);
             history.add_frame(2, c);
             history.end_step(1);
             history.remove_frame(1);
             history.end_step(1);
         },
         {d, c},
         0,
         1},
    };
    std::vector<std::vector<Image>> before{{a}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(history.frame_count(), static_cast<int>(s.frames.size()));
        for (int k = 0; k < history.frame_count(); ++k) {
            EXPECT_EQ(history.frame(k), s.frames[static_cast<std::size_t>(k)]) << k;
        }
        before.push_back(s.frames);
    }
    EXPECT_EQ(history.undo_steps(), std::size(steps));
    const auto same = [&](const std::vector<Image>& frames) {
        bool alike = history.frame_count() == static_cast<int>(frames.size());
        for (int k = 0; alike && k < history.frame_count(); ++k) {
            alike = history.frame(k) == frames[static_cast<std::size_t>(k)];
        }
        return alike;
    };
    for (std::size_t n = std::size(steps); n-- > 0;) {
        SCOPED_TRACE(steps[n].what);
        ASSERT_TRUE(history.undo());
        EXPECT_TRUE(same(before[n]));
        EXPECT_EQ(history.frame_to_show(), steps[n].undo_shows);
        // Saved as the one frame a, which the first removal also gives.
        EXPECT_EQ(history.at_saved(), before[n] == std::vector<Image>{a});
    }
    for (std::size_t n = 0; n < std::size(steps); ++n) {
        SCOPED_TRACE(steps[n].what);
        ASSERT_TRUE(history.redo());
        EXPECT_TRUE(same(before[n + 1]));
        EXPECT_EQ(history.frame_to_show(), steps[n].redo_shows);
        // Only a paint in the frame shown repaints just its pixels.
        EXPECT_EQ(history.only_pixels_changed(), n == 1);
    }
    // Saved with two frames: a frame moved and moved back is the saved
    // frames again; one removed is not.
    history.mark_saved(d, 0);
    EXPECT_TRUE(history.at_saved());
    history.move_frame(0, 1);
    EXPECT_FALSE(history.at_saved());
    history.move_frame(1, 0);
    EXPECT_TRUE(history.at_saved());
    history.remove_frame(1);
    EXPECT_FALSE(history.at_saved());
}

} // namespace
} // namespace pixmora
