// Sprites: rectangles of colour indices cut out of a picture or placed
// into one, for the converter's sprite-sized outputs and inputs.
#pragma once

#include "png_convert.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pixmora::png {

// A box of pixels: left column, top row, width and height.
struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Box&) const = default;
};

// A rectangle of colour indices, row by row: pixel (x, y) at x + w * y.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Which part of a picture a command takes: all of it, a given box, or the
// smallest box holding every pixel that is not the trim colour.
struct SpriteChoice {
    std::optional<Box> crop;
    std::optional<std::uint8_t> trim;
};

// The whole picture as a sprite.
Sprite whole_picture(const Image& picture);

// The pixels of box, which lies inside the picture.
Sprite cut_box(const Image& picture, const Box& box);

// The smallest box holding every pixel that is not colour; none for a
// picture of nothing but that colour.
std::optional<Box> trim_box(const Image& picture, std::uint8_t colour);

// The smallest box holding both.
Box box_union(const Box& a, const Box& b);

// "--crop X,Y,W,H" and "--trim N" in words, for the messages.
std::string describe_choice(const SpriteChoice& choice);

// Why a trim of that many pictures, all nothing but the trim colour,
// leaves nothing.
std::string nothing_left(const SpriteChoice& choice, std::size_t pictures);

// The box choice picks out of every one of the pictures: the crop box, or
// the smallest box holding what each picture's trim leaves, so that frames
// keep their places towards each other. False with a message when every
// picture is nothing but the trim colour.
bool choose_box(const SpriteChoice& choice, const std::vector<Image>& pictures, Box& box,
                std::string& error);

// Draws sprite into picture with its top-left pixel at (x, y). False with
// a message naming the sprite's size and the room left when it does not
// fit.
bool place_sprite(const Sprite& sprite, int x, int y, Image& picture, std::string& error);

} // namespace pixmora::png
