#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/physics/narrow_phase.hpp"

// The bodies' part of a step: mass and speed before contacts, contact points with a
// warm start from the previous step, sleeping, and moving the nodes afterwards.
namespace eng {

namespace {
// Surfaces without a body (the track) grip like this and do not bounce by themselves.
constexpr float kStaticFriction = 0.6f;
constexpr float kStaticRestitution = 0.0f;
// A body slower than this for long enough, while touching something, goes to sleep.
constexpr float kSleepSpeed = 0.08f;  // m/s, and rad/s for turning
constexpr float kTimeToSleep = 0.4f;
// A kinematic body that jumps farther than this in one step was placed, not moved.
constexpr float kTeleportDistance = 1.0f;

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool contactBefore(const physics::Contact& x, const physics::Contact& y) {
    return x.pair != y.pair ? x.pair < y.pair : x.feature < y.feature;
}
}  // namespace

void Physics::measureBodies(float seconds) {
    std::vector<float>& reach = reach_;
    reach.assign(states_.size(), 0.0f);
    for (size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        if (!active_[i] || p.body < 0 || p.trigger) continue;
        const BodyMass& m = masses_[p.body];
        Vec3 center = m.volume > 1e-9f ? m.weightedCenter / m.volume
                                       : m.plainCenter / static_cast<float>(m.colliders);
        reach[p.body] =
            std::max(reach[p.body], glm::length(p.shape->centroid() - center) + p.shape->reach());
    }
    for (size_t i = 0; i < states_.size(); ++i) {
        const BodyMass& m = masses_[i];
        RigidBody& b = *m.body;
        physics::BodyState& s = states_[i];
        if (m.colliders == 0)
            s.center = b.node().position();
        else
            s.center = m.volume > 1e-9f ? m.weightedCenter / m.volume
                                        : m.plainCenter / static_cast<float>(m.colliders);
        s.restitution = b.restitution_;
        s.friction = b.friction_;
        if (b.kinematic_) {
            // Moved by its transform: it pushes with the speed it was moved at, unless it
            // was put somewhere else altogether.
            Vec3 moved = b.hasLastCenter_ ? s.center - b.lastCenter_ : Vec3(0);
            s.velocity = glm::length(moved) < kTeleportDistance ? moved / seconds : Vec3(0);
            s.angularVelocity = Vec3(0);
            s.inverseMass = s.inverseInertia = 0;
            b.pendingForce_ = Vec3(0);
        } else {
            float r = std::max(reach[i], 0.05f);
            s.inverseMass = 1 / b.mass_;
            s.inverseInertia = 1 / (0.4f * b.mass_ * r * r);  // a solid ball of that reach
            // Code that moves a sleeping body (or its parent) wakes it.
            if (b.asleep_ && glm::length(s.center - b.lastCenter_) > 1e-4f) b.wake();
            if (b.asleep_) {
                s.velocity = s.angularVelocity = Vec3(0);
                b.lastCenter_ = s.center;
                continue;
            }
            Vec3 acceleration = b.pendingForce_ / b.mass_;
            if (b.useGravity_) acceleration += gravity_;
            b.pendingForce_ = Vec3(0);
            s.velocity =
                (b.velocity_ + acceleration * seconds) * std::max(0.0f, 1 - b.drag_ * seconds);
            s.angularVelocity = b.angularVelocity_ * std::max(0.0f, 1 - b.angularDrag_ * seconds);
        }
        b.lastCenter_ = s.center;
        b.hasLastCenter_ = true;
    }
}

void Physics::addContacts(uint32_t i, uint32_t j) {
    // The older collider always goes first, so that points keep their numbers.
    if (colliders_[i]->id_ > colliders_[j]->id_) std::swap(i, j);
    const Proxy& a = proxies_[i];
    const Proxy& b = proxies_[j];
    auto dynamic = [this](int body) { return body >= 0 && states_[body].inverseMass > 0; };
    if (!dynamic(a.body) && !dynamic(b.body)) return;
    physics::ContactPoint points[physics::kMaxContacts];
    int count = physics::findContacts(*a.shape, *b.shape, points);
    if (count == 0) return;
    float frictionA = a.body >= 0 ? states_[a.body].friction : kStaticFriction;
    float frictionB = b.body >= 0 ? states_[b.body].friction : kStaticFriction;
    float bounceA = a.body >= 0 ? states_[a.body].restitution : kStaticRestitution;
    float bounceB = b.body >= 0 ? states_[b.body].restitution : kStaticRestitution;
    uint64_t pair = (uint64_t(colliders_[i]->id_) << 32) | colliders_[j]->id_;
    for (int k = 0; k < count; ++k) {
        physics::Contact c;
        c.a = a.body;
        c.b = b.body;
        c.pair = pair;
        c.feature = points[k].feature;
        c.point = points[k].point;
        c.normal = points[k].normal;
        c.depth = points[k].depth;
        c.friction = (frictionA + frictionB) * 0.5f;
        c.restitution = std::max(bounceA, bounceB);
        warmStart(c);
        contacts_.push_back(c);
    }
}

void Physics::warmStart(physics::Contact& c) const {
    auto it = std::lower_bound(lastContacts_.begin(), lastContacts_.end(), c, contactBefore);
    if (it == lastContacts_.end() || it->pair != c.pair || it->feature != c.feature) return;
    // Only while the contact still faces the same way.
    if (glm::dot(it->normal, c.normal) < 0.95f) return;
    c.normalImpulse = it->normalImpulse;
    c.tangentImpulse[0] = it->tangentImpulse[0];
    c.tangentImpulse[1] = it->tangentImpulse[1];
}

void Physics::rememberContacts() {
    lastContacts_ = contacts_;
    std::sort(lastContacts_.begin(), lastContacts_.end(), contactBefore);
}

void Physics::settleSleepers() {
    touching_.assign(states_.size(), 0);
    auto isAwake = [this](int i) {
        return i >= 0 && !masses_[i].body->kinematic_ && !masses_[i].body->asleep_;
    };
    auto isMoving = [&](int i) {
        if (!isAwake(i)) return false;
        const RigidBody& b = *masses_[i].body;
        return glm::length(b.velocity_) > kSleepSpeed ||
               glm::length(b.angularVelocity_) > kSleepSpeed;
    };
    for (const physics::Contact& c : contacts_) {
        for (int side : {c.a, c.b})
            if (side >= 0) touching_[side] = 1;
        // A moving body wakes the sleeper it touches; one resting on it does not.
        if (isMoving(c.a) && c.b >= 0) masses_[c.b].body->wake();
        if (isMoving(c.b) && c.a >= 0) masses_[c.a].body->wake();
    }
    for (size_t i = 0; i < states_.size(); ++i) {
        RigidBody& b = *masses_[i].body;
        if (b.asleep_ && !touching_[i]) b.wake();  // its support went away
        if (b.asleep_) states_[i].inverseMass = states_[i].inverseInertia = 0;
    }
    // Contacts among sleepers and the static world have nothing to do.
    std::erase_if(contacts_,
                  [&](const physics::Contact& c) { return !isAwake(c.a) && !isAwake(c.b); });
}

void Physics::sendToSleep(float seconds) {
    for (size_t i = 0; i < states_.size(); ++i) {
        RigidBody& b = *masses_[i].body;
        if (b.kinematic_ || b.asleep_) continue;
        bool still = touching_[i] && glm::length(b.velocity_) < kSleepSpeed &&
                     glm::length(b.angularVelocity_) < kSleepSpeed;
        b.stillTime_ = still ? b.stillTime_ + seconds : 0;
        if (b.stillTime_ >= kTimeToSleep) {
            b.asleep_ = true;
            b.velocity_ = b.angularVelocity_ = Vec3(0);
        }
    }
}

void Physics::moveBodies(float seconds) {
    for (size_t i = 0; i < states_.size(); ++i) {
        RigidBody& b = *masses_[i].body;
        if (b.kinematic_ || b.asleep_) continue;
        physics::BodyState& s = states_[i];
        Vec3 angular = s.angularVelocity;
        float spin = glm::length(angular);
        if (spin > b.maxAngularVelocity_) angular *= b.maxAngularVelocity_ / spin;
        if (!isFinite(s.velocity) || !isFinite(angular)) {
            logError("physics: a body's motion became invalid; it was stopped");
            b.velocity_ = b.angularVelocity_ = Vec3(0);
            continue;
        }
        b.velocity_ = s.velocity;
        b.angularVelocity_ = angular;

        // Turn about the centre of mass and carry the node along with it.
        Node& node = b.node();
        Vec3 newCenter = s.center + s.velocity * seconds;
        Quat turn = math::identity();
        spin = glm::length(angular);
        if (spin > 1e-9f) turn = glm::angleAxis(spin * seconds, angular / spin);
        Vec3 offset = node.position() - s.center;
        node.setRotation(glm::normalize(turn * node.rotation()));
        node.setPosition(newCenter + turn * offset);
        b.lastCenter_ = newCenter;
    }
}

}  // namespace eng
