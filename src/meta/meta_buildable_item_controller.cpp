/*
 * Runs one building site from saved progress to finished building, along with its animated parts,
 * its progress ring and its video prompt. Deliveries and video rewards both go through
 * AddResources, which caps and saves progress, refreshes the texts and ring, and calls
 * MarkAsCompleted at full cost. UpdateState derives the state from the store and the building
 * waited for, and RefreshUI then shows what that state needs, so the two are called in that order.
 * Completion wakes dependents, informs the block and animates the parts, whereas a building
 * restored as complete skips the animation.
 */
#include "meta/meta_buildable_item_controller.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/engine.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/store/key_value_store.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "game/persistent_keys.hpp"
#include "game/stored_values.hpp"
#include "meta/meta_button_popup_controller.hpp"
#include "meta/video_prompt_card.hpp"
#include "player/player_controller.hpp"

namespace {

using Building = MetaBuildableItemController;

using video_prompt_card::setText;
using video_prompt_card::show;

template <class T>
void showOwner(const eng::Ref<T>& component, bool visible) {
    if (T* c = component.get()) c->node().setActive(visible);
}

}  // namespace

// ---- parts ----

void MetaBuildingPartController::RecordBuiltPose() {
    // The pose is the target Animate returns to, so it has to be recorded before
    // PrepareForAnimtation collapses the part.
    builtLocalPosition = node().localPosition();
    builtLocalRotation = node().localEulerAngles();
    builtScale = node().localScale();
    builtParent = eng::Ref<eng::Node>(node().parent());
}

void MetaBuildingPartController::PrepareForAnimtation() {
    eng::Node& n = node();
    // A scaleUpY part keeps its position, width and depth and grows only in height. Other parts
    // shrink to a point at their parent's origin and fly out from there.
    if (scaleUpY) {
        eng::Vec3 s = n.localScale();
        s.y = 0;
        n.setLocalScale(s);
    } else {
        n.setLocalPosition(eng::Vec3(0));
        n.setLocalScale(0.0f);
    }
    if (!doNotRotate) {
        eng::Random& r = world().random();
        n.setEulerAngles(
            eng::Vec3(r.range(0.0f, 360.0f), r.range(0.0f, 360.0f), r.range(0.0f, 360.0f)));
    }
    // The part stays hidden until Animate switches it on.
    n.setActive(false);
}

void MetaBuildingPartController::Animate(float delay, bool last, float duration, eng::Ease ease) {
    isLastItem = last;
    eng::Node& n = node();
    n.setActive(true);
    eng::Tweens& tweens = eng::Tweens::install(world());
    // Move, rotate and scale share one delay and duration, so they end together. Only the move
    // carries the completion callback, which makes it fire once per part rather than three times.
    tweens.moveLocal(n, builtLocalPosition, duration)
        .ease(ease)
        .delay(delay)
        .owner(eng::ObjectRef(this))
        .onComplete([this] { AnimationComplete(); });
    // A doNotRotate part was never turned at random, so it has no rotation to undo.
    if (!doNotRotate) tweens.rotateLocal(n, builtLocalRotation, duration).ease(ease).delay(delay);
    tweens.scale(n, builtScale, duration).ease(ease).delay(delay);
}

void MetaBuildingPartController::AnimationComplete() {
    MetaBuildableItemController* b = building.get();
    if (GameManager* m = b ? b->manager() : nullptr) {
        m->PlaySound(GameManager::GameSound::JumpPadEnd);
        m->DoHaptic(platform::HapticType::LightImpact);
    }
    // The sound and haptic above play for each part as it lands, but only the last part reports to
    // the building.
    if (isLastItem && b) b->OnLastItemAnimationComplete();
}

// ---- progress ring ----

void MetaProgressRing::SetSweep(float degrees) {
    sweepDegrees = std::clamp(degrees, 0.0f, 360.0f);
    RebuildMesh();
}

