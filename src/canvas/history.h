// The picture's undo history: the picture as of the last change, and each
// change as the pixels it altered, so that a change can be taken back and
// made again. Knows nothing of the screen; the cells it alters are handed
// to a painter.
#pragma once

#include "canvas/picture_size.h"

#include <cstddef>
#include <cstdint>

namespace pixmora {

// The history keeps at most this many changes, in at most this many bytes,
// dropping the oldest first. A change of every pixel fits the budget a
// thousand times over.
constexpr std::size_t kHistoryMaxSteps = 1000;
constexpr std::size_t kHistoryBudgetBytes = 8 * 1024 * 1024;

// Paints pixel (c, r) in a colour; called once for each pixel that differs.
using PixelPainter = void (*)(int c, int r, int colour);

// Forgets every change; the picture now stands as given.
void history_start(const PicturePixels& picture);
// The picture has become this one: one change, unless no pixel differs
// (then nothing). Drops the changes an undo had left to redo.
bool history_commit(const PicturePixels& picture);
// Takes the last change back, or makes the last undone one again, painting
// every pixel that it alters; false when there is none.
bool history_undo(PixelPainter paint);
bool history_redo(PixelPainter paint);

// The picture in memory has changed since the last commit (told by its
// one change function); whether it has, until the next commit or start.
void history_note_change();
bool history_change_open();

// The picture as the last change (or undo, redo) left it.
const PicturePixels& history_picture();
// Counts every change of history_picture(); equal counts, equal pictures.
std::uint64_t history_serial();

std::size_t history_undo_steps();
std::size_t history_redo_steps();
// The memory the kept changes take.
std::size_t history_bytes();

} // namespace pixmora
