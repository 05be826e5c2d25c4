// Keeping the user's picture when the program ends any way but the quit
// prompt's Y: on the fatal-error path and when the window is closed or the
// process is told to stop, the picture goes to PIXMORA.REC in the current
// folder, in the picture file format.
#pragma once

#include <string_view>

namespace pixmora {

// The file the picture is kept in, in the current folder.
constexpr std::string_view kRescueFileName = "PIXMORA.REC";

// From now on the editor screen is up and holds the picture.
void rescue_arm();
// An operation is about to overwrite or take away the picture on the
// screen (a load, the preview): remember it as it stands now, so that a
// failure midway keeps this copy rather than the half-changed screen.
// Reads the Actual Picture Box of the 640x480 screen; the caller has
// hidden the pointer.
void rescue_hold_current_picture();
// The operation finished: the screen holds the picture again.
void rescue_release();
// Writes PIXMORA.REC (atomically) unless the picture is all colour 0, and
// names it in one line on standard error. Never raises; does nothing
// before rescue_arm(), and nothing more once it has run.
void rescue_write();
// Back to the state before rescue_arm(): nothing armed, nothing held.
// For runs of the program that follow one another in one process.
void rescue_reset();

} // namespace pixmora
