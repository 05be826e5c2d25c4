// A document: the picture being edited, the colours its indices stand
// for, its history, its selection and floating piece, and the file it was
// last saved or loaded as. Knows nothing of the screen; the editor
// (canvas/editor.h) shows it.
#pragma once

#include "canvas/history.h"
#include "canvas/image.h"
#include "canvas/picture_colours.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pixmora {

// A piece of a picture floating over it, not in it until placed; its
// top-left cell may stand outside the picture.
struct FloatingPiece {
    Image pixels;
    Cell at;
    CellRect rect() const {
        return {at.c, at.r, at.c + pixels.width() - 1, at.r + pixels.height() - 1};
    }
    // Paints the piece into the picture at its place: the one way a piece
    // is placed, by the editor and by whatever writes the picture as the
    // views show it.
    void place_onto(Image& picture) const { put_piece(picture, pixels, at); }
    bool operator==(const FloatingPiece&) const = default;
};

// A rectangle of cells marked in the picture, and a floating piece.
struct Selection {
    bool marked = false;
    CellRect rect;
    bool floating = false;
    FloatingPiece piece;
    // The top-left cell of the last selection, where a paste goes.
    Cell last_corner;
};

// What kind of picture a document holds: a picture file's (100x75 in the
// VGA colours) or a PNG picture's (any size from 1x1 to 256x256, in a
// palette of its own).
enum class PictureKind { PictureFile, Png };

struct Document {
    explicit Document(Image blank)
        : picture(std::move(blank)), colours(vga_colours()), history(picture) {}

    // The picture in memory, the one copy every part reads; it changes
    // through the editor's change functions only. Its colours likewise:
    // every index of the picture stands for one of them.
    Image picture;
    PictureColours colours;
    PictureKind kind = PictureKind::PictureFile;
    History history;
    Selection selection;
    // The name the picture was last saved or loaded under, and whether the
    // picture is still that file's (a new picture is none).
    std::string file_name;
    bool file_open = false;
    // While a load replaces the picture value by value, the picture as it
    // was before is the one worth keeping.
    struct Replaced {
        Image picture;
        PictureColours colours;
        PictureKind kind = PictureKind::PictureFile;
    };
    std::optional<Replaced> replaced;
    // Counts the changes of the file name and of the saved picture.
    std::uint64_t naming = 0;

    // The picture a file holds, with its colours and kind: as it stands, or
    // as it was before a load that is under way.
    struct Kept {
        const Image& picture;
        const PictureColours& colours;
        PictureKind kind;
    };
    Kept picture_to_keep() const {
        if (replaced) {
            return {replaced->picture, replaced->colours, replaced->kind};
        }
        return {picture, colours, kind};
    }
    // The picture differs from what its file holds.
    bool changed_since_saved() const { return file_open && !history.at_saved(); }
    // The picture has a palette of its own, which may change.
    bool own_palette() const { return kind == PictureKind::Png; }
};

// The picture as the views show it without the frame, which is what a
// file written now holds: the picture to keep with a floating piece placed
// on it. Into an image of the picture's size, so that it takes no memory.
void picture_as_shown(const Document& document, Image& into);
// The picture as shown holds work that no file holds: it differs from the
// picture of the file it was last saved or loaded as, or, with no file
// open, it is not blank.
bool holds_unsaved_work(const Document& document, const Image& as_shown);

// The picture was saved under that name, or loaded from it: it is that
// file's now.
void saved_as(Document& document, const std::string& name);
// A new picture: no file is open.
void renewed(Document& document);
// A new picture that is to be saved under the name: that file's, not
// saved yet.
void named_new(Document& document, const std::string& name);

// While it lives, a load replaces the picture: the picture before it is
// the one to keep should the program end meanwhile.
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
