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

constexpr Color kRed{0.9f, 0.18f, 0.16f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.18f, 1};
constexpr Color kCharcoal{0.2f, 0.2f, 0.24f, 1};
constexpr Color kLeather{0.66f, 0.42f, 0.2f, 1};
constexpr Color kWhite{0.97f, 0.97f, 0.97f, 1};
constexpr Color kPink{1.0f, 0.62f, 0.74f, 1};
constexpr Color kBlue{0.2f, 0.5f, 0.95f, 1};
constexpr Color kYellow{1.0f, 0.85f, 0.2f, 1};
constexpr Color kGreen{0.25f, 0.8f, 0.35f, 1};

// Paints parts given in head units.
struct Ink {
    float toCell;
    Paint operator()(float distance, Color fill) const { return part(distance * toCell, fill); }
};

Vec2 rotated(Vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The cap's dome: the top of a ball a little larger than the head.
float dome(Vec2 q, float base) {
    return std::max(ellipseDistance(q - Vec2(0, base), {1.04f, 0.9f}), base - q.y);
}

Paint cap(Vec2 q, float toCell) {
    Ink ink{toCell};
    if (Paint c = ink(glm::length(q - Vec2(0, 1.22f)) - 0.13f, kRed)) return c;
    if (Paint c = ink(roundBox(q - Vec2(0.84f, 0.34f), {0.7f, 0.14f}, 0.12f), scaled(kRed, 0.8f)))
        return c;
    if (Paint c = ink(dome(q, 0.32f), toon(kRed, q.x > 0.45f))) return c;
    return std::nullopt;
}

Paint crown(Vec2 q, float toCell) {
    Ink ink{toCell};
    const Color jewels[] = {kRed, kBlue, kGreen};
    for (int i = 0; i < 3; ++i) {
        float x = -0.5f + 0.5f * static_cast<float>(i);
        if (Paint c = ink(glm::length(q - Vec2(x, 0.92f)) - 0.12f, jewels[i])) return c;
    }
    const float peaks[] = {-0.8f, 0, 0.8f};
    for (float x : peaks)
        if (Paint c = ink(glm::length(q - Vec2(x, x == 0 ? 1.98f : 1.82f)) - 0.12f, kWhite))
            return c;
    float band = roundBox(q - Vec2(0, 0.92f), {0.88f, 0.24f}, 0.05f);
    float points = std::min({triangleDistance(q, {-0.88f, 1.05f}, {-0.3f, 1.05f}, {-0.8f, 1.8f}),
                             triangleDistance(q, {-0.45f, 1.05f}, {0.45f, 1.05f}, {0, 1.95f}),
                             triangleDistance(q, {0.3f, 1.05f}, {0.88f, 1.05f}, {0.8f, 1.8f})});
    return ink(std::min(band, points), toon(kGold, q.x > 0.35f));
}

Paint topHat(Vec2 q, float toCell) {
    Ink ink{toCell};
    if (Paint c = ink(roundBox(q - Vec2(0, 0.74f), {1.3f, 0.11f}, 0.09f), kCharcoal)) return c;
    bool band = q.y > 0.86f && q.y < 1.12f;
    Color crownColor = band ? kRed : kCharcoal;
    return ink(roundBox(q - Vec2(0, 1.55f), {0.74f, 0.78f}, 0.06f), toon(crownColor, q.x > 0.32f));
}

Paint cowboy(Vec2 q, float toCell) {
    Ink ink{toCell};
    // The brim curls up at both ends.
    float curl = 0.3f * (q.x / 1.55f) * (q.x / 1.55f);
    if (Paint c =
            ink(ellipseDistance(q - Vec2(0, 0.7f + curl), {1.6f, 0.2f}), scaled(kLeather, 0.88f)))
        return c;
    // The crown with a dent on top.
    float crownShape = std::max(roundBox(q - Vec2(0, 1.22f), {0.7f, 0.5f}, 0.28f),
                                0.3f - glm::length(q - Vec2(0, 1.92f)));
    bool band = q.y > 0.82f && q.y < 0.98f;
    return ink(crownShape, toon(band ? scaled(kLeather, 0.55f) : kLeather, q.x > 0.3f));
}

// A tapered stroke along a quadratic curve: wide at `from`, pointed at `to`.
float hornDistance(Vec2 q, Vec2 from, Vec2 bend, Vec2 to) {
    constexpr int kPieces = 10;
    float best = 1e9f;
    Vec2 a = from;
    for (int i = 1; i <= kPieces; ++i) {
        float t = static_cast<float>(i) / kPieces;
        Vec2 b = (1 - t) * (1 - t) * from + 2 * (1 - t) * t * bend + t * t * to;
        float tMid = (static_cast<float>(i) - 0.5f) / kPieces;
        float radius = 0.24f * (1 - tMid) + 0.03f;
        best = std::min(best, segmentDistance(q, a, b) - radius);
        a = b;
    }
    return best;
}

Paint horns(Vec2 q, float toCell) {
    Ink ink{toCell};
    for (float side : {-1.0f, 1.0f}) {
        float d =
            hornDistance(q, {side * 0.55f, 0.72f}, {side * 1.25f, 1.05f}, {side * 0.95f, 1.95f});
        if (Paint c = ink(d, toon(kRed, q.x * side > 0.95f))) return c;
    }
    return std::nullopt;
}

Paint bunny(Vec2 q, float toCell) {
    Ink ink{toCell};
    for (float side : {-1.0f, 1.0f}) {
        Vec2 ear = rotated(q - Vec2(side * 0.45f, 1.5f), side * 0.2f);
        if (Paint c = ink(ellipseDistance(ear - Vec2(0, -0.05f), {0.15f, 0.52f}), kPink)) return c;
        if (Paint c = ink(ellipseDistance(ear, {0.32f, 0.8f}), toon(kWhite, ear.x > 0.12f)))
            return c;
    }
    return std::nullopt;
}

Paint halo(Vec2 q, float toCell) {
    Ink ink{toCell};
    Vec2 r = q - Vec2(0, 1.5f);
    float ring = std::abs(ellipseDistance(r, {0.9f, 0.3f})) - 0.12f;
    return ink(ring, toon(kGold, r.y < -0.05f));
}

Paint propeller(Vec2 q, float toCell) {
    Ink ink{toCell};
    for (float side : {-1.0f, 1.0f})
        if (Paint c = ink(ellipseDistance(q - Vec2(side * 0.52f, 1.5f), {0.5f, 0.12f}),
                          side < 0 ? kBlue : kRed))
            return c;
    if (Paint c = ink(glm::length(q - Vec2(0, 1.5f)) - 0.12f, kYellow)) return c;
    if (Paint c = ink(roundBox(q - Vec2(0, 1.28f), {0.06f, 0.24f}, 0.03f), kCharcoal)) return c;
    // The cap in wedges of four colours.
    const Color wedges[] = {kYellow, kRed, kBlue, kGreen};
    float angle = std::atan2(q.y - 0.3f, q.x) / std::numbers::pi_v<float>;  // 0..1 over the top
    int wedge = std::clamp(static_cast<int>(angle * 4), 0, 3);
    return ink(dome(q, 0.3f), toon(wedges[wedge], q.x > 0.45f));
}

const std::pair<std::string_view, HatPainter> kHats[] = {
    {"Cap", cap},     {"Crown", crown}, {"TopHat", topHat}, {"Cowboy", cowboy},
    {"Horns", horns}, {"Bunny", bunny}, {"Halo", halo},     {"Propeller", propeller},
};

}  // namespace

HatPainter findHat(std::string_view name) {
    for (const auto& [hatName, painter] : kHats)
        if (hatName == name) return painter;
    return nullptr;
}

const std::vector<std::string_view>& hatNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& hat : kHats)
            out.push_back(hat.first);
        return out;
    }();
    return names;
}

}  // namespace render::picture
