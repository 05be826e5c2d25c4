// The editor's picture changes, frames, steps and drags. Strokes, fills,
// shapes, new pictures and loads become steps of the history by comparing
// the frame shown in memory after them with the frame the history holds;
// undo and redo paint back only the pixels a step altered, unless it
// changed the frames or was made in another frame.
#include "canvas/editor.h"

#include "canvas/editor_screen.h"
#include "canvas/layout.h"
#include "platform/keyboard.h"
#include "platform/kit.h"
#include "platform/onion_skin.h"
#include "platform/picture_palette.h"

#include <algorithm>
#include <utility>

namespace pixmora {
namespace {

using L = ScreenLayout;

// The picture in memory becomes the history's next step.
void take_in_picture(Editor& editor) {
    editor.document.history.commit(editor.document.picture, editor.document.frame,
                                   editor.document.colours);
}

// The colours of the editor stand for colours the picture has: one
// beyond its palette becomes its last, and its swatch shows it.
void keep_colours_in_palette(Editor& editor) {
    // Indices run from 0 to count - 1: with 16 colours, a foreground of 31 becomes 15.
    const int count = editor.document.colours.count();
    EditorState& state = editor.state;
    const CursorHidden hidden;
    if (state.foreground >= count) {
        state.foreground = static_cast<std::int16_t>(count - 1);
        show_colour(state, WhichColour::Foreground);
        show_colour(state, WhichColour::Background);
    }
    if (state.background >= count) {
        state.background = static_cast<std::int16_t>(count - 1);
        show_colour(state, WhichColour::Foreground);
        show_colour(state, WhichColour::Background);
    }
}

// What the zoom box shows changed: the window's areas of the picture's
// colours and the onion skin follow it.
bool shown_moved(Editor& editor) {
    // The view is brought up to date before it is asked whether it moved, and the colour areas and
    // onion skin are sent out again only if it did.
    editor.view.flush(editor.document.picture);
    if (!editor.view.take_moved()) {
        return false;
    }
    show_picture_colours(editor);
    show_onion(editor);
    return true;
}

// Called before undo, redo and the frame operations, so that pixels painted since the last step
// become a step of their own and are not lost or mixed into the next one.
void close_open_change(Editor& editor) {
    if (editor.document.history.change_open()) {
        take_in_picture(editor);
    }
}

// Both views show the picture given in place of the one in memory, which
// takes its pixels: only the cells that differ are repainted, or both
// views at once when most of them do. How many differed.
std::size_t repaint_with(Editor& editor, const Image& picture) {
    // The picture given must have the size of the one in memory, since both are walked with the
    // same index. The differences are counted first, because the count decides how the views are
    // repainted.
    Image& mine = editor.document.picture;
    const std::uint8_t* const from = picture.pixels().data();
    std::uint8_t* const to = mine.pixels().data();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        changed += to[i] != from[i] ? 1 : 0;
    }
    if (changed >= kWholeViewCells) {
        std::copy_n(from, mine.size(), to);
        editor.view.invalidate_all();
    } else if (changed > 0) {
        // The index i runs alongside the cells, which relies on cells() visiting them in the order
        // the pixels are stored.
        std::size_t i = 0;
        for (const Cell cell : mine.cells()) {
            if (to[i] != from[i]) {
                to[i] = from[i];
                editor.view.invalidate(cell);
            }
            ++i;
        }
    }
    editor.view.flush(mine);
    return changed;
}

// Frame k of the history becomes the frame shown, in memory and in both
// views.
void display_frame(Editor& editor, int k) {
    // The frame number is set first because show_onion picks the neighbours from it. The pixels in
    // memory are overwritten, so an open change has to be closed before this is called.
    editor.document.frame = k;
    repaint_with(editor, editor.document.history.frame(k));
    show_onion(editor);
}

// The history has altered pixels or frames: the frame in memory follows
// it.
void follow_history(Editor& editor) {
    Document& document = editor.document;
    const History& history = document.history;
    // Colours come first, so that the pixels painted below are shown in the palette they belong
    // to.
    if (history.colours_changed()) {
        set_colours(editor, history.colours());
    }
    // The list of changed pixels is of use only if the step altered nothing but pixels and belongs
    // to the frame already shown. Otherwise the whole frame is compared and repainted.
    if (!history.only_pixels_changed() || history.frame_to_show() != document.frame) {
        display_frame(editor, history.frame_to_show());
        return;
    }
    const std::span<const std::size_t> changed = history.changed();
    const Image& frame = history.frame(document.frame);
    if (changed.size() >= kWholeViewCells) {
        document.picture = frame;
        editor.view.invalidate_all();
        editor.view.flush(document.picture);
        return;
    }
    for (const std::size_t index : changed) {
        document.picture[index] = frame[index];
        editor.view.show_cell(document.picture, document.picture.cell(index));
    }
}

} // namespace

