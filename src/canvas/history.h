// A picture's undo history: the picture as of the last change, and each
// change as the pixels it altered, so that a change can be taken back and
// made again. It also knows whether the picture is the one a save or a
// load left, without a copy of that picture. Knows nothing of the screen;
// after an undo or a redo it tells which pixels it altered.
#pragma once

#include "canvas/image.h"

#include <cstddef>
#include <cstdint>
#include <deque>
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

    // Forgets every change; the picture now stands as given, and no saved
    // picture is known.
    explicit History(const Image& picture) { start(picture); }
    void start(const Image& picture);

    // The picture has become this one: one change, unless no pixel differs
    // (then nothing). Drops the changes an undo had left to redo.
    bool commit(const Image& picture);
    // Takes the last change back, or makes the last undone one again;
    // false when there is none. changed() then names the pixels altered.
    bool undo();
    bool redo();
    std::span<const std::size_t> changed() const { return changed_; }

    // The picture in memory has changed since the last commit (told by its
    // one change function); whether it has, until the next commit or start.
    void note_change() { change_open_ = true; }
    bool change_open() const { return change_open_; }

    // The picture as the last change (or undo, redo) left it.
    const Image& picture() const { return picture_; }
    // Counts every change of picture(); equal counts, equal pictures.
    std::uint64_t serial() const { return serial_; }

    std::size_t undo_steps() const { return done_; }
    std::size_t redo_steps() const { return steps_.size() - done_; }
    // The memory the kept changes take.
    std::size_t bytes() const { return bytes_; }

    // A file now holds this picture (a save, which may include a change
    // not yet committed, or a load): from now on at_saved() tells whether
    // picture() is that picture, also after undo and redo and after the
    // steps in between are dropped.
    void mark_saved(const Image& saved);
    bool at_saved() const;
    // Whether the picture is the saved one; false when none is known.
    bool saved_is(const Image& picture) const;

  private:
    void apply(const Record& record);
    void drop_redo_steps();
    void drop_oldest_beyond_limits();
    // The pixels where picture() differs from the saved picture, exclusive-or
    // coded, into scratch_.
    void saved_difference_into_scratch() const;

    Image picture_;
    std::deque<Record> steps_;
    std::size_t done_ = 0; // steps before this one can be undone
    std::size_t bytes_ = 0;
    std::uint64_t serial_ = 0;
    bool change_open_ = false;
    std::vector<std::size_t> changed_;
    // The saved picture, as the picture after the first saved_anchor_
    // steps with the pixels of saved_difference_ exclusive-ored in.
    bool saved_known_ = false;
    std::size_t saved_anchor_ = 0;
    Record saved_difference_;
    Record record_;
    mutable std::vector<std::uint8_t> scratch_;
};

} // namespace pixmora
