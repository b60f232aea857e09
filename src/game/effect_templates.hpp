#pragma once
// The pooled particle-effect templates (gem sparkles, power-up bursts, dead-head debris,
// collect flashes), built from content/templates/effects.json.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct EffectTemplates {
    eng::Ref<eng::Node> gemParticlesPrefab;
    eng::Ref<eng::Node> deadHeadParticlesPrefab;
    eng::Ref<eng::Node> collectEffectPrefab;
    // A PowerUpParticlesController holding its burst.
    eng::Ref<eng::Node> powerupParticlesPrefab;
};

// Missing file: the built-in look. Problems name the file, the template and the field.
EffectTemplates buildEffectTemplates(eng::World& world, const nlohmann::json& effects,
                                     content::Problems& problems);
