// The 80 x 25 colour text screen and the console services the program
// writes it with.

#include "platform/console.h"

#include "platform/console_host.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard_host.h"
#include "platform/registry.h"
#include "platform/reset.h"
#include "platform/screen_host.h"
#include "platform/test_seam.h"
#include "platform/text_rules.h"

#include <algorithm>

namespace pixmora {

namespace {

// Keeps the text screen as one grid of character and attribute cells, held in a single state
// object with the current colours, border and cursor. Writing, clearing and scrolling change the
// grid first and then call mark_all_dirty. Rows and columns count from 1 everywhere, and only cell
// turns them into an index. A colour change affects only cells filled afterwards, because each
// cell keeps its own attribute.
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kGreyOnBlack = 0x07;
constexpr std::uint8_t kBellCharacter = 7;
constexpr double kSecondsPerDay = 86400.0;

struct ConsoleState {
    std::array<TextCell, kTextColumns * kTextRows> cells{};
    int foreground = 7;
    int background = 0;
    int border = 0;
    int row = 1;
    // Runs from 1 to 81: 81 means the row is full and the line break is still pending.
    int column = 1;
};

ConsoleState console;
const RegisteredAt console_registered{Occasion::Reset, console_reset};

// Both colours must be in 0..15, which check_colour ensures, or they would spill into each other's
// nibble. Foreground 14 on background 1 gives 0x1E.
std::uint8_t current_attribute() {
    return static_cast<std::uint8_t>((console.background << 4) | console.foreground);
}

// Does no range check. Row 25, column 80 gives index 1999, the last one; column 81 would land in
// the next row or past the array, so callers must break the line first.
TextCell& cell(int row, int column) {
    return console.cells[static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1))];
}

void fill_rows(int first_row, int last_row, std::uint8_t attr) {
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            cell(row, column) = TextCell{kBlank, attr};
        }
    }
}

void check_colour(int colour) {
    if (colour < 0 || colour > 15) {
        raise_error(ErrorCode::IllegalFunctionCall);
    }
}

// The cursor goes to column 1 of the next row; below the last row the
// screen moves up one row and the new last row is blank.
void next_line() {
    console.column = 1;
    if (console.row < kTextRows) {
        ++console.row;
        return;
    }
    // The ranges overlap, which std::copy allows here because the destination starts before the
    // source.
    std::copy(console.cells.begin() + kTextColumns, console.cells.end(), console.cells.begin());
    fill_rows(kTextRows, kTextRows, current_attribute());
    mark_all_dirty();
}

} // namespace

void console_colours(int fg, int bg) {
    check_colour(fg);
    check_colour(bg);
    console.foreground = fg;
    console.background = bg;
}

void console_colours(int fg, int bg, int border) {
    // Checked before anything is stored, so a refused border leaves the old colours in place too.
    check_colour(border);
    console_colours(fg, bg);
    if (console.border != border) {
        console.border = border;
        mark_all_dirty();
    }
}

void console_clear() {
    fill_rows(1, kTextRows, current_attribute());
    console.row = 1;
    console.column = 1;
    mark_all_dirty();
}

void console_locate(int row, int column) {
    if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
        raise_error(ErrorCode::IllegalFunctionCall);
    }
    console.row = row;
    console.column = column;
    mark_all_dirty();
}

void console_write(std::string_view text, bool end_line) {
    const std::uint8_t attr = current_attribute();
    for (const char c : text) {
        const auto ch = static_cast<std::uint8_t>(c);
        // The bell takes no cell and leaves the cursor alone, even with a line break pending.
        // Other control characters are stored as ordinary cells.
        if (ch == kBellCharacter) {
            host::bell();
            continue;
        }
        // A character that no longer fits breaks the line first, so the
        // last cell of a row (and of the screen) is written in place.
        if (console.column > kTextColumns) {
            next_line();
        }
        cell(console.row, console.column) = TextCell{ch, attr};
        ++console.column;
    }
    // Exactly 80 characters from column 1 leave the break pending, so this moves down one row, not
    // two.
    if (end_line) {
        next_line();
    }
    mark_all_dirty();
}

void console_print_number(int value, bool end_line) {
    std::string text = number_text(value);
    text += ' ';
    console_write(text, end_line);
}

void console_bell() {
    console_write(std::string_view("\a", 1), false);
}

void console_wait(double seconds) {
    // What arrived before the wait is delivered first, so that only a key
    // pressed during the wait ends it.
    host::poll(host::PollSource::Keyboard);
    // Comparing counts detects a key without taking it from the queue.
    const std::uint64_t presses = keyboard_press_count();
    double last_s = host::time_of_day_s();
    double waited_s = 0.0;
    while (keyboard_press_count() == presses && waited_s < seconds) {
        // This may return before the time is up, so the clock decides how much has passed and the
        // loop asks for the rest.
        host::wait_for_input(seconds - waited_s);
        const double now_s = host::time_of_day_s();
        double step_s = now_s - last_s;
        // The clock goes back to 0 at midnight; any step back counts as a
        // step over midnight, so the wait always ends.
        if (step_s < 0.0) {
            // From 86399.5 to 0.25 the step is -86399.25, which becomes 0.75 seconds.
            step_s += kSecondsPerDay;
        }
        waited_s += step_s;
        last_s = now_s;
    }
}

const std::array<TextCell, kTextColumns * kTextRows>& console_cells() {
    return console.cells;
}
int console_cursor_row() {
    return console.row;
}
int console_cursor_column() {
    return console.column;
}
int console_border() {
    return console.border;
}
int console_foreground() {
    return console.foreground;
}
int console_background() {
    return console.background;
}

std::string console_dump_utf8() {
    std::array<std::string, kTextRows> lines{};
    int first = 0;
    int last = -1;
    for (int row = 1; row <= kTextRows; ++row) {
        std::u32string characters;
        for (int column = 1; column <= kTextColumns; ++column) {
            characters += unicode_from_cp437(cell(row, column).ch);
        }
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased.
        characters.erase(characters.find_last_not_of(U' ') + 1);
        std::string& line = lines[static_cast<std::size_t>(row - 1)];
        for (const char32_t cp : characters) {
            if (cp < 0x80) {
                line += static_cast<char>(cp);
            } else if (cp < 0x800) {
                line += static_cast<char>(0xC0 | (cp >> 6));
                line += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                // Three bytes reach up to U+FFFF; U+2588 becomes E2 96 88.
                line += static_cast<char>(0xE0 | (cp >> 12));
                line += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                line += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        // Blank rows between written ones stay as empty lines: text on rows 3 and 5 gives three
        // lines. On a blank screen last stays -1 and the dump is empty.
        if (!line.empty()) {
            if (last < 0) {
                first = row - 1;
            }
            last = row - 1;
        }
    }
    std::string dump;
    for (int row = first; row <= last; ++row) {
        dump += lines[static_cast<std::size_t>(row)];
        dump += '\n';
    }
    return dump;
}

void console_mode_switch() {
    fill_rows(1, kTextRows, kGreyOnBlack);
    mark_all_dirty();
}

void console_reset() {
    // Unlike console_mode_switch, this also returns the colours, border and cursor to their
    // starting values.
    console = ConsoleState{};
    fill_rows(1, kTextRows, kGreyOnBlack);
    mark_all_dirty();
}

} // namespace pixmora
