/*
 * Turns the effects document into template nodes in the given world. buildEffectTemplates() first
 * reports names it does not know, then builds the plain effects through effect() and the power-up
 * burst through powerUpBurst(), which adds a holder node, a controller and tinted materials. Both
 * rely on addEffect() to create the particle effect, read its record and colour its material.
 * Faults go into the shared problem list and building carries on, so one pass can report on
 * several templates and each reference in the result is still set.
 */
#include "game/effect_templates.hpp"

#include "engine/gfx/material.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "game/content/field_reader.hpp"
#include "track_items/power_up_particles_controller.hpp"
#include "track_items/track_item_enum_names.hpp"

using content::atLeast;
using content::between;

namespace {

// Every particle alive is moved and drawn each frame: bursts, rates and lifetimes are
// bounded well above any effect's needs.
constexpr double kMostParticles = 1000;
constexpr double kLongestSeconds = 60;

// The keys read here are the ones a plain effect record may use. A lifetime has to be at least
// 0.01, so zero is out of range there, while burst count, rate and duration may be zero.
void readFields(content::FieldReader& r, eng::ParticleEffect& e) {
    r.read("burstCount", e.burstCount, between(0, kMostParticles));
    r.read("ratePerSecond", e.ratePerSecond, between(0, kMostParticles));
    r.read("duration", e.duration, between(0, kLongestSeconds));
    r.read("looping", e.looping);
    r.read("lifetime", e.lifetime, between(0.01, 10));
    r.read("speed", e.speed, atLeast(0));
    r.read("size", e.size, atLeast(0));
    r.read("color", e.color);
    r.read("gravity", e.gravity);
    r.read("worldSpace", e.worldSpace);
}

constexpr const char* kFile = "templates/effects.json";

// The particle effect on `node`, read from `json` (the template's record).
eng::ParticleEffect& addEffect(eng::Node& node, const char* name, const nlohmann::json* json,
                               content::Problems& problems) {
    eng::ParticleEffect& e = node.add<eng::ParticleEffect>();
    // Each effect gets a material of its own, so colouring one template does not change another.
    e.material = std::make_shared<eng::Material>(name, eng::ShaderKind::Particle);
    // Read by hand: the record reader looks for readFields beside the type, and the
    // particle effect lives in the engine.
    if (json) {
        content::FieldReader reader(*json, problems, kFile, name);
        readFields(reader, e);
        // This has to follow readFields(), because a key counts as known only once it has been
        // asked for.
        reader.reportUnknownKeys();
    }
    // Set after the record is read, so that a colour from the file reaches the material; without a
    // record it is the effect's built-in colour.
    e.material->setColor("_Color", e.color);
    return e;
}

eng::Ref<eng::Node> effect(eng::World& world, const char* name, const nlohmann::json& effects,
                           content::Problems& problems) {
    eng::Node& tpl = world.createTemplateNode(name);
    // The name is looked up before indexing because operator[] on a const document must not be
    // given a missing key. A missing record goes on as null, and addEffect() then keeps the
    // built-in values.
    addEffect(tpl, name, effects.contains(name) ? &effects[name] : nullptr, problems);
    return eng::Ref<eng::Node>(tpl);
}

struct TypeColor {
    PowerUpController::PowerUpType type = PowerUpController::PowerUpType::Taller;
    eng::Color color{1};
};

// Lets the record reader fill a whole list of tints in one call, as powerUpBurst() does for
// "typeColors".
void readFields(content::FieldReader& r, TypeColor& t) {
    r.read("type", t.type);
    r.read("color", t.color);
}

// A holder with the burst as its child, and one tint per kind of power-up.
eng::Ref<eng::Node> powerUpBurst(eng::World& world, const nlohmann::json& effects,
                                 content::Problems& problems) {
    constexpr const char* kName = "powerupParticlesPrefab";
    // A copy, because "typeColors" is taken out of it below and the caller's document is const. A
    // missing record becomes an empty object, which sets no fields.
    nlohmann::json burst = effects.contains(kName) ? effects[kName] : nlohmann::json::object();
    std::vector<TypeColor> tints;
    if (burst.is_object() && burst.contains("typeColors")) {
        content::FieldReader reader(burst, problems, kFile, kName);
        reader.read("typeColors", tints);
        // The tints are not a field of the particle effect: left in place, addEffect() would
        // report "typeColors" as an unknown key.
        burst.erase("typeColors");
    }
    eng::Node& tpl = world.createTemplateNode(kName);
    eng::Node& particles = world.createTemplateNode("particles", &tpl);
    eng::ParticleEffect& e = addEffect(particles, kName, &burst, problems);
    auto& controller = tpl.add<PowerUpParticlesController>();
    controller.particlesObject = particles;
    controller.renderer = e;
    // One material is made per tint, in file order, and the list may be empty. The burst's own
    // material from addEffect() is separate from these.
    for (const TypeColor& tint : tints) {
        auto material = std::make_shared<eng::Material>(kName, eng::ShaderKind::Particle);
        material->setColor("_Color", tint.color);
        controller.powerUpMaterials.push_back({tint.type, std::move(material)});
    }
    return eng::Ref<eng::Node>(tpl);
}

}  // namespace

EffectTemplates buildEffectTemplates(eng::World& world, const nlohmann::json& effects,
                                     content::Problems& problems) {
    // Only the template names are checked here; unknown keys inside a record are reported by
    // addEffect().
    for (auto& [key, value] : effects.items())
        if (key != "gemParticlesPrefab" && key != "deadHeadParticlesPrefab" &&
            key != "collectEffectPrefab" && key != "powerupParticlesPrefab")
            problems.add("templates/effects.json", "", key, "unknown template");
    EffectTemplates t;
    t.gemParticlesPrefab = effect(world, "gemParticlesPrefab", effects, problems);
    t.deadHeadParticlesPrefab = effect(world, "deadHeadParticlesPrefab", effects, problems);
    t.collectEffectPrefab = effect(world, "collectEffectPrefab", effects, problems);
    t.powerupParticlesPrefab = powerUpBurst(world, effects, problems);
    return t;
}
