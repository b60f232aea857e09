#include "game/effect_templates.hpp"

#include "engine/gfx/material.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "game/content/field_reader.hpp"

using content::atLeast;

namespace {

void readFields(content::FieldReader& r, eng::ParticleEffect& e) {
    r.read("burstCount", e.burstCount, atLeast(0));
    r.read("ratePerSecond", e.ratePerSecond, atLeast(0));
    r.read("duration", e.duration, atLeast(0));
    r.read("looping", e.looping);
    r.read("lifetime", e.lifetime, atLeast(0.01));
    r.read("speed", e.speed, atLeast(0));
    r.read("size", e.size, atLeast(0));
    r.read("color", e.color);
    r.read("gravity", e.gravity);
    r.read("worldSpace", e.worldSpace);
}

eng::Ref<eng::Node> effect(eng::World& world, const char* name, const nlohmann::json& effects,
                           content::Problems& problems) {
    eng::Node& tpl = world.createTemplateNode(name);
    eng::ParticleEffect& e = tpl.add<eng::ParticleEffect>();
    e.material = std::make_shared<eng::Material>(name, eng::ShaderKind::Particle);
    // Read by hand: the record reader looks for readFields beside the type, and the
    // particle effect lives in the engine.
    if (effects.contains(name)) {
        content::FieldReader reader(effects[name], problems, "templates/effects.json", name);
        readFields(reader, e);
        reader.reportUnknownKeys();
    }
    e.material->setColor("_Color", e.color);
    return eng::Ref<eng::Node>(tpl);
}

}  // namespace

EffectTemplates buildEffectTemplates(eng::World& world, const nlohmann::json& effects,
                                     content::Problems& problems) {
    for (auto& [key, value] : effects.items())
        if (key != "gemParticlesPrefab" && key != "deadHeadParticlesPrefab" &&
            key != "collectEffectPrefab")
            problems.add("templates/effects.json", "", key, "unknown template");
    EffectTemplates t;
    t.gemParticlesPrefab = effect(world, "gemParticlesPrefab", effects, problems);
    t.deadHeadParticlesPrefab = effect(world, "deadHeadParticlesPrefab", effects, problems);
    t.collectEffectPrefab = effect(world, "collectEffectPrefab", effects, problems);
    return t;
}
