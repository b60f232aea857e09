#include "render/skin_picture.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.hpp"
#include "render/hat_pictures.hpp"
#include "render/picture_parts.hpp"
#include "render/shape_distance.hpp"

namespace render {

namespace {

using eng::Color;
using eng::Vec2;
using picture::part;
using picture::scaled;
using Paint = std::optional<Color>;

constexpr Color kClear{1, 1, 1, 0};
// The white border that keeps a dark skin readable on a dark button.
constexpr int kStickerPx = kSkinPicturePx / 48;
constexpr Color kShine{1, 1, 1, 1};

// The figure mid-stride, one arm up: bones as strokes between joints.
struct Bone {
    Vec2 from, to;
    float radius;
};
constexpr Vec2 kNeck{0, 0.3f}, kPelvis{0.02f, -0.22f};
constexpr Bone kBones[] = {
    {kNeck, kPelvis, 0.13f},
    // The left arm raised, the right one swinging down.
    {{0, 0.24f}, {-0.36f, 0.04f}, 0.105f},
    {{-0.36f, 0.04f}, {-0.52f, 0.4f}, 0.1f},
    {{0, 0.24f}, {0.34f, 0.02f}, 0.105f},
    {{0.34f, 0.02f}, {0.6f, -0.2f}, 0.1f},
    // Thighs and shins, the right leg stepping out.
    {kPelvis, {-0.26f, -0.56f}, 0.115f},
    {{-0.26f, -0.56f}, {-0.4f, -0.92f}, 0.11f},
    {kPelvis, {0.26f, -0.52f}, 0.115f},
    {{0.26f, -0.52f}, {0.56f, -0.84f}, 0.11f},
};
constexpr Vec2 kHeadCentre{0.03f, 0.64f};
constexpr float kHeadRadius = 0.28f;

// The colour of a rounded surface whose outward direction, seen from the front, is
// `n` (length 0 where it faces the viewer, 1 at the outline).
Color surface(const SkinPicture& look, Vec2 n) {
    eng::Vec3 normal{n, std::sqrt(std::max(0.0f, 1 - glm::dot(n, n)))};
    float lit = glm::dot(normal, picture::kLight3);
    if (!look.metallic) return lit < 0.1f ? look.shadow : look.base;
    // Metal: the colour brightens towards the light, a bright band runs along the lit
    // side with a dark reflection below it, a glint where the light mirrors, and the
    // rim darkens.
    float towardsLight = glm::dot(n, picture::kLight);
    Color c = scaled(look.base, 0.62f + 0.38f * (towardsLight * 0.5f + 0.5f));
    float band = std::exp(-std::pow((towardsLight - 0.45f) / 0.22f, 2.0f));
    float dark = std::exp(-std::pow((towardsLight + 0.2f) / 0.14f, 2.0f));
    float glint = std::pow(std::max(0.0f, glm::dot(normal, picture::kGlint)), 40.0f);
    c = picture::mixed(c, scaled(look.base, 0.4f), 0.6f * dark);
    c = picture::mixed(c, kShine, std::min(1.0f, 0.75f * band + glint));
    float rim = std::clamp((glm::length(n) - 0.8f) / 0.2f, 0.0f, 1.0f);
    return picture::mixed(c, scaled(look.base, 0.35f), 0.65f * rim);
}

// The figure fills this much of the cell, feet and raised hand clear of its edges.
constexpr float kFigureFit = 0.9f;

// A box round the head and every bone, a little larger: points outside it are clear of
// the figure, with no need to measure each part.
struct Box {
    Vec2 min, max;
};
constexpr Box figureBox() {
    constexpr float kMargin = 1e-3f;
    Box box{{kHeadCentre.x - kHeadRadius, kHeadCentre.y - kHeadRadius},
            {kHeadCentre.x + kHeadRadius, kHeadCentre.y + kHeadRadius}};
    for (const Bone& bone : kBones)
        for (Vec2 end : {bone.from, bone.to}) {
            box.min.x = std::min(box.min.x, end.x - bone.radius);
            box.min.y = std::min(box.min.y, end.y - bone.radius);
            box.max.x = std::max(box.max.x, end.x + bone.radius);
            box.max.y = std::max(box.max.y, end.y + bone.radius);
        }
    return {box.min - kMargin, box.max + kMargin};
}
constexpr Box kFigureBox = figureBox();

bool outsideBone(Vec2 p, const Bone& bone) {
    constexpr float kMargin = 1e-3f;
    const float reach = bone.radius + kMargin;
    return p.x < std::min(bone.from.x, bone.to.x) - reach ||
           p.x > std::max(bone.from.x, bone.to.x) + reach ||
           p.y < std::min(bone.from.y, bone.to.y) - reach ||
           p.y > std::max(bone.from.y, bone.to.y) + reach;
}

// The part's colour where the point lies `distance` inside it (none outside): `fill` is
// only worked out where the fill shows, not on the rim.
template <typename FillFn>
Paint partShaded(float distance, FillFn fill, Color rim) {
    if (distance > 0) return std::nullopt;
    return distance > -picture::kRim ? rim : fill();
}

Color bodyPicture(const SkinPicture& look, Vec2 cellPoint) {
    Vec2 p = cellPoint / kFigureFit;
    if (p.x < kFigureBox.min.x || p.y < kFigureBox.min.y || p.x > kFigureBox.max.x ||
        p.y > kFigureBox.max.y)
        return kClear;
    Color rim = picture::rimOf(look.metallic ? look.base : look.shadow);
    Vec2 fromHead = p - kHeadCentre;
    float head = (glm::length(fromHead) - kHeadRadius) * kFigureFit;
    if (Paint c = partShaded(
            head, [&] { return surface(look, fromHead / kHeadRadius); }, rim))
        return *c;
    float nearest = 1e9f;
    Vec2 normal{0};
    for (const Bone& bone : kBones) {
        // A bone whose box leaves the point out lies outside it: it cannot be the nearest
        // part that covers the point, and the point is clear when none covers it.
        if (outsideBone(p, bone)) continue;
        Vec2 axis = segmentNearest(p, bone.from, bone.to);
        float d = glm::length(p - axis) - bone.radius;
        if (d < nearest) {
            nearest = d;
            normal = (p - axis) / bone.radius;
        }
    }
    if (Paint c = partShaded(
            nearest * kFigureFit, [&] { return surface(look, normal); }, rim))
        return *c;
    return kClear;
}

// The head of the head pictures: a light, neutral ball so every hat reads on it.
constexpr Vec2 kBallCentre{0, -0.4f};
constexpr float kBallRadius = 0.56f;
constexpr Color kBall{0.95f, 0.9f, 0.84f, 1};
constexpr Color kBallShadow{0.8f, 0.73f, 0.68f, 1};

Color headPicture(const picture::Hat* hat, const picture::HatColors& colors, Vec2 p) {
    Vec2 q = (p - kBallCentre) / kBallRadius;
    if (hat)
        if (Paint c = hat->paint(q, kBallRadius, colors)) return *c;
    float ball = (glm::length(q) - 1) * kBallRadius;
    eng::Vec3 normal{q, std::sqrt(std::max(0.0f, 1 - glm::dot(q, q)))};
    bool shaded = glm::dot(normal, picture::kLight3) < 0.1f;
    if (Paint c = part(ball, shaded ? kBallShadow : kBall, picture::rimOf(kBallShadow))) return *c;
    return kClear;
}

}  // namespace

const std::vector<std::string_view>& paintableHats() {
    return picture::hatNames();
}

std::vector<SpriteShape> skinPictureShapes(const std::vector<SkinPicture>& pictures) {
    std::vector<SpriteShape> shapes;
    std::set<std::string, std::less<>> unknownHats;
    for (const SkinPicture& picture : pictures) {
        SpriteShape shape{picture.name, kSkinPicturePx, 0, {}, kStickerPx};
        if (picture.kind == SkinPicture::Kind::Body) {
            shape.paint = [look = picture](Vec2 p) { return bodyPicture(look, p); };
        } else {
            const picture::Hat* hat = picture::findHat(picture.hat);
            if (!hat && !picture.hat.empty() && unknownHats.insert(picture.hat).second)
                eng::logWarning("skin picture \"" + picture.name + "\": hat: no painter for \"" +
                                picture.hat + "\"; it shows a bare head");
            picture::HatColors colors = hat ? hat->colors : picture::HatColors{};
            colors.main = picture.hatColor.value_or(colors.main);
            colors.accent = picture.hatAccent.value_or(colors.accent);
            shape.paint = [hat, colors](Vec2 p) { return headPicture(hat, colors, p); };
        }
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

}  // namespace render
