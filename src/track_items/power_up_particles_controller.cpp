/*
 * Keeps a burst hidden until a power-up is taken, then moves it there, picks its material by type
 * and shows it again.
 */
#include "track_items/power_up_particles_controller.hpp"

void PowerUpParticlesController::InitParticles() {
    if (eng::Node* effect = particlesObject.get()) effect->setActive(false);
}

void PowerUpParticlesController::ActivateParticlesAtPosition(const eng::Vec3& position,
                                                             PowerUpController::PowerUpType type) {
    eng::Node* effect = particlesObject.get();
    if (!effect) return;
    effect->setActive(false);
    effect->setPosition(position);
    if (eng::ParticleEffect* particles = renderer.get())
        for (const PowerUpMaterial& entry : powerUpMaterials)
            if (entry.type == type) {
                if (entry.material) particles->material = entry.material;
                // The first entry of the type decides. If its material is null, the search still
                // ends and the current material stays.
                break;
            }
    // Showing it again plays the burst from the start.
    effect->setActive(true);
}
