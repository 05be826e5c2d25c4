// The program's whole state for one run: the editor, and what the files
// and screens keep beside it. Starting a fresh program is constructing a
// new one; nothing of a run lives anywhere else.
#pragma once

#include "canvas/editor.h"
#include "files/picture_title.h"
#include "files/rescue.h"
#include "files/settings.h"
#include "screens/help.h"

namespace pixmora {

// Whether the frames' duration shows in the title, and since when (a
// reading of precise_seconds_since_midnight).
struct DurationNote {
    bool shown = false;
    double since_s = 0.0;
};

struct Program {
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Editor editor;
    // What the window's title says.
    PictureTitle title;
    // What the editor remembers between runs.
    RunSettings settings;
    // The picture kept when the program ends any way but the quit prompt.
    Rescue rescue;
    // The help text, read at start-up.
    HelpTable help;
    // Whether the frames' duration shows in the title for a moment.
    DurationNote duration_note;
};

} // namespace pixmora
