// The undo history. Each change of a frame's pixels is kept as the
// exclusive-or of the pixels before and after it, so one record serves
// both ways: applied to the frame after the change it gives the frame
// before, and the other way round. The record is run-length coded: a
// stroke touches a few pixels, a fill gives one value over a whole area,
// and only a change of every pixel to unrelated colours needs a byte per
// pixel. A frame added or removed, and the saved frames, are kept the same
// way, as their exclusive-or with a blank frame. A change of the colours
// keeps them whole, before and after.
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

void xor_into(const Record& record, std::span<std::uint8_t> pixels) {
    std::uint8_t* const out = pixels.data();
    for_each_change(record, [out](std::size_t pixel, std::uint8_t value) {
        out[pixel] = static_cast<std::uint8_t>(out[pixel] ^ value);
    });
}

// Whether the pixels are those of a frame the record was made from.
bool same_pixels(const Record& record, std::span<const std::uint8_t> pixels) {
    std::size_t pixel = 0;
    std::size_t at = 0;
    while (at < record.size()) {
        const auto kind = static_cast<Run>(record[at++]);
        const std::size_t length = get_length(record, at);
        if (pixel + length > pixels.size()) {
            return false;
        }
        const auto run = pixels.subspan(pixel, length);
        if (kind == Run::Pixels) {
            if (!std::equal(run.begin(), run.end(),
                            record.begin() + static_cast<std::ptrdiff_t>(at))) {
                return false;
            }
            at += length;
        } else {
            const std::uint8_t value = kind == Run::Same ? record[at++] : 0;
            if (std::any_of(run.begin(), run.end(),
                            [value](std::uint8_t v) { return v != value; })) {
                return false;
            }
        }
        pixel += length;
    }
    const auto rest = pixels.subspan(pixel);
    return std::all_of(rest.begin(), rest.end(), [](std::uint8_t v) { return v == 0; });
}

// The exclusive-or of two pictures of the same size, into delta. Through
// plain pointers and a size read once: a store of a byte could change any
// vector's own.
void xor_of(const Image& a, const Image& b, std::vector<std::uint8_t>& delta) {
    delta.resize(a.size());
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
    start(std::vector<Image>{picture});
}

void History::start(const Image& picture, const PictureColours& colours) {
    start(std::vector<Image>{picture}, colours);
}

void History::start(std::vector<Image> frames, const PictureColours& colours) {
    colours_ = colours;
    start(std::move(frames));
}

void History::start(std::vector<Image> frames) {
    frames_ = std::move(frames);
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    change_open_ = false;
    open_depth_ = 0;
    open_ = Step{};
    frame_to_show_ = 0;
    only_pixels_ = true;
    changed_.clear();
    colours_changed_ = false;
    saved_known_ = false;
    saved_.clear();
    ++serial_;
}

bool History::commit(const Image& picture, int k) {
    change_open_ = false;
    Image& frame = frames_[static_cast<std::size_t>(k)];
    if (picture == frame) {
        return false;
    }
    Edit edit{Kind::Paint, k, 0, {}, {}};
    xor_of(frame, picture, scratch_);
    encode(scratch_, edit.record);
    frame = picture;
    take(std::move(edit), k, k);
    return true;
}

bool History::commit(const Image& picture, int k, const PictureColours& colours) {
    if (colours == colours_) {
        return commit(picture, k);
    }
    begin_step(k);
    commit(picture, k);
    Edit edit{Kind::Colours,
              k,
              0,
              {},
              std::make_shared<const std::array<PictureColours, 2>>(
                  std::array<PictureColours, 2>{colours_, colours})};
    colours_ = colours;
    take(std::move(edit), k, k);
    end_step(k);
    return true;
}

void History::add_frame(int k, const Image& picture) {
    Edit edit{Kind::Add, k, 0, {}, {}};
    encode(picture.pixels(), edit.record);
    frames_.insert(frames_.begin() + k, picture);
    take(std::move(edit), std::max(k - 1, 0), k);
}

void History::remove_frame(int k) {
    Edit edit{Kind::Remove, k, 0, {}, {}};
    encode(frame(k).pixels(), edit.record);
    frames_.erase(frames_.begin() + k);
    take(std::move(edit), k, std::min(k, frame_count() - 1));
}

void History::move_frame(int from, int to) {
    if (from == to) {
        return;
    }
    const Edit edit{Kind::Move, from, to, {}, {}};
    apply(edit, true);
    take(edit, from, to);
}

void History::begin_step(int from) {
    if (open_depth_++ == 0) {
        open_ = Step{{}, from, from};
    }
}

void History::end_step(int to) {
    if (--open_depth_ > 0) {
        return;
    }
    open_.to = to;
    if (!open_.edits.empty()) {
        push(std::move(open_));
    }
    open_ = Step{};
}

void History::take(Edit edit, int from, int to) {
    ++serial_;
    if (open_depth_ > 0) {
        open_.edits.push_back(std::move(edit));
        return;
    }
    Step step{{}, from, to};
    step.edits.push_back(std::move(edit));
    push(std::move(step));
}

