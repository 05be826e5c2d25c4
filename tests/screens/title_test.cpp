/*
 * Runs the title screen and its centring routine inside the simulator, then reads back the
 * characters, colours, border, cursor and simulated clock they leave behind. Two helpers turn
 * one-based rows and columns into screen cells and colour pairs into attribute bytes, whereas
 * whole rows come back as zero-based strings, so column 17 is index 16. A test that makes a
 * further run resets the simulator first, which clears the screen and puts the clock back.
 */
#include "hosts/sim/sim.h"
#include "platform/console_host.h"
#include "platform/keyboard.h"
#include "platform/keyboard_host.h"
#include "platform/test_seam.h"
#include "screens/title.h"
#include "support/editor_session.h"
#include "support/sim_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

// The background goes in the high four bits and the foreground in the low four: attr(14, 1) is
// 0x1E.
constexpr std::uint8_t attr(int fg, int bg) {
    return static_cast<std::uint8_t>(bg << 4 | fg);
}

// Row and column count from 1; a 0 in column 1's place would read the cell before the row.
TextCell cell(int row, int column) {
    return sim::text_screen()[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
}

class TitleScreen : public test::SimTest {};

TEST_F(TitleScreen, ShadePatternFillsEveryRowOutsideTheTexts) {
    ASSERT_TRUE(sim::call(show_title_screen));
    for (int row = 1; row <= kTextRows; ++row) {
        // Row 2 belongs to the credits across its whole width, rows 8 to 13 only between columns
        // 17 and 62.
        if (row == 2 || (row >= 8 && row <= 13)) {
            continue;
        }
        for (int column = 1; column <= kTextColumns; ++column) {
            const TextCell c = cell(row, column);
            ASSERT_EQ(c.ch, column % 2 == 1 ? 0xB1 : 0xB2) << row << "," << column;
            ASSERT_EQ(c.attr, attr(2, 1)) << row << "," << column;
        }
    }
    // Beside the rules and logo the pattern goes on.
    EXPECT_EQ(cell(8, 16).ch, 0xB2);
    // Columns 16 and 63 are the direct neighbours of the 46 columns of rules and logo; even gives
    // 0xB2, odd 0xB1.
    EXPECT_EQ(cell(13, 63).ch, 0xB1);
}

TEST_F(TitleScreen, RulesLogoAndVersionInTheirColours) {
    ASSERT_TRUE(sim::call(show_title_screen));
    const std::string top = std::string(" ").append(44, '\xC4').append(" ");
    // Both rules must be 46 long: 1 + 44 + 1 above, 1 + 28 + 14 + 2 + 1 here.
    const std::string version =
        std::string(" ").append(28, '\xC4').append(" Version 2.41 ").append(2, '\xC4').append(" ");
    EXPECT_EQ(sim::text_row(8).substr(16, 46), top);
    EXPECT_EQ(sim::text_row(13).substr(16, 46), version);

    struct Row {
        int row;
        int fg;
    };
    for (const Row r : {Row{8, 14}, Row{9, 15}, Row{10, 7}, Row{11, 8}, Row{12, 0}, Row{13, 14}}) {
        for (int column = 17; column <= 62; ++column) {
            EXPECT_EQ(cell(r.row, column).attr, attr(r.fg, 1)) << r.row << "," << column;
        }
    }

    // Logo rows: block characters only, two blanks at each end, and every
    // row shows part of the letters.
    for (int row = 9; row <= 12; ++row) {
        const std::string text = sim::text_row(row).substr(16, 46);
        EXPECT_EQ(text.substr(0, 2), "  ") << row;
        EXPECT_EQ(text.substr(44, 2), "  ") << row;
        EXPECT_EQ(text.find_first_not_of(std::string(" \xDB\xDF\xDC")), std::string::npos) << row;
        // A row of blanks would pass the check before this one, so a full block is required too.
        EXPECT_NE(text.find('\xDB'), std::string::npos) << row;
    }
    EXPECT_EQ(sim::border(), 3);
}

TEST_F(TitleScreen, CreditsLineIsCentredOnBlueRowTwo) {
    ASSERT_TRUE(sim::call(show_title_screen));
    const std::string row = sim::text_row(2);
    // 45 characters centre to column 18, a half going to the even column.
    EXPECT_EQ(row.substr(0, 17), std::string(17, ' '));
    // Index 17 is column 18 and index 61 column 62, the two ends of the 45 characters: 17 + 45 +
    // 18 = 80.
    EXPECT_NE(row[17], ' ');
    EXPECT_NE(row[61], ' ');
    EXPECT_EQ(row.substr(62), std::string(18, ' '));
    for (int column = 1; column <= kTextColumns; ++column) {
        EXPECT_EQ(cell(2, column).attr, attr(14, 1)) << column;
    }
}

TEST_F(TitleScreen, LeavesCursorAndColoursForWhatFollows) {
    ASSERT_TRUE(sim::call(show_title_screen));
    EXPECT_EQ(console_cursor_row(), 3);
    EXPECT_EQ(console_cursor_column(), 1);
    EXPECT_EQ(console_foreground(), 14);
    EXPECT_EQ(console_background(), 1);
}

TEST_F(TitleScreen, CentringRoundsHalvesToEven) {
    struct Case {
        std::string text;
        int column;
    };
    // 40 - length / 2: 39.5 -> 40, 38.5 -> 38, 17.5 -> 18, 17 -> 17.
    const Case cases[] = {{"x", 40},
                          {"xxx", 38},
                          {std::string(45, 'x'), 18},
                          {std::string(46, 'x'), 17},
                          {std::string(78, 'x'), 1}};
    for (const Case& c : cases) {
        test::reset();
        ASSERT_TRUE(sim::call([&] { centre_text(c.text, 5); }));
        const std::string row = sim::text_row(5);
        // The row was cleared by the reset, so the first x found is this text's own start.
        EXPECT_EQ(row.find('x'), static_cast<std::size_t>(c.column - 1)) << c.text.size();
        EXPECT_EQ(console_cursor_row(), 6);
        EXPECT_EQ(console_cursor_column(), 1);
    }
}

TEST_F(TitleScreen, WaitsThreeSecondsOrUntilAKeyWhichStaysQueued) {
    // No key: the whole three seconds.
    const double begin = sim::now();
    ASSERT_TRUE(sim::call(show_title_screen));
    EXPECT_NEAR(sim::now() - begin, 3.0, 0.05);

    // A key during the wait ends it at once and stays for the next read.
    test::reset();
    // One second in, the title is still in its wait, so the key arrives during it.
    sim::start(show_title_screen, 1.0);
    ASSERT_TRUE(sim::running());
    sim::key(Key::Q);
    sim::run_for(0.05);
    EXPECT_FALSE(sim::running());
    EXPECT_LT(sim::now(), 1.2);
    std::string queued;
    ASSERT_TRUE(sim::call([&] { queued = poll_key(); }));
    EXPECT_EQ(queued, "q");

    // A key typed before the wait does not shorten it.
    test::reset();
    // A key already in the queue must not count; only one that arrives during the wait may end it.
    sim::key(Key::Q);
    const double second_begin = sim::now();
    ASSERT_TRUE(sim::call(show_title_screen));
    EXPECT_NEAR(sim::now() - second_begin, 3.0, 0.05);
}

} // namespace
} // namespace pixmora
