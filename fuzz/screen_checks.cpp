#include "screen_checks.h"

#include <cstring>

namespace pixmora::fuzzing {

// Eight bytes at a time, and a loop rather than memcmp, whose interceptor
// the sanitizer's runtime puts in place for every caller.
bool same_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    std::uint64_t differ = 0;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        differ |= x ^ y;
    }
    for (; at < size; ++at) {
        differ |= static_cast<std::uint64_t>(a[at] ^ b[at]);
    }
    return differ == 0;
}

void copy_bytes(std::uint8_t* to, const std::uint8_t* from, std::size_t size) {
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, from + at, 8);
        std::memcpy(to + at, &word, 8);
    }
    for (; at < size; ++at) {
        to[at] = from[at];
    }
}

} // namespace pixmora::fuzzing