namespace {

template <typename StepType>
std::size_t cost(const StepType& step) {
    std::size_t bytes = sizeof(StepType);
    for (const auto& edit : step.edits) {
        bytes += sizeof(edit) + edit.record.size();
        if (edit.colours) {
            for (const PictureColours& colours : *edit.colours) {
                bytes += sizeof(Rgb) * colours.colours.size() + colours.alpha.size();
            }
        }
    }
    return bytes;
}

} // namespace

void History::push(Step step) {
    drop_redo_steps();
    bytes_ += cost(step);
    steps_.push_back(std::move(step));
    ++done_;
    drop_oldest_beyond_limits();
}

void History::apply(const Edit& edit, bool forward) {
    const auto at = frames_.begin() + edit.k;
    switch (edit.kind) {
    case Kind::Paint:
        xor_into(edit.record, frames_[static_cast<std::size_t>(edit.k)].pixels());
        return;
    case Kind::Add:
    case Kind::Remove:
        if ((edit.kind == Kind::Add) == forward) {
            Image added(frames_.front().width(), frames_.front().height());
            xor_into(edit.record, added.pixels());
            frames_.insert(at, std::move(added));
        } else {
            frames_.erase(at);
        }
        return;
    case Kind::Colours:
        colours_ = (*edit.colours)[forward ? 1 : 0];
        return;
    case Kind::Move: {
        const int from = forward ? edit.k : edit.to;
        const int to = forward ? edit.to : edit.k;
        Image moved = std::move(frames_[static_cast<std::size_t>(from)]);
        frames_.erase(frames_.begin() + from);
        frames_.insert(frames_.begin() + to, std::move(moved));
        return;
    }
    }
}

void History::applied(const Step& step, bool forward) {
    const int shown = forward ? step.to : step.from;
    const Edit& first = step.edits.front();
    only_pixels_ = step.edits.size() == 1 && first.kind == Kind::Paint && first.k == shown;
    changed_.clear();
    colours_changed_ = std::any_of(step.edits.begin(), step.edits.end(),
                                   [](const Edit& edit) { return edit.kind == Kind::Colours; });
    if (only_pixels_) {
        std::uint8_t* const pixels = frames_[static_cast<std::size_t>(first.k)].pixels().data();
        for_each_change(first.record, [&](std::size_t pixel, std::uint8_t delta) {
            if (delta != 0) {
                pixels[pixel] = static_cast<std::uint8_t>(pixels[pixel] ^ delta);
                changed_.push_back(pixel);
            }
        });
    } else if (forward) {
        for (const Edit& edit : step.edits) {
            apply(edit, true);
        }
    } else {
        for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit) {
            apply(*edit, false);
        }
    }
    frame_to_show_ = std::clamp(shown, 0, frame_count() - 1);
    // Whoever applies the change brings the frame in memory to this one.
    change_open_ = false;
    ++serial_;
}

bool History::undo() {
    if (done_ == 0) {
        return false;
    }
    --done_;
    applied(steps_[done_], false);
    return true;
}

bool History::redo() {
    if (done_ == steps_.size()) {
        return false;
    }
    applied(steps_[done_], true);
    ++done_;
    return true;
}

void History::mark_saved(const Image& picture, int k, const PictureColours& colours) {
    saved_known_ = true;
    saved_colours_ = colours;
    saved_.resize(frames_.size());
    for (std::size_t n = 0; n < frames_.size(); ++n) {
        const Image& frame = static_cast<int>(n) == k ? picture : frames_[n];
        encode(frame.pixels(), saved_[n]);
    }
    saved_checked_ = false;
}

bool History::at_saved() const {
    if (!saved_known_) {
        return false;
    }
    if (saved_checked_ && saved_checked_serial_ == serial_) {
        return saved_result_;
    }
    const bool same = saved_is(frames_.front(), 0, colours_);
    saved_checked_ = true;
    saved_checked_serial_ = serial_;
    saved_result_ = same;
    return same;
}

bool History::saved_is(const Image& picture, int k, const PictureColours& colours) const {
    if (!saved_known_ || saved_.size() != frames_.size() || colours != saved_colours_) {
        return false;
    }
    for (std::size_t n = 0; n < frames_.size(); ++n) {
        const Image& frame = static_cast<int>(n) == k ? picture : frames_[n];
        if (frame.size() != frames_[n].size() || !same_pixels(saved_[n], frame.pixels())) {
            return false;
        }
    }
    return true;
}

void History::drop_redo_steps() {
    while (steps_.size() > done_) {
        bytes_ -= cost(steps_.back());
        steps_.pop_back();
    }
}

void History::drop_oldest_beyond_limits() {
    while (!steps_.empty() && (steps_.size() > kHistoryMaxSteps || bytes_ > kHistoryBudgetBytes)) {
        bytes_ -= cost(steps_.front());
        steps_.pop_front();
        --done_;
    }
}

} // namespace pixmora
