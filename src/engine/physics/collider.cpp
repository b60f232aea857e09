/*
 * Turns a collider's local dimensions and its node's transform into a world-space shape and
 * bounds. Setters check their input, store it and call dimensionsChanged, which drops the cached
 * shape; worldShape and worldBounds rebuild it through shapeFor when they are next asked.
 * Colliders register with the world's Physics system on creation and leave it on destruction.
 * Boxes, spheres and capsules differ only in their dimensions, in how they fit a given box and in
 * how they take on the node's scale.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"

namespace eng {

namespace {

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The finiteness test is what turns away infinity, which would pass the comparison; zero is
// allowed.
bool acceptLength(float value, const char* what) {
    if (std::isfinite(value) && value >= 0) return true;
    logError(std::string("collider ") + what + " must be a finite number >= 0; kept the old one");
    return false;
}

bool acceptCenter(const Vec3& value) {
    if (isFinite(value)) return true;
    logError("collider centre must be finite; kept the old one");
    return false;
}

// The node's frame as it reaches the world: a point, unit axes and the scale along each.
struct Frame {
    Vec3 origin;
    Vec3 axis[3];
    Vec3 scale;
};

// Splits the matrix into its parts. The centre goes through the whole matrix, so an offset is
// scaled and rotated with the node; each column's length is the scale along that axis.
Frame frameOf(const Mat4& m, const Vec3& localCenter) {
    Frame f;
    f.origin = Vec3(m * Vec4(localCenter, 1));
    const Vec3 fallback[3] = {math::kRight, math::kUp, math::kForward};
    for (int i = 0; i < 3; ++i) {
        Vec3 column(m[i]);
        f.scale[i] = glm::length(column);
        // An axis scaled to nothing has no direction left, so a world axis stands in and avoids a
        // division by zero. The scale itself keeps its tiny value, so the shape is still flat
        // there.
        f.axis[i] = f.scale[i] > 1e-9f ? column / f.scale[i] : fallback[i];
    }
    return f;
}

// Rotated parents with non-uniform scale skew their children; boxes stay boxes, so
// the axes are squared up.
void orthonormalize(Vec3 (&axis)[3]) {
    // Axis 0 keeps its direction, axis 1 loses its part along axis 0, and axis 2 is rebuilt from
    // both. That may flip axis 2 in a mirrored frame, which does not matter to a box, being
    // symmetric about its centre.
    axis[0] = glm::normalize(axis[0]);
    Vec3 second = axis[1] - axis[0] * glm::dot(axis[1], axis[0]);
    // When axis 1 lies along axis 0 almost nothing remains to normalise, so a perpendicular is
    // taken with the help of axis 2.
    if (glm::length(second) < 1e-6f) second = glm::cross(axis[0], axis[2]);
    axis[1] = glm::normalize(second);
    axis[2] = glm::normalize(glm::cross(axis[0], axis[1]));
}

}  // namespace

// ---- Collider ----

Collider::Collider(const Collider& other) : Component(other), trigger_(other.trigger_) {}

Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::onCreate() {
    // In a world without a Physics system the collider is simply not registered, hence the null
    // checks on physics_ elsewhere.
    if (Physics* p = world().system<Physics>()) p->addCollider(*this);
}

void Collider::onDisabled() {
    if (physics_) physics_->colliderLeft(*this);
}

void Collider::dimensionsChanged() {
    // Needed because refreshShape otherwise watches only the transform and would keep a shape of
    // the old size.
    cacheValid_ = false;
    if (physics_) ++physics_->shapeEdits_;
}

void Collider::refreshShape() const {
    // The same world version means the very transform the cache was made from.
    const uint32_t version = node().worldVersion();
    if (cacheValid_ && version == cachedVersion_) return;
    cachedVersion_ = version;
    const Mat4& transform = node().localToWorld();
    // The version can change while the matrix ends up equal. The new version is already stored by
    // now, so this longer comparison is not repeated on the next call.
    if (cacheValid_ && transform == cachedTransform_) return;
    cachedTransform_ = transform;
    cachedShape_ = shapeFor(transform);
    cachedBounds_ = cachedShape_.bounds();
    cacheValid_ = true;
}

const physics::Shape& Collider::worldShape() const {
    refreshShape();
    return cachedShape_;
}

const physics::Aabb& Collider::worldBounds() const {
    refreshShape();
    return cachedBounds_;
}

// Searches from this node up to the root and takes the nearest active, enabled body. A disabled
// one is passed over, so a body further up can still be found.
RigidBody* Collider::attachedBody() const {
    for (const Node* n = &node(); n; n = n->parent())
        for (const auto& c : n->components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->isActiveAndEnabled())
                return body;
    return nullptr;
}

bool Collider::takesPart() const {
    if (!isActiveAndEnabled()) return false;
    // Spares the walk up the parents in the usual case; otherwise a pending destroy on this node
    // or any ancestor rules the collider out.
    if (!world().anyDestroyPending()) return true;
    for (const Node* n = &node(); n; n = n->parent())
        if (n->isDestroyPending()) return false;
    return true;
}

// ---- BoxCollider ----

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) {
    // Going through the setters means a rejected argument leaves the member's default in place.
    setSize(size);
    setCenter(center);
}

void BoxCollider::setCenter(const Vec3& center) {
    if (!acceptCenter(center)) return;
    center_ = center;
    dimensionsChanged();
}

void BoxCollider::setSize(const Vec3& size) {
    // All three components are checked before anything is stored, so a bad one leaves the whole
    // old size.
    if (!acceptLength(size.x, "size") || !acceptLength(size.y, "size") ||
        !acceptLength(size.z, "size"))
        return;
    size_ = size;
    dimensionsChanged();
}

void BoxCollider::fitTo(const Vec3& center, const Vec3& size) {
    setCenter(center);
    setSize(glm::abs(size));
}

physics::Shape BoxCollider::shapeFor(const Mat4& m) const {
    Frame f = frameOf(m, center_);
    orthonormalize(f.axis);
    // Half sizes, scaled per axis: a size of 2 under a scale of 3 gives 3.
    return physics::Shape::box(f.origin, f.axis, size_ * 0.5f * f.scale);
}

// ---- SphereCollider ----

SphereCollider::SphereCollider(float radius, const Vec3& center) {
    setRadius(radius);
    setCenter(center);
}

void SphereCollider::setCenter(const Vec3& center) {
    if (!acceptCenter(center)) return;
    center_ = center;
    dimensionsChanged();
}

void SphereCollider::setRadius(float radius) {
    if (!acceptLength(radius, "radius")) return;
    radius_ = radius;
    dimensionsChanged();
}

void SphereCollider::fitTo(const Vec3& center, const Vec3& size) {
    Vec3 s = glm::abs(size);
    setCenter(center);
    // Half the longest side: a box of 1 x 4 x 2 gives radius 2. The corners of a cube would stick
    // out.
    setRadius(std::max({s.x, s.y, s.z}) * 0.5f);
}

physics::Shape SphereCollider::shapeFor(const Mat4& m) const {
    Frame f = frameOf(m, center_);
    // A sphere stays round: the largest scale of the node decides.
    float r = radius_ * std::max({f.scale.x, f.scale.y, f.scale.z});
    // A round shape runs between two points; giving the same point twice makes a sphere.
    return physics::Shape::round(f.origin, f.origin, r);
}

// ---- CapsuleCollider ----

CapsuleCollider::CapsuleCollider(float radius, float height, Axis axis, const Vec3& center)
    : axis_(axis) {
    setRadius(radius);
    setHeight(height);
    setCenter(center);
}

void CapsuleCollider::setCenter(const Vec3& center) {
    if (!acceptCenter(center)) return;
    center_ = center;
    dimensionsChanged();
}

void CapsuleCollider::setRadius(float radius) {
    if (!acceptLength(radius, "radius")) return;
    radius_ = radius;
    dimensionsChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!acceptLength(height, "height")) return;
    height_ = height;
    dimensionsChanged();
}

void CapsuleCollider::fitTo(const Vec3& center, const Vec3& size) {
    Vec3 s = glm::abs(size);
    // Ties go to the earlier axis. A size of 1 x 4 x 2 picks y, with height 4 and radius 1, half
    // the larger of the other two sides.
    int longest = s.x >= s.y && s.x >= s.z ? 0 : (s.y >= s.z ? 1 : 2);
    setCenter(center);
    setAxis(static_cast<Axis>(longest));
    setHeight(s[longest]);
    setRadius(std::max(s[(longest + 1) % 3], s[(longest + 2) % 3]) * 0.5f);
}

physics::Shape CapsuleCollider::shapeFor(const Mat4& m) const {
    Frame f = frameOf(m, center_);
    int along = static_cast<int>(axis_);
    // The radius takes the larger scale across the axis, the length the scale along it.
    float r = radius_ * std::max(f.scale[(along + 1) % 3], f.scale[(along + 2) % 3]);
    // The height includes both round ends, so the radius comes off each half: at scale 1, height 2
    // and radius 0.5 leave 0.5. A radius of 2 would give -1, and the clamp makes that a plain
    // sphere.
    float halfSegment = std::max(0.0f, height_ * f.scale[along] * 0.5f - r);
    Vec3 offset = f.axis[along] * halfSegment;
    return physics::Shape::round(f.origin - offset, f.origin + offset, r);
}

}  // namespace eng
