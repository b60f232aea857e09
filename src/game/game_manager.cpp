// Boot, the publisher-ready configuration, the cohort, the per-frame timers, the
// connectivity handler and the small lookups.
#include "game/game_manager.hpp"
#include "player/camera_rig_controller.hpp"

#include <charconv>
#include <cmath>

#include "end_sequence/mini_game_controller.hpp"
#include "engine/engine.hpp"
#include "engine/ui/label.hpp"
#include "platform/services.hpp"
#include "player/player_controller.hpp"
#include "player/skeleton_controller.hpp"
#include "services/ads_controller.hpp"
#include "shop/shop_controller.hpp"
#include "shop/skin_progression_controller.hpp"

// The pointer is dereferenced unchecked, so the services must be attached to the world before the
// first call, which onCreate makes.
platform::Services& GameManager::services() const {
    return *platform::servicesOf(world());
}
eng::KeyValueStore& GameManager::store() const {
    return world().system<eng::Storage>()->store();
}
// Scene and real time are separate clocks, and a stamp may only be compared with the clock it came
// from: levelStartTime, timeConnectionLost and lastInterstitialAdTime hold scene time,
// noTouchInterstitialTimerStartTime holds real time.
float GameManager::sceneClock() const {
    return static_cast<float>(world().clock().sceneTime());
}
float GameManager::realClock() const {
    return static_cast<float>(world().clock().realTime());
}

// An empty reference is skipped, so a canvas or panel that was not assigned needs no check at the
// call.
void GameManager::show(const eng::Ref<eng::Node>& node, bool visible) {
    if (eng::Node* n = node.get()) n->setActive(visible);
}

// ---- boot ----

void GameManager::onCreate() {
    // The callback keeps a reference instead of `this` and looks the manager up when the answer
    // comes, so an answer that finds it gone does nothing.
    eng::Ref<GameManager> self(this);
    services().publisher().initialize(
        [self] {
            if (GameManager* gm = self.get()) gm->OnPublisherSdkReadyEvent();
        },
        self);
    // The tween library is installed by the engine with 500 tweens and 100 sequences
    // reserved, recycling records behind generation-checked handles.
    show(ui.loadingCanvas, true);
    show(ui.mainCanvas, false);
    show(ui.spinnerCanvas, false);
    // Advertisements freeze the game with a time scale of 0 and put this value back afterwards, so
    // it has to be a running scale, not a frozen one.
    config.defaultTimeScale = world().clock().timeScale();
    state = GameState::Preloading;
    // The rig's place is noted here, ahead of the InitCamRig call in onFirstEnable.
    if (CameraRigController* rig = cast.camRig.get())
        cast.defaultCamRigPosition = rig->node().position();
}

void GameManager::onFirstEnable() {
    eng::Ref<GameManager> self(this);
    services().connectivity().subscribe(
        [self](bool connected) {
            if (GameManager* gm = self.get()) gm->OnInternetConnectivityStateChanged(connected);
        },
        self);
    world().clock().setTargetFrameRate(60);
    if (CameraRigController* rig = cast.camRig.get()) rig->InitCamRig(*this);
    // The pools, in their order.
    InitBoneSegmentPool();
    InitGemParticlePool();
    InitPowerUpParticlePool();
    InitDeadHeadParticlePool();
    InitCollectEffectPool();
    // The ready handler makes this call too, and either may come first, so InitUpgradeButtons has
    // to bear being run twice.
    InitUpgradeButtons();
}

