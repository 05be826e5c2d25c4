// A document: the picture being edited, its history, its selection and
// floating piece, and the file it was last saved or loaded as. Knows
// nothing of the screen; the editor (canvas/editor.h) shows it.
#pragma once

#include "canvas/history.h"
#include "canvas/image.h"

#include <cstdint>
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

struct Document {
    explicit Document(Image blank) : picture(std::move(blank)), history(picture) {}

    // The picture in memory, the one copy every part reads; it changes
    // through the editor's change functions only.
    Image picture;
    History history;
    Selection selection;
    // The name the picture was last saved or loaded under, and whether the
    // picture is still that file's (a new picture is none).
    std::string file_name;
    bool file_open = false;
    // While a load replaces the picture value by value, the picture as it
    // was before is the one worth keeping.
    bool replacing = false;
    // Counts the changes of the file name and of the saved picture.
    std::uint64_t naming = 0;

    // The picture a file holds: as it stands, or as it was before a load
    // that is under way.
    const Image& picture_to_keep() const { return replacing ? history.picture() : picture; }
    // The picture differs from what its file holds.
    bool changed_since_saved() const { return file_open && !history.at_saved(); }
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

// While it lives, a load replaces the picture: the picture before it is
// the one to keep should the program end meanwhile.
class ReplacingPicture {
  public:
    explicit ReplacingPicture(Document& document) : document_(document) {
        document_.replacing = true;
    }
    ~ReplacingPicture() { document_.replacing = false; }
    ReplacingPicture(const ReplacingPicture&) = delete;
    ReplacingPicture& operator=(const ReplacingPicture&) = delete;

  private:
    Document& document_;
};

} // namespace pixmora
