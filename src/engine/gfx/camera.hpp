#pragma once
// A perspective camera looking along its node's forward (+z) with the node's up. Screen
// points are pixels of the world's screen size with the origin at the bottom-left.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Camera final : public ComponentBase<Camera> {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000;
    // Marks the camera the game means by "the main camera" (see Rendering::mainCamera).
    bool main = false;

    // The ray from the near plane through a screen point.
    Ray screenPointToRay(Vec2 screen) const;
    // Screen pixels of a world point; z is its depth in front of the camera (negative
    // behind it).
    Vec3 worldToScreenPoint(const Vec3& world) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    void onCreate() override;

  private:
    Vec2 screenSize() const;
    float aspect() const;
};

}  // namespace eng
