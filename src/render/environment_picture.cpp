/*
 * Paints each environment as a round picture, worked out point by point from simple shape tests.
 * Every named entry becomes a sprite shape whose paint function cuts out the disc, blends the sky
 * by height, then asks for the scenery at that point and lays it over the sky. Within the scenery
 * the first test that holds decides the colour, so whatever stands in front has to be tested
 * first.
 */
#include "render/environment_picture.hpp"

#include <cmath>
#include <optional>

#include "render/picture_parts.hpp"

namespace render {

namespace {

using eng::Color;
using eng::Vec2;
using Motif = EnvironmentPicture::Motif;
using picture::mixed;
using picture::scaled;

constexpr Color kClear{1, 1, 1, 0};
constexpr Color kCloud{1, 1, 1, 1};

float ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    return glm::length((p - centre) / radii) - 1;
}

// The scenery over the sky, or none where the sky shows.
std::optional<Color> scenery(Motif motif, Vec2 p, const EnvironmentPicture& e) {
    switch (motif) {
        case Motif::Clouds:
            if (ellipse(p, {-0.3f, -0.2f}, {0.45f, 0.22f}) <= 0 ||
                ellipse(p, {0.2f, -0.05f}, {0.4f, 0.25f}) <= 0 ||
                ellipse(p, {0.35f, -0.35f}, {0.5f, 0.2f}) <= 0)
                return kCloud;
            return std::nullopt;
        case Motif::City: {
            // A skyline of blocks of several heights.
            const float heights[] = {-0.1f, 0.25f, -0.25f, 0.45f, 0.05f, -0.2f, 0.3f};
            // Seven columns span x from -1 to 1: x = 0.2 gives 4.2, so column 4. The caller's
            // scaling lets x pass either end, hence the range check before the array is read.
            const int column = static_cast<int>(std::floor((p.x + 1) * 3.5f));
            if (column < 0 || column > 6) return std::nullopt;
            if (p.y <= heights[column]) return scaled(e.top, 0.45f).withAlpha(1);
            return std::nullopt;
        }
        case Motif::Mesas:
            if (p.y <= -0.05f && std::abs(p.x + 0.25f) <= 0.45f + (-0.05f - p.y) * 0.6f)
                return mixed(e.top, Color{0.55f, 0.25f, 0.12f, 1}, 0.7f);
            if (p.y <= -0.45f) return mixed(e.bottom, Color{0.6f, 0.35f, 0.18f, 1}, 0.6f);
            return std::nullopt;
        case Motif::Planets: {
            if (ellipse(p, {0.1f, -0.05f}, {0.38f, 0.38f}) <= 0)
                return p.x - p.y > 0.25f ? Color{0.75f, 0.45f, 0.3f, 1}
                                         : Color{0.95f, 0.65f, 0.4f, 1};
            // The disc has already returned its colour, so the ring seems to pass behind it.
            const float ring = std::abs(ellipse(p, {0.1f, -0.05f}, {0.7f, 0.16f}));
            if (ring <= 0.08f && p.y < -0.02f) return Color{0.95f, 0.85f, 0.6f, 1};
            break;
        }
        case Motif::Nebula:
            if (ellipse(p, {-0.15f, 0.05f}, {0.55f, 0.3f}) <= 0)
                return Color{0.85f, 0.4f, 0.8f, 0.8f};
            if (ellipse(p, {0.3f, -0.25f}, {0.4f, 0.25f}) <= 0)
                return Color{0.45f, 0.45f, 0.95f, 0.8f};
            break;
        case Motif::Ocean:
        case Motif::Lagoon: {
            const float wave = -0.15f + 0.06f * std::sin(p.x * 9);
            if (p.y <= wave)
                return motif == Motif::Ocean ? Color{0.15f, 0.4f, 0.8f, 1}
                                             : Color{0.1f, 0.65f, 0.65f, 1};
            if (ellipse(p, {0.35f, 0.3f}, {0.2f, 0.2f}) <= 0) return Color{1, 0.9f, 0.45f, 1};
            return std::nullopt;
        }
        case Motif::Forest:
            for (float x : {-0.55f, -0.15f, 0.25f, 0.6f}) {
                const float top = x == -0.15f || x == 0.6f ? 0.35f : 0.15f;
                if (p.y <= top && std::abs(p.x - x) <= (top - p.y) * 0.45f)
                    return Color{0.12f, 0.5f, 0.25f, 1};
            }
            if (p.y <= -0.55f) return Color{0.25f, 0.6f, 0.3f, 1};
            return std::nullopt;
    }
    // Space: a few stars in the dark.
    for (Vec2 star : {Vec2{-0.5f, 0.45f}, Vec2{0.55f, 0.5f}, Vec2{-0.6f, -0.4f}, Vec2{0.2f, 0.7f}})
        if (glm::length(p - star) <= 0.05f) return Color{1, 1, 1, 1};
    return std::nullopt;
}

SpriteShape pictureOf(const EnvironmentPicture& e) {
    SpriteShape shape;
    shape.name = e.name;
    shape.size = kEnvironmentPicturePx;
    // Captures a copy, since the painter may run after the caller's list is gone.
    shape.paint = [e](Vec2 p) -> Color {
        if (glm::length(p) > 1) return kClear;
        const float up = (p.y + 1) * 0.5f;
        const Color sky = mixed(e.bottom, e.top, up).withAlpha(1);
        // Sampling at 1.15 times the point draws the scenery smaller, so the rim shows what lies
        // at 1.15.
        const std::optional<Color> over = scenery(e.motif, p * 1.15f, e);
        if (!over) return sky;
        // The scenery's alpha serves only as the blend weight: a nebula at 0.8 lets a fifth of the
        // sky through, yet the disc stays opaque.
        return mixed(sky, over->withAlpha(1), over->a);
    };
    return shape;
}

}  // namespace

std::vector<SpriteShape> environmentPictureShapes(const std::vector<EnvironmentPicture>& pictures) {
    std::vector<SpriteShape> shapes;
    shapes.reserve(pictures.size());
    // Entries without a name are skipped, so positions in the result may not match those in the
    // input.
    for (const EnvironmentPicture& e : pictures)
        if (!e.name.empty()) shapes.push_back(pictureOf(e));
    return shapes;
}

}  // namespace render
