/*
 * Scales three per-axis rates by frame time; a zero-length frame leaves the node untouched.
 */
#include "ambient/rotate_the_object.hpp"

#include "engine/core/world.hpp"

void Rotate_the_object::onFrame() {
    const float dt = world().clock().deltaTime();
    if (dt == 0) return;
    node().rotate(eng::Vec3(Rotation_X, Rotation_Y, Rotation_Z) * dt);
}
