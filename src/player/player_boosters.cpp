// What boosters do to the runner: the shield cycles the body through its colours and the
// time booster slows the whole game. The booster decides when they start and end.
#include <optional>

#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/callback_ref.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "player/player_controller.hpp"
#include "track_items/booster_controller.hpp"

namespace {

constexpr float kPhysicsStep = 1.0f / 60.0f;
// The cycle moves to the next colour this often (real time).
constexpr float kShieldColorCyclePeriod = 0.2f;

struct BodyColors {
    eng::Color base{}, shadow{};
};

// The body's colours as they are now, read from the first material of the first segment.
std::optional<BodyColors> currentBodyColors(const SkeletonController* body) {
    if (!body || body->boneSegments.empty()) return std::nullopt;
    BoneSegmentController* first = body->boneSegments.front().get();
    if (!first || first->meshes.empty() || !first->meshes.front()) return std::nullopt;
    const eng::Material* material = first->meshes.front()->material();
    if (!material) return std::nullopt;
    const bool matcap =
        first->currentSkin && first->currentSkin->shaderColorConfig == ShaderColorConfig::Matcap;
    if (matcap) return BodyColors{material->color(eng::prop::kColor), eng::Color{0, 0, 0, 1}};
    return BodyColors{material->color(eng::prop::kBaseColor),
                      material->color(eng::prop::kShadowColor)};
}

}  // namespace

void PlayerController::OnPlayerPickedUpBooster(BoosterController* booster) {
    if (!booster) return;
    if (booster->boosterType == BoosterController::BoosterType::Time) {
        timeBoosterInCharge = booster;
        eng::Clock& clock = world().clock();
        clock.setTimeScale(timeBoosterTimeScale);
        // The physics keeps stepping as often per real second as before.
        clock.setPhysicsStep(timeBoosterTimeScale * kPhysicsStep);
        boosterTimeEnabled = true;
    } else {
        shieldBoosterInCharge = booster;
        boosterShieldEnabled = true;
        currentShieldBoosterColorIndex = 0;
        DoShieldBoosterColorCycle();
    }
}

void PlayerController::OnBoosterComplete(BoosterController* booster) {
    if (!booster) return;
    if (booster->boosterType == BoosterController::BoosterType::Time) {
        if (!boosterTimeEnabled || timeBoosterInCharge.get() != booster) return;
        timeBoosterInCharge.reset();
        GameManager* gm = gameManager.get();
        eng::Clock& clock = world().clock();
        clock.setTimeScale(gm ? gm->config.defaultTimeScale : 1.0f);
        clock.setPhysicsStep(kPhysicsStep);
        boosterTimeEnabled = false;
    } else {
        if (!boosterShieldEnabled || shieldBoosterInCharge.get() != booster) return;
        shieldBoosterInCharge.reset();
        // The running cycle takes the colours back to the defaults at its next call.
        boosterShieldEnabled = false;
    }
}

void PlayerController::DoShieldBoosterColorCycle() {
    eng::Tweens* t = tweens();
    // One cycle at a time, however often the shield is picked up.
    if (t) t->kill(shieldBoosterColorCycleCall);
    SkeletonController* body = skeleton.get();
    const BodyColors now =
        currentBodyColors(body).value_or(BodyColors{defaultBaseColor, defaultShadowColor});

    if (!boosterShieldEnabled) {
        if (body)
            for (auto& segment : body->boneSegments)
                if (BoneSegmentController* s = segment.get())
                    s->TweenSegmentColor(now.base, defaultBaseColor, now.shadow, defaultShadowColor,
                                         shieldBoosterColorCycleDuration,
                                         shieldBoosterColorCycleEase);
        return;
    }

    if (!shieldBoosterColors.empty()) {
        const size_t count = shieldBoosterColors.size();
        if (currentShieldBoosterColorIndex < 0 ||
            currentShieldBoosterColorIndex >= static_cast<int>(count))
            currentShieldBoosterColorIndex = 0;
        const auto index = static_cast<size_t>(currentShieldBoosterColorIndex);
        const eng::Color base = shieldBoosterColors[index];
        // A shorter shadow list wraps; none keeps the default shadow.
        const eng::Color shadow =
            shieldBoosterShadowColors.empty()
                ? defaultShadowColor
                : shieldBoosterShadowColors[index % shieldBoosterShadowColors.size()];
        if (body)
            for (auto& segment : body->boneSegments)
                if (BoneSegmentController* s = segment.get())
                    s->TweenSegmentColor(now.base, base, now.shadow, shadow,
                                         shieldBoosterColorCycleDuration,
                                         shieldBoosterColorCycleEase);
        currentShieldBoosterColorIndex = static_cast<int>((index + 1) % count);
    }
    if (!t) return;
    eng::CallbackRef<PlayerController> me(*this);
    shieldBoosterColorCycleCall = t->after(kShieldColorCyclePeriod, [me] {
                                       if (PlayerController* p = me.get())
                                           p->DoShieldBoosterColorCycle();
                                   }).owner(eng::ObjectRef(this));
}

void PlayerController::EndBoosters() {
    // A booster running when its level goes ends with it: no colour cycle, no slow time.
    if (eng::Tweens* t = tweens()) t->kill(shieldBoosterColorCycleCall);
    shieldBoosterInCharge.reset();
    boosterShieldEnabled = false;
    if (boosterTimeEnabled) {
        GameManager* gm = gameManager.get();
        world().clock().setTimeScale(gm ? gm->config.defaultTimeScale : 1.0f);
        world().clock().setPhysicsStep(kPhysicsStep);
    }
    timeBoosterInCharge.reset();
    boosterTimeEnabled = false;
}
