/*
 * Cuts rectangles of colour indices out of a picture, writes them back in, and works out which
 * rectangle a command's choice means. choose_box settles on a single box for a list of pictures,
 * measuring each with trim_box and merging the results with box_union when a trim is asked for.
 * The box then suits cut_box, which copies its pixels into a sprite. The functions keep no state,
 * and the two that can fail return false and put the reason in error.
 */
#include "sprite.h"

#include <algorithm>

namespace pixmora::png {

Sprite whole_picture(const Image& picture) {
    return cut_box(picture, Box{0, 0, kPictureColumns, kPictureRows});
}

Sprite cut_box(const Image& picture, const Box& box) {
    Sprite sprite{box.w, box.h, std::vector<std::uint8_t>(std::size_t(box.w) * box.h)};
    for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
            sprite.pixels[std::size_t(y * box.w + x)] = picture.at({box.x + x, box.y + y});
        }
    }
    return sprite;
}

std::optional<Box> trim_box(const Image& picture, std::uint8_t colour) {
    int left = kPictureColumns;
    int top = kPictureRows;
    int right = -1;
    int bottom = -1;
    // The edges start inverted, so the first pixel that differs sets all four of them. If none
    // differs, right is still -1, which is how an empty result is told apart below.
    for (int y = 0; y < kPictureRows; ++y) {
        for (int x = 0; x < kPictureColumns; ++x) {
            if (picture.at({x, y}) != colour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return Box{left, top, right - left + 1, bottom - top + 1};
}

// Works with right and bottom edges one past the last pixel, so no +1 is needed. Boxes 2,1,3,4 and
// 4,3,5,2 end at 5,5 and 9,5, which gives 2,1,7,4.
Box box_union(const Box& a, const Box& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return Box{left, top, right - left, bottom - top};
}

std::string describe_choice(const SpriteChoice& choice) {
    if (choice.crop) {
        const Box& b = *choice.crop;
        return "--crop " + std::to_string(b.x) + "," + std::to_string(b.y) + "," +
               std::to_string(b.w) + "," + std::to_string(b.h);
    }
    if (choice.trim) {
        return "--trim " + std::to_string(*choice.trim);
    }
    return "the whole picture";
}

std::string nothing_left(const SpriteChoice& choice, std::size_t pictures) {
    return describe_choice(choice) + ": " +
           (pictures == 1 ? std::string("the picture is") : "every picture is") +
           " nothing but colour " + std::to_string(choice.trim.value_or(0)) +
           ", so nothing is left";
}

// A crop takes precedence over a trim when both are set. On failure box keeps its former value.
bool choose_box(const SpriteChoice& choice, const std::vector<Image>& pictures, Box& box,
                std::string& error) {
    if (choice.crop) {
        box = *choice.crop;
        return true;
    }
    if (!choice.trim) {
        box = Box{0, 0, kPictureColumns, kPictureRows};
        return true;
    }
    std::optional<Box> found;
    for (const Image& picture : pictures) {
        const std::optional<Box> own = trim_box(picture, *choice.trim);
        if (own) {
            // A picture of nothing but the trim colour has no box and is passed over, so it
            // doesn't widen the result.
            found = found ? box_union(*found, *own) : *own;
        }
    }
    if (!found) {
        error = nothing_left(choice, pictures.size());
        return false;
    }
    box = *found;
    return true;
}

bool place_sprite(const Sprite& sprite, int x, int y, Image& picture, std::string& error) {
    const int room_w = kPictureColumns - x;
    const int room_h = kPictureRows - y;
    // Tested before any pixel is written, so a refused sprite leaves the picture as it was.
    if (sprite.width > room_w || sprite.height > room_h) {
        error = "the image is " + std::to_string(sprite.width) + "x" +
                std::to_string(sprite.height) + ", but at " + std::to_string(x) + "," +
                std::to_string(y) + " the picture has room for " + std::to_string(room_w) + "x" +
                std::to_string(room_h);
        return false;
    }
    for (int r = 0; r < sprite.height; ++r) {
        for (int c = 0; c < sprite.width; ++c) {
            picture.at({x + c, y + r}) = sprite.pixels[std::size_t(r * sprite.width + c)];
        }
    }
    return true;
}

} // namespace pixmora::png
