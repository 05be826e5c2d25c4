// The text console's cells, cursor, wrapping, scrolling and numbers.

#include "platform/console_host.h"
#include "platform/reset.h"
#include "platform/test_seam.h"
#include "support/raised.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace pixmora {
namespace {

using test::raised_by;

// Drives the text console through its public calls and inspects the resulting cells, cursor and
// colours. The console's state is shared by the whole process, so the fixture resets it before
// each test. Rows and columns count from 1, while the cells lie row after row in one flat
// sequence: row 25, column 80 is index 24 * 80 + 79 = 1999. Tests place the cursor, write, and
// then read single cells through this function or whole rows through row_text.
const TextCell& at(int row, int column) {
    return console_cells()[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
}

// The characters of a row, trailing blanks removed.
std::string row_text(int row) {
    std::string text;
    for (int column = 1; column <= kTextColumns; ++column) {
        text += static_cast<char>(at(row, column).ch);
    }
    // In a blank row nothing is found, and npos + 1 wraps round to 0, so the whole string is
    // erased and the result is empty.
    return text.erase(text.find_last_not_of(' ') + 1);
}

class ConsoleText : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lets raised_by catch a raised error and hand back its code.
        test::arm_throwing_handler();
        console_reset();
    }
};

TEST_F(ConsoleText, ClearUsesTheCurrentColours) {
    console_locate(7, 9);
    console_write("x", false);
    console_colours(14, 1, 3);
    console_clear();
    for (const TextCell& cell : console_cells()) {
        ASSERT_EQ(cell.ch, ' ');
        // The background is in the high four bits and the foreground in the low four: 1 * 16 + 14
        // = 0x1E.
        ASSERT_EQ(cell.attr, 0x1E);
    }
    EXPECT_EQ(console_cursor_row(), 1);
    EXPECT_EQ(console_cursor_column(), 1);
    EXPECT_EQ(console_border(), 3);
    console_colours(2, 1);
    EXPECT_EQ(console_border(), 3); // kept when not given
    console_write("\xB1", false);
    EXPECT_EQ(at(1, 1).ch, 0xB1);
    EXPECT_EQ(at(1, 1).attr, 0x12);
}

TEST_F(ConsoleText, TheLastCellOfTheScreenDoesNotScroll) {
    console_write("top", false);
    console_locate(25, 79);
    console_write("\xB1\xB2", false);
    EXPECT_EQ(at(25, 79).ch, 0xB1);
    EXPECT_EQ(at(25, 80).ch, 0xB2);
    EXPECT_EQ(row_text(1), "top");
    EXPECT_EQ(console_cursor_row(), 25);
    // Column 81 means that the row is full but the line break is still pending. Breaking at once
    // would scroll the top row away as soon as the last cell is filled.
    EXPECT_EQ(console_cursor_column(), 81);

    // The next character no longer fits: the line breaks and the screen
    // moves up.
    console_write("Z", false);
    EXPECT_EQ(row_text(1), "");
    EXPECT_EQ(at(24, 80).ch, 0xB2);
    EXPECT_EQ(row_text(25), "Z");
    EXPECT_EQ(console_cursor_row(), 25);
    EXPECT_EQ(console_cursor_column(), 2);
}

TEST_F(ConsoleText, LongTextWrapsAndAFullRowEndsTheLineOnce) {
    // Columns 75 to 80 take six of the ten characters; the other four start row 4 and leave the
    // cursor in column 5.
    console_locate(3, 75);
    console_write("0123456789", false);
    EXPECT_EQ(row_text(3), std::string(74, ' ') + "012345");
    EXPECT_EQ(row_text(4), "6789");
    EXPECT_EQ(console_cursor_row(), 4);
    EXPECT_EQ(console_cursor_column(), 5);

    console_locate(10, 1);
    // The 80 characters leave the break pending, and ending the line uses it up. Doing both would
    // put the cursor in row 12.
    console_write(std::string(80, '='), true);
    EXPECT_EQ(console_cursor_row(), 11);
    EXPECT_EQ(console_cursor_column(), 1);
    EXPECT_EQ(row_text(11), "");
}

