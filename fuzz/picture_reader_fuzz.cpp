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
#include "files/picture_codec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    return 0;
}
