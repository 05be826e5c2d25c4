// The help table as start-up fills it from the built-in help data.
#include "screens/help.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace pixmora {
namespace {

// Walks the table by its own inclusive bounds, so the check follows if its size changes.
TEST(HelpText, EveryLineIsExactlyTheLineWidth) {
    const HelpTable help_lines = read_help_lines();
    for (int i = HelpTable::lower_bound; i <= HelpTable::upper_bound; ++i) {
        EXPECT_EQ(help_lines[i].text.size(), 76u) << "entry " << i;
    }
}

// Samples entries that are ruled, empty, short and cut off. Entry 3 has 12 characters and gains 64
// spaces, while entry 25 fills all 76 and ends in the middle of a word.
TEST(HelpText, LinesAreCutOrPaddedAndKeepTheirColours) {
    const HelpTable help_lines = read_help_lines();
    struct Case {
        int index;
        int colour;
        std::string_view start; // the line as shown, before its padding
    };
    // Must outlive the table below, whose string_view members point into this string without
    // copying it.
    const std::string rule(76, '-');
    const Case cases[] = {
        {1, 43, rule},
        {2, 14, ""},
        {3, 46, "Using help :"},
        {9, 50, "Exit ................. Quits the Program"},
        {11, 49, "Load ................. Load a Drawing"},
        {13, 48, "Idrop ................ Selects the Eye Droper"},
        {16, 47, "320 Res .............. Displays Sprite in 320 x 200 res"},
        {17, 46, "Help ................. Brings up this help screen"},
        {25, 14, "box on the right-hand side of the screen, This is the Actual Picture Box, yo"},
        {26, 14, "drawing is displayed in its proper size here. Below the Actual Picture Box i"},
        {33, 14, "that is displayed is the file name which is displayed down the left-hand sid"},
        {35, 14, "when you Click Help, used for scrolling the help"},
        {46, 14, "Left click for the Forground colour and Right click for the background colou"},
        {53, 14, "you type the File name. If you accidentally clicked SAVE press the Esc(ESACP"},
        {76, 46, "                                  ###"},
        {77, 54, "                                ( 0 0 )"},
        {79, 54, "                                  \\_/"},
        {80, 14, ""},
        {81, 43, rule},
    };
    for (const Case& c : cases) {
        // A copy is needed because a string_view cannot be lengthened. Padding it here keeps the
        // table readable and makes the comparison cover the trailing spaces too; an empty start
        // becomes 76 spaces.
        std::string want(c.start);
        want.resize(76, ' ');
        EXPECT_EQ(help_lines[c.index].text, want) << "entry " << c.index;
        // Checked apart from the text, since entries 2 and 80 are blank and only their colour
        // could otherwise go wrong unnoticed.
        EXPECT_EQ(help_lines[c.index].colour, c.colour) << "entry " << c.index;
    }
}

} // namespace
} // namespace pixmora