// Runs the second half of the boot: fixed settings, then the cohort, then the objects that read
// them, and the first level last. The assignments are unconditional, so they replace whatever
// these fields held before.
void GameManager::OnPublisherSdkReadyEvent() {
    show(ui.loadingCanvas, false);

    // Scene seconds between interstitials: after one at 100, InterstitialAllowedNow refuses at 119
    // and can agree from 120.
    ads.interstitialAdFrequency = 20;
    config.forceAllLevelsToThisSkeletonControlMode = true;
    config.enableStopOnRelease = true;
    config.enableBoosters = false;
    internet.enableNoInternetAppLock = true;
    config.enableOverrideDefaultEnvironment = true;
    config.enableMetaGame = true;
    config.enableFasterPlayerRunSpeed = true;
    config.disableEnvironments = false;
    config.skeletonControlMode = SkeletonControlMode::HeightAndWidth;
    ads.enableMidLevelAds = false;
    catalogue.levelTrackIndex = 0;
    ads.enableNoTouchInterstitial = false;
    config.forceBonusLevelsToGems = false;
    // While this is false, a rewarded video that paid also restarts the interstitial interval.
    ads.disableRVCoolDownTimer = false;
    config.usePinataEndSequenceForGemCollectBonusLevels = false;
    ads.enableInterstitialBeforeWin = true;
    config.enableShortEndSequences = true;
    config.enableEarlySkipOnBossKill = true;

    // Where zip lines are switched off, no level with one is selected.
    if (!config.enableZipLines)
        catalogue.preventLevelsWithItemTypes.push_back(
            LevelController::LevelItem::ItemType::ZipLine_UseForPreventOnly);

    // Has to come before LoadLevel, so that allLevelsPlayMeta is settled when the first level
    // loads.
    ApplyCohort(CohortNumber());

    // Only the first interstitial is requested here; InterstitialAdComplete requests each
    // following one.
    if (AdsController* a = ads.controller.get()) {
        a->loadBanner();
        a->loadInterstitial();
    }
    ShopController* shopScreen = ui.shop.get();
    if (shopScreen) shopScreen->InitShop(*this);
    // The ready event can come inside creation, before the first enable: the runner must
    // find the bought levels when the first level resets it.
    InitUpgradeButtons();
    InstantiatePlayer();
    // The shop is set up before the runner exists, so the skin change is announced only now, when
    // there is a live player to wear it.
    if (shopScreen) shopScreen->TriggerSkinChangeEvent();
    CreateShopDemoPlayer();
    if (MiniGameController* slider = ui.miniGame.get()) slider->InitMiniGame(*this);
    if (SkinProgressionController* meter = ui.skinProgression.get())
        meter->InitSkinProgression(*this);

    LoadLevel();
}

void GameManager::InstantiatePlayer() {
    if (PlayerController* old = cast.player.get()) {
        if (SkeletonController* skeleton = old->node().get<SkeletonController>())
            skeleton->DestroyAnimation();
        world().destroy(old->node());
    }
    // Cleared before the early returns below: without a template, or when InitPlayer fails,
    // cast.player stays empty.
    cast.player.reset();
    eng::Node* prefab = cast.playerPrefab.get();
    if (!prefab) return;
    eng::Node& instance = world().instantiate(*prefab);
    PlayerController* created = instance.get<PlayerController>();
    if (!created || !created->InitPlayer(this, PlayerController::PlayerMode::LivePlayer)) return;
    cast.player = eng::Ref<PlayerController>(created);
    if (CameraRigController* rig = cast.camRig.get()) rig->SetPlayer(created);
}

std::optional<int> GameManager::CohortNumber() {
    if (!dev.overrideAbTest) return services().publisher().remoteConfigInt("AlwaysMeta", 0);
    const std::string& text = dev.abTestCohortOverrideValue;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "3" gives 3, while "3a", " 3", "+3", an empty text and a
    // value too large for an int are all refused.
    if (error != std::errc{} || end != text.data() + text.size()) {
        // A developer switch set to something that is not a number assigns no cohort.
        WriteToDebugText("abTestCohortOverrideValue '" + text + "' is not a decimal integer");
        return std::nullopt;
    }
    return value;
}

void GameManager::ApplyCohort(std::optional<int> cohort) {
    // The range check also guards the array index below. Cohort 0 turns allLevelsPlayMeta off and
    // reports "A", 1 turns it on and reports "B", and 2 to 5 leave it alone and only report "C" to
    // "F".
    if (!cohort || *cohort < 0 || *cohort > 5) return;  // no cohort: editor value stays
    if (*cohort == 0) config.allLevelsPlayMeta = false;
    if (*cohort == 1) config.allLevelsPlayMeta = true;
    static const char* const dimensions[] = {"A", "B", "C", "D", "E", "F"};
    services().analytics().setCustomDimension1(dimensions[*cohort]);
}

// ---- every frame ----

