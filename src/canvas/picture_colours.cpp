/*
 * Supplies the fixed VGA palette and finds the entry of any palette that lies closest to a given
 * colour.
 */
#include "canvas/picture_colours.h"

namespace pixmora {

PictureColours vga_colours() {
    const auto& vga = vga_palette();
    return PictureColours{{vga.begin(), vga.end()}, {}};
}

int nearest_colour(const PictureColours& colours, const Rgb& colour) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < colours.count(); ++i) {
        const Rgb& c = colours.colours[static_cast<std::size_t>(i)];
        const long dr = long{c.r} - colour.r;
        const long dg = long{c.g} - colour.g;
        const long db = long{c.b} - colour.b;
        const long distance = dr * dr + dg * dg + db * db;
        // The -1 lets entry 0 in first; strict less-than then keeps the earliest of equals. An
        // empty palette gives 0.
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace pixmora
