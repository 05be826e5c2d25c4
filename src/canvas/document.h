// A document: the frames of the picture being edited, one of them shown
// and edited at a time, the colours their indices stand for, their
// history, the selection and floating piece, how long a frame lasts when
// they are played, and the file they were last saved or loaded as. Knows
// nothing of the screen; the editor
// (canvas/editor.h) shows it.
#pragma once

#include "canvas/history.h"
#include "canvas/image.h"
#include "canvas/picture_colours.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pixmora {

// A piece of a picture floating over it, not in it until placed; its
// top-left cell may stand outside the picture.
struct FloatingPiece {
    Image pixels;
    Cell at;
    CellRect rect() const {
        return {at.c, at.r, at.c + pixels.width() - 1, at.r + pixels.height() - 1};
    }
    bool operator==(const FloatingPiece&) const = default;
};

// A rectangle of cells marked in the picture, and a floating piece.
struct Selection {
    bool marked = false;
    CellRect rect;
    bool floating = false;
    FloatingPiece piece;
    // What placing the piece writes besides it, as the editor shows it:
    // its mirror images, placed before it, and the colour the piece and its
    // images leave out (-1 for none).
    std::vector<FloatingPiece> images;
    int clear_colour = -1;
    // The top-left cell of the last selection, where a paste goes.
    Cell last_corner;

    // Paints the floating piece, its images first, into the picture: the
    // one way a piece is placed, by the editor and by whatever writes the
    // picture as the views show it.
    void place_onto(Image& picture) const {
        for (const FloatingPiece& image : images) {
            put_piece(picture, image.pixels, image.at, clear_colour);
        }
        put_piece(picture, piece.pixels, piece.at, clear_colour);
    }
};

// What kind of picture a document holds: a picture file's (100x75 in the
// VGA colours) or a PNG picture's (any size from 1x1 to 256x256, in a
// palette of its own).
enum class PictureKind { PictureFile, Png };

// A document holds at most this many frames: a file's frames after them
// are not read, and no frame is added beyond them.
constexpr int kMaxFrameCount = 1000;

// How long each frame is shown when the frames are played, and the steps
// it is set in.
constexpr int kDefaultFrameDuration_ms = 100;
constexpr int kShortestFrameDuration_ms = 20;
constexpr int kLongestFrameDuration_ms = 1000;
constexpr int kFrameDurationStep_ms = 10;

struct Document {
    explicit Document(Image blank)
        : picture(std::move(blank)), colours(vga_colours()), history(picture) {}

    // The frame shown, the one copy of it every part reads; it changes
    // through the editor's change functions only. The other frames are
    // the history's. Its colours likewise: every index of every frame
    // stands for one of them.
    Image picture;
    PictureColours colours;
    PictureKind kind = PictureKind::PictureFile;
    History history;
    // Which frame the picture is, from 0.
    int frame = 0;
    int frame_duration_ms = kDefaultFrameDuration_ms;
    Selection selection;
    // The name the frames were last saved or loaded under, and whether
    // they are still that file's (a new picture is none).
    std::string file_name;
    bool file_open = false;
    // While a load replaces the frames, the frames as they were before are
    // the ones worth keeping: the history's, or for a PNG picture a copy.
    bool replacing = false;
    struct Replaced {
        Image picture;
        PictureColours colours;
        PictureKind kind = PictureKind::PictureFile;
    };
    std::optional<Replaced> replaced;
    // Counts the changes of the file name and of the saved frames.
    std::uint64_t naming = 0;

    int frame_count() const { return history.frame_count(); }
    // Frame k as it stands: the one shown with its changes not yet a step.
    const Image& frame_picture(int k) const { return k == frame ? picture : history.frame(k); }
    // Frame k of those a file holds, with their colours and kind: as they
    // stand, or as they were before a load that is under way.
    const Image& frame_to_keep(int k) const {
        return replaced ? replaced->picture : replacing ? history.frame(k) : frame_picture(k);
    }
    const PictureColours& colours_to_keep() const { return replaced ? replaced->colours : colours; }
    PictureKind kind_to_keep() const { return replaced ? replaced->kind : kind; }
    // The frames differ from what their file holds.
    bool changed_since_saved() const { return file_open && !history.at_saved(); }
    // The picture has a palette of its own, which may change.
    bool own_palette() const { return kind == PictureKind::Png; }
};

// The frame shown as the views show it without the selection's frame,
// which is what a file written now holds of it: the frame to keep with a
// floating piece placed on it. Into an image of the picture's size, so
// that it takes no memory.
void picture_as_shown(const Document& document, Image& into);
// The frames, the one shown as given, hold work that no file holds: they
// differ from the frames of the file they were last saved or loaded as,
// or, with no file open, one of them is not blank.
bool holds_unsaved_work(const Document& document, const Image& as_shown);

// The frames were saved under that name, or loaded from it: they are that
// file's now.
void saved_as(Document& document, const std::string& name);
// A new picture: no file is open.
void renewed(Document& document);
// A new picture that is to be saved under the name: that file's, not
// saved yet.
void named_new(Document& document, const std::string& name);

// While it lives, a load replaces the frames: the frames before it are the
// ones to keep should the program end meanwhile.
class ReplacingPicture {
  public:
    explicit ReplacingPicture(Document& document) : document_(document) {
        document_.replaced = Document::Replaced{document.picture, document.colours, document.kind};
    }
    ~ReplacingPicture() { document_.replaced.reset(); }
    ReplacingPicture(const ReplacingPicture&) = delete;
    ReplacingPicture& operator=(const ReplacingPicture&) = delete;

  private:
    Document& document_;
};

} // namespace pixmora
