// The built-in help text: 81 lines, each with the colour it is drawn in,
// exactly as the help data holds them (spelling, leading and trailing
// blanks included), and the table start-up fills from it.
#include "screens/help.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace pixmora {
namespace {

// Keeps the viewer's text as compile-time records and turns them into the table the viewer scrolls
// through. A record only points at its literal and may be of any length; read_help_lines gives
// each one a string of its own, cut or padded to the display width, at the index its place in
// kHelpData stands for. That order is the only link between a record and its index: the numbers at
// the line ends are comments that no code reads. Nothing is kept between calls, so each call
// builds an equal, independent table.
struct HelpRecord {
    // A view of a string literal, which lives as long as the program, so the records own nothing
    // and the array can be constexpr. The length leaves out the closing NUL and counts an escape
    // as the one character it makes: "\\_/" is 3 characters, not 4.
    std::string_view text;
    // The same 16-bit type as HelpLine::colour, so it is copied without narrowing. It colours the
    // text only; the viewer draws each line on the screen colour.
    std::int16_t colour;
};

// In index order, 1 to 81. Rule lines are 78 hyphens; several lines are
// longer than the 76 characters shown and lose their ends on screen.
constexpr HelpRecord kHelpData[] = {
    {"------------------------------------------------------------------------------", 43}, // 1
    {"  ", 14},                                                                             // 2
    {"Using help :", 46},                                                                   // 3
    {"Click on the ARROWs that have appeared on the screen to scroll up or down", 14},      // 4
    {"the HELP text, right click to continue drawing", 14},                                 // 5
    {"------------------------------------------------------------------------------", 43}, // 6
    {"  ", 14},                                                                             // 7
    {"Menu Bar Options :", 46},                                                             // 8
    {"Exit ................. Quits the Program", 50},                                       // 9
    {"New .................. Starts a new Drawing", 50},                                    // 10
    {"Load ................. Load a Drawing", 49},                                          // 11
    {"Save ................. Saves the Drawing", 49},                                       // 12
    {"Idrop ................ Selects the Eye Droper", 48},                                  // 13
    {"Brush ................ Selects the paint brush", 48},                                 // 14
    {"Eraser ............... Selects the eraser", 47},                                      // 15
    {"320 Res .............. Displays Sprite in 320 x 200 res", 47},                        // 16
    {"Help ................. Brings up this help screen", 46},                              // 17
    {"------------------------------------------------------------------------------", 43}, // 18
    {"  ", 14},                                                                             // 19
    {"Display :", 46},                                                                      // 20
    {"The bar across the top of the screen is the MENU BAR, this is where you", 14},        // 21
    {"Select the options that let you save, load, exit, etc. Next is the ZOOM BOX", 14},    // 22
    {"(The large black box that takes up most of the screen) where all drawing", 14},       // 23
    {"is done, anything displayed in this box is also displayed in the small black", 14},   // 24
    {"box on the right-hand side of the screen, This is the Actual Picture Box, your", 14}, // 25
    {"drawing is displayed in its proper size here. Below the Actual Picture Box is", 14},  // 26
    {"Selected Colours Box. This is were the Forground and Background Colours are", 14},    // 27
    {"Displayed, the top half is the forground colour and the bottom half is the", 14},     // 28
    {"Background colour, The numbers is the middle of these to boxs represent the", 14},    // 29
    {"Position of the the selected colours in the VGA colour pallete. The empty area", 14}, // 30
    {"at the bottom of the screen is reserved for most of the text that is displayed", 14}, // 31
    {"in the program like Help text, Saving and Loading prompts, the only other text", 14}, // 32
    {"that is displayed is the file name which is displayed down the left-hand side ", 14}, // 33
    {"of the screen beside the ZOOM box. Last of all is the 2 arrows that appear", 14},     // 34
    {"when you Click Help, used for scrolling the help", 14},                               // 35
    {"------------------------------------------------------------------------------", 43}, // 36
    {"  ", 14},                                                                             // 37
    {"Drawing :", 46},                                                                      // 38
    {"To place a pixel (Dot) using the forground colour select BRUSH and click", 14},       // 39
    {"anywhere in the ZOOM box, for a background colour do the same thing execpt", 14},     // 40
    {"press the RIGHT mouse button. To Erase something select the ERASER tool from", 14},   // 41
    {"the menu bar and click on the mistake to remove it (Only in zoom box) this", 14},     // 42
    {"will only remove the selected colour, use the right mouse button to remove", 14},     // 43
    {"pixels of every colour. To select a colour from the drawing Click the Eye", 14},      // 44
    {"dropper (IDROP) from the menu bar and click on the colour you wish to use,", 14},     // 45
    {"Left click for the Forground colour and Right click for the background colour", 14},  // 46
    {"------------------------------------------------------------------------------", 43}, // 47
    {"  ", 14},                                                                             // 48
    {"Saving :", 46},                                                                       // 49
    {"First click on the SAVE button on the menu bar, a prompt will appear in the", 14},    // 50
    {"TEXT SPACE that will ask you for a file name:", 14},                                  // 51
    {"{ [Load] Please enter file name : } followed by a purple cursor, this is where", 14}, // 52
    {"you type the File name. If you accidentally clicked SAVE press the Esc(ESACPE)", 14}, // 53
    {"key to return to drawing without saving. Don't worry if you can't find the", 14},     // 54
    {"mouse cursor, it dissappears when you click EXIT, LOAD, SAVE or NEW and it", 14},     // 55
    {"will reappear afterwards.", 14},                                                      // 56
    {"------------------------------------------------------------------------------", 43}, // 57
    {"  ", 14},                                                                             // 58
    {"Loading :", 46},                                                                      // 59
    {"First click on the LOAD button on the menu bar, a prompt will appear in the", 14},    // 60
    {"text space that will ask you if you want to save the current picture (press", 14},    // 61
    {"[Y] to save) if you chose to save the SAVE prompt will appear after saving", 14},     // 62
    {"then another prompt will appear and ask for a file name :", 14},                      // 63
    {"{ [Load] Please enter file name : } followed by a purple cursor, this is", 14},       // 64
    {"where you type in the file name. If accidentaly clicked save press the Esc", 14},     // 65
    {"(escape) key and don't worry if you can't find the mouse cursor, it", 14},            // 66
    {"dissappears when you click EXIT, LOAD, SAVE or NEW and it will reappear", 14},        // 67
    {"afterwards.", 14},                                                                    // 68
    {"------------------------------------------------------------------------------", 43}, // 69
    {"  ", 14},                                                                             // 70
    {"View sprite in 320 x 200 res mode (screen 13)", 46},                                  // 71
    {"This option lets you view your sprite in the standard VGA res. This is", 14},         // 72
    {"useful if you are making a program in Screen 13 of Screen 7", 14},                    // 73
    {"------------------------------------------------------------------------------", 43}, // 74
    {"  ", 14},                                                                             // 75
    {"                                  ###", 46},                                          // 76
    {"                                ( 0 0 )", 54},                                        // 77
    {"                                   |", 54},                                           // 78
    {"                                  \\_/", 54},                                         // 79
    {" ", 14},                                                                              // 80
    {"------------------------------------------------------------------------------", 43}, // 81
};

// The array takes its size from its records, so this ties it to the table's bounds: 81 - 1 + 1 =
// 81. With a record too many, the loop below would write past the end of the table; with one too
// few, the last line would keep an empty text. A line added or taken out therefore needs
// upper_bound changed with it, or the build stops here.
static_assert(std::size(kHelpData) == HelpTable::upper_bound - HelpTable::lower_bound + 1);

} // namespace

