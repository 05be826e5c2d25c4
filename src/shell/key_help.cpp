/*
 * Turns the key map into lines of text and hands them to the help's viewer. For each group name in
 * turn the whole map is scanned, neighbouring bindings with the same description are gathered into
 * one entry, and the entry is led by dots to its description. A key's label is worked out from its
 * bytes: two bytes with a leading zero go through the scan code tables, the rest are matched as
 * characters. Nothing is kept between calls.
 */
#include "shell/key_help.h"

#include "shell/key_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace pixmora {
namespace {

constexpr std::int16_t kRuleColour = 43;
constexpr std::int16_t kHeadingColour = 46;
constexpr std::int16_t kTextColour = 14;
// The descriptions start in this column, the dots leading to them as in
// the help's list of the menu bar.
constexpr std::size_t kDescriptionColumn = 23;

struct GroupName {
    KeyGroup group;
    std::string_view name;
};
// The order here is the order on the screen. A group without an entry here would have its keys
// left out of the list.
constexpr auto kGroupNames = std::array{
    GroupName{KeyGroup::Tools, "Tools :"},         GroupName{KeyGroup::Drawing, "Drawing :"},
    GroupName{KeyGroup::Selection, "Selection :"}, GroupName{KeyGroup::Frames, "Frames :"},
    GroupName{KeyGroup::Colours, "Colours :"},     GroupName{KeyGroup::History, "Undo :"},
    GroupName{KeyGroup::View, "View :"},           GroupName{KeyGroup::Files, "Files :"},
    GroupName{KeyGroup::Help, "Help :"},
};

struct NamedCode {
    int code;
    std::string_view name;
};
// The extended keys by their scan codes; function keys go by rule.
constexpr auto kNamedCodes = std::array{
    NamedCode{71, "Home"},
    NamedCode{72, "Up"},
    NamedCode{73, "PgUp"},
    NamedCode{75, "Left"},
    NamedCode{77, "Right"},
    NamedCode{79, "End"},
    NamedCode{80, "Down"},
    NamedCode{81, "PgDn"},
    NamedCode{82, "Insert"},
    NamedCode{83, "Delete"},
    NamedCode{115, "Ctrl+Left"},
    NamedCode{116, "Ctrl+Right"},
    NamedCode{117, "Ctrl+End"},
    NamedCode{118, "Ctrl+PgDn"},
    NamedCode{119, "Ctrl+Home"},
    NamedCode{132, "Ctrl+PgUp"},
    NamedCode{130, "Alt+-"},
    NamedCode{131, "Alt+="},
    NamedCode{133, "F11"},
    NamedCode{134, "F12"},
    NamedCode{141, "Ctrl+Up"},
    NamedCode{145, "Ctrl+Down"},
    NamedCode{146, "Ctrl+Insert"},
    NamedCode{147, "Ctrl+Delete"},
    NamedCode{51, "Alt+,"},
    NamedCode{52, "Alt+."},
    NamedCode{13, "Ctrl+="},
    NamedCode{142, "Ctrl+Keypad-"},
    NamedCode{144, "Ctrl+Keypad+"},
    // The mouse's, as the key map binds them.
    NamedCode{240, "Wheel up"},
    NamedCode{241, "Wheel down"},
    NamedCode{242, "Middle drag"},
};
// The scan codes of the letter keys, Q W E R T Y U I O P, A S D ... L,
// Z X C V B N M, for Alt with a letter.
constexpr std::string_view kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Matched to kLetterRows by index: each is the code of its row's first letter, and the codes run
// on from there without a gap.
constexpr int kLetterRowStarts[] = {16, 30, 44};

std::string extended_label(int code) {
    if (code >= 59 && code <= 68) {
        return "F" + std::to_string(code - 58);
    }
    const std::array<std::string_view, 3> modifiers{"Shift+", "Ctrl+", "Alt+"};
    for (std::size_t k = 0; k < modifiers.size(); ++k) {
        // Each modifier has ten codes in a row, F1 to F10: 97 falls in the block from 94, so it is
        // Ctrl+F4.
        const int first = 84 + 10 * static_cast<int>(k);
        if (code >= first && code < first + 10) {
            return std::string(modifiers[k]) + "F" + std::to_string(code - first + 1);
        }
    }
    for (const NamedCode& named : kNamedCodes) {
        if (named.code == code) {
            return std::string(named.name);
        }
    }
    for (std::size_t row = 0; row < std::size(kLetterRows); ++row) {
        // Code 35 is 19 past Q, beyond that row's ten letters, but 5 past A, which gives Alt+H.
        const int offset = code - kLetterRowStarts[row];
        if (offset >= 0 && offset < static_cast<int>(kLetterRows[row].size())) {
            return std::string("Alt+") + kLetterRows[row][static_cast<std::size_t>(offset)];
        }
    }
    return "Key " + std::to_string(code);
}

bool is_lower(char ch) {
    return ch >= 'a' && ch <= 'z';
}
bool is_upper(char ch) {
    return ch >= 'A' && ch <= 'Z';
}
// Holds for a to z alone, so callers test with is_lower first.
char to_upper(char ch) {
    return static_cast<char>(ch - 'a' + 'A');
}

// Brings the text to exactly the viewer's width: a short one is filled with spaces, a long one
// loses its end.
HelpLine line(std::string text, std::int16_t colour) {
    text.resize(kHelpLineWidth, ' ');
    return {std::move(text), colour};
}

} // namespace

