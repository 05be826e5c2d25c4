// The editor: the document, the colours and tool of the EditorState, the
// tools as objects, and the view of the frame shown on the editor screen.
// The main loop and the tools are given it; a fresh editor is a new one.
// Here too the one way the picture changes (paint_cell, replace_picture),
// which keeps both views on the picture, the frames' changes, and what
// makes changes steps of the history: a stroke, a fill, a shape, a new
// picture, a load, a frame added, removed or moved.
#pragma once

#include "canvas/brush_tip.h"
#include "canvas/document.h"
#include "canvas/editor_state.h"
#include "canvas/image.h"
#include "canvas/tool.h"
#include "canvas/zoom_view.h"

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <span>

namespace pixmora {

using ToolSet = std::array<std::unique_ptr<ToolObject>, kToolCount>;

// A drag of a tool, from the press that opened it to its release.
struct DragState {
    bool open = false;
    Tool tool = Tool::Brush;
    int button = 0;
    // A drag was cancelled while its button is still held: that press is
    // spent, so it opens no new drag until the buttons are released.
    bool press_spent = false;
};

// A drag of the middle button scrolling the zoom box: where it was
// pressed and the zoom box's origin then.
struct PanState {
    bool open = false;
    int x = 0;
    int y = 0;
    Cell origin;
};

// What the passes of one press have done.
struct StrokeState {
    bool painted_this_pass = false;
    // The press that is held has filled (or tried to) already, or has
    // painted with another tool: a fill needs a press of its own.
    bool press_used = false;
    // The stroke painted on the pass before: this pass goes on with it.
    bool goes_on = false;
};

// What the guides of the view show: the footprint at the pointer's cell
// (none away from the zoom box, or for a tool without a tip), the tip and
// the mirror it was made with.
struct GuidesShown {
    std::optional<Cell> at;
    BrushTip tip;
    Mirror mirror;
    bool operator==(const GuidesShown&) const = default;
};

// What a frame added holds: a copy of the frame shown, or the background
// colour.
enum class NewFrame : std::uint8_t { Copy, Background };

struct Editor {
    // A blank picture of the editor screen's size, the Brush, the default
    // colours, the tools as the table makes them (canvas/tools.h).
    explicit Editor(ToolSet tool_objects);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    ToolObject& tool(Tool which) { return *tools[static_cast<std::size_t>(which)]; }
    const ToolObject& tool(Tool which) const { return *tools[static_cast<std::size_t>(which)]; }

    Document document;
    EditorState state;
    ZoomView view;
    ToolSet tools;
    // What Copy or Cut took last, for Paste.
    std::optional<Image> clipboard;
    // The options of the tools that paint a tip's cells (the Brush, the
    // Eraser, Shade and the shape tools), and of every tool that paints.
    BrushTip tip;
    Mirror mirror;
    // None while the view shows no guides (a fresh screen).
    std::optional<GuidesShown> guides;
    DragState drag;
    PanState pan;
    StrokeState stroke;
    OnionMode onion = OnionMode::Off;
};

// --- The picture's changes -------------------------------------------------

// The one way a cell changes: it takes the colour (its low 8 bits). When
// that differs from what it was, both views show it, and the history hears
// of an open change. The caller has hidden the pointer.
void paint_cell(Editor& editor, Cell cell, int colour);
// Every pixel of the given picture (of the same size), as paint_cell does:
// only the cells that differ are repainted, or both views at once when
// most of them do.
void replace_picture(Editor& editor, const Image& picture);
// The layers of the view have changed: both views show the picture and
// the layers again.
void show_layers(Editor& editor);

// A picture of a size or a kind of its own, in its colours, in place of
// the document's: both views show it from its top-left cell at its
// opening zoom, the window shows its colours, and the history begins
// afresh from it. The caller drops the selection first.
void take_picture(Editor& editor, Image picture, PictureColours colours, PictureKind kind);
// The document's colours become these (as many as it has, or more): the
// window shows them at once; the caller makes them a step of the history.
void set_colours(Editor& editor, PictureColours colours);
// Tells the window which areas of the screen show the picture's own
// colours, and those colours: the zoom box's cells, the Actual Picture
// Box's, the palette strip and the swatches, for a picture of its own
// palette; none for a picture file's.
void show_picture_colours(const Editor& editor);
// The default colours, foreground 31 and background 0, within the
// picture's palette (the foreground its last colour when it has fewer
// than 32); a swatch that then differs from a fresh screen's is drawn.
void reset_colours(Editor& editor);
// How many colours the palette strip offers and the colour keys step
// through: the first 248 of the picture's colours, or all of fewer.
int offered_colours(const Editor& editor);
// The colour of the picture a screen pixel stands for: its index, but
// for a pixel in the VGA colours beside a picture of its own palette the
// picture's colour nearest to that VGA colour. The caller has hidden the
// pointer.
int colour_at_screen(const Editor& editor, int x, int y);

// The history begins afresh from the picture as it stands, its one frame.
void start_history(Editor& editor);

// One step of the history for everything painted while it lives (a New, a
// load, a fill, a shape, a selection's change) and the frames added or
// removed meanwhile: an open stroke is kept as a step of its own first. A
// scope left by a failure commits none of the painting.
class UndoStep {
  public:
    explicit UndoStep(Editor& editor);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

