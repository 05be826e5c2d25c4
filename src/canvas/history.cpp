// The undo history. Each change is kept as the exclusive-or of the pixels
// before and after it, so one record serves both ways: applied to the
// picture after the change it gives the picture before, and the other way
// round. The record is run-length coded: a stroke touches a few pixels, a
// fill gives one value over a whole area, and only a change of every pixel
// to unrelated colours needs a byte per pixel.
#include "canvas/history.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace pixmora {
namespace {

// A record is a row of runs, each a kind byte, its length in pixels (seven
// bits a byte, low bits first) and the bytes of the kind. The pixels after
// the last run are unchanged.
enum class Run : std::uint8_t {
    Unchanged, // no bytes follow
    Pixels,    // one byte per pixel
    Same,      // one byte, the same for every pixel of the run
};

// Shorter runs of unchanged or equal pixels stay inside a Pixels run: the
// run headers they would cost are no cheaper. So no record is longer than
// one Pixels run over the whole picture, 7503 bytes.
constexpr int kShortestUnchangedRun = 6;
constexpr int kShortestSameRun = 8;

// What keeping one record costs beyond its bytes.
constexpr std::size_t kStepOverheadBytes = sizeof(std::vector<std::uint8_t>) + 16;

using Record = std::vector<std::uint8_t>;

struct History {
    PicturePixels picture{};
    std::deque<Record> steps;
    std::size_t done = 0; // steps before this one can be undone
    std::size_t bytes = 0;
    std::uint64_t serial = 0;
    bool change_open = false;
    Record scratch;
};
History history;

std::size_t cost(const Record& record) {
    return record.size() + kStepOverheadBytes;
}

int run_length(const PicturePixels& pixels, int from) {
    int end = from + 1;
    while (end < kPicturePixels &&
           pixels[static_cast<std::size_t>(end)] == pixels[static_cast<std::size_t>(from)]) {
        ++end;
    }
    return end - from;
}

void put_run(Record& out, Run kind, int length) {
    out.push_back(static_cast<std::uint8_t>(kind));
    auto rest = static_cast<unsigned>(length);
    while (rest >= 0x80U) {
        out.push_back(static_cast<std::uint8_t>((rest & 0x7FU) | 0x80U));
        rest >>= 7U;
    }
    out.push_back(static_cast<std::uint8_t>(rest));
}

void encode(const PicturePixels& before, const PicturePixels& after, Record& out) {
    PicturePixels delta{};
    for (std::size_t i = 0; i < delta.size(); ++i) {
        delta[i] = static_cast<std::uint8_t>(before[i] ^ after[i]);
    }
    out.clear();
    int literal_from = 0;
    int literal_length = 0;
    const auto flush_literal = [&] {
        if (literal_length > 0) {
            put_run(out, Run::Pixels, literal_length);
            out.insert(out.end(), delta.begin() + literal_from,
                       delta.begin() + literal_from + literal_length);
            literal_length = 0;
        }
    };
    int i = 0;
    while (i < kPicturePixels) {
        const int length = run_length(delta, i);
        const std::uint8_t value = delta[static_cast<std::size_t>(i)];
        if (value == 0 && i + length == kPicturePixels) {
            break;
        }
        if (value == 0 && length >= kShortestUnchangedRun) {
            flush_literal();
            put_run(out, Run::Unchanged, length);
            i += length;
        } else if (value != 0 && length >= kShortestSameRun) {
            flush_literal();
            put_run(out, Run::Same, length);
            out.push_back(value);
            i += length;
        } else {
            if (literal_length == 0) {
                literal_from = i;
            }
            literal_length += 1;
            i += 1;
        }
    }
    flush_literal();
}

int get_length(const Record& record, std::size_t& at) {
    unsigned length = 0;
    unsigned shift = 0;
    for (;;) {
        const std::uint8_t byte = record[at++];
        length |= static_cast<unsigned>(byte & 0x7FU) << shift;
        if ((byte & 0x80U) == 0) {
            return static_cast<int>(length);
        }
        shift += 7;
    }
}

// Turns the picture into the one on the other side of the record.
void apply_record(const Record& record, PixelPainter paint) {
    const auto change = [&](int pixel, std::uint8_t delta) {
        if (delta == 0) {
            return;
        }
        std::uint8_t& colour = history.picture[static_cast<std::size_t>(pixel)];
        colour = static_cast<std::uint8_t>(colour ^ delta);
        paint(pixel / kPictureRows, pixel % kPictureRows, colour);
    };
    int pixel = 0;
    std::size_t at = 0;
    while (at < record.size()) {
        const auto kind = static_cast<Run>(record[at++]);
        const int length = get_length(record, at);
        if (kind == Run::Pixels) {
            for (int k = 0; k < length; ++k) {
                change(pixel + k, record[at++]);
            }
        } else if (kind == Run::Same) {
            const std::uint8_t delta = record[at++];
            for (int k = 0; k < length; ++k) {
                change(pixel + k, delta);
            }
        }
        pixel += length;
    }
    // The painter has brought the picture in memory to this one.
    history.change_open = false;
    ++history.serial;
}

void drop_redo_steps() {
    while (history.steps.size() > history.done) {
        history.bytes -= cost(history.steps.back());
        history.steps.pop_back();
    }
}

void drop_oldest_beyond_limits() {
    while (history.steps.size() > kHistoryMaxSteps || history.bytes > kHistoryBudgetBytes) {
        history.bytes -= cost(history.steps.front());
        history.steps.pop_front();
        --history.done;
    }
}

} // namespace

void history_start(const PicturePixels& picture) {
    history.steps.clear();
    history.done = 0;
    history.bytes = 0;
    history.picture = picture;
    history.change_open = false;
    ++history.serial;
}

bool history_commit(const PicturePixels& picture) {
    history.change_open = false;
    if (picture == history.picture) {
        return false;
    }
    encode(history.picture, picture, history.scratch);
    drop_redo_steps();
    history.steps.emplace_back(history.scratch.begin(), history.scratch.end());
    history.bytes += cost(history.steps.back());
    ++history.done;
    history.picture = picture;
    ++history.serial;
    drop_oldest_beyond_limits();
    return true;
}

bool history_undo(PixelPainter paint) {
    if (history.done == 0) {
        return false;
    }
    --history.done;
    apply_record(history.steps[history.done], paint);
    return true;
}

bool history_redo(PixelPainter paint) {
    if (history.done == history.steps.size()) {
        return false;
    }
    apply_record(history.steps[history.done], paint);
    ++history.done;
    return true;
}

void history_note_change() {
    history.change_open = true;
}

bool history_change_open() {
    return history.change_open;
}

const PicturePixels& history_picture() {
    return history.picture;
}

std::uint64_t history_serial() {
    return history.serial;
}

std::size_t history_undo_steps() {
    return history.done;
}

std::size_t history_redo_steps() {
    return history.steps.size() - history.done;
}

std::size_t history_bytes() {
    return history.bytes;
}

} // namespace pixmora
