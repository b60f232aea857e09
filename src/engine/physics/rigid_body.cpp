/*
 * Keeps a rigid body's settings and motion between physics steps and takes the pushes game code
 * gives it. Setters log a bad value and keep the old one, so non-finite numbers do not enter the
 * step through them. Impulses and velocity changes alter the speed at once, while plain forces
 * pile up in pendingForce_ until the next step. Setting a velocity or pushing a dynamic body also
 * wakes it, since the step does not move sleepers.
 */
#include "engine/physics/rigid_body.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

namespace eng {

namespace {

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool accept(bool ok, const char* what) {
    if (!ok) logError(std::string("rigid body: bad ") + what + "; ignored");
    return ok;
}

bool acceptNonNegative(float v, const char* what) {
    return accept(std::isfinite(v) && v >= 0, what);
}

// Shortens v without turning it: length 10 with a limit of 7 scales by 0.7.
Vec3 clampLength(const Vec3& v, float maxLength) {
    float length = glm::length(v);
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

}  // namespace

// Pending force, sleep state, last centre and the physics link are left out: a copy starts awake,
// with no previous position to derive a speed from, and joins the simulation through its own
// onCreate.
RigidBody::RigidBody(const RigidBody& other)
    : ComponentBase<RigidBody>(other),
      mass_(other.mass_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      maxAngularVelocity_(other.maxAngularVelocity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      restitution_(other.restitution_),
      friction_(other.friction_) {}

RigidBody::~RigidBody() {
    if (physics_) physics_->removeBody(*this);
}

void RigidBody::onCreate() {
    if (Physics* p = world().system<Physics>()) p->addBody(*this);
}

void RigidBody::setMass(float mass) {
    if (accept(std::isfinite(mass) && mass > 0, "mass (must be > 0)")) mass_ = mass;
}

void RigidBody::setKinematic(bool kinematic) {
    // sendToSleep passes over kinematic bodies, so sleep is cleared here rather than carried
    // across the switch.
    kinematic_ = kinematic;
    wake();
}

void RigidBody::wake() {
    asleep_ = false;
    // Without this reset the body could doze off again at the next step instead of after a full
    // spell of stillness.
    stillTime_ = 0;
}

void RigidBody::setVelocity(const Vec3& velocity) {
    if (!accept(isFinite(velocity), "velocity")) return;
    velocity_ = velocity;
    wake();
}

void RigidBody::setAngularVelocity(const Vec3& radiansPerSecond) {
    if (!accept(isFinite(radiansPerSecond), "angular velocity")) return;
    angularVelocity_ = clampLength(radiansPerSecond, maxAngularVelocity_);
    wake();
}

void RigidBody::setMaxAngularVelocity(float radiansPerSecond) {
    if (!acceptNonNegative(radiansPerSecond, "maximum angular velocity")) return;
    maxAngularVelocity_ = radiansPerSecond;
    // A lowered limit applies to the current spin too; a limit of 0 stops it.
    angularVelocity_ = clampLength(angularVelocity_, maxAngularVelocity_);
}

void RigidBody::setDrag(float drag) {
    if (acceptNonNegative(drag, "drag")) drag_ = drag;
}

void RigidBody::setAngularDrag(float drag) {
    if (acceptNonNegative(drag, "angular drag")) angularDrag_ = drag;
}

void RigidBody::setRestitution(float restitution) {
    if (accept(std::isfinite(restitution), "restitution"))
        restitution_ = std::clamp(restitution, 0.0f, 1.0f);
}

void RigidBody::setFriction(float friction) {
    if (acceptNonNegative(friction, "friction")) friction_ = friction;
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    // Validity is tested first, so a bad force is logged even on a kinematic body, which otherwise
    // ignores it silently.
    if (!accept(isFinite(force), "force") || kinematic_) return;
    wake();
    switch (mode) {
        case ForceMode::Force:
            // Divided by mass and multiplied by the step's length later: 10 N on 2 kg for 0.02 s
            // adds 0.1 m/s, where an impulse of 10 adds 5 m/s.
            pendingForce_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
}

void RigidBody::addExplosionForce(float force, const Vec3& point, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!accept(std::isfinite(force) && isFinite(point) && std::isfinite(upwardsModifier),
                "explosion") ||
        !accept(std::isfinite(radius) && radius > 0, "explosion radius (must be > 0)"))
        return;
    Vec3 center = centerOfMass();
    // Strength uses the true point, not the lowered one: force 100, radius 10 and distance 4 give
    // 60.
    float distance = glm::length(center - point);
    if (distance > radius) return;
    Vec3 origin = point - Vec3(0, upwardsModifier, 0);
    Vec3 direction = math::normalizedOrZero(center - origin);
    // A centre exactly at the lowered origin has no direction away from it.
    if (direction == Vec3(0)) direction = math::kUp;
    addForce(direction * (force * (1 - distance / radius)), mode);
}

namespace {

// Both sums are gathered in one walk because only the total volume, known at the end, decides
// which is used.
struct MassSums {
    Vec3 weighted{0}, plain{0};
    float volume = 0;
    int count = 0;
};

// The body's colliders on `node` and below, active ones only, in the order
// getAllInChildren lists them (a node, then its children depth first), without a list: an
// explosion asks this of every piece it pushes.
void addColliders(const Node& node, const RigidBody& body, MassSums& sums) {
    if (!node.activeInHierarchy() && !node.isTemplate()) return;
    for (const auto& component : node.components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        // A nested body's colliders are skipped here, though the walk still goes through its
        // nodes.
        if (!c || !c->takesPart() || c->attachedBody() != &body) continue;
        const physics::Shape& s = c->worldShape();
        sums.weighted += s.centroid() * s.volume();
        sums.volume += s.volume();
        sums.plain += s.centroid();
        ++sums.count;
    }
    for (size_t i = 0; i < node.childCount(); ++i)
        addColliders(*node.child(i), body, sums);
}

}  // namespace

Vec3 RigidBody::centerOfMass() const {
    MassSums sums;
    addColliders(node(), *this, sums);
    if (sums.count == 0) return node().position();
    // Volumes 1 at x = 0 and 3 at x = 4 balance at x = 3; with almost no volume the plain average
    // avoids dividing by zero.
    return sums.volume > 1e-9f ? sums.weighted / sums.volume
                               : sums.plain / static_cast<float>(sums.count);
}

}  // namespace eng
