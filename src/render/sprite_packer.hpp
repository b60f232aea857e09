#pragma once
// Places rectangles in a fixed-size texture, row by row (shelves). Good enough for
// glyphs and icons of similar heights; clear() starts over.
#include <optional>

namespace render {

struct PackedRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class ShelfPacker {
  public:
    ShelfPacker(int width, int height, int padding);

    // A free place for a width x height rectangle (padding kept around it), or none
    // when the texture is full or the rectangle cannot fit at all.
    std::optional<PackedRect> place(int width, int height);
    void clear();

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_, height_, padding_;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
};

}  // namespace render
