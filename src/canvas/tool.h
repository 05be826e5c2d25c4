// What every tool of the picture is: an object with its own state, told of
// presses and drags in the zoom box already as cells. canvas/tools.h holds
// the table of the tools; canvas/editor.h calls them.
#pragma once

#include "canvas/image.h"
#include "platform/resources.h"

namespace pixmora {

struct Editor;

// A tool's pointer: a function, since some are read at start-up.
using CursorFunction = const CursorShape& (*)();

class ToolObject {
  public:
    explicit ToolObject(CursorFunction pointer) : cursor_(pointer) {}
    virtual ~ToolObject() = default;

    // The pointer shown while the tool is the current one.
    const CursorShape& cursor() const { return cursor_(); }
    // The button (1 left, 2 right) is held over the cell on a pass with no
    // drag open. True when the press opens a drag: drag() then follows the
    // pointer on every pass until release() or cancel().
    virtual bool press(Editor& editor, Cell cell, int button) = 0;
    // The pointer is over the cell (it may lie outside the picture).
    virtual void drag(Editor& /*editor*/, Cell /*cell*/) {}
    // The button was let go, wherever the pointer is.
    virtual void release(Editor& /*editor*/) {}
    // Esc during the drag: what it shows is dropped.
    virtual void cancel(Editor& /*editor*/) {}
    // Another tool becomes the current one.
    virtual void leave(Editor& /*editor*/) {}

  protected:
    ToolObject(const ToolObject&) = default;
    ToolObject& operator=(const ToolObject&) = default;

  private:
    CursorFunction cursor_;
};

} // namespace pixmora
