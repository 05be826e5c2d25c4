// The file-name field: an upper-case DOS path typed at the end of the
// text only, each character drawn as it is accepted, with the cursor
// glyph standing where the next one goes.
#include "files/file_name_field.h"

#include "canvas/layout.h"
#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/text_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pixmora {
namespace {

constexpr int kSlotCount = 50;
constexpr int kCharacterAdvance = 8;
constexpr std::string_view kCursorGlyph = "\xAE";
constexpr char kSeparator = '\\';

// The row of names a second Tab shows: below the field's row, across the
// text space.
constexpr int kNamesRowBelow = 20;
constexpr int kNamesX = ScreenLayout::prompt_x;
constexpr std::size_t kNamesRowLength = 78;
constexpr std::string_view kNamesGap = "  ";

// The state of one call; nothing of it survives the call.
struct Field {
    int x0 = 0;
    int y = 0;
    int text_colour = 0;
    int background_colour = 0;
    std::int16_t counter = 1;                        // the slot the next character goes into
    std::array<std::string, kSlotCount + 1> slots{}; // 1..50; 0 unused
    bool after_tab = false;                          // the key before this one was Tab
    bool names_shown = false;                        // the row of names is on the screen
};

int slot_x(const Field& field) {
    return field.x0 + kCharacterAdvance * field.counter;
}

void draw_cursor(const Field& field) {
    draw_text(kDrawReplace, field.text_colour + 5, field.background_colour, kCursorGlyph,
              slot_x(field), field.y);
}

void accept(Field& field, const std::string& k) {
    draw_text(kDrawReplace, field.text_colour, field.background_colour, k, slot_x(field), field.y);
    field.slots[static_cast<std::size_t>(field.counter)] = k;
    ++field.counter;
    draw_cursor(field);
}

void delete_last(Field& field) {
    draw_text(kDrawReplace, field.text_colour + 5, field.background_colour, " ", slot_x(field),
              field.y);
    --field.counter;
    field.slots[static_cast<std::size_t>(field.counter)].clear();
    draw_cursor(field);
}

bool is_one_of(const std::string& k, char low, char high) {
    return k.size() == 1 && k[0] >= low && k[0] <= high;
}

// Whether the field takes K at its counter now.
bool takes(const Field& field, const std::string& k) {
    if (is_one_of(k, 'A', 'Z') || is_one_of(k, '0', '9')) {
        return field.counter <= kSlotCount;
    }
    return (k == "\\" || k == ":" || k == ".") && field.counter <= kSlotCount - 1;
}

std::string typed_name(const Field& field) {
    std::string name;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        name += field.slots[static_cast<std::size_t>(slot)];
    }
    return name;
}

// Types each character of text that the field takes, in capitals as the
// keys would be, stopping at the first it does not take.
void type_in(Field& field, std::string_view text) {
    for (const char c : text) {
        const std::string k = capitalised(std::string(1, c));
        if (!takes(field, k)) {
            return;
        }
        accept(field, k);
    }
}

// The recalled name in the field's own form: letters in capitals, "\"
// where a name given at the start separates folders with "/". It is typed
// whole, characters no key types here included, so that Enter names that
// same file; a name longer than the field is not typed at all.
void recall_name(Field& field, std::string_view recalled) {
    if (recalled.empty() || recalled.size() > kSlotCount) {
        return;
    }
    while (field.counter > 1) {
        delete_last(field);
    }
    for (const char c : recalled) {
        accept(field, c == '/' ? std::string(1, kSeparator) : capitalised(std::string(1, c)));
    }
}

bool is_name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A name DOS could give: one to eight letters or digits, and after a dot
// one to three more.
bool is_dos_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    const auto all_name_characters = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), is_name_character);
    };
    return !base.empty() && base.size() <= 8 && all_name_characters(base) &&
           (dot == std::string_view::npos ||
            (!extension.empty() && extension.size() <= 3 && all_name_characters(extension)));
}

