#pragma once
// The burst shown where a power-up is taken, tinted by the kind of power-up. The game
// manager keeps a round-robin pool of them.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "track_items/power_up_controller.hpp"

class PowerUpParticlesController final : public eng::ComponentBase<PowerUpParticlesController> {
  public:
    struct PowerUpMaterial {
        PowerUpController::PowerUpType type = PowerUpController::PowerUpType::Taller;
        std::shared_ptr<eng::Material> material;
    };

    eng::Ref<eng::Node> particlesObject;
    eng::Ref<eng::ParticleEffect> renderer;
    std::vector<PowerUpMaterial> powerUpMaterials;

    void InitParticles();
    // Restarts the burst at `position` in the colours of `type` (the current ones when no
    // material is given for it).
    void ActivateParticlesAtPosition(const eng::Vec3& position,
                                     PowerUpController::PowerUpType type);
};