std::string key_label(std::string_view key) {
    if (key.size() == 2 && key[0] == '\0') {
        // The cast keeps codes above 127 positive where char is signed; the wheel's 0xf0 must
        // arrive as 240 to be found.
        return extended_label(static_cast<unsigned char>(key[1]));
    }
    if (key == dos_key::kEnter) {
        return "Enter";
    }
    if (key == dos_key::kEsc) {
        return "Esc";
    }
    if (key == dos_key::kTab) {
        return "Tab";
    }
    if (key == dos_key::kBackspace) {
        return "Backspace";
    }
    if (key == dos_key::kCtrlMinus) {
        return "Ctrl+-";
    }
    if (key.size() == 1 && key[0] >= 1 && key[0] <= 26) {
        return std::string("Ctrl+") + static_cast<char>('A' + key[0] - 1);
    }
    if (key.size() == 1 && is_lower(key[0])) {
        return std::string(1, to_upper(key[0]));
    }
    if (key.size() == 1 && is_upper(key[0])) {
        return std::string("Shift+") + key[0];
    }
    return std::string(key);
}

std::string binding_label(const KeyBinding& binding) {
    const std::string label = key_label(binding.key);
    return binding.shift == WithShift::Held ? "Shift+" + label : label;
}

std::vector<HelpLine> key_help_lines() {
    const std::string rule(kHelpLineWidth, '-');
    std::vector<HelpLine> lines{
        line(rule, kRuleColour),
        line("", kTextColour),
        line("Keys of the editor :", kHeadingColour),
        line("Click on the ARROWs to scroll up or down, right click to continue drawing",
             kTextColour),
        line(rule, kRuleColour),
    };
    for (const GroupName& group : kGroupNames) {
        lines.push_back(line("", kTextColour));
        lines.push_back(line(std::string(group.name), kHeadingColour));
        // No step in the header: the body moves on by one past another group's binding, or past a
        // whole run once it is listed.
        for (std::size_t i = 0; i < kKeyMap.size();) {
            const KeyBinding& binding = kKeyMap[i];
            if (binding.group != group.group) {
                ++i;
                continue;
            }
            std::string labels;
            std::size_t next = i;
            // The first test holds for the binding at i itself, so next ends beyond i and the loop
            // moves on. The eye-dropper's four bindings become "F2, 1, I, Shift+I".
            while (next < kKeyMap.size() && kKeyMap[next].group == group.group &&
                   kKeyMap[next].description == binding.description) {
                if (!labels.empty()) {
                    labels += ", ";
                }
                labels += binding_label(kKeyMap[next]);
                ++next;
            }
            std::string text = labels + ' ';
            // Counted from 0, the description starts at column 23: "B, Shift+B " is 11 long, takes
            // 11 dots, and the space after them makes 23. Labels too long for that get three dots
            // and may push their description further right.
            if (text.size() + 4 < kDescriptionColumn) {
                text.append(kDescriptionColumn - 1 - text.size(), '.');
            } else {
                text += "...";
            }
            text += ' ';
            text += binding.description;
            lines.push_back(line(std::move(text), kTextColour));
            i = next;
        }
    }
    lines.push_back(line("", kTextColour));
    lines.push_back(line(rule, kRuleColour));
    return lines;
}

void show_key_help() {
    show_help_lines(key_help_lines(), "Keys");
}

} // namespace pixmora
