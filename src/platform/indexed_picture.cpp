/*
 * Turns an indexed picture into one run of bytes and back. Both directions share the 16-bit
 * helpers and the header size, so a change to the field order in one must be made in the other.
 * The writer checks nothing; the reader checks the sizes before it touches the picture and the
 * colour indices after.
 */
#include "platform/indexed_picture.h"

namespace pixmora {
namespace {

// Bits above the low 16 are dropped: 256 goes out as 0, 1.
void put_16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

std::size_t get_16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (std::size_t{bytes[at + 1]} << 8);
}

constexpr std::size_t kHeaderBytes = 8;

} // namespace

std::vector<std::uint8_t> flattened(const IndexedPicture& picture) {
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + 3 * picture.colours.size() + picture.alpha.size() +
                picture.pixels.size());
    put_16(out, static_cast<std::size_t>(picture.width));
    put_16(out, static_cast<std::size_t>(picture.height));
    put_16(out, picture.colours.size());
    put_16(out, picture.alpha.size());
    for (const Rgb& colour : picture.colours) {
        out.push_back(colour.r);
        out.push_back(colour.g);
        out.push_back(colour.b);
    }
    out.insert(out.end(), picture.alpha.begin(), picture.alpha.end());
    out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
    return out;
}

bool unflatten(std::span<const std::uint8_t> bytes, IndexedPicture& picture) {
    if (bytes.size() < kHeaderBytes) {
        return false;
    }
    const std::size_t width = get_16(bytes, 0);
    const std::size_t height = get_16(bytes, 2);
    const std::size_t colours = get_16(bytes, 4);
    const std::size_t alpha = get_16(bytes, 6);
    // At most 65535 * 65535, which fits even a 32-bit size_t, so it cannot wrap before the limits
    // are checked.
    const std::size_t pixels = width * height;
    // The exact length keeps every read below in bounds: 2 x 3 pixels with 4 colours and 1 alpha
    // take 8 + 12 + 1 + 6 = 27 bytes.
    if (width < 1 || height < 1 || width > kMaxIndexedSide || height > kMaxIndexedSide ||
        colours < 1 || colours > kMaxIndexedColours || alpha > colours ||
        bytes.size() != kHeaderBytes + 3 * colours + alpha + pixels) {
        return false;
    }
    std::size_t at = kHeaderBytes;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.colours.resize(colours);
    for (Rgb& colour : picture.colours) {
        colour = {bytes[at], bytes[at + 1], bytes[at + 2]};
        at += 3;
    }
    picture.alpha.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + alpha));
    at += alpha;
    picture.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    // By now the picture is overwritten, so after false its contents must not be used.
    for (const std::uint8_t index : picture.pixels) {
        if (index >= colours) {
            return false;
        }
    }
    return true;
}

} // namespace pixmora