  private:
    Editor& editor_;
    int exceptions_ = std::uncaught_exceptions();
};

// A tool paints in the zoom box on this pass: the pixels it paints until no
// button is held there any more become one step.
void stroke_paints(Editor& editor);
// Visits every cell of the picture that painting with the tip on the cell
// paints: the tip's cells and their mirror places.
template <typename Visit>
void for_each_painted_cell(const Editor& editor, Cell cell, Visit visit) {
    const Image& picture = editor.document.picture;
    for_each_tip_cell(editor.tip, cell, [&](Cell covered) {
        for (const Cell place :
             mirror_places(editor.mirror, covered, picture.width(), picture.height())) {
            if (picture.contains(place)) {
                visit(place);
            }
        }
    });
}
// The end of a pass: a stroke that did not paint on this pass is over.
// With no button held, the next press may fill again.
void finish_pass(Editor& editor);
// A fill needs a press of its own: true, and the press held is used from
// now on, unless it has filled (or tried to) already or has painted with
// another tool.
bool take_press(Editor& editor);

// Ctrl+Z and Ctrl+Y: the last change taken back, or made again; both
// views repainted where the pixels differ, nothing else on the screen. A
// change made in another frame, or one of the frames, first shows the
// frame it was made in (undone) or led to (redone).
void undo_change(Editor& editor);
void redo_change(Editor& editor);

// --- The frames -----------------------------------------------------------------
// Each that changes the frames is one step of the history; a change open
// in the frame shown becomes a step of its own first. Both views then show
// the frame shown, and the window its onion skin.

// Frame k (from 0) becomes the one shown and edited.
void show_frame(Editor& editor, int k);
// A frame after the one shown, which it becomes; none beyond
// kMaxFrameCount.
void add_frame(Editor& editor, NewFrame content);
// The frame shown goes, unless it is the last one left; the one after it
// is shown, or the new last.
void remove_frame(Editor& editor);
// The frame shown moves that many places earlier (negative) or later,
// unless that is beyond the first or the last.
void move_frame(Editor& editor, int places);
// Inside an UndoStep (a New, a load): every frame but the one shown goes,
// which becomes the first; then the frames given follow it.
void keep_frame_shown_alone(Editor& editor);
void append_frames(Editor& editor, std::span<const Image> frames);
// The window shows the other frames the onion mode asks for over the zoom
// box (none with one frame, or while a load replaces the frames).
void show_onion(const Editor& editor);

// --- The tools ----------------------------------------------------------------

// Makes the tool the current one and shows its cursor; a drag that is open
// is dropped first, and the tool left is told.
void choose_tool(Editor& editor, Tool tool);
// The current tool's cursor.
const CursorShape& tool_cursor(const Editor& editor);

// A pass with the button (1 left, 2 right) held over the zoom box: the
// current tool is pressed on the cell under the pointer, unless a drag is
// open or the press is spent.
void zoom_box_press(Editor& editor, int button);
// Once per pass of the main loop, before its rows: an open drag follows
// the pointer along the pass's way to its reading, ends on the release of
// its button (or a change of the buttons held) and is cancelled by Esc.
// True while the drag goes on after this pass's step: then nothing else
// acts on this pass.
bool follow_drag(Editor& editor);
bool drag_open(const Editor& editor);
// Drops an open drag, showing the picture as it is again.
void cancel_drag(Editor& editor);

// The zoom cell under the pass's pointer, when it is in the zoom box.
std::optional<Cell> pointer_cell(const Editor& editor);

// --- Zoom and scroll ----------------------------------------------------------

// A picture of its own palette zooms and scrolls; a picture file's stays
// at a zoom of four, as a fresh screen shows it.
bool zooms(const Editor& editor);
// The next zoom in or out around the screen point, and one step of
// scrolling the zoom box (a quarter of what it shows, at least a cell)
// the way the signs of across and down say: true when what the zoom box
// shows changed, and both views show it then.
bool zoom_view(Editor& editor, bool in, int x, int y);
bool scroll_view(Editor& editor, int across, int down);
// The middle button over the zoom box on this pass: pressed, it starts a
// drag that scrolls the zoom box with the pointer; held, the drag follows
// it. Any other buttons end it. True when what the zoom box shows changed.
bool pan_view(Editor& editor);

} // namespace pixmora