Editor::Editor(ToolSet tool_objects)
    : document(Image(L::picture_columns, L::picture_rows)),
      view(L::picture_columns, L::picture_rows), tools(std::move(tool_objects)) {}

// Keeps the low eight bits of colour, so 256 paints 0. A cell that already has the value returns
// early and opens no change, so painting over the same colour makes no step by itself. The step is
// not made here: finish_pass takes in the open change once a pass goes by without painting.
void paint_cell(Editor& editor, Cell cell, int colour) {
    std::uint8_t& pixel = editor.document.picture.at(cell);
    const auto value = static_cast<std::uint8_t>(colour & 0xFF);
    if (pixel == value) {
        return;
    }
    pixel = value;
    editor.view.show_cell(editor.document.picture, cell);
    editor.document.history.note_change();
}

void replace_picture(Editor& editor, const Image& picture) {
    if (repaint_with(editor, picture) > 0) {
        editor.document.history.note_change();
    }
}

void show_layers(Editor& editor) {
    editor.view.flush(editor.document.picture);
}

// Order matters here. The kind and the view's new size must be in place before set_colours, which
// reads both to find the areas that show the picture's own colours. The history starts last, from
// the finished picture and colours, so the steps of the previous picture do not carry over.
void take_picture(Editor& editor, Image picture, PictureColours colours, PictureKind kind) {
    Document& document = editor.document;
    document.picture = std::move(picture);
    document.kind = kind;
    editor.view.show_picture_of(document.picture.width(), document.picture.height());
    // The views dropped their footprint: it is shown afresh at the next pass.
    editor.guides.reset();
    set_colours(editor, std::move(colours));
    editor.view.flush(document.picture);
    editor.view.take_moved();
    start_history(editor);
}

// The editor's two colours are brought within the new palette before the palette is put on the
// screen.
void set_colours(Editor& editor, PictureColours colours) {
    editor.document.colours = std::move(colours);
    keep_colours_in_palette(editor);
    show_picture_colours(editor);
}

namespace {

// Where the screen shows the picture's own colours.
std::array<Rect, 5> own_colour_areas(const Editor& editor) {
    return {editor.view.zoom_area(), editor.view.picture_area(), L::palette_strip,
            L::foreground_swatch, L::background_swatch};
}

} // namespace

void show_picture_colours(const Editor& editor) {
    const Document& document = editor.document;
    // For a picture in the VGA colours this goes out as constructed, with no colours or areas
    // filled in. For a picture with its own palette, the copy needs the colours to fit into
    // shown.colours.
    PicturePalette shown;
    if (document.own_palette()) {
        const std::vector<Rgb>& colours = document.colours.colours;
        std::copy(colours.begin(), colours.end(), shown.colours.begin());
        const auto areas = own_colour_areas(editor);
        std::copy(areas.begin(), areas.end(), shown.areas.begin());
        shown.area_count = static_cast<int>(areas.size());
    }
    show_picture_palette(shown);
}