TEST_F(ConsoleText, EndingTheLastLineScrollsInTheCurrentColours) {
    console_write("first", true);
    console_write("second", true);
    console_colours(15, 4);
    console_locate(25, 1);
    console_write("bottom", true);
    EXPECT_EQ(row_text(1), "second");
    EXPECT_EQ(row_text(24), "bottom");
    EXPECT_EQ(row_text(25), "");
    // The row scrolled in takes the colours set now, 4 * 16 + 15 = 0x4F, while rows that move up
    // keep the attributes they were written with.
    EXPECT_EQ(at(25, 40).attr, 0x4F);
    EXPECT_EQ(at(1, 1).attr, 0x07);
    EXPECT_EQ(console_cursor_row(), 25);
    EXPECT_EQ(console_cursor_column(), 1);
}

TEST_F(ConsoleText, NumbersPrintAsSignDigitsAndABlank) {
    // A number of zero or more has a blank where the minus would stand. INT_MIN is included
    // because its magnitude does not fit in an int.
    const std::pair<int, const char*> cases[] = {
        {0, " 0 "},         {53, " 53 "},        {-7, "-7 "},
        {32767, " 32767 "}, {-32768, "-32768 "}, {INT_MIN, "-2147483648 "},
    };
    for (const auto& [value, text] : cases) {
        // Over a row of dots, so that the trailing blank shows.
        console_locate(1, 1);
        console_write(std::string(40, '.'), false);
        console_locate(1, 1);
        console_write("Error Code : ", false);
        console_print_number(value, true);
        const std::string expected = std::string("Error Code : ") + text;
        // "Error Code : " has 13 characters and " 53 " has 4, so 40 - 17 = 23 dots must remain:
        // ending the line does not clear the rest of the row.
        EXPECT_EQ(row_text(1), expected + std::string(40 - expected.size(), '.')) << value;
        EXPECT_EQ(console_cursor_row(), 2);
        EXPECT_EQ(console_cursor_column(), 1);
    }
}

TEST_F(ConsoleText, OutOfRangeArgumentsAreIllegal) {
    EXPECT_EQ(raised_by([] { console_locate(0, 1); }), ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(raised_by([] { console_locate(26, 1); }), ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(raised_by([] { console_locate(1, 81); }), ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(raised_by([] { console_colours(16, 0); }), ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(raised_by([] { console_colours(0, -1); }), ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(raised_by([] { console_colours(0, 0, 16); }), ErrorCode::IllegalFunctionCall);
    // The last cell is still a valid place. Column 81 is reached only by writing, not by asking
    // for it.
    EXPECT_EQ(raised_by([] { console_locate(25, 80); }), std::nullopt);
}

TEST_F(ConsoleText, DumpKeepsTheNonBlankRowsAsUtf8) {
    console_locate(3, 2);
    console_write("\xB1\xC4 ok   ", false);
    console_locate(5, 1);
    console_write("Error Code :  53 ", false);
    console_locate(6, 80);
    console_write(std::string(1, '\0'), false);
    // Blank rows before the first text and after the last are dropped, but row 4 between them
    // stays as an empty line. Row 6 holds only a NUL, which counts as blank. The bytes 0xB1 and
    // 0xC4 come out as their code page 437 characters.
    EXPECT_EQ(console_dump_utf8(), " \u2592\u2500 ok\n\nError Code :  53\n");
    console_reset();
    EXPECT_EQ(console_dump_utf8(), "");
}

TEST_F(ConsoleText, ModeSwitchBlanksTheScreenAndKeepsTheRest) {
    console_colours(14, 1, 3);
    console_clear();
    console_locate(3, 1);
    console_write("text", false);
    console_mode_switch();
    for (const TextCell& cell : console_cells()) {
        ASSERT_EQ(cell.ch, ' ');
        // Unlike console_clear, the switch blanks in 7 on 0, although 14 on 1 stays the current
        // pair for later writes.
        ASSERT_EQ(cell.attr, 0x07);
    }
    EXPECT_EQ(console_cursor_row(), 3);
    EXPECT_EQ(console_cursor_column(), 5);
    EXPECT_EQ(console_foreground(), 14);
    EXPECT_EQ(console_background(), 1);
    EXPECT_EQ(console_border(), 3);

    console_reset();
    EXPECT_EQ(console_cursor_row(), 1);
    EXPECT_EQ(console_cursor_column(), 1);
    EXPECT_EQ(console_foreground(), 7);
    EXPECT_EQ(console_background(), 0);
    EXPECT_EQ(console_border(), 0);
}

} // namespace
} // namespace pixmora
