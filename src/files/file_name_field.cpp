// The file-name field: an upper-case DOS path typed at the end of the
// text only, each character drawn as it is accepted, with the cursor
// glyph standing where the next one goes.
#include "files/file_name_field.h"

#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/text_rules.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace pixmora {

std::string picture_file_name;

namespace {

constexpr int kSlotCount = 50;
constexpr int kCharacterAdvance = 8;
constexpr std::string_view kCursorGlyph = "\xAE";
constexpr char kBackspace = 8;
constexpr char kEscape = 27;
constexpr char kEnter = 13;

// The state of one call; nothing of it survives the call.
struct Field {
    int x0 = 0;
    int y = 0;
    int text_colour = 0;
    int background_colour = 0;
    std::int16_t counter = 1;                        // the slot the next character goes into
    std::array<std::string, kSlotCount + 1> slots{}; // 1..50; 0 unused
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

} // namespace

void enter_file_name(int x0, int y, int text_colour, int background_colour) {
    Field field;
    field.x0 = x0;
    field.y = y;
    field.text_colour = text_colour;
    field.background_colour = background_colour;
    draw_cursor(field);

    for (;;) {
        const std::string key = poll_key();
        const std::string k = capitalised(key);
        if (is_one_of(k, 'A', 'Z') && field.counter <= kSlotCount) {
            accept(field, k);
        } else if (is_one_of(k, '0', '9') && field.counter <= kSlotCount) {
            accept(field, k);
        } else if ((k == "\\" || k == ":" || k == ".") && field.counter <= kSlotCount - 1) {
            accept(field, k);
        } else if (k.size() == 1 && k[0] == kBackspace && field.counter > 1) {
            delete_last(field);
        } else if (key.size() == 1 && key[0] == kEscape) {
            picture_file_name.clear();
            return;
        } else if (key.size() == 1 && key[0] == kEnter) {
            std::string name;
            for (int slot = 1; slot <= kSlotCount; ++slot) {
                name += field.slots[static_cast<std::size_t>(slot)];
            }
            picture_file_name = name;
            return;
        }
    }
}

} // namespace pixmora
