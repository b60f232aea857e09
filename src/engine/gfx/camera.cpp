/*
 * Converts between screen pixels and world space for a perspective view, and builds its view and
 * projection matrices. Both conversions share the same clamped field of view and a screen size of
 * at least one pixel, so they undo each other for points in front of the camera. Everything is
 * derived from the node's current pose on each call; nothing is cached.
 */
#include "engine/gfx/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/gfx/rendering.hpp"

namespace eng {

void Camera::onCreate() {
    if (Rendering* r = world().system<Rendering>()) r->addCamera(*this);
}

Vec2 Camera::screenSize() const {
    Vec2 s = world().screenSize();
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

float Camera::aspect() const {
    Vec2 s = screenSize();
    return s.x / s.y;
}

namespace {
float tanHalfFov(float degrees) {
    return std::tan(glm::radians(std::clamp(degrees, 1.0f, 179.0f)) * 0.5f);
}
}  // namespace

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec2 size = screenSize();
    float t = tanHalfFov(fieldOfView);
    // Pixels 0 to size become -1 to 1: x = 810 on a 1080 wide screen gives 0.5.
    Vec2 ndc = screen / size * 2.0f - 1.0f;
    Vec3 local{ndc.x * t * aspect(), ndc.y * t, 1.0f};
    const Node& n = node();
    Vec3 direction = glm::normalize(n.rotation() * local);
    return {n.position() + n.rotation() * (local * nearPlane), direction};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Node& n = node();
    Vec3 local = glm::inverse(n.rotation()) * (world - n.position());
    float depth = local.z;
    // Keeps the divisions below finite at zero depth; the returned z is still the unmodified
    // depth.
    float safe = std::abs(depth) < math::kEpsilon ? math::kEpsilon : depth;
    float t = tanHalfFov(fieldOfView);
    Vec2 ndc{local.x / (safe * t * aspect()), local.y / (safe * t)};
    Vec2 screen = (ndc + 1.0f) * 0.5f * screenSize();
    return {screen.x, screen.y, depth};
}

Mat4 Camera::viewMatrix() const {
    const Node& n = node();
    Mat4 cameraToWorld = glm::translate(Mat4(1), n.position()) * glm::mat4_cast(n.rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    float nearZ = std::max(nearPlane, 1e-4f);
    // Far must stay beyond near, or the projection would divide by zero.
    float farZ = std::max(farPlane, nearZ * 1.001f);
    return glm::perspectiveLH_NO(fov, aspect(), nearZ, farZ);
}

}  // namespace eng
