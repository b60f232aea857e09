#pragma once
// A rigid body moves its node under gravity, forces and contacts. Its colliders are
// those on its node and on descendants that have no nearer body of their own (a
// compound body). A kinematic body is moved only by its transform; it still pushes
// dynamic bodies and makes trigger contacts count.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Physics;

enum class ForceMode {
    Force,           // newtons, spread over the next step: dv = F * step / mass
    Impulse,         // at once: dv = F / mass
    VelocityChange,  // at once, ignoring mass: dv = F
};

class RigidBody final : public ComponentBase<RigidBody> {
  public:
    RigidBody() = default;
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool usesGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    Vec3 velocity() const { return velocity_; }
    void setVelocity(const Vec3& velocity);
    // Radians per second; never above maxAngularVelocity().
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const Vec3& radiansPerSecond);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);

    // Fraction of speed lost per second, linear and angular.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Bounciness in [0, 1] and friction coefficient (>= 0) of its contacts.
    float restitution() const { return restitution_; }
    void setRestitution(float restitution);
    float friction() const { return friction_; }
    void setFriction(float friction);

    // Forces have no effect on kinematic bodies.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `point` (whose height is lowered by `upwardsModifier` for
    // the direction, which lifts what it throws). Full strength at the point, fading to
    // nothing at `radius`; no effect beyond it.
    void addExplosionForce(float force, const Vec3& point, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // A body that has lain still on something for a while sleeps: it stops being
    // simulated until it is pushed, hit, moved by code or loses its support.
    bool isSleeping() const { return asleep_; }
    void wake();

    // World centre of mass: the volume-weighted centre of its colliders (its node's
    // position when it has none).
    Vec3 centerOfMass() const;

    void onCreate() override;

  private:
    friend class Physics;
    float mass_ = 1;
    bool useGravity_ = true;
    bool kinematic_ = false;
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    float maxAngularVelocity_ = 7;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float restitution_ = 0;
    float friction_ = 0.6f;
    Vec3 pendingForce_{0};  // Force-mode pushes waiting for the next step

    Physics* physics_ = nullptr;
    // Where the centre of mass was at the previous step (kinematic bodies get their
    // velocity from how far their transform moved).
    Vec3 lastCenter_{0};
    bool hasLastCenter_ = false;
    bool asleep_ = false;
    float stillTime_ = 0;
};

}  // namespace eng
