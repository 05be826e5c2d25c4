// The program's entry and its two exits: start-up with its hardware
// checks, the quit path, and the one screen every failure ends on.
#include "canvas/colours.h"
#include "canvas/editor_screen.h"
#include "canvas/layout.h"
#include "files/picture_files.h"
#include "files/picture_title.h"
#include "files/rescue.h"
#include "files/settings.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/errors.h"
#include "platform/kit.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "screens/help.h"
#include "screens/title.h"
#include "shell/main_loop.h"
#include "shell/program.h"
#include "shell/shell.h"

#include <exception>

namespace pixmora {

namespace {

constexpr int kVideoMemoryNeededKb = 512;

// The window was closed or the process was told to stop: keep the picture,
// then leave as the quit prompt does.
void close_requested(Program& program) {
    program.rescue.write();
    shutdown();
}

// Everything from the title screen on.
void run_program(Program& program, const StartOptions& options) {
    show_title_screen();

    // Each check ends the program quietly, except a missing mouse driver,
    // which is the one a user can do something about.
    if (detect_svga() == 0) {
        exit_program(0);
    }
    if (mouse_detect() == 0) {
        console_write("MOUSE REQUIRED (Driver has not been installed)", true);
        console_write("", true);
        console_write(
            "If you only use windows you may not have a DOS based mouse driver which this", true);
        console_write("program can detect", true);
        exit_program(0);
    }
    if (video_memory_kb() < kVideoMemoryNeededKb) {
        exit_program(0);
    }

    open_editor(program);
    if (options.new_picture) {
        const StartOptions::NewPicture& made = *options.new_picture;
        new_png_picture(program.editor, options.start_picture, made.width, made.height,
                        made.colours.empty() ? vga_colours() : PictureColours{made.colours, {}});
    } else if (!options.start_picture.empty()) {
        load_named_picture(program.editor, options.start_picture);
    }
    main_loop(program);
}

} // namespace

void open_editor(Program& program) {
    set_mode_640x480();

    program.help = read_help_lines();
    read_cursor_shapes();
    read_font_file();

    mouse_enter();
    mouse_set_cursor(brush_cursor());
    draw_fresh_editor_screen(program.editor);
    program.rescue.arm();
    start_history(program.editor);
    start_picture_title(program.title);
    program.settings.read();
    show_settings(program);

    const Rect& range = ScreenLayout::pointer_range;
    mouse_set_range(range.x1, range.y1, range.x2, range.y2);
    mouse_show();
}

void arm_fatal_error(Program& program) {
    arm_error_handler([&program](ErrorCode code) { show_fatal_error(program, code); });
}

void start_up(Program& program, const StartOptions& options) {
    arm_fatal_error(program);
    register_for(Occasion::Close, program, close_requested);
    register_for(Occasion::Hide, program.rescue, [](Rescue& rescue) { rescue.keep_for_later(); });
    register_for(Occasion::Export, program, [](Program& run) {
        const Document& document = run.editor.document;
        Image shown;
        picture_as_shown(document, shown);
        hand_out_picture({run.rescue.picture_file(),
                          {shown.begin(), shown.end()},
                          document.frame_duration_ms,
                          document.file_open ? document.file_name : std::string()});
    });
    // A save killed in the instant between naming its file and renaming it
    // leaves that name behind; it goes at the next start in the folder.
    remove_stale_temporary_files();
    try {
        run_program(program, options);
    } catch (const std::exception&) {
        // What a library throws (a failed allocation where no handler is
        // asked, a text past its limit) is a failure like any other.
        raise_error(error_code_of_current_exception());
    }
    // main_loop never returns; should it, the program ends as a quit does.
    shutdown();
}

void shutdown() {
    mouse_exit();
    set_text_mode();
    exit_program(0);
}

void show_fatal_error(Program& program, ErrorCode code) {
    program.rescue.write();

    mouse_exit();
    set_text_mode();
    console_clear();
    console_bell();
    console_write("WARNING ERROR : WARNING ERROR", true);
    console_write("", true);
    console_write("Error Code : ", false);
    console_print_number(static_cast<int>(code), true);
    console_write("An unexpected error has acurred probable to do with loading or saving", true);
    console_write("a file. Check paths and restart, bad luck if you were saving.", true);
    console_bell();
    exit_program(0);
}

} // namespace pixmora