// Turns a screen pixel into an index of the picture's palette. With its own palette, an index read
// inside one of the picture's areas already is one. Elsewhere the index stands for a VGA colour,
// so the nearest colour of the picture is looked up by its RGB value.
int colour_at_screen(const Editor& editor, int x, int y) {
    const int index = read_point(x, y);
    if (!editor.document.own_palette()) {
        return index;
    }
    for (const Rect& area : own_colour_areas(editor)) {
        if (area.holds(x, y)) {
            return index;
        }
    }
    return nearest_colour(editor.document.colours, vga_palette()[static_cast<std::size_t>(index)]);
}

// Sets the state; the swatches are drawn from here only if a default lies beyond the palette and
// has to be lowered.
void reset_colours(Editor& editor) {
    editor.state.foreground = static_cast<std::int16_t>(L::default_foreground);
    editor.state.background = static_cast<std::int16_t>(L::default_background);
    keep_colours_in_palette(editor);
}

int offered_colours(const Editor& editor) {
    return std::min(editor.document.colours.count(), L::palette_colours);
}

// Forgets the stroke under way and returns to frame 0, because the new history begins with this
// single picture.
void start_history(Editor& editor) {
    editor.stroke = StrokeState{};
    editor.document.frame = 0;
    editor.document.history.start(editor.document.picture, editor.document.colours);
}

// The scope of this object is one step. Work still open from before is closed first, so it stays a
// separate step.
UndoStep::UndoStep(Editor& editor) : editor_(editor) {
    close_open_change(editor_);
    editor_.document.history.begin_step(editor_.document.frame);
}

// If an exception is leaving the scope, the half-made picture is not taken in as a step. The
// history's step is ended either way, to match begin_step in the constructor.
UndoStep::~UndoStep() {
    if (std::uncaught_exceptions() == exceptions_) {
        take_in_picture(editor_);
    }
    editor_.document.history.end_step(editor_.document.frame);
}

// Marks the pass as painting, which keeps the change open in finish_pass, and the press as used,
// so take_press refuses it until the buttons are let go.
void stroke_paints(Editor& editor) {
    editor.stroke.painted_this_pass = true;
    editor.stroke.press_used = true;
}

// Closes a stroke in the first pass that paints nothing. If passes 1 and 2 paint and pass 3 does
// not, the change stays open through 2 and becomes one step in 3. The painting flag moves into
// goes_on before it is cleared, so the next pass can tell that a stroke continues.
void finish_pass(Editor& editor) {
    if (editor.document.history.change_open() && !editor.stroke.painted_this_pass) {
        take_in_picture(editor);
    }
    editor.stroke.goes_on = editor.stroke.painted_this_pass;
    editor.stroke.painted_this_pass = false;
    if (editor.state.buttons == 0) {
        editor.stroke.press_used = false;
    }
}

// Lets one press cause one action: the first call succeeds, and later ones fail until finish_pass
// sees no button down.
bool take_press(Editor& editor) {
    if (editor.stroke.press_used) {
        return false;
    }
    editor.stroke.press_used = true;
    return true;
}

// The open change is closed first, so undo takes back the stroke just painted and not the step
// before it.
void undo_change(Editor& editor) {
    const CursorHidden hidden;
    close_open_change(editor);
    if (editor.document.history.undo()) {
        follow_history(editor);
    }
}

void redo_change(Editor& editor) {
    const CursorHidden hidden;
    close_open_change(editor);
    if (editor.document.history.redo()) {
        follow_history(editor);
    }
}

void show_frame(Editor& editor, int k) {
    const CursorHidden hidden;
    close_open_change(editor);
    display_frame(editor, k);
}

void add_frame(Editor& editor, NewFrame content) {
    Document& document = editor.document;
    if (document.frame_count() >= kMaxFrameCount) {
        return;
    }
    const CursorHidden hidden;
    close_open_change(editor);
    const Image& shown = document.picture;
    // The new frame goes right after the one shown and becomes the frame shown.
    const int k = document.frame + 1;
    if (content == NewFrame::Copy) {
        document.history.add_frame(k, shown);
    } else {
        document.history.add_frame(
            k, Image(shown.width(), shown.height(),
                     static_cast<std::uint8_t>(editor.state.background & 0xFF)));
    }
    display_frame(editor, k);
}

