#include "render/hat_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "render/picture_parts.hpp"
#include "render/shape_distance.hpp"

namespace render::picture {

namespace {

using eng::Color;
using eng::Vec2;
using Paint = std::optional<Color>;

constexpr Color kWhite{0.97f, 0.97f, 0.97f, 1};

// Paints parts given in head units.
struct Ink {
    float toCell;
    Paint operator()(float distance, Color fill) const { return part(distance * toCell, fill); }
};

// Whether q lies outside the box from `low` to `high`, widened a little: a hat whose parts
// all keep inside that box paints nothing there, with no need to measure each part.
bool outsideBox(Vec2 q, Vec2 low, Vec2 high) {
    constexpr float kMargin = 0.01f;
    return q.x < low.x - kMargin || q.y < low.y - kMargin || q.x > high.x + kMargin ||
           q.y > high.y + kMargin;
}

Vec2 rotated(Vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The cap's dome: the top of a ball a little larger than the head.
float dome(Vec2 q, float base) {
    return std::max(ellipseDistance(q - Vec2(0, base), {1.04f, 0.9f}), base - q.y);
}

Paint cap(Vec2 q, float toCell, const HatColors& c) {
    Ink ink{toCell};
    if (Paint p = ink(glm::length(q - Vec2(0, 1.22f)) - 0.13f, c.accent)) return p;
    if (Paint p = ink(roundBox(q - Vec2(0.84f, 0.34f), {0.7f, 0.14f}, 0.12f), c.accent)) return p;
    if (Paint p = ink(dome(q, 0.32f), toon(c.main, q.x > 0.45f))) return p;
    return std::nullopt;
}

Paint crown(Vec2 q, float toCell, const HatColors& c) {
    // The band, the jewel, the points and the balls on them.
    if (outsideBox(q, {-0.92f, 0.68f}, {0.92f, 2.1f})) return std::nullopt;
    Ink ink{toCell};
    if (Paint p = ink(ellipseDistance(q - Vec2(0, 0.92f), {0.2f, 0.16f}), c.accent)) return p;
    const float peaks[] = {-0.8f, 0, 0.8f};
    for (float x : peaks)
        if (Paint p = ink(glm::length(q - Vec2(x, x == 0 ? 1.98f : 1.82f)) - 0.12f, c.main))
            return p;
    float band = roundBox(q - Vec2(0, 0.92f), {0.88f, 0.24f}, 0.05f);
    float points = std::min({triangleDistance(q, {-0.88f, 1.05f}, {-0.3f, 1.05f}, {-0.8f, 1.8f}),
                             triangleDistance(q, {-0.45f, 1.05f}, {0.45f, 1.05f}, {0, 1.95f}),
                             triangleDistance(q, {0.3f, 1.05f}, {0.88f, 1.05f}, {0.8f, 1.8f})});
    return ink(std::min(band, points), toon(c.main, q.x > 0.35f));
}

Paint topHat(Vec2 q, float toCell, const HatColors& c) {
    Ink ink{toCell};
    if (Paint p = ink(roundBox(q - Vec2(0, 0.74f), {1.3f, 0.11f}, 0.09f), c.main)) return p;
    bool ribbon = q.y > 0.86f && q.y < 1.12f;
    return ink(roundBox(q - Vec2(0, 1.55f), {0.74f, 0.78f}, 0.06f),
               toon(ribbon ? c.accent : c.main, q.x > 0.32f));
}

Paint cowboy(Vec2 q, float toCell, const HatColors& c) {
    Ink ink{toCell};
    // The brim curls up at both ends.
    float curl = 0.3f * (q.x / 1.55f) * (q.x / 1.55f);
    if (Paint p =
            ink(ellipseDistance(q - Vec2(0, 0.7f + curl), {1.6f, 0.2f}), scaled(c.main, 0.88f)))
        return p;
    // The crown with a dent on top.
    float crownShape = std::max(roundBox(q - Vec2(0, 1.22f), {0.7f, 0.5f}, 0.28f),
                                0.3f - glm::length(q - Vec2(0, 1.92f)));
    bool band = q.y > 0.82f && q.y < 0.98f;
    return ink(crownShape, toon(band ? c.accent : c.main, q.x > 0.3f));
}

// A tapered stroke along a quadratic curve, wide at `from` and pointed at `to`: the
// distance, and how far along the curve the nearest piece lies (0..1).
std::pair<float, float> hornDistance(Vec2 q, Vec2 from, Vec2 bend, Vec2 to) {
    constexpr int kPieces = 10;
    float best = 1e9f, along = 0;
    Vec2 a = from;
    for (int i = 1; i <= kPieces; ++i) {
        float t = static_cast<float>(i) / kPieces;
        Vec2 b = (1 - t) * (1 - t) * from + 2 * (1 - t) * t * bend + t * t * to;
        float tMid = (static_cast<float>(i) - 0.5f) / kPieces;
        float radius = 0.24f * (1 - tMid) + 0.03f;
        float d = segmentDistance(q, a, b) - radius;
        if (d < best) {
            best = d;
            along = tMid;
        }
        a = b;
    }
    return {best, along};
}

// Whether q lies clear of a horn whose curve has these control points: the curve keeps
// inside their box, and the horn is at most its root's radius (see hornDistance) wider.
bool clearOfHorn(Vec2 q, Vec2 from, Vec2 bend, Vec2 to) {
    constexpr float kReach = 0.24f + 0.03f + 1e-3f;
    const Vec2 low = glm::min(glm::min(from, bend), to) - kReach;
    const Vec2 high = glm::max(glm::max(from, bend), to) + kReach;
    return q.x < low.x || q.y < low.y || q.x > high.x || q.y > high.y;
}

Paint horns(Vec2 q, float toCell, const HatColors& c) {
    Ink ink{toCell};
    for (float side : {-1.0f, 1.0f}) {
        // Most of the picture is far from either horn.
        if (clearOfHorn(q, {side * 0.55f, 0.72f}, {side * 1.25f, 1.05f}, {side * 0.95f, 1.95f}))
            continue;
        auto [d, along] =
            hornDistance(q, {side * 0.55f, 0.72f}, {side * 1.25f, 1.05f}, {side * 0.95f, 1.95f});
        Color color = along > 0.8f ? c.accent : toon(c.main, q.x * side > 0.95f);
        if (Paint p = ink(d, color)) return p;
    }
    return std::nullopt;
}

Paint bunny(Vec2 q, float toCell, const HatColors& c) {
    // Each ear, turned as it is, keeps within its longer radius of its centre.
    if (outsideBox(q, {-0.45f - 0.8f, 1.5f - 0.8f}, {0.45f + 0.8f, 1.5f + 0.8f}))
        return std::nullopt;
    Ink ink{toCell};
    for (float side : {-1.0f, 1.0f}) {
        Vec2 ear = rotated(q - Vec2(side * 0.45f, 1.5f), side * 0.2f);
        if (Paint p = ink(ellipseDistance(ear - Vec2(0, -0.05f), {0.15f, 0.52f}), c.accent))
            return p;
        if (Paint p = ink(ellipseDistance(ear, {0.32f, 0.8f}), toon(c.main, ear.x > 0.12f)))
            return p;
    }
    return std::nullopt;
}

Paint halo(Vec2 q, float toCell, const HatColors& c) {
    Ink ink{toCell};
    Vec2 r = q - Vec2(0, 1.5f);
    float ring = std::abs(ellipseDistance(r, {0.9f, 0.3f})) - 0.12f;
    // Beads of the two colours in turn, as on the turning ring.
    float turn = std::atan2(r.y / 0.3f, r.x / 0.9f) / (2 * std::numbers::pi_v<float>)+0.5f;
    bool accent = static_cast<int>(turn * 16) % 2 == 1;
    return ink(ring, toon(accent ? c.accent : c.main, r.y < -0.05f));
}

Paint propeller(Vec2 q, float toCell, const HatColors& c) {
    Ink ink{toCell};
    for (float side : {-1.0f, 1.0f})
        if (Paint p = ink(ellipseDistance(q - Vec2(side * 0.52f, 1.5f), {0.5f, 0.12f}),
                          side < 0 ? c.main : c.accent))
            return p;
    if (Paint p = ink(glm::length(q - Vec2(0, 1.5f)) - 0.12f, c.accent)) return p;
    if (Paint p = ink(roundBox(q - Vec2(0, 1.28f), {0.06f, 0.24f}, 0.03f), c.accent)) return p;
    bool band = q.y < 0.5f;
    return ink(dome(q, 0.3f), toon(band ? c.accent : c.main, q.x > 0.45f));
}

// The usual colours are those the hats' templates are built with.
const Hat kHats[] = {
    {"Cap", cap, {{0.9f, 0.16f, 0.16f, 1}, kWhite}},
    {"Crown", crown, {{1, 0.8f, 0.2f, 1}, {0.85f, 0.1f, 0.25f, 1}}},
    {"TopHat", topHat, {{0.12f, 0.12f, 0.14f, 1}, {0.8f, 0.12f, 0.15f, 1}}},
    {"Cowboy", cowboy, {{0.62f, 0.4f, 0.2f, 1}, {0.3f, 0.18f, 0.08f, 1}}},
    {"Horns", horns, {{0.85f, 0.12f, 0.1f, 1}, {0.3f, 0.05f, 0.05f, 1}}},
    {"Bunny", bunny, {kWhite, {1, 0.6f, 0.72f, 1}}},
    {"Halo", halo, {{1, 0.92f, 0.45f, 1}, {1, 1, 0.8f, 1}}},
    {"Propeller", propeller, {{0.2f, 0.5f, 1, 1}, {1, 0.85f, 0.15f, 1}}},
};

}  // namespace

const Hat* findHat(std::string_view name) {
    for (const Hat& hat : kHats)
        if (hat.name == name) return &hat;
    return nullptr;
}

const std::vector<std::string_view>& hatNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Hat& hat : kHats)
            out.push_back(hat.name);
        return out;
    }();
    return names;
}

}  // namespace render::picture
