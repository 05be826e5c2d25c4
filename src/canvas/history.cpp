// The undo history. Each change is kept as the exclusive-or of the pixels
// before and after it, so one record serves both ways: applied to the
// picture after the change it gives the picture before, and the other way
// round. The record is run-length coded: a stroke touches a few pixels, a
// fill gives one value over a whole area, and only a change of every pixel
// to unrelated colours needs a byte per pixel. The saved picture is kept
// the same way, as a record against one of the pictures in the history.
#include "canvas/history.h"

#include <algorithm>

namespace pixmora {
namespace {

using Record = History::Record;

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
// one Pixels run over the whole picture and its header.
constexpr std::size_t kShortestUnchangedRun = 6;
constexpr std::size_t kShortestSameRun = 8;

// What keeping one record costs beyond its bytes.
constexpr std::size_t kStepOverheadBytes = sizeof(Record) + 16;

std::size_t cost(const Record& record) {
    return record.size() + kStepOverheadBytes;
}

std::size_t run_length(std::span<const std::uint8_t> pixels, std::size_t from) {
    std::size_t end = from + 1;
    while (end < pixels.size() && pixels[end] == pixels[from]) {
        ++end;
    }
    return end - from;
}

void put_run(Record& out, Run kind, std::size_t length) {
    out.push_back(static_cast<std::uint8_t>(kind));
    auto rest = length;
    while (rest >= 0x80U) {
        out.push_back(static_cast<std::uint8_t>((rest & 0x7FU) | 0x80U));
        rest >>= 7U;
    }
    out.push_back(static_cast<std::uint8_t>(rest));
}

// The record of an exclusive-or of two pictures; empty when it is all 0.
void encode(std::span<const std::uint8_t> delta, Record& out) {
    out.clear();
    std::size_t literal_from = 0;
    std::size_t literal_length = 0;
    const auto flush_literal = [&] {
        if (literal_length > 0) {
            put_run(out, Run::Pixels, literal_length);
            out.insert(out.end(), delta.begin() + static_cast<std::ptrdiff_t>(literal_from),
                       delta.begin() + static_cast<std::ptrdiff_t>(literal_from + literal_length));
            literal_length = 0;
        }
    };
    std::size_t i = 0;
    while (i < delta.size()) {
        const std::size_t length = run_length(delta, i);
        const std::uint8_t value = delta[i];
        if (value == 0 && i + length == delta.size()) {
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

std::size_t get_length(const Record& record, std::size_t& at) {
    std::size_t length = 0;
    unsigned shift = 0;
    for (;;) {
        const std::uint8_t byte = record[at++];
        length |= static_cast<std::size_t>(byte & 0x7FU) << shift;
        if ((byte & 0x80U) == 0) {
            return length;
        }
        shift += 7;
    }
}

// Calls change(pixel, delta) for every pixel the record alters.
template <typename Change>
void for_each_change(const Record& record, Change change) {
    std::size_t pixel = 0;
    std::size_t at = 0;
    while (at < record.size()) {
        const auto kind = static_cast<Run>(record[at++]);
        const std::size_t length = get_length(record, at);
        if (kind == Run::Pixels) {
            for (std::size_t k = 0; k < length; ++k) {
                change(pixel + k, record[at++]);
            }
        } else if (kind == Run::Same) {
            const std::uint8_t delta = record[at++];
            for (std::size_t k = 0; k < length; ++k) {
                change(pixel + k, delta);
            }
        }
        pixel += length;
    }
}

void xor_into(const Record& record, std::vector<std::uint8_t>& delta) {
    std::uint8_t* const out = delta.data();
    for_each_change(record, [out](std::size_t pixel, std::uint8_t value) {
        out[pixel] = static_cast<std::uint8_t>(out[pixel] ^ value);
    });
}

// The exclusive-or of two pictures of the same size, into delta. Through
// plain pointers and a size read once: a store of a byte could change any
// vector's own.
void xor_of(const Image& a, const Image& b, std::vector<std::uint8_t>& delta) {
    const std::uint8_t* const x = a.pixels().data();
    const std::uint8_t* const y = b.pixels().data();
    std::uint8_t* const out = delta.data();
    const std::size_t size = delta.size();
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>(x[i] ^ y[i]);
    }
}

} // namespace

void History::start(const Image& picture) {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    picture_ = picture;
    change_open_ = false;
    saved_known_ = false;
    saved_difference_.clear();
    scratch_.assign(picture.size(), 0);
    ++serial_;
}

bool History::commit(const Image& picture) {
    change_open_ = false;
    if (picture == picture_) {
        return false;
    }
    xor_of(picture_, picture, scratch_);
    encode(scratch_, record_);
    drop_redo_steps();
    steps_.emplace_back(record_.begin(), record_.end());
    bytes_ += cost(steps_.back());
    ++done_;
    picture_ = picture;
    ++serial_;
    drop_oldest_beyond_limits();
    return true;
}

void History::apply(const Record& record) {
    changed_.clear();
    std::uint8_t* const pixels = picture_.pixels().data();
    for_each_change(record, [&](std::size_t pixel, std::uint8_t delta) {
        if (delta != 0) {
            pixels[pixel] = static_cast<std::uint8_t>(pixels[pixel] ^ delta);
            changed_.push_back(pixel);
        }
    });
    // Whoever applies the change brings the picture in memory to this one.
    change_open_ = false;
    ++serial_;
}

bool History::undo() {
    if (done_ == 0) {
        return false;
    }
    --done_;
    apply(steps_[done_]);
    return true;
}

bool History::redo() {
    if (done_ == steps_.size()) {
        return false;
    }
    apply(steps_[done_]);
    ++done_;
    return true;
}

void History::mark_saved(const Image& saved) {
    saved_known_ = true;
    saved_anchor_ = done_;
    xor_of(picture_, saved, scratch_);
    encode(scratch_, saved_difference_);
}

void History::saved_difference_into_scratch() const {
    std::fill(scratch_.begin(), scratch_.end(), std::uint8_t{0});
    xor_into(saved_difference_, scratch_);
    const std::size_t from = std::min(saved_anchor_, done_);
    const std::size_t to = std::max(saved_anchor_, done_);
    for (std::size_t k = from; k < to; ++k) {
        xor_into(steps_[k], scratch_);
    }
}

bool History::at_saved() const {
    if (!saved_known_) {
        return false;
    }
    if (saved_anchor_ == done_) {
        return saved_difference_.empty();
    }
    saved_difference_into_scratch();
    return std::all_of(scratch_.begin(), scratch_.end(), [](std::uint8_t v) { return v == 0; });
}

bool History::saved_is(const Image& picture) const {
    if (!saved_known_ || picture.size() != picture_.size()) {
        return false;
    }
    saved_difference_into_scratch();
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        if ((picture_[i] ^ scratch_[i]) != picture[i]) {
            return false;
        }
    }
    return true;
}

void History::drop_redo_steps() {
    if (saved_known_ && saved_anchor_ > done_) {
        // The saved picture lies among the steps about to go: it is kept
        // against the picture as it stands instead.
        saved_difference_into_scratch();
        encode(scratch_, saved_difference_);
        saved_anchor_ = done_;
    }
    while (steps_.size() > done_) {
        bytes_ -= cost(steps_.back());
        steps_.pop_back();
    }
}

void History::drop_oldest_beyond_limits() {
    while (steps_.size() > kHistoryMaxSteps || bytes_ > kHistoryBudgetBytes) {
        if (saved_known_ && saved_anchor_ == 0) {
            // Against the picture after the oldest step instead.
            std::fill(scratch_.begin(), scratch_.end(), std::uint8_t{0});
            xor_into(saved_difference_, scratch_);
            xor_into(steps_.front(), scratch_);
            encode(scratch_, saved_difference_);
        } else if (saved_known_) {
            --saved_anchor_;
        }
        bytes_ -= cost(steps_.front());
        steps_.pop_front();
        --done_;
    }
}

} // namespace pixmora
