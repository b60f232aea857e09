#pragma once
// An axis-aligned rectangle, in screen pixels (origin bottom-left) or a node's frame.
#include "engine/core/math.hpp"

namespace eng {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges included, so a tap on the border of a tap area counts.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace eng
