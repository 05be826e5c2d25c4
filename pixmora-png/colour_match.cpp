/*
 * Converts 8-bit sRGB colours to CIELAB and replaces each pixel of a picture by the index of the
 * closest candidate. A caller first builds the candidates with offered_colours, which computes
 * their Lab values once, and then passes them to nearest_offered or map_to_offered. Both ways
 * through map_to_offered end in nearest_offered, so plain and dithered output follow the same
 * measure. The one piece of shared state is the table of linear light values, which does not
 * change once built.
 */
#include "colour_match.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pixmora::png {
namespace {

// sRGB component to linear light, for every 8-bit value.
const std::array<float, 256>& linear_table() {
    // Built on the first call and kept; the language makes this initialisation happen once even
    // when threads race for it. 10 / 255 = 0.039 still takes the straight part of the curve, 11 /
    // 255 = 0.043 the power part.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            t[std::size_t(i)] =
                static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

float lab_f(float t) {
    // The two branches meet at kEpsilon: kKappa times kEpsilon is 8, and (8 + 16) / 116 = 0.2069
    // is also the cube root of 216 / 24389. Changing one constant alone would put a step into the
    // curve.
    constexpr float kEpsilon = 216.0f / 24389.0f;
    constexpr float kKappa = 24389.0f / 27.0f;
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
}

std::uint8_t clamp_byte(float v) {
    // Rounds first and clamps as long, because carried error can push a component out of range:
    // -3.2 becomes 0 and 260.4 becomes 255. A direct cast of such floats to a byte would be
    // undefined.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Lab to_lab(Colour c) {
    const auto& lin = linear_table();
    const float r = lin[c.r];
    const float g = lin[c.g];
    const float b = lin[c.b];
    // Linear sRGB to XYZ, relative to the D65 white.
    const float x = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
    // Needs no divisor, as the white's Y is 1. White therefore comes out with x, y and z all about
    // 1, which gives l = 100 and a and b near 0.
    const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
    const float z = (0.0193339f * r + 0.1191920f * g + 0.9503041f * b) / 1.08883f;
    const float fx = lab_f(x);
    const float fy = lab_f(y);
    const float fz = lab_f(z);
    return Lab{116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

OfferedColours offered_colours(const std::vector<Colour>& palette) {
    OfferedColours offered;
    // A longer palette is cut off here and a shorter one lowers count. Slots from count on keep
    // their zeros, which would pass for black, so searches must stop at count.
    offered.count = std::min<int>(static_cast<int>(palette.size()), kOfferedColours);
    for (int i = 0; i < offered.count; ++i) {
        offered.rgb[std::size_t(i)] = palette[std::size_t(i)];
        offered.lab[std::size_t(i)] = to_lab(palette[std::size_t(i)]);
        offered.l[std::size_t(i)] = offered.lab[std::size_t(i)].l;
        offered.a[std::size_t(i)] = offered.lab[std::size_t(i)].a;
        offered.b[std::size_t(i)] = offered.lab[std::size_t(i)].b;
    }
    return offered;
}

namespace {

std::uint8_t nearest_lab(const OfferedColours& offered, const Lab& lab) {
    std::array<float, kOfferedColours> distances{};
    const int count = offered.count;
    for (int i = 0; i < count; ++i) {
        const float dl = lab.l - offered.l[std::size_t(i)];
        const float da = lab.a - offered.a[std::size_t(i)];
        const float db = lab.b - offered.b[std::size_t(i)];
        // The squared distance orders candidates just as its root would, so no root is taken.
        distances[std::size_t(i)] = dl * dl + da * da + db * db;
    }
    int best = 0;
    for (int i = 1; i < count; ++i) {
        // The strict comparison keeps the lowest index on a tie.
        if (distances[std::size_t(i)] < distances[std::size_t(best)]) {
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

} // namespace

std::uint8_t nearest_offered(const OfferedColours& offered, Colour c) {
    return nearest_lab(offered, to_lab(c));
}

void map_to_offered(const std::uint8_t* rgba, int width, int height, const OfferedColours& offered,
                    bool dither, std::uint8_t clear_index, std::uint8_t* out) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (!dither) {
        // A sprite has few colours: each is looked up once.
        std::unordered_map<std::uint32_t, std::uint8_t> known;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = rgba + 4 * i;
            if (p[3] == 0) {
                out[i] = clear_index;
                continue;
            }
            // Alpha is left out of the key: a half transparent pixel is matched as if it were
            // opaque and shares its entry with the opaque one. Red 1, green 2, blue 3 give
            // 0x010203.
            const std::uint32_t key =
                (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
            const auto found = known.find(key);
            if (found != known.end()) {
                out[i] = found->second;
            } else {
                out[i] = nearest_offered(offered, Colour{p[0], p[1], p[2]});
                known.emplace(key, out[i]);
            }
        }
        return;
    }
    // Floyd-Steinberg: what a pixel's colour misses goes on to the pixels
    // right of it and below it (7/16, 3/16, 5/16, 1/16), in RGB. Two rows
    // of carried error, each with a spare column at either end.
    const std::size_t stride = std::size_t(width) + 2;
    // Pixel x keeps its error in column x + 1, so the spare columns take what the first pixel
    // sends down left and the last one sends right, without bounds checks in the loop.
    std::vector<float> carry(2 * stride * 3, 0.0f);
    for (int y = 0; y < height; ++y) {
        float* here = carry.data() + std::size_t(y % 2) * stride * 3;
        float* below = carry.data() + std::size_t((y + 1) % 2) * stride * 3;
        // This buffer served as the current row one line earlier, and its old error must go before
        // new error is added.
        std::fill(below, below + stride * 3, 0.0f);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const std::uint8_t* p = rgba + 4 * i;
            if (p[3] == 0) {
                out[i] = clear_index;
                continue;
            }
            float* e = here + (std::size_t(x) + 1) * 3;
            const float wanted[3] = {p[0] + e[0], p[1] + e[1], p[2] + e[2]};
            const Colour rounded{clamp_byte(wanted[0]), clamp_byte(wanted[1]),
                                 clamp_byte(wanted[2])};
            const std::uint8_t index = nearest_offered(offered, rounded);
            out[i] = index;
            const Colour got = offered.rgb[index];
            // Measured from the unclamped value, so the part that clamping cut off is passed on
            // too. Wanted 260 against a candidate's 255 misses by 5 and sends 5 * 7 / 16 = 2.19 to
            // the right.
            const float miss[3] = {wanted[0] - got.r, wanted[1] - got.g, wanted[2] - got.b};
            for (int k = 0; k < 3; ++k) {
                e[3 + k] += miss[k] * (7.0f / 16.0f);
                // With the one-column shift, x, x + 1 and x + 2 are the pixels below left, below
                // and below right.
                below[std::size_t(x) * 3 + k] += miss[k] * (3.0f / 16.0f);
                below[(std::size_t(x) + 1) * 3 + k] += miss[k] * (5.0f / 16.0f);
                below[(std::size_t(x) + 2) * 3 + k] += miss[k] * (1.0f / 16.0f);
            }
        }
    }
}

} // namespace pixmora::png
