// The program's entry and its two exits: start-up with its hardware
// checks, the quit path, and the one screen every failure ends on.
#include "canvas/editor_screen.h"
#include "canvas/edits.h"
#include "canvas/history.h"
#include "canvas/layout.h"
#include "canvas/picture.h"
#include "canvas/selection.h"
#include "files/file_name_field.h"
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
#include "shell/shell.h"

#include <exception>

namespace pixmora {

namespace {

constexpr int kVideoMemoryNeededKb = 512;

// The window was closed or the process was told to stop: keep the picture,
// then leave as the quit prompt does.
void close_requested() {
    rescue_write();
    shutdown();
}

// Everything from the title screen on.
void run_program() {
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

    open_editor();
    load_start_picture();
    main_loop();
}

} // namespace

void open_editor() {
    set_mode_640x480();

    read_help_lines();
    read_cursor_shapes();
    read_font_file();

    mouse_enter();
    mouse_set_cursor(brush_cursor());
    start_blank_picture();
    start_selection();
    draw_editor_screen();
    rescue_arm();
    start_picture_history();
    start_picture_title();
    read_settings();
    show_zoom_cell_grid();

    const Rect& range = ScreenLayout::pointer_range;
    mouse_set_range(range.x1, range.y1, range.x2, range.y2);
    mouse_show();
}

void program_reset() {
    // The strokes under way and the window's title begin afresh with every
    // open_editor; the history is emptied here as well, for its memory.
    start_blank_picture();
    start_selection();
    history_start(PicturePixels{});
    rescue_reset();
    picture_file_name.clear();
    settings_reset();
    forget_file_name();
    help_lines = HelpTable{};
    command_line_reset();
}

void start_up() {
    arm_error_handler(show_fatal_error);
    register_for(Occasion::Close, close_requested);
    register_for(Occasion::Hide, rescue_keep_for_later);
    register_for(Occasion::Export, [] { hand_out_picture_file(rescue_picture_file()); });
    // A save killed in the instant between naming its file and renaming it
    // leaves that name behind; it goes at the next start in the folder.
    remove_stale_temporary_files();
    try {
        run_program();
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

void show_fatal_error(ErrorCode code) {
    rescue_write();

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
