// The frames' keys. A floating piece is placed in its frame before another
// frame is shown; playing shows the frames in turn, each at its time from
// the start of the play as the clock tells it, so that it keeps its
// duration however long showing a frame takes, and comes back to the
// frame it started from.
#include "shell/frame_keys.h"

#include "canvas/editor.h"
#include "canvas/editor_screen.h"
#include "canvas/selection.h"
#include "files/picture_title.h"
#include "files/settings.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "shell/program.h"

#include <algorithm>

namespace pixmora {
namespace {

void place_floating_piece(Editor& editor) {
    if (piece_floating(editor)) {
        place_piece(editor, true);
    }
}

// Frame k is shown, unless it is shown already.
void go_to_frame(Editor& editor, int k) {
    if (k != editor.document.frame) {
        place_floating_piece(editor);
        show_frame(editor, k);
    }
}

OnionMode next_onion_mode(OnionMode mode) {
    switch (mode) {
    case OnionMode::Off:
        return OnionMode::Before;
    case OnionMode::Before:
        return OnionMode::BeforeAndAfter;
    case OnionMode::BeforeAndAfter:
        break;
    }
    return OnionMode::Off;
}

void step_onion_skin(Program& program) {
    Settings settings = program.settings.current();
    settings.onion = next_onion_mode(settings.onion);
    program.settings.keep(settings);
    program.editor.onion = settings.onion;
    show_onion(program.editor);
}

void change_duration(Program& program, int step_ms) {
    int& duration_ms = program.editor.document.frame_duration_ms;
    duration_ms =
        std::clamp(duration_ms + step_ms, kShortestFrameDuration_ms, kLongestFrameDuration_ms);
    program.duration_note = {true, precise_seconds_since_midnight()};
}

// Shows the frames in turn from the one shown, looping, until a key or a
// click, both used up.
void play_frames(Program& program) {
    Editor& editor = program.editor;
    Document& document = editor.document;
    const int count = document.frame_count();
    if (count == 1) {
        return;
    }
    const ModalAction modal;
    place_floating_piece(editor);
    const int first = document.frame;
    // The other frames are not shown over the frames as they play.
    const OnionMode onion = editor.onion;
    editor.onion = OnionMode::Off;
    show_onion(editor);
    const double duration_s = document.frame_duration_ms / 1000.0;
    const double start_s = precise_seconds_since_midnight();
    long shown = 0;
    for (;;) {
        if (!poll_key().empty()) {
            break;
        }
        int x = 0;
        int y = 0;
        int buttons = 0;
        mouse_status(x, y, buttons);
        if (buttons != 0) {
            mouse_use_up_buttons();
            break;
        }
        const auto due = static_cast<long>(precise_seconds_since(start_s) / duration_s);
        if (due != shown) {
            shown = due;
            show_frame(editor, static_cast<int>((first + due) % count));
            show_picture_title(program.title, editor);
        }
    }
    editor.onion = onion;
    show_frame(editor, first);
}

} // namespace

void run_frame_key(Program& program, Command command) {
    Editor& editor = program.editor;
    const int frame = editor.document.frame;
    const int count = editor.document.frame_count();
    switch (command) {
    case Command::PreviousFrame:
        go_to_frame(editor, (frame + count - 1) % count);
        return;
    case Command::NextFrame:
        go_to_frame(editor, (frame + 1) % count);
        return;
    case Command::FirstFrame:
        go_to_frame(editor, 0);
        return;
    case Command::LastFrame:
        go_to_frame(editor, count - 1);
        return;
    case Command::AddFrame:
    case Command::AddBlankFrame:
        // A PNG file holds one picture.
        if (editor.document.own_palette()) {
            const ModalAction modal;
            const CursorHidden hidden;
            show_message(43, "A PNG picture is one frame: frames are a picture file's");
            return;
        }
        if (count < kMaxFrameCount) {
            place_floating_piece(editor);
            add_frame(editor, command == Command::AddFrame ? NewFrame::Copy : NewFrame::Background);
        }
        return;
    case Command::RemoveFrame:
        if (count > 1) {
            place_floating_piece(editor);
            remove_frame(editor);
        }
        return;
    case Command::MoveFrameEarlier:
    case Command::MoveFrameLater: {
        const int places = command == Command::MoveFrameEarlier ? -1 : 1;
        if (frame + places >= 0 && frame + places < count) {
            place_floating_piece(editor);
            move_frame(editor, places);
        }
        return;
    }
    case Command::OnionSkin:
        step_onion_skin(program);
        return;
    case Command::Play:
        play_frames(program);
        return;
    case Command::ShorterFrames:
        change_duration(program, -kFrameDurationStep_ms);
        return;
    case Command::LongerFrames:
        change_duration(program, kFrameDurationStep_ms);
        return;
    default:
        return;
    }
}

bool duration_shown(Program& program) {
    DurationNote& note = program.duration_note;
    if (note.shown && precise_seconds_since(note.since_s) >= kDurationShown_s) {
        note.shown = false;
    }
    return note.shown;
}

} // namespace pixmora
