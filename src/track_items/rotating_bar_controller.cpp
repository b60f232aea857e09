/*
 * Adds a spin about the pole to the shared bar barrier. InitBarrier records the spin settings and
 * passes height and bobbing to setUpBar; onFrame then turns `rotator` until the bar is thrown.
 */
#include "track_items/rotating_bar_controller.hpp"

#include "engine/core/world.hpp"

void RotatingBarController::InitBarrier(LevelController* owner, BarrierVerticalSize size,
                                        float barHeight, bool oscillates, bool reverse, bool spins,
                                        float startingRotation, bool reverseSpin) {
    rotating = spins;
    reverseRotation = reverseSpin;
    setUpBar(owner, static_cast<int>(size), barHeight, oscillates, reverse);
    if (eng::Node* spinner = rotator.get()) spinner->setEulerAngles({0, startingRotation, 0});
}

void RotatingBarController::onFrame() {
    if (!rotating || barrierIsThrown) return;
    eng::Node* spinner = rotator.get();
    if (!spinner) return;
    // At 50 degrees per second a 0.02 s frame turns the bar by 1 degree.
    const float degrees = rotationSpeed * world().clock().deltaTime();
    spinner->rotate(eng::math::kUp, reverseRotation ? -degrees : degrees);
}