void MetaProgressRing::RebuildMesh() {
    if (!mesh) return;
    // Steps scale with the sweep so that segment size stays about even. With 36 segments, a 90
    // degree sweep gives 9 steps, and 3.6 degrees gives ceil(0.36) = 1.
    const int steps = std::max(1, static_cast<int>(std::ceil(segments * sweepDegrees / 360.0f)));
    std::vector<eng::Vertex> vertices;
    std::vector<uint32_t> indices;
    if (sweepDegrees > 0) {
        const float sweep = sweepDegrees * std::numbers::pi_v<float> / 180;
        for (int i = 0; i <= steps; ++i) {
            const float a = sweep * static_cast<float>(i) / static_cast<float>(steps);
            // Angle zero points along +z and grows towards +x, with the ring flat in the xz plane.
            const eng::Vec3 dir(std::sin(a), 0, std::cos(a));
            for (float radius : {innerRadius, outerRadius}) {
                eng::Vertex v;
                v.position = dir * radius;
                v.uv = eng::Vec2(static_cast<float>(i) / static_cast<float>(steps),
                                 radius == innerRadius ? 0.0f : 1.0f);
                v.color = color;
                vertices.push_back(v);
            }
        }
        for (int i = 0; i < steps; ++i) {
            // Vertices come in pairs, inner at even and outer at odd indices, so step i starts at
            // 2i. For step 1, k is 2 and the triangles are 2,3,4 and 3,5,4. The vertex loop runs
            // one past the last step to supply the closing pair.
            const uint32_t k = static_cast<uint32_t>(i) * 2;
            indices.insert(indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
        }
    }
    // At zero sweep both lists are empty, which clears whatever the ring showed before.
    mesh->setGeometry(std::move(vertices), std::move(indices));
}

// ---- texts ----

std::string Building::UpperCase(const std::string& text) {
    // Only ASCII letters change. The bytes of multi-byte UTF-8 characters fall outside a to z and
    // pass through intact.
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string Building::ClaimPromptText(const std::string& name) {
    return "建造 " + UpperCase(name);
}

std::string Building::FinishQuestionText(const std::string& name) {
    return "完成建造 " + UpperCase(name) + "?";
}

std::string Building::FinishOfferText(int missingUnits) {
    return "+" + std::to_string(missingUnits) + " 完成?";
}

std::string Building::CounterText(int delivered, int needed) {
    return std::to_string(delivered) + "/" + std::to_string(needed);
}

std::string Building::PercentText(int percent) {
    return std::to_string(percent) + "%";
}

int Building::UnitsPerThrow(int buildingCost) {
    if (buildingCost <= 0) return 1;
    // Division rounds up so that kThrowsPerBuilding throws are enough to cover the cost. If that
    // constant were 20, a cost of 101 would give 120 / 20 = 6 units, where plain division would
    // give 5 and fall one short.
    return (buildingCost + kThrowsPerBuilding - 1) / kThrowsPerBuilding;
}

// ---- services ----

GameManager* Building::manager() {
    // The lookup by name is repeated on each call until it succeeds, then the reference is reused.
    // Callers must still expect null.
    if (!gameManager)
        if (eng::Node* n = world().find("GameManager"))
            gameManager = eng::Ref<GameManager>(n->get<GameManager>());
    return gameManager.get();
}

eng::KeyValueStore* Building::store() const {
    eng::Storage* s = world().system<eng::Storage>();
    return s ? &s->store() : nullptr;
}

std::string Building::SaveKey() const {
    // The block's name is part of the key, so buildings with the same save name in differently
    // named blocks keep separate progress.
    return keys::BuildingProgress(block ? block->BlockName() : std::string(), GetSaveName());
}

void Building::saveProgress() {
    if (eng::KeyValueStore* s = store()) s->setInt(SaveKey(), progress);
}

void Building::setBuildingCollidersEnabled(bool enabled) {
    eng::Node* container = buildingContainer.get();
    if (!container) return;
    // Only colliders on the container's direct children are switched, not those deeper down.
    for (eng::Node* child : container->children()) {
        std::vector<eng::Collider*> colliders;
        child->getAll<eng::Collider>(colliders);
        for (eng::Collider* c : colliders)
            c->setEnabled(enabled);
    }
}

void Building::setIdle() {
    if (PlayerController* p = activePlayer.get())
        p->SetPlayerState(PlayerController::PlayerState::Idle);
}

// ---- life ----

void Building::InitBuildableItem(MetaBuildingBlock* owner, int loop) {
    block = owner;
    loopCount = loop;
    if (cost < 1) {
        eng::logWarning("MetaBuildableItemController: " + buildingName + " costs " +
                        std::to_string(cost) + "; it costs 1 instead");
        cost = 1;
    }
    // Later loops cost more: a base cost of 100 becomes 300 on loop 2, and loop 0 leaves it alone.
    // Units per throw are worked out afterwards so that they match the raised cost.
    if (loop > 0) cost = stored::multiply(cost, stored::add(loop, 1));
    resourceUnitsPerThrow = UnitsPerThrow(cost);

    // A building that already has its own prompt keeps it. Otherwise one is created from the
    // block's template, if there is one.
    if (!rvPromptUiContainer) {
        const eng::Node* prefab = owner ? owner->RvButtonPopupPrefab() : nullptr;
        if (prefab) {
            eng::Node& prompt = world().instantiate(*prefab, &node());
            if (MetaRvPromptUiController* ui = prompt.get<MetaRvPromptUiController>())
                ui->AssignToBuilding(*this);
            else
                eng::logWarning("MetaBuildableItemController: the prompt template of " +
                                buildingName + " has no MetaRvPromptUiController");
        }
    }
    show(rvPromptUiContainer, false);

    // One video pays for the whole building, so this overrides the cost raised by the loop number
    // above.
    if (resourceType == ResourceType::RV) {
        cost = 1;
        resourceUnitsPerThrow = 1;
        if (eng::Node* s = rvPromptScaler.get()) s->setLocalScale(0.0f);
    }

    parts.clear();
    if (eng::Node* container = buildingContainer.get()) {
        for (eng::Node* child : container->children()) {
            if (MetaBuildingPartController* part = child->get<MetaBuildingPartController>()) {
                part->building = eng::Ref<MetaBuildableItemController>(*this);
                parts.push_back(eng::Ref<MetaBuildingPartController>(*part));
            }
            // Invisible blockers keep the runner out of the finished building.
            if (child->get<eng::Collider>())
                if (eng::MeshRenderer* r = child->get<eng::MeshRenderer>()) r->setEnabled(false);
        }
    }

    // A building waiting for itself could never leave AwaitingDependent, because its own complete
    // flag would have to be set first.
    if (dependentOn.get() == this) {
        eng::logWarning("MetaBuildableItemController: " + buildingName +
                        " depends on itself; it depends on nothing instead");
        dependentOn.reset();
    }
    // Registering before the state is worked out means that a building waited for, even if it
    // loads later, finds this one in its list when it completes.
    if (MetaBuildableItemController* d = dependentOn.get()) d->RegisterDependent(*this);

    UpdateState(true);
    RefreshUI();
    // A restored building must stop here, as the preparation below would collapse and hide its
    // parts and switch off its colliders.
    if (buildingState == BuildingState::Complete) return;

    PrepareBuildingForAnimation();
    show(gemIcon, false);
    show(sizeIcon, false);
    show(videoIcon, false);
    showOwner(triggerProgressText, false);
    switch (resourceType) {
        case ResourceType::RV:
            rvButtonMode = RvButtonMode::ClaimBuilding;
            show(videoIcon, true);
            showOwner(percentText, false);
            break;
        case ResourceType::SizeUnits:
            show(sizeIcon, true);
            showOwner(triggerProgressText, true);
            break;
        case ResourceType::Gems:
            show(gemIcon, true);
            showOwner(triggerProgressText, true);
            break;
    }
}

void Building::UpdateState(bool initialising) {
    // Progress is reread from the store on each call, so anything that changes it has to save
    // before calling this.
    eng::KeyValueStore* s = store();
    // A damaged negative value counts as nothing delivered.
    progress = s ? stored::read(*s, SaveKey()) : 0;
    const MetaBuildableItemController* waitFor = dependentOn.get();
    // While waiting, the building keeps its loaded progress but cannot complete, even if that
    // progress already covers the cost.
    if (waitFor && !waitFor->complete) {
        buildingState = BuildingState::AwaitingDependent;
        return;
    }
    // Saved progress above the cost is cut back to it. MarkAsCompleted returns at once when
    // complete is already set, which ends the loop of it calling this method and this method
    // calling it.
    if (progress > 0 && progress >= cost) {
        progress = cost;
        MarkAsCompleted(initialising);
        return;
    }
    buildingState = progress > 0 ? BuildingState::PartiallyComplete : BuildingState::AwaitingStart;
    complete = false;
}

void Building::RefreshUI() {
    const std::string title = UpperCase(buildingName);
    setText(footprintTitleText, title);
    setText(triggerTitleText, title);
    setText(rvPromptBuildText, resourceType == ResourceType::RV ? ClaimPromptText(buildingName)
                                                                : FinishQuestionText(buildingName));
    switch (buildingState) {
        case BuildingState::AwaitingDependent:
            show(footprintContainer, false);
            show(triggerContainer, false);
            showOwner(percentText, false);
            showOwner(percentChart, false);
            // A waiting building shows only its title, and the early return leaves the counter and
            // ring untouched.
            showOwner(footprintTitleText, true);
            return;
        case BuildingState::AwaitingStart:
            show(footprintContainer, true);
            show(triggerContainer, true);
            if (resourceType != ResourceType::RV) showOwner(percentText, true);
            break;
        case BuildingState::PartiallyComplete:
            show(footprintContainer, true);
            show(triggerContainer, true);
            showOwner(percentText, true);
            break;
        case BuildingState::Complete:
            show(footprintContainer, false);
            show(triggerContainer, false);
            show(buildingContainer, true);
            return;
    }
    setText(triggerProgressText, CounterText(progress, cost));
    // A delivery of zero redraws the counter, percentage and ring without sound, saving or
    // completion.
    AddResources(0);
}

void Building::AddResources(int count) {
    if (count < 0) {
        eng::logWarning("MetaBuildableItemController: " + buildingName +
                        " was given a negative delivery (" + std::to_string(count) + "); ignored");
        return;
    }
    if (cost < 1) cost = 1;  // never divide by nothing, even before initialisation
    // Widened so a huge delivery cannot overflow past the cost.
    const long long total = static_cast<long long>(progress) + count;
    if (total < cost) {
        progress = static_cast<int>(total);
        // Integer division rounds down, so 199 of 200 gives 99. Since 100 is only set in the other
        // branch, percent_ == 100 can serve below as the test for a finished building.
        percent_ = static_cast<int>(total * 100 / cost);
        if (count > 0) {
            if (GameManager* m = manager()) {
                if (resourceType == ResourceType::Gems)
                    m->PlaySound(GameManager::GameSound::GemHit);
                else if (resourceType == ResourceType::SizeUnits)
                    m->PlaySound(GameManager::GameSound::PickupHitPositive);
                m->DoHaptic(platform::HapticType::LightImpact);
            }
            // The first real delivery moves the state on, but a zero delivery from RefreshUI does
            // not.
            if (buildingState == BuildingState::AwaitingStart)
                buildingState = BuildingState::PartiallyComplete;
            saveProgress();
        }
    } else {
        // Any surplus is dropped: with 95 of 100 delivered, 10 more leaves 100.
        progress = cost;
        percent_ = 100;
        if (count > 0) saveProgress();
    }
    setText(triggerProgressText, CounterText(progress, cost));
    setText(percentText, PercentText(percent_));
    // Throws still in the air when the finish offer went up land afterwards: the offer
    // names what is missing now.
    if (showingRvPromptUI && rvButtonMode == RvButtonMode::FinishBuilding && !complete)
        setText(rvPromptBuildText, FinishOfferText(cost - progress));
    if (MetaProgressRing* ring = percentChart.get()) {
        // The ring is switched on at the first whole percent, so a cost of 300 needs 3 units
        // before it appears.
        if (percent_ > 0 && !ring->node().activeSelf()) ring->node().setActive(true);
        ring->SetSweep(static_cast<float>(percent_) / 100 * 360);
    }
    // The count test keeps a plain redraw from completing anything. Deliveries after completion
    // also get here, but MarkAsCompleted ignores them.
    if (count > 0 && percent_ == 100) MarkAsCompleted(false);
}

void Building::MarkAsCompleted(bool initialising) {
    if (complete) return;
    buildingState = BuildingState::Complete;
    // The flag is set before the dependents are woken, because their UpdateState checks it to
    // decide whether they still have to wait. It also blocks re-entry through UpdateState further
    // down.
    complete = true;
    for (const auto& d : dependents)
        if (MetaBuildableItemController* waiting = d.get()) {
            waiting->UpdateState(false);
            waiting->RefreshUI();
        }
    // On loading there is nothing to save, announce or animate. The block counts restored
    // buildings itself once all are initialised.
    if (initialising) {
        HideItemsOnlyVisibleForAnimation();
        return;
    }
    // Progress must be at least the cost and saved before UpdateState runs, since that method
    // rereads it from the store and would otherwise reopen the building.
    progress = std::max(progress, cost);
    saveProgress();
    if (block) block->OnBuildingComplete(*this, false);
    UpdateState(false);
    RefreshUI();
    DoBuildingAnimation();
}

void Building::RegisterDependent(MetaBuildableItemController& dependent) {
    for (const auto& d : dependents)
        if (d.get() == &dependent) return;  // a second initialisation registers once
    dependents.push_back(eng::Ref<MetaBuildableItemController>(dependent));
}

void Building::UpdateDependent() {
    UpdateState(false);
    RefreshUI();
}

// ---- assembly ----

void Building::PrepareBuildingForAnimation() {
    for (const auto& p : parts)
        if (MetaBuildingPartController* part = p.get()) part->PrepareForAnimtation();
    setBuildingCollidersEnabled(false);
}

void Building::DoBuildingAnimation() {
    if (GameManager* m = manager()) {
        m->PlaySound(GameManager::GameSound::UIActionCompletePositive);
        m->DoHaptic(platform::HapticType::RigidImpact);
    }
    if (!parts.empty()) {
        // Starts are spread evenly over the full duration. With 8 parts and 2 seconds, they begin
        // 0.25 s apart, the last at 1.75 s, and that one still needs its own
        // buildingPartAnimationDuration to finish.
        buildingAnimationPerPartDelay = fullAnimationDuration / static_cast<float>(parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            if (MetaBuildingPartController* part = parts[i].get())
                part->Animate(static_cast<float>(i) * buildingAnimationPerPartDelay,
                              i + 1 == parts.size(), buildingPartAnimationDuration,
                              buildingPartAnimationEase);
    }
    // Colliders come back as soon as the animation is launched, without waiting for the parts to
    // land.
    setBuildingCollidersEnabled(true);
}

void Building::HideItemsOnlyVisibleForAnimation() {
    for (const auto& p : parts)
        if (MetaBuildingPartController* part = p.get())
            if (part->onlyVisibleDuringAnimation) part->node().setActive(false);
}

void Building::OnLastItemAnimationComplete() {
    HideItemsOnlyVisibleForAnimation();
}

eng::Node* Building::GetRandomResourceTargetPoint() {
    // Callers have to handle null, both for an empty list and for a chosen point that no longer
    // exists.
    if (targetPoints.empty()) return nullptr;
    const int i = world().random().range(0, static_cast<int>(targetPoints.size()));
    return targetPoints[static_cast<size_t>(i)].get();
}

// ---- the runner on the pad ----

void Building::OnPlayerEnteredTrigger(PlayerController* character) {
    showingRvPromptUI = false;
    activePlayer = eng::Ref<PlayerController>(character);
    if (eng::Node* t = triggerContainer.get()) {
        eng::Tweens& tweens = eng::Tweens::install(world());
        // A running scale tween is stopped first, so that growing on entry and shrinking on exit
        // never pull on the pad at once.
        tweens.killTarget(*t);
        tweens.scale(*t, kTriggerGrowScale, kTriggerScaleSeconds);
    }
    if (resourceType == ResourceType::RV) ShowRvPromptToBuild();
}

void Building::OnPlayerExitedTrigger(PlayerController* /*character*/) {
    showingRvPromptUI = false;
    // An exit with no recorded entry leaves the pad's scale alone, though the prompt is still
    // dealt with below.
    if (activePlayer) {
        activePlayer.reset();
        if (eng::Node* t = triggerContainer.get()) {
            eng::Tweens& tweens = eng::Tweens::install(world());
            tweens.killTarget(*t);
            tweens.scale(*t, 1.0f, kTriggerScaleSeconds);
        }
    }
    const eng::Node* container = rvPromptUiContainer.get();
    // Video buildings close their prompt on each exit. Others do so only when a finish offer is
    // actually showing, so leaving the pad normally starts no closing tween.
    if (resourceType == ResourceType::RV ||
        (rvButtonMode == RvButtonMode::FinishBuilding && container && container->activeSelf()))
        HideRvPrompt();
}

// ---- video prompts ----

bool Building::RvBuildCompleteIsAvailable() {
    // A paid video's units are on their way: nothing more to offer.
    if (complete || rvRewardPending) return false;
    // The offer needs a minimum share of the cost: with a threshold of 0.8 and a cost of 200, it
    // opens at 160 delivered.
    if (buildPercentageToOfferRvToComplete * static_cast<float>(cost) >
        static_cast<float>(progress))
        return false;
    GameManager* m = manager();
    return m && m->RewardedVideoAvailable();
}

void Building::showPrompt(RvButtonMode mode, const std::string& text, float delay) {
    // This flag blocks a second opening while the prompt is up, and lets AddResources update the
    // offer as late throws land.
    showingRvPromptUI = true;
    rvButtonMode = mode;
    video_prompt_card::open(world(), rvPromptUiContainer, rvPromptScaler, rvPromptBuildText, text,
                            rvPromptScaleDuraction, delay);
    if (GameManager* m = manager())
        m->ads.activeMetaBuilding = eng::Ref<MetaBuildableItemController>(*this);
}

void Building::ShowRvPromptToBuild() {
    if (showingRvPromptUI) return;
    showPrompt(RvButtonMode::ClaimBuilding, ClaimPromptText(buildingName), 0);
}

void Building::ShowRvPromptToCompleteBuilding() {
    if (showingRvPromptUI || complete) return;
    showPrompt(RvButtonMode::FinishBuilding, FinishOfferText(cost - progress),
               rvPromptScaleUpStartDelay);
}

void Building::HideRvPrompt() {
    showingRvPromptUI = false;
    // The shared reference is cleared only if it still points here, so closing this prompt cannot
    // wipe out another building's claim.
    if (GameManager* m = manager())
        if (m->ads.activeMetaBuilding.get() == this) m->ads.activeMetaBuilding.reset();
    video_prompt_card::close(world(), rvPromptUiContainer, rvPromptScaler, rvPromptScaleDuraction,
                             eng::ObjectRef(this));
}

void Building::StartRVClaim() {
    if (complete) return;  // a late tap on a prompt that is shrinking away
    if (GameManager* m = manager()) {
        m->PlaySound(GameManager::GameSound::UITap);
        // Set again because HideRvPrompt may have cleared it if the tap came while the card was
        // closing.
        m->ads.activeMetaBuilding = eng::Ref<MetaBuildableItemController>(*this);
        m->ShowRewardedVideo(rvButtonMode == RvButtonMode::FinishBuilding ? kFinishPlacement
                                                                          : kClaimPlacement);
    }
    setIdle();
}

void Building::CompleteRVClaim() {
    // Closing the prompt and idling the runner come before the completion check, so both happen
    // even when the reward itself is dropped.
    HideRvPrompt();
    setIdle();
    if (complete) return;  // a second answer for the same video pays nothing more
    // The mode is copied because another prompt could change rvButtonMode before the delayed
    // reward is paid.
    const RvButtonMode mode = rvButtonMode;
    // While this is set RvBuildCompleteIsAvailable answers false, so no second video is offered
    // for units already paid for.
    rvRewardPending = true;
    eng::Tweens::install(world())
        .after(kRvRewardDelay,
               [this, mode] {
                   rvRewardPending = false;
                   // Throws landing during the delay may have finished the building in the
                   // meantime.
                   if (complete) return;
                   // A claim adds the single unit a video building costs. A finish adds the whole
                   // cost and relies on the cap in AddResources: 140 of 200 becomes 340, then 200.
                   AddResources(mode == RvButtonMode::ClaimBuilding ? 1 : cost);
               })
        .owner(eng::ObjectRef(this));
}