void remove_frame(Editor& editor) {
    Document& document = editor.document;
    if (document.frame_count() == 1) {
        return;
    }
    const CursorHidden hidden;
    close_open_change(editor);
    document.history.remove_frame(document.frame);
    // After the removal, the same number means the frame that followed. If the last one went, the
    // number is lowered: removing frame 2 of 3 leaves two frames, and min(2, 1) shows frame 1.
    display_frame(editor, std::min(document.frame, document.frame_count() - 1));
}

// A move by no places or past either end is ignored before anything is closed, so it leaves an
// open change open.
void move_frame(Editor& editor, int places) {
    Document& document = editor.document;
    const int to = document.frame + places;
    if (places == 0 || to < 0 || to >= document.frame_count()) {
        return;
    }
    const CursorHidden hidden;
    close_open_change(editor);
    document.history.move_frame(document.frame, to);
    display_frame(editor, to);
}

void keep_frame_shown_alone(Editor& editor) {
    Document& document = editor.document;
    // Goes from the last frame down, so a removal never shifts the frames still to be visited.
    // document.frame must keep its old value until the loop ends, since it marks the frame to
    // spare.
    for (int k = document.frame_count() - 1; k >= 0; --k) {
        if (k != document.frame) {
            document.history.remove_frame(k);
        }
    }
    document.frame = 0;
}

void append_frames(Editor& editor, std::span<const Image> frames) {
    Document& document = editor.document;
    for (const Image& frame : frames) {
        // The count is read again for each frame, so every one lands at the end and their order is
        // kept.
        document.history.add_frame(document.frame_count(), frame);
    }
}

// Shows nothing while a load is replacing the frames. A missing neighbour is passed as null: on
// frame 0 there is none before, and on the last frame none after. With neither, an empty skin
// replaces the one shown earlier.
void show_onion(const Editor& editor) {
    const Document& document = editor.document;
    const int k = document.frame;
    const bool shown = editor.onion != OnionMode::Off && !document.replacing;
    const bool before = shown && k > 0;
    const bool after =
        shown && editor.onion == OnionMode::BeforeAndAfter && k + 1 < document.frame_count();
    show_onion_skin(before || after
                        ? editor.view.onion_skin(before ? &document.history.frame(k - 1) : nullptr,
                                                 after ? &document.history.frame(k + 1) : nullptr)
                        : OnionSkin{});
}

// The drag is cancelled and the old tool left while state.tool still names the old tool. Choosing
// the current tool again cancels its drag but does not leave it.
void choose_tool(Editor& editor, Tool tool) {
    cancel_drag(editor);
    if (tool != editor.state.tool) {
        editor.tool(editor.state.tool).leave(editor);
    }
    editor.state.tool = tool;
    mouse_set_cursor(editor.tool(tool).cursor());
}

const CursorShape& tool_cursor(const Editor& editor) {
    return editor.tool(editor.state.tool).cursor();
}

void zoom_box_press(Editor& editor, int button) {
    if (editor.drag.open || editor.drag.press_spent) {
        return;
    }
    const Tool tool = editor.state.tool;
    // The zoom box beyond a picture smaller than it shows no cell.
    const std::optional<Cell> under = pointer_cell(editor);
    if (!under) {
        return;
    }
    const Cell cell = *under;
    // The drag opens only if the tool accepts the press. Tool and button are stored, so later
    // moves and the release go to the tool that began the drag.
    if (editor.tool(tool).press(editor, cell, button)) {
        editor.drag.open = true;
        editor.drag.tool = tool;
        editor.drag.button = button;
    }
}

