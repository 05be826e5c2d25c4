// The undo history of a picture's frames and their colours: the frames
// and colours as of the last change, and each change as the pixels it
// altered, the frame it added, removed or moved, or the colours before and
// after it, so that a change can be taken back and made again. It also
// knows whether the frames and colours are the ones a save or a load left,
// from a run-length coded copy of them. Knows nothing of the screen; after
// an undo or a redo it tells which frame to show, which of its pixels it
// altered and whether the colours changed.
#pragma once

#include "canvas/image.h"
#include "canvas/picture_colours.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace pixmora {

// The history keeps at most this many changes, in at most this many bytes,
// dropping the oldest first. A change of every pixel of the editor's
// picture fits the budget a thousand times over.
constexpr std::size_t kHistoryMaxSteps = 1000;
constexpr std::size_t kHistoryBudgetBytes = 8 * 1024 * 1024;

class History {
  public:
    // A change kept as run-length coded bytes (history.cpp).
    using Record = std::vector<std::uint8_t>;

    // Forgets every change; the frames now stand as given (one at least,
    // all of one size), with the VGA colours at first and later the colours
    // given (or, without them given, those they had), and no saved frames
    // are known.
    explicit History(const Image& picture) { start(picture, vga_colours()); }
    void start(const Image& picture);
    void start(const Image& picture, const PictureColours& colours);
    void start(std::vector<Image> frames);
    void start(std::vector<Image> frames, const PictureColours& colours);

    int frame_count() const { return static_cast<int>(frames_.size()); }
    // Frame k (from 0) as the last change, undo or redo left it, and the
    // colours.
    const Image& frame(int k) const { return frames_[static_cast<std::size_t>(k)]; }
    const PictureColours& colours() const { return colours_; }

    // --- Changes -------------------------------------------------------------
    // Each is one step, made in the frame it changes, unless a step is open.
    // Drops the changes an undo had left to redo.
    //
    // Frame k has become this picture (of its size), and the colours these
    // (without them, those they were): a change, unless nothing differs
    // (then nothing).
    bool commit(const Image& picture, int k = 0);
    bool commit(const Image& picture, int k, const PictureColours& colours);
    // A frame holding the picture goes in at place k, or the frame at k
    // goes (never the last one), or moves to place to: undone, the frame
    // the step began in is shown; redone, the frame it led to (for an added
    // frame, the frame before it, then itself; for a moved one, its old
    // place, then its new one; for a removed one, itself, then the one
    // that took its place, or the new last).
    void add_frame(int k, const Image& picture);
    void remove_frame(int k);
    void move_frame(int from, int to);
    // The changes until end_step are one step, begun in frame `from` and
    // leading to frame `to`: where undo and redo go. Steps opened inside an
    // open step belong to it.
    void begin_step(int from);
    void end_step(int to);

    // Takes the last step back, or makes the last undone one again; false
    // when there is none.
    bool undo();
    bool redo();
    // After an undo or a redo: the frame to show, and whether only pixels
    // of that frame changed (changed() then names them) or frames were
    // added, removed, moved or painted beside it.
    int frame_to_show() const { return frame_to_show_; }
    bool only_pixels_changed() const { return only_pixels_; }
    std::span<const std::size_t> changed() const { return changed_; }
    bool colours_changed() const { return colours_changed_; }

    // The frame being painted has changed since the last commit (told by
    // the picture's one change function); whether it has, until the next
    // commit or start.
    void note_change() { change_open_ = true; }
    bool change_open() const { return change_open_; }

    // Counts every change of the frames and colours; equal counts, equal
    // frames and colours.
    std::uint64_t serial() const { return serial_; }

    std::size_t undo_steps() const { return done_; }
    std::size_t redo_steps() const { return steps_.size() - done_; }
    // The memory the kept changes take.
    std::size_t bytes() const { return bytes_; }

    // A file now holds these frames with frame k as the picture given, in
    // these colours or those the history has (a save, which may include a
    // change of it not yet committed, or a load): from now on at_saved()
    // tells whether the frames and colours are those, also after undo and
    // redo and after the steps in between are dropped.
    void mark_saved(const Image& picture, int k = 0) { mark_saved(picture, k, colours_); }
    void mark_saved(const Image& picture, int k, const PictureColours& colours);
    bool at_saved() const;
    // Whether the frames, with frame k as the picture given, in those
    // colours, are the saved ones; false when none are known.
    bool saved_is(const Image& picture, int k, const PictureColours& colours) const;

  private:
    enum class Kind : std::uint8_t { Paint, Add, Remove, Move, Colours };
    // One change of a step: for Paint the exclusive-or of frame k before
    // and after; for Add and Remove the pixels of the frame at k; for Move
    // from k to place `to`; for Colours the colours before and after.
    struct Edit {
        Kind kind = Kind::Paint;
        int k = 0;
        int to = 0;
        Record record;
        // Shared, and only for a change of colours, so that every other
        // edit stays small.
        std::shared_ptr<const std::array<PictureColours, 2>> colours;
    };
    struct Step {
        std::vector<Edit> edits;
        int from = 0;
        int to = 0;
    };

    // Puts an edit into the open step, or makes it a step of its own
    // between those frames.
    void take(Edit edit, int from, int to);
    void push(Step step);
    // The edit's change made (forward) or taken back, on frames_ and
    // colours_.
    void apply(const Edit& edit, bool forward);
    void applied(const Step& step, bool forward);
    void drop_redo_steps();
    void drop_oldest_beyond_limits();

    std::vector<Image> frames_;
    PictureColours colours_;
    std::deque<Step> steps_;
    std::size_t done_ = 0; // steps before this one can be undone
    std::size_t bytes_ = 0;
    std::uint64_t serial_ = 0;
    bool change_open_ = false;
    int open_depth_ = 0;
    Step open_;
    int frame_to_show_ = 0;
    bool only_pixels_ = true;
    std::vector<std::size_t> changed_;
    bool colours_changed_ = false;
    // The saved frames, each run-length coded as the exclusive-or with a
    // blank frame, their colours, and whether at_saved() was true at this
    // serial.
    PictureColours saved_colours_;
    bool saved_known_ = false;
    std::vector<Record> saved_;
    mutable std::uint64_t saved_checked_serial_ = 0;
    mutable bool saved_checked_ = false;
    mutable bool saved_result_ = false;
    std::vector<std::uint8_t> scratch_;
};

} // namespace pixmora
