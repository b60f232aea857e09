// Boot, the publisher-ready configuration, the cohort, the per-frame timers, the
// connectivity handler and the small lookups.
#include "game/game_manager.hpp"
#include "player/camera_rig_controller.hpp"

#include <charconv>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/ui/label.hpp"
#include "platform/services.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"
#include "services/ads_controller.hpp"

// Dereferenced without a test: the services must be attached to the world before this component is
// created, as onCreate() already uses them.
platform::Services& GameManager::services() const {
    return *platform::servicesOf(world());
}
eng::KeyValueStore& GameManager::store() const {
    return world().system<eng::Storage>()->store();
}
// Level, test and connection timers are stamped and compared in scene time; the no-touch advert
// timer uses realClock(). A start time must be compared with the clock it was taken from.
float GameManager::sceneClock() const {
    return static_cast<float>(world().clock().sceneTime());
}
float GameManager::realClock() const {
    return static_cast<float>(world().clock().realTime());
}

// An empty reference is skipped, so canvases and panels that were not assigned need no test at the
// call.
void GameManager::show(const eng::Ref<eng::Node>& node, bool visible) {
    if (eng::Node* n = node.get()) n->setActive(visible);
}

// ---- boot ----

void GameManager::onCreate() {
    eng::Ref<GameManager> self(this);
    // The callback holds a Ref and not a raw pointer, so an answer that arrives after this
    // component is gone finds null and does nothing. The first level is loaded from that callback,
    // not from here.
    services().publisher().initialize(
        [self] {
            if (GameManager* gm = self.get()) gm->OnPublisherSdkReadyEvent();
        },
        self);
    // The tween library is installed by the engine with 500 tweens and 100 sequences
    // reserved, recycling records behind generation-checked handles.
    show(loadingCanvas, true);
    show(mainCanvas, false);
    show(spinnerCanvas, false);
    defaultTimeScale = world().clock().timeScale();
    state = GameState::Preloading;
    // Recorded here, ahead of the InitCamRig() call in onFirstEnable(), so it is the position the
    // rig was placed at.
    if (CameraRigController* rig = camRig.get()) defaultCamRigPosition = rig->node().position();
}

void GameManager::onFirstEnable() {
    eng::Ref<GameManager> self(this);
    services().connectivity().subscribe(
        [self](bool connected) {
            if (GameManager* gm = self.get()) gm->OnInternetConnectivityStateChanged(connected);
        },
        self);
    world().clock().setTargetFrameRate(60);
    if (CameraRigController* rig = camRig.get()) rig->InitCamRig(*this);
    // The pools, in their order; power-up bursts join with their component.
    InitBoneSegmentPool();
    InitGemParticlePool();
    InitPowerUpParticlePool();
    InitDeadHeadParticlePool();
    InitCollectEffectPool();
}

// Second half of the boot. Configuration comes first, then the cohort, the adverts, the player and
// last the level, so that the level is loaded with all switches settled.
void GameManager::OnPublisherSdkReadyEvent() {
    show(loadingCanvas, false);

    // These assignments replace whatever the editor values were, so changing one of these fields
    // there has no effect from here on. allLevelsPlayMeta is not among them: the cohort decides
    // it, or else the editor value stays.
    interstitialAdFrequency = 20;
    forceAllLevelsToThisSkeletonControlMode = true;
    enableStopOnRelease = true;
    enableBoosters = false;
    enableNoInternetAppLock = true;
    enableOverrideDefaultEnvironment = true;
    enableMetaGame = true;
    enableFasterPlayerRunSpeed = true;
    disableEnvironments = false;
    skeletonControlMode = SkeletonControlMode::HeightAndWidth;
    enableMidLevelAds = false;
    levelTrackIndex = 0;
    enableNoTouchInterstitial = false;
    forceBonusLevelsToGems = false;
    disableRVCoolDownTimer = false;
    usePinataEndSequenceForGemCollectBonusLevels = false;
    enableInterstitialBeforeWin = true;
    enableShortEndSequences = true;
    enableEarlySkipOnBossKill = true;

    // No level with a zip line is ever selected.
    preventLevelsWithItemTypes.push_back(
        LevelController::LevelItem::ItemType::ZipLine_UseForPreventOnly);

    ApplyCohort(CohortNumber());

    // Adverts are optional: without a controller the boot simply goes on.
    if (AdsController* a = ads.get()) {
        a->loadBanner();
        a->loadInterstitial();
    }
    // The shop and the shop-demo character join here with the shop.
    InstantiatePlayer();

    LoadLevel();
}

// Removes the old player, then creates one from playerPrefab. The member is set only once
// InitPlayer() has succeeded, so callers must expect it to be empty afterwards.
void GameManager::InstantiatePlayer() {
    if (PlayerController* old = player.get()) {
        // The animation is torn down while the skeleton still exists, before its node is
        // destroyed.
        if (SkeletonController* skeleton = old->node().get<SkeletonController>())
            skeleton->DestroyAnimation();
        world().destroy(old->node());
    }
    // Cleared before the early returns below, so that a failure leaves no reference to the
    // destroyed player.
    player.reset();
    eng::Node* prefab = playerPrefab.get();
    if (!prefab) return;
    eng::Node& instance = world().instantiate(*prefab);
    PlayerController* created = instance.get<PlayerController>();
    if (!created || !created->InitPlayer(this, PlayerController::PlayerMode::LivePlayer)) return;
    player = eng::Ref<PlayerController>(created);
    if (CameraRigController* rig = camRig.get()) rig->SetPlayer(created);
}

