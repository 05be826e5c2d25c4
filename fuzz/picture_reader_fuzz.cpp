// Arbitrary bytes as a picture file. Besides the sanitizers' findings, the
// reader must give the same values and the same failure whether the bytes
// come all at once or in pieces, and what it read must survive being
// written and read again, with CR LF or LF line ends, or one bare number a
// line.
//
// The reader's cost is linear in the input, so inputs are kept to 2 KB
// (fuzz/picture_reader_fuzz.options): every reading rule shows in a few
// values, and the values read before a failure go through the round trip
// as a whole picture's would. That a reading stops after the 7500th value
// is left to the unit tests: it takes 7500 bytes at the least.
//
// The bytes are also read as the start of a second frame, after a whole
// one: alone they are never a whole frame, so the file holds one; made
// whole by values of 0 after them, the second frame holds what they give
// when read value by value, or ends where they hold a value outside 16
// bits, and the frames end at an end-of-file byte.
#include "files/picture_codec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

struct Pieces {
    std::span<const std::uint8_t> bytes;
    std::size_t size = 1;
    std::size_t next = 0;
};

std::span<const std::uint8_t> next_piece(void* context) {
    auto& pieces = *static_cast<Pieces*>(context);
    const std::size_t count = std::min(pieces.size, pieces.bytes.size() - pieces.next);
    const auto piece = pieces.bytes.subspan(pieces.next, count);
    pieces.next += count;
    return piece;
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A whole frame that ends in a comma, so that nothing of its last value's
// line end waits for the bytes after it: every value 0.
const std::string& first_frame() {
    static const std::string text = [] {
        std::string t;
        for (int n = 0; n < pixmora::kPictureRecords; ++n) {
            t += "0,";
        }
        return t;
    }();
    return text;
}

// The file of frames comes in pieces of piece bytes.
void check_as_second_frame(std::span<const std::uint8_t> bytes, std::size_t piece) {
    // The values the bytes give in the middle of a file, read one by one to
    // their end, with the first one outside 16 bits.
    pixmora::PictureReader alone = pixmora::picture_reader_over(bytes);
    alone.started = true;
    std::vector<std::uint8_t> values;
    std::optional<std::size_t> outside;
    for (;;) {
        const pixmora::PictureValue read = pixmora::read_picture_value(alone);
        if (read.error == pixmora::ErrorCode::InputPastEndOfFile) {
            break;
        }
        if (read.error && !outside) {
            outside = values.size();
        }
        values.push_back(static_cast<std::uint8_t>(read.value));
    }
    if (values.size() >= std::size_t(pixmora::kPictureRecords)) {
        // A whole frame on its own, longer than the inputs are kept to.
        return;
    }
    const std::string head = first_frame() + std::string(bytes.begin(), bytes.end());
    const pixmora::DecodedFrames open_ended = pixmora::decode_picture_frames(bytes_of(head));
    require(open_ended.frames.size() == 1 && !open_ended.error);

    // The first value after the bytes starts with a blank, which ends
    // their last value's text as the end of the data did.
    std::string whole = head + " ";
    for (std::size_t n = values.size(); n < std::size_t(pixmora::kPictureRecords); ++n) {
        whole += "0,";
    }
    const bool marked = std::find(bytes.begin(), bytes.end(), 0x1A) != bytes.end();
    // All at once, and in pieces through the reader of frames.
    std::vector<pixmora::Image> streamed;
    Pieces pieces{bytes_of(whole), piece};
    pixmora::PictureReader reader;
    reader.refill = next_piece;
    reader.context = &pieces;
    pixmora::PictureRecords records{};
    pixmora::PictureFrameRead last;
    while ((last = pixmora::read_picture_frame(reader, int(streamed.size()), records)).complete) {
        streamed.push_back(pixmora::picture_of_records(records));
    }
    const pixmora::DecodedFrames decoded = pixmora::decode_picture_frames(bytes_of(whole));
    require(streamed == decoded.frames && last.error == decoded.error &&
            last.count == decoded.count);
    if (marked) {
        require(decoded.frames.size() == 1 && !decoded.error);
    } else if (outside) {
        require(decoded.frames.size() == 1 && !decoded.error && decoded.count == int(*outside));
    } else {
        require(decoded.frames.size() == 2 && !decoded.error);
        const pixmora::Image& second = decoded.frames[1];
        require(std::equal(values.begin(), values.end(), second.begin()));
        require(std::all_of(second.begin() + std::ptrdiff_t(values.size()), second.end(),
                            [](std::uint8_t v) { return v == 0; }));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const pixmora::DecodedPicture whole = pixmora::decode_picture(bytes);
    require(whole.count >= 0 && whole.count <= pixmora::kPictureRecords);
    require(whole.error.has_value() == (whole.count < pixmora::kPictureRecords));

    Pieces pieces{bytes, size == 0 ? std::size_t{1} : std::size_t{1} + data[0] % 7u};
    pixmora::PictureReader reader;
    reader.refill = next_piece;
    reader.context = &pieces;
    for (int n = 0; n < whole.count; ++n) {
        const pixmora::PictureValue read = pixmora::read_picture_value(reader);
        require(!read.error && read.value == whole.records[static_cast<std::size_t>(n)]);
    }
    if (whole.error) {
        require(pixmora::read_picture_value(reader).error == whole.error);
    }

    // Written and read again. A saved file is one record per value, each
    // read on its own, so every distinct value is written once: a whole
    // picture's 40-odd kilobytes would cost more than the input itself.
    static std::array<bool, 65536> seen{};
    std::vector<std::int16_t> values;
    std::string saved;
    for (int n = 0; n < whole.count; ++n) {
        const std::int16_t value = whole.records[static_cast<std::size_t>(n)];
        bool& already = seen[static_cast<std::uint16_t>(value)];
        if (!already) {
            already = true;
            values.push_back(value);
            pixmora::append_picture_record(saved, value);
        }
    }
    for (const std::int16_t value : values) {
        seen[static_cast<std::uint16_t>(value)] = false;
    }
    // The same records with LF line ends, as other tools leave them, and
    // one number a line right before its LF, as Unix tools write them,
    // read the same.
    std::string lf_only = saved;
    std::erase(lf_only, '\r');
    std::string tight;
    for (const std::int16_t value : values) {
        tight += std::to_string(value) + '\n';
    }
    for (const std::string* text : {&saved, &lf_only, &tight}) {
        pixmora::PictureReader again = pixmora::picture_reader_over(
            {reinterpret_cast<const std::uint8_t*>(text->data()), text->size()});
        for (const std::int16_t value : values) {
            const pixmora::PictureValue read = pixmora::read_picture_value(again);
            require(!read.error && read.value == value);
        }
        require(pixmora::read_picture_value(again).error == pixmora::ErrorCode::InputPastEndOfFile);
    }
    check_as_second_frame(bytes, pieces.size * 97);
    return 0;
}
