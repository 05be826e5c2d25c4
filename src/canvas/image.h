// A picture of colour indices of any size, and the cells it is made of.
// Its pixels are kept column by column, each column from the top down:
// the order a picture file holds them in and the kit draws a block in.
// The index of a cell and its inverse are defined here and nowhere else.
// Needs nothing but the standard library, so that the picture format and
// pixmora-png share it with the editor.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pixmora {

// Column c, row r of a picture; a cell outside it (a shape dragged past
// the zoom box, a piece moved partly off) has numbers beyond its edges.
struct Cell {
    int c = 0;
    int r = 0;
    bool operator==(const Cell&) const = default;
};

// The cells from (c1, r1) to (c2, r2), both corners included, c1 <= c2 and
// r1 <= r2.
struct CellRect {
    int c1 = 0;
    int r1 = 0;
    int c2 = 0;
    int r2 = 0;
    bool operator==(const CellRect&) const = default;

    bool holds(Cell cell) const {
        return cell.c >= c1 && cell.c <= c2 && cell.r >= r1 && cell.r <= r2;
    }
    // On the rectangle's border: its first or last column or row.
    bool on_border(Cell cell) const {
        return holds(cell) && (cell.c == c1 || cell.c == c2 || cell.r == r1 || cell.r == r2);
    }
};

// The rectangle from one corner to the other, in either order.
constexpr CellRect spanning(Cell a, Cell b) {
    return {std::min(a.c, b.c), std::min(a.r, b.r), std::max(a.c, b.c), std::max(a.r, b.r)};
}

class Image {
  public:
    // The cells of a picture in storage order, column by column.
    class CellIterator {
      public:
        using value_type = Cell;
        using difference_type = std::ptrdiff_t;
        CellIterator() = default;
        CellIterator(Cell at, int rows) : at_(at), rows_(rows) {}
        Cell operator*() const { return at_; }
        CellIterator& operator++() {
            if (++at_.r == rows_) {
                at_.r = 0;
                ++at_.c;
            }
            return *this;
        }
        CellIterator operator++(int) {
            CellIterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const CellIterator& other) const { return at_ == other.at_; }

      private:
        Cell at_;
        int rows_ = 1;
    };
    struct Cells {
        int columns = 0;
        int rows = 0;
        CellIterator begin() const { return {Cell{0, 0}, rows}; }
        CellIterator end() const { return {Cell{rows > 0 ? columns : 0, 0}, rows}; }
    };

    Image() = default;
    Image(int width, int height, std::uint8_t colour = 0)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour) {}

    int width() const { return width_; }
    int height() const { return height_; }
    // How many cells it has.
    std::size_t size() const { return pixels_.size(); }

    bool contains(Cell cell) const {
        return cell.c >= 0 && cell.c < width_ && cell.r >= 0 && cell.r < height_;
    }
    // Where a cell's colour is kept in a picture of that many rows, and the
    // cell kept there: the one storage order.
    static constexpr std::size_t index_of(Cell cell, int rows) {
        return static_cast<std::size_t>(cell.c) * static_cast<std::size_t>(rows) +
               static_cast<std::size_t>(cell.r);
    }
    static constexpr Cell cell_of(std::size_t index, int rows) {
        const auto at = static_cast<unsigned>(index);
        const auto height = static_cast<unsigned>(rows);
        return {static_cast<int>(at / height), static_cast<int>(at % height)};
    }
    std::size_t index(Cell cell) const { return index_of(cell, height_); }
    Cell cell(std::size_t index) const { return cell_of(index, height_); }
    CellRect whole() const { return {0, 0, width_ - 1, height_ - 1}; }
    // The rectangle with the parts outside the picture taken off; empty
    // (c1 > c2 or r1 > r2) when nothing is left.
    CellRect clipped(CellRect rect) const {
        return {std::max(rect.c1, 0), std::max(rect.r1, 0), std::min(rect.c2, width_ - 1),
                std::min(rect.r2, height_ - 1)};
    }
    Cells cells() const { return {width_, height_}; }

    std::uint8_t at(Cell cell) const { return pixels_[index(cell)]; }
    std::uint8_t& at(Cell cell) { return pixels_[index(cell)]; }
    std::uint8_t operator[](std::size_t index) const { return pixels_[index]; }
    std::uint8_t& operator[](std::size_t index) { return pixels_[index]; }

    std::span<const std::uint8_t> pixels() const { return pixels_; }
    std::span<std::uint8_t> pixels() { return pixels_; }
    // A column's colours, top to bottom: kept one after another.
    std::span<const std::uint8_t> column(int c) const {
        return pixels().subspan(index({c, 0}), static_cast<std::size_t>(height_));
    }
    std::span<std::uint8_t> column(int c) {
        return pixels().subspan(index({c, 0}), static_cast<std::size_t>(height_));
    }
    auto begin() const { return pixels_.begin(); }
    auto end() const { return pixels_.end(); }
    auto begin() { return pixels_.begin(); }
    auto end() { return pixels_.end(); }
    void fill(std::uint8_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

    bool operator==(const Image&) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// A mask over a picture's cells, 1 where a cell belongs to it and 0
// elsewhere, indexed as the picture is.
using CellMask = Image;

// Copies the piece into the picture with its top-left cell at `at`,
// leaving out what falls outside the picture; whole columns at a time, as
// both run column by column. With a clear colour (0 to 255) the piece's
// cells of that colour leave the picture's as they are.
inline void put_piece(Image& picture, const Image& piece, Cell at, int clear_colour = -1) {
    const CellRect inside =
        picture.clipped({at.c, at.r, at.c + piece.width() - 1, at.r + piece.height() - 1});
    const auto count = static_cast<std::ptrdiff_t>(inside.r2 - inside.r1 + 1);
    for (int c = inside.c1; c <= inside.c2; ++c) {
        const auto from =
            piece.begin() + static_cast<std::ptrdiff_t>(piece.index({c - at.c, inside.r1 - at.r}));
        const auto to =
            picture.begin() + static_cast<std::ptrdiff_t>(picture.index({c, inside.r1}));
        if (clear_colour < 0) {
            std::copy_n(from, count, to);
        } else {
            std::transform(from, from + count, to, to,
                           [clear_colour](std::uint8_t mine, std::uint8_t under) {
                               return mine == clear_colour ? under : mine;
                           });
        }
    }
}

} // namespace pixmora
