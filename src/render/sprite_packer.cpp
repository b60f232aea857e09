/*
 * Fills a fixed area in rows, keeping only a cursor, the current row's start and its tallest
 * rectangle; place() never returns to an earlier row.
 */
#include "render/sprite_packer.hpp"

namespace render {

ShelfPacker::ShelfPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding) {
    clear();
}

void ShelfPacker::clear() {
    shelfY_ = padding_;
    shelfHeight_ = 0;
    cursorX_ = padding_;
}

std::optional<PackedRect> ShelfPacker::place(int width, int height) {
    if (width < 0 || height < 0) return std::nullopt;
    if (width + 2 * padding_ > width_ || height + 2 * padding_ > height_) return std::nullopt;
    // With width 100 and padding 2, a cursor at 70 still takes a width of 28 (70 + 28 + 2 = 100),
    // but 29 starts a new shelf.
    if (cursorX_ + width + padding_ > width_) {
        // Next shelf.
        shelfY_ += shelfHeight_ + padding_;
        shelfHeight_ = 0;
        cursorX_ = padding_;
    }
    if (shelfY_ + height + padding_ > height_) return std::nullopt;
    PackedRect r{cursorX_, shelfY_, width, height};
    cursorX_ += width + padding_;
    if (height > shelfHeight_) shelfHeight_ = height;
    return r;
}

}  // namespace render