// One pass over the records in order, cutting first and padding second, so that both long and
// short texts end at the same width. The caller gets a table that owns its strings and needs
// nothing from kHelpData afterwards.
HelpTable read_help_lines() {
    // Starts with 81 empty texts in colour 14. The loop replaces each of them, since the assertion
    // above holds the two counts equal.
    HelpTable help;
    // Counts in the table's own indices, from 1, and not in array positions: operator[] takes
    // lower_bound off again, so help[1] is lines[0] and help[81] is lines[80]. Starting at 0 would
    // reach before the first line, as operator[] checks nothing.
    int index = HelpTable::lower_bound;
    for (const HelpRecord& record : kHelpData) {
        // Cuts a long text: a rule of 78 hyphens keeps 76. For a shorter one substr stops at the
        // text's end, so the two-blank lines come through whole, and from position 0 it cannot
        // throw, even for an empty text. The explicit std::string makes a copy that can be
        // changed, which the view cannot. Cutting counts bytes, which is right for a code page of
        // one byte a character but would split a UTF-8 sequence.
        std::string text(record.text.substr(0, kHelpLineWidth));
        // Pads with blanks at the right: the two-blank lines grow by 74 to 76, and a text already
        // cut to 76 stays as it is. Blanks in front are part of the text and are kept, which holds
        // the little drawing near the end in place. The fill character must be given, as resize
        // would otherwise add NULs.
        text.resize(kHelpLineWidth, ' ');
        // Hands the string over without copying its characters. The moved-from text is not used
        // again, because each pass declares a new one.
        help[index].text = std::move(text);
        help[index].colour = record.colour;
        // Moves on once per record, so the index stays in step with the array. After the last
        // record it stands at 82, one past the table, and must not be used to reach a line.
        ++index;
    }
    // Returned by value, so the caller owns the table and must keep it while a viewer runs on it:
    // show_help passes its lines on as a span, which copies nothing. With 81 lines and eight
    // shown, the viewer's topmost line can go as far as position 73, counted from 0, which puts
    // the closing rule in the last row.
    return help;
}

} // namespace pixmora