std::optional<int> GameManager::CohortNumber() {
    if (!overrideAbTest) return services().publisher().remoteConfigInt("AlwaysMeta", 0);
    const std::string& text = abTestCohortOverrideValue;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end position is tested too:
    // "3x" parses as 3 but ends at the x and is refused. Empty text and a leading space or plus
    // sign are refused as well.
    if (error != std::errc{} || end != text.data() + text.size()) {
        // A developer switch set to something that is not a number assigns no cohort.
        WriteToDebugText("abTestCohortOverrideValue '" + text + "' is not a decimal integer");
        return std::nullopt;
    }
    return value;
}

// Only 0 and 1 change allLevelsPlayMeta; 2 to 5 leave it alone but are still reported, so 3 is
// sent as "D". The range test also keeps the index inside the six names.
void GameManager::ApplyCohort(std::optional<int> cohort) {
    if (!cohort || *cohort < 0 || *cohort > 5) return;  // no cohort: editor value stays
    if (*cohort == 0) allLevelsPlayMeta = false;
    if (*cohort == 1) allLevelsPlayMeta = true;
    static const char* const dimensions[] = {"A", "B", "C", "D", "E", "F"};
    services().analytics().setCustomDimension1(dimensions[*cohort]);
}

// ---- every frame ----

void GameManager::onFrame() {
    // Both clocks are read once, so every test in this frame compares against the same moment.
    float scene = sceneClock(), real = realClock();
    if (enableTestMode && state == GameState::InPlay) {
        // Rounded up, so 12.3 seconds since the start shows as 13.
        if (eng::Label* t = timerText.get())
            t->text = std::to_string(static_cast<int>(std::ceil(scene - timerStartTime)));
    }
    if (shopDemoActive) {
        // Scaled by the frame time, so the turning speed does not depend on the frame rate.
        if (eng::Node* p = playerParentTransform.get())
            p->rotate(eng::math::kUp, shopDemoPlayerRotationSpeed * world().clock().deltaTime());
    }
    if (enableNoInternetAppLock) {
        // With the default of 10, a connection lost at scene time 100 locks the app from 110 on.
        // The appLockedForNoInternet test keeps a locked app from being locked again.
        if (noInternetConnectivity && !appLockedForNoInternet &&
            timeConnectionLost <= scene - lockAppAfterDisconnectedDuration)
            LockApp();
        else if (!noInternetConnectivity && appLockedForNoInternet)
            UnlockApp();
    }
    // Measured in real time: with the default wait of 7 and a timer started at 5, the advert is
    // due from 12.
    if (enableNoTouchInterstitial && state == GameState::WaitingForStart &&
        !currentlyShowingNoTouchAd &&
        noTouchInterstitialTimerStartTime <= real - noTouchInterstitialTimer)
        ShowNoTouchInterstitialAd();
    // The level limit is inclusive, so with the default of 10, level 10 is the first that can show
    // one. A level started at 40 with the default duration of 25 reaches it at 65.
    if (enableMidLevelAds && !temporarilyPreventMidLevelAds && state == GameState::InPlay &&
        !currentlyShowingMidLevelAd &&
        currentUserFacingLevelNumber >= preventMidLevelAdsBeforeLevel &&
        levelStartTime <= scene - midLevelAdTimerDuration)
        ShowMidLevelInterstitialAd();
}

void GameManager::OnInternetConnectivityStateChanged(bool connected) {
    // While the lock is switched off, reports are dropped and both connection fields keep their
    // values.
    if (!enableNoInternetAppLock) return;
    // Only the first report of a loss starts the countdown.
    if (!connected && !noInternetConnectivity) timeConnectionLost = sceneClock();
    // Only the state is stored; onFrame() does the locking and unlocking. Clearing the flag on
    // reconnection lets the next loss start a fresh countdown.
    noInternetConnectivity = !connected;
}

// ---- lookups ----

const GameManager::CamDistanceForMatchCount* GameManager::GetCamPositionForMatchCount(
    int matchCount) const {
    // Needs an exact match and stays null without one. The pointer leads into camDistances, so it
    // must not be kept across a change to that list.
    const CamDistanceForMatchCount* found = nullptr;
    for (const auto& entry : camDistances)
        if (entry.matchCount == matchCount) found = &entry;  // the last match wins
    return found;
}

const GameManager::PinataScaleProperties* GameManager::GetPinataPropertiesFromScale(
    float scale) const {
    // The upper bound is exclusive, so with ranges 0 to 1 and 1 to 2 a scale of 1 takes the
    // second. If ranges overlap, the first in the list wins.
    for (const auto& entry : pinataScaleProperties)
        if (entry.minScale <= scale && scale < entry.maxScale) return &entry;
    return nullptr;
}

const GameManager::PinataColor* GameManager::GetPinataColorFromIndex(int index) const {
    int n = static_cast<int>(pinataColors.size());
    if (n == 0) return nullptr;  // nothing to wrap into (the wrap would never end)
    // Repeated subtraction, clamping at 0; a remainder does the same in one step.
    if (index > n - 1) index = index % n;
    // Negative indices do not wrap: with 5 colours, 7 has become 2 above, while -1 becomes 0 here
    // and not 4.
    if (index < 0) index = 0;
    return &pinataColors[static_cast<size_t>(index)];
}
