/*
 * Computes and writes the values a tween gives a node's transform, a colour or a float callback.
 * Tweens::advanceTween checks that the target is alive, calls begin() once, then apply() on each
 * step, with nextLoop() before it for every incremental loop passed. Each apply() starts from the
 * stored origin, not from the last value written, so rounding does not build up from frame to
 * frame.
 */
#include "engine/tween/tracks.hpp"

#include <algorithm>
#include <cmath>

namespace eng::tweening {
namespace {

// The change from one read-back angle to a target, the short way round.
float shortestChange(float from, float to) {
    // From 350 to 10 the plain difference is -340, which the last correction turns into +20.
    float change = math::wrapAngle360(to) - from;
    if (change > 180) change -= 360;
    if (change < -180) change += 360;
    return change;
}

Vec4 toVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// A blend along the arc from a to b that keeps going past either end for t outside
// [0, 1], so that overshooting curves overshoot the turn too.
Quat slerpUnclamped(const Quat& a, const Quat& b, float t) {
    // Rounding can push the dot product of unit quaternions just past 1, where acos gives NaN.
    float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    // Nearly equal rotations make sin(theta) almost zero, so a straight blend replaces the
    // division by it below.
    if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

}  // namespace

Quat eulerRotation(const Vec3& degrees) {
    constexpr float kRad = 3.14159265358979f / 180.0f;  // as math::euler converts
    return glm::angleAxis(degrees.y * kRad, math::kUp) *
           glm::angleAxis(degrees.x * kRad, math::kRight) *
           glm::angleAxis(degrees.z * kRad, math::kForward);
}

Vec3 read(const Node& node, VectorProperty property) {
    switch (property) {
        case VectorProperty::Position:
            return node.position();
        case VectorProperty::LocalPosition:
            return node.localPosition();
        case VectorProperty::LocalScale:
            return node.localScale();
    }
    return Vec3(0);
}

void write(Node& node, VectorProperty property, const Vec3& value) {
    switch (property) {
        case VectorProperty::Position:
            node.setPosition(value);
            break;
        case VectorProperty::LocalPosition:
            node.setLocalPosition(value);
            break;
        case VectorProperty::LocalScale:
            node.setLocalScale(value);
            break;
    }
}

Quat readRotation(const Node& node, bool world) {
    return world ? node.rotation() : node.localRotation();
}

void writeRotation(Node& node, bool world, const Quat& value) {
    if (world)
        node.setRotation(value);
    else
        node.setLocalRotation(value);
}

void FloatTrack::begin() {
    origin = from;
    change = to - from;
}

void FloatTrack::apply(float t, Ease ease) {
    if (onValue) onValue(origin + change * evaluate(ease, t));
}

void VectorTrack::begin() {
    origin = read(*node, property);
    change = to - origin;
    // With the other axes at zero, nextLoop() can add the whole vector and still move the origin
    // along this axis alone.
    if (axis >= 0)
        for (int i = 0; i < 3; ++i)
            if (i != axis) change[i] = 0;
}

void VectorTrack::apply(float t, Ease ease) {
    float e = evaluate(ease, t);
    if (axis < 0) {
        write(*node, property, origin + change * e);
        return;
    }
    // Read afresh on every update, so movement made elsewhere on the other two axes is not
    // overwritten.
    Vec3 value = read(*node, property);
    value[axis] = origin[axis] + change[axis] * e;
    write(*node, property, value);
}

void EulerTrack::begin() {
    // Only the start is read back. Later updates build on these stored angles, so a WholeAngle
    // change from 0 to 720 makes two full turns.
    origin = math::eulerAngles(readRotation(*node, world));
    for (int i = 0; i < 3; ++i)
        change[i] =
            path == EulerPath::Shortest ? shortestChange(origin[i], to[i]) : to[i] - origin[i];
}

void EulerTrack::apply(float t, Ease ease) {
    writeRotation(*node, world, eulerRotation(origin + change * evaluate(ease, t)));
}

void TurnTrack::begin() {
    origin = node->localRotation();
}

void TurnTrack::apply(float t, Ease ease) {
    // The angles are scaled before the rotation is built: half of 720 degrees is a full turn,
    // which a blend between end orientations would lose.
    node->setLocalRotation(glm::normalize(origin * eulerRotation(by * evaluate(ease, t))));
}

void TurnTrack::nextLoop() {
    origin = glm::normalize(origin * eulerRotation(by));
}

void OrientationTrack::begin() {
    origin = readRotation(*node, world);
    // q and -q are the same orientation. Choosing the sign with a non-negative dot product keeps
    // the turn within 180 degrees.
    target = glm::dot(origin, to) < 0 ? -to : to;
}

void OrientationTrack::apply(float t, Ease ease) {
    writeRotation(*node, world, slerpUnclamped(origin, target, evaluate(ease, t)));
}

void OrientationTrack::nextLoop() {
    // The next loop turns as far again, continuing from where this one ended.
    Quat step = target * glm::inverse(origin);
    // The step has to be computed before this line overwrites the origin. A loop from 0 to 90
    // degrees is followed by one from 90 to 180.
    origin = target;
    target = glm::normalize(step * target);
}

void ColorTrack::begin() {
    Color* at = place();
    origin = toVec4(at ? *at : get());
    change = toVec4(to) - origin;
    if (alphaOnly) change = Vec4(0, 0, 0, change.w);
}

void ColorTrack::applyEased(float eased) {
    Vec4 v = origin + change * eased;
    // Asked again on every update because the owner may move its colours between two of them;
    // place() then clears the slot for good.
    if (Color* at = place()) {
        if (alphaOnly)
            at->a = v.w;
        else
            *at = Color{v.x, v.y, v.z, v.w};
        return;
    }
    if (alphaOnly) {
        set(get().withAlpha(v.w));  // the colour itself is left to whoever else sets it
        return;
    }
    set(Color{v.x, v.y, v.z, v.w});
}

}  // namespace eng::tweening
