// PNG files built chunk by chunk, for inputs that no encoder would write:
// chunks whose length claims more than they hold, image data that inflates
// to far more than the image.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace pixmora::test {

inline void append_be32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// One chunk: its length, type, data and CRC. The length may claim more
// than the data holds.
inline std::string png_chunk(const std::string& type, const std::string& data,
                             std::uint32_t claimed_length) {
    std::string out;
    append_be32(out, claimed_length);
    const std::string covered = type + data;
    out += covered;
    append_be32(out,
                static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(covered.data()),
                                                 static_cast<uInt>(covered.size()))));
    return out;
}

inline std::string png_chunk(const std::string& type, const std::string& data) {
    return png_chunk(type, data, static_cast<std::uint32_t>(data.size()));
}

// The signature and the header of an 8-bit RGB image of the given size.
inline std::string rgb_png_header(std::uint32_t width, std::uint32_t height) {
    std::string data;
    append_be32(data, width);
    append_be32(data, height);
    data += std::string("\x08\x02\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", data);
}

// A zlib stream of that many zero bytes, compressed as far as it goes.
inline std::string zeros_compressed(std::size_t count) {
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    const std::vector<Bytef> zeros(1 << 20, 0);
    std::vector<Bytef> buffer(1 << 16);
    std::string out;
    std::size_t left = count;
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t piece = std::min(left, zeros.size());
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(piece);
        left -= piece;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()),
                       buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

} // namespace pixmora::test