void GameManager::onFrame() {
    float scene = sceneClock(), real = realClock();
    if (dev.enableTestMode && state == GameState::InPlay) {
        // Rounded up, so a timer started at 10 shows 3 at scene time 12.3.
        if (eng::Label* t = ui.timerText.get())
            t->text = std::to_string(static_cast<int>(std::ceil(scene - dev.timerStartTime)));
    }
    if (cast.shopDemoActive) {
        if (eng::Node* p = cast.playerParentTransform.get())
            p->rotate(eng::math::kUp,
                      cast.shopDemoPlayerRotationSpeed * world().clock().deltaTime());
    }
    if (internet.enableNoInternetAppLock) {
        // The loss must last the whole duration: with 5 seconds and a loss at 50, the lock comes
        // at 55, and a connection back at 54 prevents it.
        if (internet.noInternetConnectivity && !internet.appLockedForNoInternet &&
            internet.timeConnectionLost <= scene - internet.lockAppAfterDisconnectedDuration)
            LockApp();
        else if (!internet.noInternetConnectivity && internet.appLockedForNoInternet)
            UnlockApp();
    }
    // A refused attempt moves the start time two seconds on, so this condition turns false and the
    // next try waits instead of coming every frame.
    if (ads.enableNoTouchInterstitial && state == GameState::WaitingForStart &&
        !ads.currentlyShowingNoTouchAd &&
        ads.noTouchInterstitialTimerStartTime <= real - ads.noTouchInterstitialTimer)
        ShowNoTouchInterstitialAd();
    // levelStartTime is more than the level's start: a refusal adds 2 to it and a finished
    // mid-level interstitial resets it. With a duration of 30 and a start at 100, the first try is
    // at 130 and, if refused, the next at 132.
    if (ads.enableMidLevelAds && !ads.temporarilyPreventMidLevelAds && state == GameState::InPlay &&
        !ads.currentlyShowingMidLevelAd &&
        catalogue.currentUserFacingLevelNumber >= ads.preventMidLevelAdsBeforeLevel &&
        levelStartTime <= scene - ads.midLevelAdTimerDuration)
        ShowMidLevelInterstitialAd();
}

void GameManager::OnInternetConnectivityStateChanged(bool connected) {
    if (!internet.enableNoInternetAppLock) return;
    // Only the first report of a loss starts the countdown.
    if (!connected && !internet.noInternetConnectivity) internet.timeConnectionLost = sceneClock();
    // Set after the test above, which needs the previous value. Locking and unlocking are left to
    // onFrame, which reads this flag.
    internet.noInternetConnectivity = !connected;
}

// ---- lookups ----

const GameplayConfig::CamDistanceForMatchCount* GameManager::GetCamPositionForMatchCount(
    int matchCount) const {
    const GameplayConfig::CamDistanceForMatchCount* found = nullptr;
    for (const auto& entry : config.camDistances)
        if (entry.matchCount == matchCount) found = &entry;  // the last match wins
    // Null when no entry has this count. The pointer leads into config.camDistances and is good
    // only until that list changes.
    return found;
}

const GameplayConfig::PinataScaleProperties* GameManager::GetPinataPropertiesFromScale(
    float scale) const {
    // The lower bound belongs to the range and the upper does not: with ranges 0 to 1 and 1 to 2,
    // a scale of 1 takes the second. Where ranges overlap, the first in the list wins; a scale in
    // no range gives null.
    for (const auto& entry : config.pinataScaleProperties)
        if (entry.minScale <= scale && scale < entry.maxScale) return &entry;
    return nullptr;
}

const GameplayConfig::PinataColor* GameManager::GetPinataColorFromIndex(int index) const {
    int n = static_cast<int>(config.pinataColors.size());
    if (n == 0) return nullptr;  // nothing to wrap into (the wrap would never end)
    // Repeated subtraction, clamping at 0; a remainder does the same in one step.
    if (index > n - 1) index = index % n;
    // Negative indices do not wrap: with 4 colours, 9 becomes 1 and 4 becomes 0, but -1 also
    // becomes 0, not 3.
    if (index < 0) index = 0;
    return &config.pinataColors[static_cast<size_t>(index)];
}