// The names in the typed name's folder that start as its last part does,
// in capitals, folders ending in "\", sorted and each once.
std::vector<std::string> matching_names(const std::string& typed) {
    const std::size_t separator = typed.rfind(kSeparator);
    std::string folder;
    std::string start = typed;
    if (separator != std::string::npos) {
        // The root keeps its separator; any other folder drops it.
        folder = typed.substr(0, separator == 0 ? 1 : separator);
        start = typed.substr(separator + 1);
    }
    std::vector<std::string> names;
    for (const FolderEntry& entry : folder_entries(folder)) {
        if (!is_dos_name(entry.name)) {
            continue;
        }
        std::string name = capitalised(entry.name);
        if (name.compare(0, start.size(), start) != 0) {
            continue;
        }
        if (entry.folder) {
            name += kSeparator;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Extends the typed name to the longest start all matching names share.
void complete_name(Field& field) {
    const std::string typed = typed_name(field);
    const std::vector<std::string> names = matching_names(typed);
    if (names.empty()) {
        return;
    }
    const std::size_t start = typed.size() - (typed.rfind(kSeparator) + 1);
    std::size_t common = names.front().size();
    for (const std::string& name : names) {
        const auto differ = std::mismatch(
            names.front().begin(), names.front().begin() + static_cast<std::ptrdiff_t>(common),
            name.begin(), name.end());
        common = static_cast<std::size_t>(differ.first - names.front().begin());
    }
    if (common > start) {
        type_in(field, std::string_view(names.front()).substr(start, common - start));
    }
}

void blank_names_row(const Field& field) {
    draw_text(kDrawReplace, field.background_colour, field.background_colour,
              std::string(kNamesRowLength, ' '), kNamesX, field.y + kNamesRowBelow);
}

// Shows as many of the matching names as fit whole on one row.
void show_names(Field& field) {
    std::string row;
    for (const std::string& name : matching_names(typed_name(field))) {
        const std::size_t gap = row.empty() ? 0 : kNamesGap.size();
        if (row.size() + gap + name.size() > kNamesRowLength) {
            break;
        }
        if (gap != 0) {
            row += kNamesGap;
        }
        row += name;
    }
    if (field.names_shown) {
        blank_names_row(field);
    }
    draw_text(kDrawReplace, field.text_colour, field.background_colour, row, kNamesX,
              field.y + kNamesRowBelow);
    field.names_shown = true;
}

void finish(const Field& field) {
    if (field.names_shown) {
        blank_names_row(field);
    }
}

} // namespace

std::string enter_file_name(int x0, int y, int text_colour, int background_colour,
                            std::string_view recalled) {
    Field field;
    field.x0 = x0;
    field.y = y;
    field.text_colour = text_colour;
    field.background_colour = background_colour;
    draw_cursor(field);

    for (;;) {
        const std::string key = wait_for_key();
        const std::string k = capitalised(key);
        const bool after_tab = field.after_tab;
        field.after_tab = key == dos_key::kTab;
        if (is_one_of(k, 'A', 'Z') && field.counter <= kSlotCount) {
            accept(field, k);
        } else if (is_one_of(k, '0', '9') && field.counter <= kSlotCount) {
            accept(field, k);
        } else if ((k == "\\" || k == ":" || k == ".") && field.counter <= kSlotCount - 1) {
            accept(field, k);
        } else if (k == dos_key::kBackspace && field.counter > 1) {
            delete_last(field);
        } else if (key == dos_key::kEsc) {
            finish(field);
            return {};
        } else if (key == dos_key::kEnter) {
            finish(field);
            return typed_name(field);
        } else if (field.after_tab && after_tab) {
            show_names(field);
        } else if (field.after_tab) {
            complete_name(field);
        } else if (key == dos_key::kUp) {
            recall_name(field, recalled);
        }
    }
}

} // namespace pixmora
