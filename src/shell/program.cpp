/*
 * Builds a run's editor and rescue together.
 */
#include "shell/program.h"

#include "canvas/tools.h"

namespace pixmora {

// `editor` must stay declared before `rescue`, which is built from its document.
Program::Program() : editor(make_tools()), rescue(editor.document) {}

} // namespace pixmora
