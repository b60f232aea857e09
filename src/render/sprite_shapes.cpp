#include "render/sprite_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/shape_distance.hpp"

namespace render {

namespace {

using eng::Color;
using eng::Vec2;

constexpr Color kClear{1, 1, 1, 0};
constexpr Color kWhite{1, 1, 1, 1};

Color grey(float level) {
    return {level, level, level, 1};
}

Color cover(bool inside) {
    return inside ? kWhite : kClear;
}

// Angle from straight up, clockwise, in [0, 2 pi).
float clockAngle(Vec2 p) {
    float a = std::atan2(p.x, p.y);
    return a < 0 ? a + 2 * std::numbers::pi_v<float> : a;
}

Color gem(Vec2 p) {
    // A cut stone: a crown (trapezoid) over a pavilion (triangle), facets shaded.
    const float crownTop = 0.55f, girdle = 0.15f;
    if (p.y >= girdle && p.y <= crownTop) {
        float t = (p.y - girdle) / (crownTop - girdle);
        float halfWidth = 0.9f - 0.4f * t;
        if (std::abs(p.x) > halfWidth) return kClear;
        return grey(std::abs(p.x) < 0.25f ? 1.0f : 0.85f);
    }
    if (inTriangle(p, {-0.9f, girdle}, {0.9f, girdle}, {0, -0.85f}))
        return grey(p.x < 0 ? 0.75f : 0.95f);
    return kClear;
}

Color gear(Vec2 p) {
    float r = glm::length(p);
    if (r < 0.3f) return kClear;
    if (r <= 0.62f) return kWhite;
    if (r > 0.92f) return kClear;
    const float pi = std::numbers::pi_v<float>;
    const int teeth = 8;
    float step = 2 * pi / teeth;
    float a = std::fmod(clockAngle(p) + step / 2, step) - step / 2;
    // Teeth keep a constant width rather than a constant angle.
    return cover(std::abs(std::sin(a)) * r <= 0.16f);
}

Color bag(Vec2 p) {
    if (roundBox(p - Vec2(0, -0.3f), {0.72f, 0.58f}, 0.12f) <= 0) return kWhite;
    Vec2 h = p - Vec2(0, 0.28f);
    float r = glm::length(h);
    return cover(h.y >= 0 && r >= 0.26f && r <= 0.4f);
}

Color spinner(Vec2 p) {
    // Eight dots fading around the ring: rotating the image makes it spin.
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 8; ++i) {
        float a = 2 * pi * static_cast<float>(i) / 8;
        Vec2 c{0.7f * std::sin(a), 0.7f * std::cos(a)};
        if (glm::length(p - c) <= 0.17f)
            return kWhite.withAlpha(1.0f - 0.1f * static_cast<float>(i));
    }
    return kClear;
}

Color noWifi(Vec2 p) {
    Vec2 slashA{-0.75f, 0.75f}, slashB{0.75f, -0.75f};
    float slash = segmentDistance(p, slashA, slashB);
    if (slash <= 0.08f) return kWhite;
    if (slash <= 0.16f) return kClear;  // a gap so the slash reads over the arcs
    Vec2 q = p - Vec2(0, -0.6f);
    float r = glm::length(q);
    if (r <= 0.14f) return kWhite;
    if (std::abs(std::atan2(q.x, q.y)) > std::numbers::pi_v<float> / 4) return kClear;
    for (float band : {0.45f, 0.8f, 1.15f})
        if (std::abs(r - band) <= 0.09f) return kWhite;
    return kClear;
}

Color moreGames(Vec2 p) {
    if (roundBox(p, {0.92f, 0.92f}, 0.25f) > 0) return kClear;
    // Four tiles cut out of the badge.
    for (float x : {-0.35f, 0.35f})
        for (float y : {-0.35f, 0.35f})
            if (roundBox(p - Vec2(x, y), {0.24f, 0.24f}, 0.08f) <= 0) return kClear;
    return kWhite;
}

Color video(Vec2 p) {
    if (roundBox(p - Vec2(-0.25f, 0), {0.6f, 0.45f}, 0.14f) <= 0) return kWhite;
    return cover(inTriangle(p, {0.4f, 0}, {0.92f, 0.42f}, {0.92f, -0.42f}));
}

// A loudspeaker facing right, in the left half of the cell.
bool speaker(Vec2 p) {
    if (p.x >= -0.78f && p.x <= -0.46f && std::abs(p.y) <= 0.26f) return true;
    if (p.x < -0.46f || p.x > -0.06f) return false;
    float t = (p.x + 0.46f) / 0.4f;
    return std::abs(p.y) <= 0.26f + 0.36f * t;
}

Color soundOn(Vec2 p) {
    if (speaker(p)) return kWhite;
    Vec2 q = p - Vec2(-0.06f, 0);
    if (q.x <= 0 || std::abs(std::atan2(q.y, q.x)) > 0.9f) return kClear;
    float r = glm::length(q);
    return cover(std::abs(r - 0.42f) <= 0.08f || std::abs(r - 0.74f) <= 0.08f);
}

Color soundOff(Vec2 p) {
    if (speaker(p)) return kWhite;
    float a = segmentDistance(p, {0.2f, -0.3f}, {0.8f, 0.3f});
    float b = segmentDistance(p, {0.2f, 0.3f}, {0.8f, -0.3f});
    return cover(std::min(a, b) <= 0.09f);
}

// A phone outline: rim and a button-free screen.
bool phone(Vec2 p) {
    return roundBox(p, {0.32f, 0.62f}, 0.12f) <= 0 && roundBox(p, {0.2f, 0.46f}, 0.04f) > 0;
}

Color hapticsOn(Vec2 p) {
    if (phone(p)) return kWhite;
    // Buzz marks on both sides, the outer ones shorter.
    float x = std::abs(p.x);
    return cover((x >= 0.48f && x <= 0.57f && std::abs(p.y) <= 0.36f) ||
                 (x >= 0.68f && x <= 0.77f && std::abs(p.y) <= 0.22f));
}

Color hapticsOff(Vec2 p) {
    float slash = segmentDistance(p, {-0.75f, 0.75f}, {0.75f, -0.75f});
    if (slash <= 0.08f) return kWhite;
    if (slash <= 0.16f) return kClear;  // a gap so the slash reads over the phone
    return cover(phone(p));
}

Color closeCross(Vec2 p) {
    float a = segmentDistance(p, {-0.62f, -0.62f}, {0.62f, 0.62f});
    float b = segmentDistance(p, {-0.62f, 0.62f}, {0.62f, -0.62f});
    return cover(std::min(a, b) <= 0.15f);
}

// A shield with a keyhole.
Color privacy(Vec2 p) {
    if (p.y > 0.8f || p.y < -0.9f) return kClear;
    float d = p.y >= 0 ? 0 : -p.y / 0.9f;
    if (std::abs(p.x) > 0.7f * (1 - d * d)) return kClear;
    bool hole = glm::length(p - Vec2(0, 0.22f)) <= 0.17f ||
                (std::abs(p.x) <= 0.07f && p.y <= 0.22f && p.y >= -0.36f);
    return cover(!hole);
}

// A fingertip's touch: a dot with two fading ripples.
Color tap(Vec2 p) {
    float r = glm::length(p);
    if (r <= 0.3f) return kWhite;
    if (std::abs(r - 0.56f) <= 0.06f) return kWhite.withAlpha(0.7f);
    if (std::abs(r - 0.84f) <= 0.06f) return kWhite.withAlpha(0.4f);
    return kClear;
}

// A math gate's panel: see-through glass with a solid rim, so the tint reads as a pane.
Color gatePanel(Vec2 p) {
    float d = roundBox(p, {0.98f, 0.98f}, 0.12f);
    if (d > 0) return kClear;
    return kWhite.withAlpha(d >= -0.06f ? 1.0f : 0.6f);
}

// The bar over a gate: solid, with a lighter top edge.
Color gateBar(Vec2 p) {
    if (std::abs(p.x) > 0.98f || std::abs(p.y) > 0.9f) return kClear;
    return p.y > 0.5f ? kWhite : grey(0.85f);
}

// A gate arrow pointing up; the gate turns it for the other directions.
Color gateArrow(Vec2 p) {
    if (inTriangle(p, {-0.85f, 0.05f}, {0.85f, 0.05f}, {0, 0.92f})) return kWhite;
    return cover(std::abs(p.x) <= 0.32f && p.y <= 0.1f && p.y >= -0.9f);
}

// A cup on a stem and a base, with a handle on either side.
Color trophy(Vec2 p) {
    Vec2 bowl = (p - Vec2(0, 0.78f)) / Vec2(0.58f, 0.9f);
    if (p.y <= 0.78f && glm::dot(bowl, bowl) <= 1) return kWhite;
    for (float side : {-1.0f, 1.0f}) {
        float r = glm::length(p - Vec2(side * 0.56f, 0.48f));
        if (p.x * side >= 0.5f && r >= 0.16f && r <= 0.26f) return kWhite;
    }
    if (std::abs(p.x) <= 0.1f && p.y >= -0.5f && p.y <= 0) return kWhite;
    return cover(roundBox(p - Vec2(0, -0.66f), {0.46f, 0.16f}, 0.06f) <= 0);
}

Color heart(Vec2 p) {
    // The classic implicit heart, (x^2 + y^2 - 1)^3 = x^2 y^3, fitted to the cell.
    float x = p.x * 1.18f, y = p.y * 1.18f + 0.12f;
    float a = x * x + y * y - 1;
    return cover(a * a * a - x * x * y * y * y <= 0);
}

// Two arrowheads running into a bar: on to the next one.
Color skip(Vec2 p) {
    if (inTriangle(p, {-0.85f, -0.62f}, {-0.85f, 0.62f}, {-0.12f, 0})) return kWhite;
    if (inTriangle(p, {-0.14f, -0.62f}, {-0.14f, 0.62f}, {0.58f, 0})) return kWhite;
    return cover(p.x >= 0.62f && p.x <= 0.84f && std::abs(p.y) <= 0.62f);
}

Color checkMark(Vec2 p) {
    float d = std::min(segmentDistance(p, {-0.62f, 0.02f}, {-0.18f, -0.44f}),
                       segmentDistance(p, {-0.18f, -0.44f}, {0.68f, 0.5f}));
    return cover(d <= 0.15f);
}

// A wrapped box with a bow: a prize.
Color gift(Vec2 p) {
    bool ribbon = std::abs(p.x) <= 0.11f;
    if (roundBox(p - Vec2(0, -0.36f), {0.66f, 0.5f}, 0.06f) <= 0)
        return ribbon ? grey(0.72f) : kWhite;
    if (roundBox(p - Vec2(0, 0.3f), {0.8f, 0.16f}, 0.05f) <= 0)
        return ribbon ? grey(0.72f) : kWhite;
    for (float side : {-1.0f, 1.0f}) {
        Vec2 q = (p - Vec2(side * 0.26f, 0.64f)) / Vec2(0.26f, 0.17f);
        float r = glm::length(q);
        if (r <= 1 && r >= 0.45f) return kWhite;
    }
    return kClear;
}

// A lightning bolt: a faster run.
Color speedBolt(Vec2 p) {
    if (inTriangle(p, {0.35f, 0.92f}, {-0.55f, -0.05f}, {0.12f, -0.05f})) return kWhite;
    return cover(inTriangle(p, {-0.12f, 0.08f}, {0.55f, 0.08f}, {-0.3f, -0.92f}));
}

// A double-headed arrow along one axis (the other axis folded in by the caller).
bool doubleArrow(float along, float across) {
    if (std::abs(across) <= 0.16f && std::abs(along) <= 0.6f) return true;
    const float a = std::abs(along);
    return a >= 0.45f && a <= 0.95f && std::abs(across) <= (0.95f - a) * 1.1f;
}

// Up and down: a taller start.
Color tallerArrow(Vec2 p) {
    return cover(doubleArrow(p.y, p.x));
}

// Left and right: a wider start.
Color widerArrow(Vec2 p) {
    return cover(doubleArrow(p.x, p.y));
}

// Rays from the middle, fading out towards the rim: turned behind a prize, they shine.
Color sunburst(Vec2 p) {
    const float pi = std::numbers::pi_v<float>;
    const int rays = 12;
    float r = glm::length(p);
    if (r > 1) return kClear;
    float step = 2 * pi / rays;
    float a = std::abs(std::fmod(clockAngle(p) + step / 4, step) - step / 2) / (step / 2);
    // Soft sides, a gentle fade out and a clear middle where the prize sits.
    float ray = std::clamp((a - 0.45f) / 0.1f, 0.0f, 1.0f);
    float fade = (1 - r) * std::clamp(r / 0.15f, 0.0f, 1.0f);
    return kWhite.withAlpha(ray * std::sqrt(std::max(fade, 0.0f)));
}

std::vector<SpriteShape> buildShapes() {
    return {
        {"", 4, 0, [](Vec2) { return kWhite; }},
        {"rounded-rect", 64, 24,
         [](Vec2 p) {
             return cover(roundBox(p, {1, 1}, 0.75f) <= 0);
         }},
        {"rounded-rect-outline", 64, 24,
         [](Vec2 p) {
             float d = roundBox(p, {1, 1}, 0.75f);
             return cover(d <= 0 && d >= -0.2f);
         }},
        {"circle", 128, 0, [](Vec2 p) { return cover(glm::length(p) <= 1); }},
        {"circle-outline", 128, 0,
         [](Vec2 p) {
             float r = glm::length(p);
             return cover(r <= 1 && r >= 0.86f);
         }},
        {"icon-play", 128, 0,
         [](Vec2 p) {
             return cover(inTriangle(p, {-0.55f, -0.75f}, {-0.55f, 0.75f}, {0.8f, 0}));
         }},
        {"icon-video", 128, 0, video},
        {"icon-gem", 128, 0, gem},
        {"icon-settings", 128, 0, gear},
        {"icon-shop", 128, 0, bag},
        {"icon-spinner", 128, 0, spinner},
        {"icon-no-wifi", 128, 0, noWifi},
        {"badge-more-games", 128, 0, moreGames},
        {"icon-sound-on", 128, 0, soundOn},
        {"icon-sound-off", 128, 0, soundOff},
        {"icon-haptics-on", 128, 0, hapticsOn},
        {"icon-haptics-off", 128, 0, hapticsOff},
        {"icon-close", 128, 0, closeCross},
        {"icon-privacy", 128, 0, privacy},
        {"icon-tap", 128, 0, tap},
        {"icon-trophy", 128, 0, trophy},
        {"icon-heart", 128, 0, heart},
        {"icon-skip", 128, 0, skip},
        {"icon-check", 128, 0, checkMark},
        {"icon-gift", 128, 0, gift},
        {"icon-upgrade-speed", 128, 0, speedBolt},
        {"icon-upgrade-taller", 128, 0, tallerArrow},
        {"icon-upgrade-wider", 128, 0, widerArrow},
        {"gate-panel", 128, 0, gatePanel},
        {"gate-bar", 64, 0, gateBar},
        {"gate-arrow", 128, 0, gateArrow},
        {"sunburst", 128, 0, sunburst},
    };
}

}  // namespace

const std::vector<SpriteShape>& spriteShapes() {
    static const std::vector<SpriteShape> shapes = buildShapes();
    return shapes;
}

}  // namespace render
