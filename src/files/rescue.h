// Keeping the user's picture when the program ends any way but the quit
// prompt's Y: on the fatal-error path, when the window is closed, the X
// server goes away or the process is told to stop, the picture goes to a
// new file in the picture file format. A rescue never replaces a file:
// PIXMORA.REC, or when that name is taken the first free one of
// PIXMORA.R01 ... PIXMORA.R99, in the current folder; when the current
// folder cannot take it (full, read-only, gone, every name taken), under
// the same names in the first of $XDG_STATE_HOME/pixmora,
// ~/.local/state/pixmora and a private folder of the user's in the
// system's temporary folder that takes it.
#pragma once

#include <string>
#include <string_view>

namespace pixmora {

// The first name a picture is kept under.
constexpr std::string_view kRescueFileName = "PIXMORA.REC";
// How many more names there are: PIXMORA.R01 to PIXMORA.R99.
constexpr int kRescueSpareNames = 99;

// The name of rescue n: PIXMORA.REC for 0, PIXMORA.R01 ... for 1 to 99.
std::string rescue_file_name(int n);

// From now on the editor screen is up and holds the picture. Puts aside
// the memory the rescue needs, so that it works when memory is exhausted,
// and chooses the folders it falls back on.
void rescue_arm();
// An operation is about to replace the picture value by value (a load):
// remember it as it stands now, so that a failure midway keeps this copy
// rather than the half-changed picture.
void rescue_hold_current_picture();
// The operation finished: the picture in memory is the one to keep again.
void rescue_release();
// Keeps the picture unless it is all colour 0, names the file written in
// one line on standard error and puts it in the window's title. Never
// raises; does nothing before rescue_arm(), and nothing more once it has
// run.
void rescue_write();
// The page the program runs in was hidden, perhaps for good: keeps the
// picture as rescue_write does, but quietly, and the program goes on. The
// first keep of a run takes a free rescue name; later ones, and a
// rescue_write after them, replace that file with the picture as it
// stands then.
void rescue_keep_for_later();
// The picture as it stands (as the rescue would keep it, all colour 0
// included) in the picture file format; empty before rescue_arm().
std::string rescue_picture_file();
// Back to the state before rescue_arm(): nothing armed, nothing held.
// For runs of the program that follow one another in one process.
void rescue_reset();

} // namespace pixmora
