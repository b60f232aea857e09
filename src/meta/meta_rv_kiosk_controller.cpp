/*
 * Carries a kiosk from set-up to sale. InitKiosk copies the offer that matches rvType into
 * currentRvTypeProperties, and the icons, counts, prompt text and claim read that copy. Stepping
 * on the pad records activePlayer and opens the prompt, a tap asks the game manager for the video,
 * and CompleteRVClaim pays the boost. Three flags gate this path: opened lets the pad react,
 * showingRvPromptUI lets a tap through, and used ends the sale. InitKiosk has to run first,
 * because until then opened is false and stepping on the pad does nothing.
 */
#include "meta/meta_rv_kiosk_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "meta/meta_block_section_controller.hpp"
#include "meta/meta_button_popup_controller.hpp"
#include "meta/video_prompt_card.hpp"
#include "player/player_controller.hpp"

namespace {

using Kiosk = MetaRvKioskController;
using Config = Kiosk::ControlsConfig;

using video_prompt_card::setText;
using video_prompt_card::show;

// The running tween is killed first, so stepping on and off within a quarter of a second leaves
// one tween heading for the latest size, not two pulling at the same node.
void scaleFootprint(eng::World& world, const eng::Ref<eng::Node>& footprint, float to) {
    eng::Node* f = footprint.get();
    if (!f) return;
    eng::Tweens& tweens = eng::Tweens::install(world);
    tweens.killTarget(*f);
    tweens.scale(*f, to, Kiosk::kFootprintScaleSeconds);
}

}  // namespace

// ---- texts ----

std::string Kiosk::TitleText(ControlsConfig config) {
    switch (config) {
        case Config::IsSingleUpgradeTaller:
            return "变高!";
        case Config::IsSingleUpgradeWider:
            return "变胖!";
        case Config::IsDoubleUpgrade:
            return "变大!";
        case Config::IsKeepSize:
            return "保持!";
    }
    return "";
}

std::string Kiosk::CountText(int units) {
    // The plus sign is fixed text, so units are expected to be zero or more: 3 gives "+3", and an
    // offer with nothing to gain gives "+0".
    return "+" + std::to_string(units);
}

std::string Kiosk::PromptText(const RvTypeProperties& offer) {
    switch (offer.controlsConfig) {
        case Config::IsSingleUpgradeTaller:
            return "变高: " + CountText(offer.firstUpgradeCount);
        case Config::IsSingleUpgradeWider:
            return "变胖: " + CountText(offer.firstUpgradeCount);
        case Config::IsDoubleUpgrade:
            // A double boost shows one sum here: 2 height units and 3 width units read "+5", while
            // the kiosk's own panel shows "+2" and "+3" apart.
            return "变大: " + CountText(offer.firstUpgradeCount + offer.secondUpgradeCount);
        case Config::IsKeepSize:
            return "保持大小下一关";
    }
    return "";
}