// Runs one pass of an open drag and tells whether it is still open. Esc cancels it, the same
// buttons carry it on, and any other button state releases it: a drag begun with button 1 ends at
// 0, and also at 3 when a second button joins.
bool follow_drag(Editor& editor) {
    DragState& drag = editor.drag;
    const EditorState& state = editor.state;
    if (state.buttons == 0) {
        drag.press_spent = false;
    }
    if (!drag.open) {
        return false;
    }
    if (state.key == dos_key::kEsc) {
        cancel_drag(editor);
        // A button still held after Esc must not start a new drag, so zoom_box_press refuses it
        // until all buttons are up.
        drag.press_spent = state.buttons != 0;
    } else if (state.buttons == drag.button) {
        ToolObject& tool = editor.tool(drag.tool);
        // The positions passed on the way come before the present one, so the tool follows the
        // pointer's path in order.
        for (const MouseStep& step : state.way) {
            tool.drag(editor, editor.view.cell_at(step.x, step.y));
        }
        tool.drag(editor, editor.view.cell_at(state.mouse_x, state.mouse_y));
    } else {
        // Closed before the tool is told, so that drag_open is already false while it releases.
        drag.open = false;
        editor.tool(drag.tool).release(editor);
    }
    return drag.open;
}

bool drag_open(const Editor& editor) {
    return editor.drag.open;
}

void cancel_drag(Editor& editor) {
    if (!editor.drag.open) {
        return;
    }
    // Closed before the tool's cancel runs, so a nested call to cancel_drag returns at once.
    editor.drag.open = false;
    editor.tool(editor.drag.tool).cancel(editor);
}

std::optional<Cell> pointer_cell(const Editor& editor) {
    return editor.view.cell_under(editor.state.mouse_x, editor.state.mouse_y);
}

bool zooms(const Editor& editor) {
    return editor.document.own_palette();
}

bool zoom_view(Editor& editor, bool in, int x, int y) {
    // The tests run left to right, so a picture that does not zoom never reaches zoom_step, and
    // the colours and onion skin are not touched unless the step succeeds.
    return zooms(editor) && editor.view.zoom_step(in, x, y) && shown_moved(editor);
}

// Scrolls by a quarter of what is shown but at least one cell: 20 columns shown give steps of 5,
// and 3 give 1. Only the signs of across and down count.
bool scroll_view(Editor& editor, int across, int down) {
    const ZoomView& view = editor.view;
    const int columns = std::max(1, view.shown_columns() / 4);
    const int rows = std::max(1, view.shown_rows() / 4);
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    return zooms(editor) && editor.view.scroll_by(sign(across) * columns, sign(down) * rows) &&
           shown_moved(editor);
}

// The pan stays open while the middle button alone is held. The pass that opens it records the
// pointer and the view's origin and scrolls nothing. Later passes measure from that start and not
// from the previous pass, so rounding to whole cells does not add up.
bool pan_view(Editor& editor) {
    PanState& pan = editor.pan;
    const EditorState& state = editor.state;
    constexpr int kMiddle = 4;
    if (state.buttons != kMiddle || !zooms(editor)) {
        pan.open = false;
        return false;
    }
    if (!pan.open) {
        // A drag that scrolls starts in the zoom box.
        if (L::zoom_cells.holds(state.mouse_x, state.mouse_y)) {
            pan = PanState{true, state.mouse_x, state.mouse_y, editor.view.origin()};
        }
        return false;
    }
    // The picture follows the pointer: dragged right, the zoom box shows
    // what lay left of it.
    const int size = editor.view.cell_size();
    // Rounds down for negative distances too, so that cells have equal width on both sides of the
    // start. With cells of 8 pixels, 7 gives 0, -1 gives -1, -8 gives -1 and -9 gives -2.
    const auto cells = [size](int pixels) {
        return pixels >= 0 ? pixels / size : -((size - 1 - pixels) / size);
    };
    // Subtracting makes the picture follow the pointer: from origin column 10, a drag of 16 pixels
    // to the right at 8 pixels a cell scrolls to column 8.
    const Cell to{pan.origin.c - cells(state.mouse_x - pan.x),
                  pan.origin.r - cells(state.mouse_y - pan.y)};
    return editor.view.scroll_to(to) && shown_moved(editor);
}

} // namespace pixmora
