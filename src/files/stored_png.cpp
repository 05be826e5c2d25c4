#include "files/stored_png.h"

#include "platform/indexed_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace pixmora {
namespace {

// Deflate's stored blocks hold at most this many bytes each.
constexpr std::size_t kStoredBlock = 65535;

constexpr std::array<std::uint32_t, 256> crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = crc_table();

// The bytes appended to a text that may not grow beyond its capacity, and
// the checksums of a chunk and of the image data on the way.
class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    void byte(std::uint8_t value) {
        crc_ = kCrcTable[(crc_ ^ value) & 0xFFU] ^ (crc_ >> 8U);
        if (out_.size() < out_.capacity()) {
            out_.push_back(static_cast<char>(value));
        }
    }
    void be32(std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            byte(static_cast<std::uint8_t>(value >> static_cast<unsigned>(shift)));
        }
    }
    void text(std::string_view bytes) {
        for (const char c : bytes) {
            byte(static_cast<std::uint8_t>(c));
        }
    }
    // A chunk of that many bytes starts: its length, and its type, from
    // which its CRC runs.
    void begin_chunk(std::uint32_t length, std::string_view type) {
        be32(length);
        crc_ = 0xFFFFFFFFU;
        text(type);
    }
    void end_chunk() { be32(crc_ ^ 0xFFFFFFFFU); }
    // A byte of the image data, counted into its Adler-32.
    void data(std::uint8_t value) {
        byte(value);
        adler_a_ = (adler_a_ + value) % 65521U;
        adler_b_ = (adler_b_ + adler_a_) % 65521U;
    }
    std::uint32_t adler() const { return (adler_b_ << 16U) | adler_a_; }

  private:
    std::string& out_;
    std::uint32_t crc_ = 0xFFFFFFFFU;
    std::uint32_t adler_a_ = 1;
    std::uint32_t adler_b_ = 0;
};

// The image data: a filter byte (none) before each row, then the row.
std::size_t raw_size(const Image& picture) {
    return static_cast<std::size_t>(picture.height()) *
           (1 + static_cast<std::size_t>(picture.width()));
}

std::size_t zlib_size(std::size_t raw) {
    const std::size_t blocks = std::max<std::size_t>(1, (raw + kStoredBlock - 1) / kStoredBlock);
    return 2 + 5 * blocks + raw + 4;
}

} // namespace

std::size_t longest_stored_png() {
    const std::size_t raw = kMaxIndexedSide * (1 + std::size_t{kMaxIndexedSide});
    return 8 + (12 + 13) + (12 + 3 * kMaxIndexedColours) + (12 + kMaxIndexedColours) +
           (12 + zlib_size(raw)) + 12;
}

void append_stored_png(std::string& out, const Image& picture, const PictureColours& colours) {
    Writer w(out);
    w.text("\x89PNG\r\n\x1a\n");
    w.begin_chunk(13, "IHDR");
    w.be32(static_cast<std::uint32_t>(picture.width()));
    w.be32(static_cast<std::uint32_t>(picture.height()));
    // 8 bits, indexed colour, deflate, adaptive filters, no interlace.
    for (const std::uint8_t b : {8, 3, 0, 0, 0}) {
        w.byte(b);
    }
    w.end_chunk();
    w.begin_chunk(static_cast<std::uint32_t>(3 * colours.colours.size()), "PLTE");
    for (const Rgb& colour : colours.colours) {
        w.byte(colour.r);
        w.byte(colour.g);
        w.byte(colour.b);
    }
    w.end_chunk();
    if (!colours.alpha.empty()) {
        w.begin_chunk(static_cast<std::uint32_t>(colours.alpha.size()), "tRNS");
        for (const std::uint8_t alpha : colours.alpha) {
            w.byte(alpha);
        }
        w.end_chunk();
    }
    const std::size_t raw = raw_size(picture);
    w.begin_chunk(static_cast<std::uint32_t>(zlib_size(raw)), "IDAT");
    // A zlib stream with the smallest window, whose header's check bits
    // make it a multiple of 31.
    w.byte(0x08);
    w.byte(0x1D);
    std::size_t done = 0;
    std::size_t left_in_block = 0;
    const auto next_byte = [&](std::uint8_t value) {
        if (left_in_block == 0) {
            left_in_block = std::min(kStoredBlock, raw - done);
            const auto length = static_cast<std::uint16_t>(left_in_block);
            w.byte(done + left_in_block == raw ? 1 : 0);
            w.byte(static_cast<std::uint8_t>(length & 0xFFU));
            w.byte(static_cast<std::uint8_t>(length >> 8U));
            w.byte(static_cast<std::uint8_t>(~length & 0xFFU));
            w.byte(static_cast<std::uint8_t>((~length >> 8U) & 0xFFU));
        }
        w.data(value);
        --left_in_block;
        ++done;
    };
    for (int r = 0; r < picture.height(); ++r) {
        next_byte(0);
        for (int c = 0; c < picture.width(); ++c) {
            next_byte(picture.at({c, r}));
        }
    }
    w.be32(w.adler());
    w.end_chunk();
    w.begin_chunk(0, "IEND");
    w.end_chunk();
}

} // namespace pixmora