const char* Kiosk::PlacementName(KioskRvType type) {
    // The order must match the numbers of KioskRvType: GetTaller100 is 4 and picks entry 4,
    // "MetaGetTaller_100". A new type needs its name at its own index and a higher kRvTypeCount.
    static const char* const names[kRvTypeCount] = {
        "MetaSizeUp_100",    "MetaSizeUp_150",    "MetaSizeUp_200",         "MetaSizeUp_250",
        "MetaGetTaller_100", "MetaGetTaller_125", "MetaGetTaller_150",      "MetaGetWider_100",
        "MetaGetWider_125",  "MetaGetWider_150",  "MetaKeepSizeOnNextLevel"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kRvTypeCount ? names[i] : "";
}

bool Kiosk::IsKioskPlacement(const std::string& name) {
    for (int i = 0; i < kRvTypeCount; ++i)
        if (name == PlacementName(static_cast<KioskRvType>(i))) return true;
    return false;
}

std::string Kiosk::GetRvPromptTitleText() const {
    return PromptText(currentRvTypeProperties);
}

// The result points into rvTypeProperties and goes stale when that vector is changed. InitKiosk
// keeps a copy of the offer, so later edits to the table don't reach a kiosk already set up.
const Kiosk::RvTypeProperties* Kiosk::FindProperties(KioskRvType type) const {
    for (const RvTypeProperties& p : rvTypeProperties)
        if (p.rvType == type) return &p;
    return nullptr;
}

GameManager* Kiosk::manager() {
    // The search is repeated on each call until it succeeds, so a kiosk created before the
    // manager's node still finds it later.
    if (!gameManager)
        if (eng::Node* n = world().find("GameManager"))
            gameManager = eng::Ref<GameManager>(n->get<GameManager>());
    return gameManager.get();
}

// ---- set-up ----

void Kiosk::onCreate() {
    // The pad stays unmarked until InitKiosk opens the kiosk.
    show(footprint, false);
}

void Kiosk::InitKiosk(MetaBlockSectionController* owner) {
    block = owner ? eng::Ref<MetaBlockSectionController>(*owner)
                  : eng::Ref<MetaBlockSectionController>();
    opened = true;
    show(footprint, true);

    // A prompt is made only when the kiosk has no container yet. With no owner or no template the
    // kiosk carries on without a card, since the card helpers accept empty references.
    if (!rvPromptUiContainer) {
        const eng::Node* prefab = owner ? owner->RvButtonPopupPrefab() : nullptr;
        if (prefab) {
            eng::Node& prompt = world().instantiate(*prefab, &node());
            if (MetaRvPromptUiController* ui = prompt.get<MetaRvPromptUiController>())
                ui->AssignToKiosk(*this);
            else
                eng::logWarning("MetaRvKioskController: the prompt template of " + node().name() +
                                " has no MetaRvPromptUiController");
        }
    }
    if (eng::Node* s = rvPromptScaler.get()) s->setLocalScale(0.0f);
    show(rvPromptUiContainer, false);

    if (const RvTypeProperties* offer = FindProperties(rvType)) {
        currentRvTypeProperties = *offer;
    } else {
        // The template checker refuses such a table; a kiosk built by hand keeps its looks
        // but offers the type's own placement with nothing to gain.
        eng::logError("MetaRvKioskController: " + node().name() + " has no offer for type " +
                      std::to_string(static_cast<int>(rvType)));
        // The defaults belong to SizeUp100, so the type and placement are replaced by this kiosk's
        // own. controlsConfig stays at IsDoubleUpgrade, which makes such a kiosk show "+0" twice.
        currentRvTypeProperties = RvTypeProperties{};
        currentRvTypeProperties.rvType = rvType;
        currentRvTypeProperties.rvPlacementName = PlacementName(rvType);
        currentRvTypeProperties.firstUpgradeCount = 0;
        currentRvTypeProperties.secondUpgradeCount = 0;
    }

    // The parts that depend on the offer are hidden first, so the switch below only has to turn on
    // its own and nothing left on in the template shows through.
    show(singleUpgradeContainer, false);
    show(doubleUpgradeContainer, false);
    show(keepSizeSubText, false);
    show(singleTallerIcon, false);
    show(singleWiderIcon, false);

    if (GameManager* gm = manager()) createFigure(*gm);

    const RvTypeProperties& offer = currentRvTypeProperties;
    switch (offer.controlsConfig) {
        case Config::IsSingleUpgradeTaller:
        case Config::IsSingleUpgradeWider:
            show(singleUpgradeContainer, true);
            // Both single boosts share one container and one count label; the icon alone tells
            // them apart.
            show(offer.controlsConfig == Config::IsSingleUpgradeTaller ? singleTallerIcon
                                                                       : singleWiderIcon,
                 true);
            setText(singleCountText, CountText(offer.firstUpgradeCount));
            break;
        case Config::IsDoubleUpgrade:
            show(doubleUpgradeContainer, true);
            setText(doubleTallerCountText, CountText(offer.firstUpgradeCount));
            setText(doubleWiderCountText, CountText(offer.secondUpgradeCount));
            break;
        case Config::IsKeepSize:
            show(keepSizeSubText, true);
            // Incremental looping adds a further -90 degrees to where the last turn ended, and
            // linear easing keeps the speed even across the joins: 0, -90, -180 and so on without
            // a pause. The figure turns too, as a child of the stand.
            if (eng::Node* stand = playerPosition.get())
                eng::Tweens::install(world())
                    .rotateBy(*stand, eng::Vec3(0, -90, 0), kStandQuarterTurnSeconds)
                    .ease(eng::Ease::Linear)
                    .loop(-1, eng::LoopMode::Incremental);
            break;
    }
    setText(titleText, TitleText(offer.controlsConfig));
    // Every kiosk gets a look of its own: the template's material is shared by all.
    if (eng::MeshRenderer* fill = fillSprite.get())
        fill->setMaterial(eng::makeToonMaterial(node().name() + "Fill", offer.fillColor));
}

void Kiosk::createFigure(GameManager& gm) {
    if (playerModel) return;  // one figure per kiosk
    const eng::Node* prefab = gm.cast.playerPrefab.get();
    eng::Node* stand = playerPosition.get();
    if (!prefab || !stand) {
        eng::logWarning("MetaRvKioskController: " + node().name() +
                        (prefab ? " has no stand for its figure" : ": no character template"));
        return;
    }
    eng::Node& figureNode = world().instantiate(*prefab);
    PlayerController* figure = figureNode.get<PlayerController>();
    if (!figure || !figure->InitPlayer(&gm, PlayerController::PlayerMode::MetaKiosk)) {
        eng::logError("MetaRvKioskController: the figure of " + node().name() +
                      " could not be set up");
        // A character that failed its set-up is removed at once. playerModel is still empty then,
        // so a later InitKiosk may try again.
        world().destroy(figureNode);
        return;
    }
    figureNode.setPosition(stand->position());
    figureNode.setRotation(stand->rotation());
    figureNode.setParent(stand, true);
    playerModel = eng::Ref<PlayerController>(*figure);
    figure->ConfigureForKiosk(*this);
}

// ---- the pad and the prompt ----

void Kiosk::OnPlayerEnteredTrigger(PlayerController* character) {
    if (!opened) return;  // a closed kiosk offers nothing
    // Clearing the flag lets ShowRvPrompt open the card afresh, even when a second enter arrives
    // with no exit in between.
    showingRvPromptUI = false;
    activePlayer = eng::Ref<PlayerController>(character);
    scaleFootprint(world(), footprint, kFootprintGrowScale);
    ShowRvPrompt();
}

void Kiosk::OnPlayerExitedTrigger(PlayerController* /*character*/) {
    showingRvPromptUI = false;
    // The footprint shrinks back only if a player was recorded on the pad, so an exit from a kiosk
    // that never opened leaves it alone. The prompt is closed in both cases.
    if (activePlayer) {
        activePlayer.reset();
        scaleFootprint(world(), footprint, 1);
    }
    HideRvPrompt();
}

void Kiosk::ShowRvPrompt() {
    // Opening again would throw a card already on show back to zero scale, hence the first test.
    if (showingRvPromptUI || used) return;
    showingRvPromptUI = true;
    video_prompt_card::open(world(), rvPromptUiContainer, rvPromptScaler, rvPromptBuildText,
                            GetRvPromptTitleText(), rvPromptScaleDuraction);
    if (GameManager* m = manager()) m->OnMetaKioskActive(*this);
}

void Kiosk::HideRvPrompt() {
    // The flag drops at once although the card still needs rvPromptScaleDuraction seconds to
    // shrink; this is how StartRVClaim can tell a late tap.
    showingRvPromptUI = false;
    // The manager can hear this without an OnMetaKioskActive before it, for instance when the
    // runner leaves the pad of a sold kiosk.
    if (GameManager* m = manager()) m->OnMetaKioskInactive(*this);
    video_prompt_card::close(world(), rvPromptUiContainer, rvPromptScaler, rvPromptScaleDuraction,
                             eng::ObjectRef(this));
}

// ---- the video ----

void Kiosk::setActiveIdle() {
    // With nobody recorded on the pad this does nothing.
    if (PlayerController* p = activePlayer.get())
        p->SetPlayerState(PlayerController::PlayerState::Idle);
}

void Kiosk::StartRVClaim() {
    // A late tap on a prompt shrinking away, or on a kiosk already paid for.
    if (used || !showingRvPromptUI) return;
    setActiveIdle();
    // This only asks for the video, by the placement of the current offer. Nothing is paid until
    // CompleteRVClaim runs.
    if (GameManager* m = manager()) m->ShowRvForMetaKiosk(currentRvTypeProperties.rvPlacementName);
}

void Kiosk::CompleteRVClaim() {
    if (used) return;  // a second answer for the same video pays nothing more
    // Set before the calls below, so that if one of them leads back to this kiosk, a new prompt,
    // claim or payment is already refused.
    used = true;
    GameManager* gm = manager();
    // The rest of this method still uses the kiosk, so RemoveKiosk must not destroy it on the
    // spot.
    if (MetaBlockSectionController* b = block.get()) b->RemoveKiosk(*this);
    HideRvPrompt();
    // HideRvPrompt only starts the shrinking; this takes the card away in the same frame.
    show(rvPromptUiContainer, false);
    // The boost goes to the manager's live player, not to activePlayer, so it is paid even when
    // the runner is no longer on the pad.
    PlayerController* live = gm ? gm->cast.player.get() : nullptr;
    PlayerController* figure = playerModel.get();
    const RvTypeProperties& offer = currentRvTypeProperties;
    if (offer.controlsConfig == Config::IsKeepSize) {
        if (figure) figure->SetSizeToZeroForKiosk();
        if (gm && live) gm->SavePlayerSizeForNextLevel(live->currentHeight, live->currentWidth);
        if (gm) {
            // The callback holds a Ref and checks it when it fires. The delay is owned by the
            // manager, not by the kiosk, so the town still closes if the kiosk goes first.
            eng::Ref<GameManager> manager(*gm);
            eng::Tweens::install(world())
                .after(kCloseTownDelay,
                       [manager] {
                           if (GameManager* m = manager.get()) m->OnPlayerTappedCloseMetaGame();
                       })
                .owner(eng::ObjectRef(gm));
        }
    } else {
        if (live) {
            // Each test rules out the opposite single boost, so a double boost passes both.
            const bool taller = offer.controlsConfig != Config::IsSingleUpgradeWider;
            const bool wider = offer.controlsConfig != Config::IsSingleUpgradeTaller;
            // A single boost keeps its only count in firstUpgradeCount, whichever way it grows. A
            // double offer of 2 and 3 adds 2 height units and 3 width units; a wider offer of 4
            // adds 4 width units and leaves the height alone.
            const int widthUnits = offer.controlsConfig == Config::IsDoubleUpgrade
                                       ? offer.secondUpgradeCount
                                       : offer.firstUpgradeCount;
            if (taller)
                live->ChangeHeight(live->currentHeight +
                                   live->metaCounterHeightUnit * offer.firstUpgradeCount);
            if (wider)
                live->ChangeWidth(live->currentWidth + live->metaCounterWidthUnit * widthUnits);
        }
        if (figure) figure->SetSizeToZeroForKiosk();
        ScaleDownAndHideKiosk();
    }
    setActiveIdle();
}

void Kiosk::ScaleDownAndHideKiosk() {
    // Both delays count from now: shrinking runs from 0.5 to 0.75 seconds and the node is switched
    // off at 1 second. Keep kHideDelay above the sum of the other two, or the shrinking is cut
    // short. The callbacks hold a bare `this`, so they need the kiosk as owner to be dropped along
    // with it.
    eng::Tweens& tweens = eng::Tweens::install(world());
    tweens
        .after(kScaleDownDelay,
               [this] { eng::Tweens::install(world()).scale(node(), 0.0f, kScaleDownSeconds); })
        .owner(eng::ObjectRef(this));
    tweens.after(kHideDelay, [this] { node().setActive(false); }).owner(eng::ObjectRef(this));
}

// ---- the keep-size figure mirrors the live player ----

void Kiosk::OnLivePlayerHeightChange(float height) {
    // After the sale the figure has been set to zero size, and following the live player further
    // would give it a size again.
    if (rvType != KioskRvType::KeepSizeOnNextLevel || used) return;
    if (PlayerController* figure = playerModel.get()) figure->ChangeHeight(height);
}

void Kiosk::OnLivePlayerWidthChange(float width) {
    // The same two conditions as for the height, so the figure never follows in one direction
    // only.
    if (rvType != KioskRvType::KeepSizeOnNextLevel || used) return;
    if (PlayerController* figure = playerModel.get()) figure->ChangeWidth(width);
}
