#pragma once
// Colliders: a box, sphere or capsule on a node. The shape follows the node's world
// transform at every physics step (position, rotation and non-uniform scale, parents
// included), so tweens and code may move colliders freely. A trigger reports overlaps
// and stops nothing; a solid collider stops bodies. Disabling the component, hiding its
// node or destroying it takes it out of the physics world without an exit event.
#include <cstddef>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/physics/shape.hpp"

namespace eng {

class Physics;
class RigidBody;

enum class Axis { X, Y, Z };

class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger) { trigger_ = trigger; }

    // Sizes the shape to local bounds (a mesh's, for instance), given as centre and size.
    virtual void fitTo(const Vec3& center, const Vec3& size) = 0;

    // The shape where the node is now. It is worked out again whenever the node's world
    // transform or the collider's own dimensions differ from last time.
    const physics::Shape& worldShape() const;
    const physics::Aabb& worldBounds() const;
    // The nearest enabled rigid body on this node or an ancestor; null for a static collider.
    RigidBody* attachedBody() const;
    // Enabled, on a live node that is active in the hierarchy and not being destroyed.
    bool takesPart() const;

    void onCreate() override;
    void onDisabled() override;

  protected:
    virtual physics::Shape shapeFor(const Mat4& localToWorld) const = 0;
    // Setters of the dimensions call this.
    void dimensionsChanged();

  private:
    friend class Physics;
    void refreshShape() const;

    bool trigger_ = false;
    Physics* physics_ = nullptr;
    size_t slot_ = 0;
    uint32_t id_ = 0;          // creation order within the physics world
    uint32_t generation_ = 0;  // bumped each time it leaves the physics world
    // The body it belongs to (an index of the step's bodies, -1 for none), as worked out
    // when the physics world's bodies and hierarchy were as they are in `ownerEpoch_`.
    int owner_ = -1;
    uint64_t ownerEpoch_ = 0;
    mutable bool cacheValid_ = false;
    mutable uint32_t cachedVersion_ = 0;  // the node's world version at the last look
    mutable Mat4 cachedTransform_{1};
    mutable physics::Shape cachedShape_;
    mutable physics::Aabb cachedBounds_;
};

class BoxCollider final : public ComponentBase<BoxCollider, Collider> {
  public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0));

    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);
    Vec3 size() const { return size_; }
    void setSize(const Vec3& size);
    void fitTo(const Vec3& center, const Vec3& size) override;

  protected:
    physics::Shape shapeFor(const Mat4& localToWorld) const override;

  private:
    Vec3 center_{0}, size_{1};
};

class SphereCollider final : public ComponentBase<SphereCollider, Collider> {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0));

    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    // The radius becomes half the largest extent.
    void fitTo(const Vec3& center, const Vec3& size) override;

  protected:
    physics::Shape shapeFor(const Mat4& localToWorld) const override;

  private:
    Vec3 center_{0};
    float radius_ = 0.5f;
};

// A capsule's height is its full length along the axis, end caps included.
class CapsuleCollider final : public ComponentBase<CapsuleCollider, Collider> {
  public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Axis axis = Axis::Y, const Vec3& center = Vec3(0));

    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Axis axis() const { return axis_; }
    void setAxis(Axis axis) {
        axis_ = axis;
        dimensionsChanged();
    }
    // The axis follows the longest extent; the radius is half the larger of the others.
    void fitTo(const Vec3& center, const Vec3& size) override;

  protected:
    physics::Shape shapeFor(const Mat4& localToWorld) const override;

  private:
    Vec3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis axis_ = Axis::Y;
};

}  // namespace eng
