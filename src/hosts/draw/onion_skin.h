// The onion skin as the window draws it: a pass of its own over what a
// present has just drawn of the 640x480 screen, like the cell grid's.
// Every window pixel of a screen pixel in a cell that a frame before or
// after gives a colour shows the screen's colour there with that colour
// blended in faintly, tinted towards red for the frame before and towards
// blue for the frame after (both, where both have one); cells of colour 0
// and the pointer's own pixels are left as drawn. Each pixel is worked
// out from the screen's index alone, so drawing it again over itself
// changes nothing.
#pragma once

#include "hosts/draw/present.h"
#include "platform/onion_skin.h"
#include "platform/screen_host.h"

#include <cstdint>

namespace pixmora::draw {

// A colour of the window blended with another: weight of 256 is all of
// the other. Channel by channel (8-bit channels in 32-bit pixels), so the
// window's channel order does not matter.
std::uint32_t blend(std::uint32_t colour, std::uint32_t other, int weight);

// The colours the frames before and after show in, by index, from the
// window's colours.
struct OnionColours {
    ColourTable before{};
    ColourTable after{};
};
OnionColours onion_colours(const ColourTable& colours);

// The colour of a window pixel over screen index `under` where the frames
// before and after have these colours (0: none).
std::uint32_t onion_pixel(const ColourTable& colours, const OnionColours& tints, std::uint8_t under,
                          std::uint8_t before, std::uint8_t after);

// Draws the onion skin over the area of screen pixels (the area a present
// has just drawn), leaving out the pointer's opaque pixels.
void draw_onion_skin(const WindowPixels& dest, const FrameSpans& spans, const OnionSkin& skin,
                     const std::uint8_t* framebuffer, int fb_width, const CursorView& cursor,
                     Rect area, const ColourTable& colours, const OnionColours& tints);

// The screen pixels whose look differs between two onion skins (a
// rectangle holding them all); empty when none does.
Rect onion_skin_change(const OnionSkin& a, const OnionSkin& b);

} // namespace pixmora::draw
