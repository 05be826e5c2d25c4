// The viewer of the keys (Shift+F1): every key of the key map with what it
// does, by group, made from the key map itself so that it is never out of
// date, and shown in the help's viewer.
#pragma once

#include "screens/help.h"
#include "shell/key_map.h"

#include <string>
#include <string_view>
#include <vector>

namespace pixmora {

// The name a key's entry goes by: "Ctrl+Z", "Shift+F1", "Alt+-", "Enter",
// "B" for b and "Shift+B" for B, "]".
std::string key_label(std::string_view key);
// The name of a binding's key, "Shift+" before it for a binding that holds
// with Shift held alone ("Shift+Insert").
std::string binding_label(const KeyBinding& binding);

// The viewer's lines: a heading, then each group's keys under its name.
// Keys next to each other in the map that do the same share a line.
std::vector<HelpLine> key_help_lines();

// Shows them until the right button is clicked.
void show_key_help();

} // namespace pixmora
