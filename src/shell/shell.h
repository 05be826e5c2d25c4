// The program's entry and its two exits.
#pragma once

#include "platform/errors.h"
#include "platform/palette.h"

#include <optional>
#include <string>
#include <vector>

namespace pixmora {

struct Program;

// What the program was started with.
struct StartOptions {
    // The picture to load as soon as the editor is up, as typed; empty for
    // none.
    std::string start_picture;
    // A new PNG picture to start with instead, under the name start_picture:
    // its size, and its colours (none: the VGA colours).
    struct NewPicture {
        int width = 0;
        int height = 0;
        std::vector<Rgb> colours;
    };
    std::optional<NewPicture> new_picture;
};

// The program's arguments, its own name left out. "--help" and
// "--version" print on standard output and end the program with status 0;
// one NAME is the picture start_up loads as soon as the editor is up;
// "--new WxH [--palette FILE] NAME.PNG" a new PNG picture of W x H (1 to
// 256 each) in the colours of the palette file (.gpl, .pal or .hex), to be
// saved as NAME.PNG, which may not exist yet; any other option, an empty
// name or a second one, a wrong size, a palette file that cannot be read
// prints the usage on standard error and ends with status 2. With none,
// nothing changes.
StartOptions take_arguments(const std::vector<std::string>& arguments);

// The program: hardware checks, resources, editor screen, main loop, on a
// program constructed for the run. Never returns; the program ends in
// shutdown or show_fatal_error.
[[noreturn]] void start_up(Program& program, const StartOptions& options = {});

// The part of start-up after its checks: the 640x480 mode, the help text,
// the cursors and VUZAZU.FNT read, the editor screen drawn and kept on
// the way out, the Brush pointer confined to its range and shown.
void open_editor(Program& program);

// Leaves graphics mode and ends the program with status 0.
[[noreturn]] void shutdown();

// The single handler of every failure: the picture kept, the "WARNING
// ERROR" text screen with the ErrorCode, then the end of the program with
// status 0.
[[noreturn]] void show_fatal_error(Program& program, ErrorCode code);

// Makes show_fatal_error the handler of every failure, for this program.
void arm_fatal_error(Program& program);

} // namespace pixmora
