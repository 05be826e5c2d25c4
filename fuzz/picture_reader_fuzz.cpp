// Arbitrary bytes as a picture file. Besides the sanitizers' findings, the
// reader must give the same values and the same failure whether the bytes
// come all at once or in pieces, and what it read must survive being
// written and read again.
#include "files/picture_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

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
        return 0;
    }

    const std::string saved = pixmora::encode_picture(whole.records);
    const pixmora::DecodedPicture again = pixmora::decode_picture(
        {reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()});
    require(!again.error && again.records == whole.records);
    return 0;
}
