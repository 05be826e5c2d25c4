// The web host's own entry points, for the program's main() in a page and
// for the page's controls (exported to the page's script).
#pragma once

namespace pixmora::web {

// Takes the canvas the page made and starts feeding the machine from the
// page's events. The picture folder is the current folder, loaded from the
// browser's storage before the program starts.
void open_host();

} // namespace pixmora::web
