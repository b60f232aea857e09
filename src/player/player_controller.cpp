/*
 * Turns a requested player state into what the figure does: its speed, animation, slide particles
 * and delayed follow-ups such as the end fall or the win. SetPlayerState stores the state and
 * branches on the mode: track figures look it up in a compile-time table with one column for the
 * live player and one for team-mates, while the two meta modes use short branches of their own.
 * InitPlayer comes first, because it stores the game manager through which wins, bonuses and size
 * changes are reported. Timed steps run on the world's tween system, and ResetForNewLevel returns
 * the figure to a standing live player between levels.
 */
#include "player/player_controller.hpp"

#include <iterator>
#include <optional>

#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "game/game_manager.hpp"
#include "level/zip_line_controller.hpp"

using eng::Node;
using PlayerAnimation = SkeletonController::PlayerAnimation;

namespace {

// After a boss kick: the pause before the runner settles, and how long settling takes.
constexpr float kBossSettleDelay = 1;
constexpr float kBossSettleSeconds = 4;

// An empty reference is skipped, so callers can pass optional nodes without checking them.
void setShown(const eng::Ref<Node>& node, bool shown) {
    if (Node* n = node.get()) n->setActive(shown);
}

// The kick has landed: the runner settles onto the boss's platform and the staircase pays,
// 1 s after the kick when early skips are allowed, else once the runner has settled.
void afterBossKick(PlayerController& player) {
    GameManager* gm = player.gameManager.get();
    if (!gm) return;
    // The hit is reported before the early-skip question is asked and before the tween system is
    // looked up, so the manager hears of it even when nothing can be animated.
    gm->OnPlayerHitBoss();
    const bool early = gm->AllowEarlySkipOnBossKill();
    auto* tweens = player.world().system<eng::Tweens>();
    if (!tweens) return;
    // Level, end sequence and boss may each be absent, and the chain then ends in null instead of
    // being followed further.
    const LevelController* level = gm->currentLevel.get();
    const EndSequenceController* sequence = level ? level->endSequence.get() : nullptr;
    const BossSequenceController* boss = sequence ? sequence->bossSequence.get() : nullptr;
    Node& self = player.node();
    // Without a boss the target is the runner's own height: the tween moves nothing but still
    // takes its time, so a payment waiting for its completion is still made.
    const float settleAt = boss ? boss->node().position().y : self.position().y;
    // The payment runs seconds later, so the lambda holds a reference and looks the manager up
    // again instead of keeping the raw pointer.
    eng::Ref<GameManager> manager(gm);
    auto pay = [manager] {
        if (GameManager* g = manager.get()) payEndSequenceBonus(*g);
    };
    eng::TweenBuilder settle = tweens->moveY(self, settleAt, kBossSettleSeconds)
                                   .ease(eng::Ease::InQuad)
                                   .delay(kBossSettleDelay)
                                   .owner(eng::ObjectRef(&player));
    // With early skips the payment is a timer of its own, due at 1 s while the runner is still
    // about to settle. Otherwise it hangs on the settling tween and comes after 1 + 4 = 5 s.
    if (early)
        tweens->after(kBossSettleDelay, pay).owner(eng::ObjectRef(gm));
    else
        settle.onComplete(pay);
}

// A finished bonus or pinata run dances this long before the win (or the interstitial
// that comes before it).
constexpr float kCelebrationBeforeWin = 2;
// Used for a pinata finish when the interstitial is enabled; the other wins wait
// kCelebrationBeforeWin.
constexpr float kCelebrationBeforeInterstitial = 2.75f;

// The win after the celebration; the manager decides each level's outcome once.
void winAfter(PlayerController& player, float seconds, bool interstitialFirst) {
    GameManager* gm = player.gameManager.get();
    auto* tweens = player.world().system<eng::Tweens>();
    if (!gm || !tweens) return;
    eng::Ref<GameManager> manager(gm);
    tweens
        ->after(seconds,
                [manager, interstitialFirst] {
                    // Looked up when the timer fires, since the manager may have gone during the
                    // celebration.
                    GameManager* g = manager.get();
                    if (!g) return;
                    if (interstitialFirst)
                        g->ShowInterstitialBeforeWin(
                            GameManager::InterstitialBeforeEventType::BonusLevelWon);
                    else
                        g->OnPlayerWon();
                })
        .owner(eng::ObjectRef(gm));
}

// Catches numbers cast to the enum from outside its range. The upper bound is MetaKiosk, so a mode
// added after it would be refused until this check names the new last one.
bool validMode(PlayerController::PlayerMode mode) {
    int value = static_cast<int>(mode);
    return value >= 0 && value <= static_cast<int>(PlayerController::PlayerMode::MetaKiosk);
}

// ---- what entering a state on the track does ----

// The speed a state runs at, from the character's own speeds.
enum class Speed { Keep, Stop, Walk, Run, Sprint, Incline };
// The slide particles show only while sliding down an incline.
enum class Particles { Hide, Show, Keep };
// A step of its own, after the speed and the animation and before the particles.
enum class Then { Nothing, FollowersToo, EndFall, BossKick, BonusWin, PinataWin };

constexpr std::nullopt_t kKeep = std::nullopt;  // the animation stays as it is

// The defaults keep table rows short: a row giving just a speed and an animation, such as Idle's
// {Stop, Idle}, also hides the slide particles and has no extra step.
struct StateSettings {
    Speed speed;
    std::optional<PlayerAnimation> animation;
    Particles particles = Particles::Hide;
    Then then = Then::Nothing;
};

// The state is only stored: nothing on the character changes.
constexpr StateSettings kStoredOnly{Speed::Keep, kKeep, Particles::Keep};

// Team-mates keep their speed in each state but SlidingOnIncline, so a state change normally
// alters just their animation and particles.
struct StateRow {
    PlayerController::PlayerState state;
    StateSettings livePlayer;
    StateSettings teamMate;  // team-mates and opponents
};

using State = PlayerController::PlayerState;
using Anim = PlayerAnimation;

// One row per state, in the states' order.
constexpr StateRow kTrackStates[] = {
    {State::Idle, {Speed::Stop, Anim::Idle}, {Speed::Keep, Anim::Idle}},
    {State::Run,
     {Speed::Run, Anim::Run, Particles::Hide, Then::FollowersToo},
     {Speed::Keep, Anim::Run}},
    {State::Sprint, {Speed::Sprint, Anim::Sprint}, {Speed::Keep, Anim::Sprint}},
    {State::Walk, {Speed::Walk, Anim::Walk}, {Speed::Keep, Anim::Walk}},
    {State::Jump, {Speed::Keep, Anim::Fall}, {Speed::Keep, Anim::Fall}},
    {State::Slide, {Speed::Keep, Anim::Slide}, {Speed::Keep, Anim::Slide}},
    {State::Dance, {Speed::Stop, Anim::Dance}, {Speed::Keep, Anim::Dance}},
    {State::Sad, {Speed::Stop, Anim::Sad}, {Speed::Keep, Anim::Sad}},
    {State::Died, {Speed::Stop, Anim::Idle}, {Speed::Keep, Anim::Idle}},
    {State::FinalJumpToEnd, {Speed::Stop, Anim::Fall}, {Speed::Keep, Anim::Fall}},
    {State::EndRun, {Speed::Sprint, Anim::Sprint}, {Speed::Keep, Anim::Sprint}},
    {State::EndFall,
     {Speed::Keep, Anim::Fall, Particles::Hide, Then::EndFall},
     {Speed::Keep, Anim::Fall, Particles::Keep, Then::EndFall}},
    {State::BossJump, {Speed::Stop, Anim::FlyingKick}, {Speed::Keep, kKeep}},
    {State::BossHit, {Speed::Keep, kKeep, Particles::Hide, Then::BossKick}, {Speed::Keep, kKeep}},
    {State::BonusLevelComplete,
     {Speed::Stop, Anim::Dance, Particles::Hide, Then::BonusWin},
     {Speed::Keep, kKeep}},
    {State::WaitingToFight, kStoredOnly, {Speed::Keep, Anim::WaitingToFight}},
    // The match picks the fight animations; this leaves "mode" alone.
    {State::Fighting, kStoredOnly, {Speed::Keep, Anim::Fighting}},
    {State::SlidingOnIncline,
     {Speed::Incline, Anim::FlyingKick, Particles::Show},
     {Speed::Incline, Anim::FlyingKick, Particles::Show}},
    {State::PinataLevelComplete,
     {Speed::Stop, Anim::Dance, Particles::Hide, Then::PinataWin},
     kStoredOnly},
    {State::PinataLevelCompleteEarly,
     {Speed::Stop, Anim::Dance, Particles::Hide, Then::PinataWin},
     kStoredOnly},
    {State::JumpingToZipLine, {Speed::Keep, Anim::Fall, Particles::Keep}, kStoredOnly},
    {State::OnZipLine, {Speed::Keep, Anim::ZipLineHanging, Particles::Keep}, kStoredOnly},
    {State::JumpingOffZipLine, {Speed::Keep, Anim::Fall, Particles::Keep}, kStoredOnly},
    {State::JumpingOverBrickWall, {Speed::Keep, Anim::Fall, Particles::Keep}, kStoredOnly},
    {State::HittingBrickWall, kStoredOnly, kStoredOnly},
};

// Row i must describe the state numbered i, because trackStateRow indexes the table directly.
// Swapping the Run and Walk rows, for example, stops the build at the assertion below. A state
// numbered past the last row is not noticed here; trackStateRow answers null for it.
constexpr bool inStateOrder() {
    for (size_t i = 0; i < std::size(kTrackStates); ++i)
        if (static_cast<size_t>(kTrackStates[i].state) != i) return false;
    return true;
}
static_assert(inStateOrder(), "the track states are looked up by their number");

// A negative state becomes a huge index in the cast, so the one upper-bound test rejects it as
// well.
const StateRow* trackStateRow(State state) {
    const auto index = static_cast<size_t>(state);
    return index < std::size(kTrackStates) ? &kTrackStates[index] : nullptr;
}

// Keep falls through to the current speed. Run is the one choice that depends on the surroundings:
// in water it gives waterSpeed.
float speedOf(const PlayerController& player, Speed speed) {
    switch (speed) {
        case Speed::Keep:
            break;
        case Speed::Stop:
            return 0;
        case Speed::Walk:
            return player.walkSpeed;
        case Speed::Run:
            return player.inWater ? player.waterSpeed : player.runSpeed;
        case Speed::Sprint:
            return player.sprintSpeed;
        case Speed::Incline:
            return player.slidingOnInclineSpeed;
    }
    return player.currentSpeed;
}

}  // namespace

// InitPlayer refuses to go on without this reference, so the skeleton component must already be on
// the node by now.
void PlayerController::onCreate() {
    skeleton = node().get<SkeletonController>();
}

eng::Tweens* PlayerController::tweens() const {
    return world().system<eng::Tweens>();
}

// Prepares a figure for its mode and returns whether that worked. The checks for manager, mode,
// repeated call and skeleton come before the first field is written, so a refusal by one of them
// leaves the figure as it was.
bool PlayerController::InitPlayer(GameManager* manager, PlayerMode mode) {
    if (!manager) {
        eng::logError("PlayerController: InitPlayer needs a game manager");
        return false;
    }
    if (!validMode(mode)) {
        eng::logError("PlayerController: InitPlayer with unknown mode " +
                      std::to_string(static_cast<int>(mode)));
        return false;
    }
    // Set-up runs once: a second one would scale the meta units again.
    if (initialized) {
        eng::logError("PlayerController: InitPlayer called twice on " + node().name());
        return false;
    }
    SkeletonController* body = skeleton.get();
    if (!body) {
        eng::logError("PlayerController: " + node().name() + " has no skeleton");
        return false;
    }

    manager->WriteToDebugText("InitPlayer - Start");
    // Manager and mode are stored before InitSkeleton receives this controller, so they can
    // already be read from it during the skeleton's set-up.
    gameManager = manager;
    playerMode = mode;
    // Scaled in place, not from a stored base: a unit of 0.1 with a multiplier of 2 becomes 0.2,
    // and a second pass would make it 0.4.
    metaCounterHeightUnit *= manager->config.playerSizeChangeMultiplier;
    metaCounterWidthUnit *= manager->config.playerSizeChangeMultiplier;
    initialized = true;
    // Room for a team-mate in every slot, so that one joining mid-run allocates nothing.
    followingNPCs.reserve(followingPositions.size());

    if (!body->InitSkeleton(this)) return false;  // the skeleton has logged why
    // Copied after InitSkeleton has succeeded, because the body is what supplies the head.
    headTransform = body->headTransform;
    // The body starts in its own colours so that size flashes have something to fade back
    // to; a body skin paints over them.
    SegmentSkin ownColours;
    ownColours.usesMaterialColor = true;
    ownColours.materialColor = defaultBaseColor;
    ownColours.materialShadowColor = defaultShadowColor;
    body->ApplySkin(ownColours);

    inWater = false;
    isReviving = false;
    match.reset();
    for (const eng::Ref<Node>& fx : upgradeFx)
        setShown(fx, false);
    showSlideParticles(false);

    // Replaces the character's own run speed; walking, sprinting and water speeds stay as they
    // were. The change is seen the next time a state asks for Speed::Run.
    if (manager->config.enableFasterPlayerRunSpeed) runSpeed = 8;

    if (mode == PlayerMode::Collectible || mode == PlayerMode::CollectibleMatch) {
        // Track team-mates and opponents face the oncoming player.
        if (Node* heading = yRotation.get()) heading->rotate(eng::math::kUp, 180);
        if (mode == PlayerMode::Collectible) {
            collectibleState = CollectibleState::Default;
            ApplyCollectibleMaterial(CollectibleState::Default);
        } else {
            ApplyCollectibleMatchMaterial();
        }
        // Applies to both collectible modes; for other modes the collider keeps the trigger
        // setting it came with.
        if (Node* colliderNode = mainCollider.get())
            if (auto* capsule = colliderNode->get<eng::CapsuleCollider>())
                capsule->setTrigger(true);
    }

    // The halves stay invisible until a cut; their nodes must be live to follow the figure.
    if (BoneSegmentController* top = body->brokenTorsoTop.get()) top->node().setActive(true);
    if (BoneSegmentController* bottom = body->brokenTorsoBottom.get())
        bottom->node().setActive(true);

    metaBarrierLayerMask = world().layerMask({"MetaBarrier"});
    return true;
}

// The single entry point for state changes. On the track, asking for the current state again does
// nothing, so a repeated Run neither restarts the speed tween nor calls the followers again; while
// reviving, the state is entered afresh. The meta modes re-enter on each call, and display figures
// do not even store the state.
void PlayerController::SetPlayerState(PlayerState newState) {
    switch (playerMode) {
        case PlayerMode::LivePlayer:
            if (playerState == newState && !isReviving) return;
            playerState = newState;
            enterTrackState(newState);
            return;
        case PlayerMode::Collectible:
        case PlayerMode::CollectibleMatch:
            if (playerState == newState && !isReviving) return;
            playerState = newState;
            enterTrackState(newState);
            return;
        case PlayerMode::MetaWalker:
            playerState = newState;
            enterMetaWalkerState(newState);
            return;
        case PlayerMode::MetaKiosk:
            playerState = newState;
            enterMetaKioskState(newState);
            return;
        case PlayerMode::NPC:
        case PlayerMode::shopDemo:
            return;  // display figures keep whatever they play
    }
}

// Applies one table row in a fixed order: speed, animation, extra step, particles. A state without
// a row stays stored in playerState but changes nothing on the figure.
void PlayerController::enterTrackState(PlayerState state) {
    const StateRow* row = trackStateRow(state);
    if (!row) return;
    const StateSettings& settings = isLivePlayer() ? row->livePlayer : row->teamMate;
    // Keep must skip the call altogether: ChangeSpeed would kill a speed tween still under way and
    // hold the figure at a half-reached speed.
    if (settings.speed != Speed::Keep) ChangeSpeed(speedOf(*this, settings.speed));
    if (settings.animation) setAnimation(*settings.animation);
    switch (settings.then) {
        case Then::Nothing:
            break;
        case Then::FollowersToo:
            // Followers pass through SetPlayerState themselves, so one already running is left
            // alone. The team-mate column's Run row has no FollowersToo, so a team-mate does not
            // pass the call on.
            for (const eng::Ref<PlayerController>& mate : followingNPCs)
                if (PlayerController* follower = mate.get()) follower->SetPlayerState(state);
            break;
        case Then::EndFall:
            startEndFall();
            break;
        case Then::BossKick:
            afterBossKick(*this);
            break;
        case Then::BonusWin:
            settleAndFaceTheCamera();
            winAfter(*this, kCelebrationBeforeWin, false);
            if (gameManager) gameManager->PlaySound(GameManager::GameSound::Celebrate);
            break;
        case Then::PinataWin:
            settleAndFaceTheCamera();
            // With the interstitial enabled, the win waits 2.75 s and goes through the manager's
            // interstitial call, without the cheer. Otherwise it comes after 2 s, and an early
            // completion stays silent.
            if (gameManager && gameManager->ads.enableInterstitialBeforeWin) {
                winAfter(*this, kCelebrationBeforeInterstitial, true);
            } else {
                winAfter(*this, kCelebrationBeforeWin, false);
                // Only the full completion cheers.
                if (gameManager && state == PlayerState::PinataLevelComplete)
                    gameManager->PlaySound(GameManager::GameSound::Celebrate);
            }
            break;
    }
    if (settings.particles != Particles::Keep)
        showSlideParticles(settings.particles == Particles::Show);
}

// Walk and Idle are the two states with an effect here; others are stored by SetPlayerState and
// leave speed and animation as they are.
void PlayerController::enterMetaWalkerState(PlayerState state) {
    if (state == PlayerState::Walk) {
        ChangeSpeed(walkSpeed);
        setAnimation(PlayerAnimation::Walk);
        showSlideParticles(false);
    } else if (state == PlayerState::Idle) {
        ChangeSpeed(0);
        setAnimation(PlayerAnimation::Idle);
        showSlideParticles(false);
    }
}

// The animation has no starting value, so each case must either set it or return, as the default
// does, before it is used below.
void PlayerController::enterMetaKioskState(PlayerState state) {
    PlayerAnimation animation;
    switch (state) {
        case PlayerState::Walk:
            animation = PlayerAnimation::Walk;
            break;
        case PlayerState::Run:
            animation = PlayerAnimation::Run;
            break;
        case PlayerState::Idle:
            animation = PlayerAnimation::Idle;
            break;
        default:
            return;
    }
    // The kiosk figure plays on the spot.
    ChangeSpeed(0);
    setAnimation(animation);
    showSlideParticles(false);
}

void PlayerController::setAnimation(PlayerAnimation animation) {
    if (SkeletonController* body = skeleton.get()) body->SetAnimationState(animation);
}

void PlayerController::showSlideParticles(bool shown) {
    setShown(slideParticles, shown);
}

// Glides from the present speed to the new one over speedChangeDuration. Without a tween system
// the new speed is stored at once and UpdateSpeed is not called.
void PlayerController::ChangeSpeed(float newSpeed) {
    eng::Tweens* t = tweens();
    if (!t) {
        currentSpeed = newSpeed;
        return;
    }
    // The previous change has to end first, or two tweens would write different speeds in the same
    // frames. A stop asked for halfway through speeding up then starts from the speed reached so
    // far.
    t->kill(speedChangeTween);
    speedChangeTween = t->value(currentSpeed, newSpeed, speedChangeDuration, [this](float value) {
                            UpdateSpeed(value);
                        }).owner(eng::ObjectRef(this));
}

// The drop is measured from the present height: were kEndFallDrop 10, a figure at y = 3 would fall
// to -7. For the live player the landing counts as a death, while other figures are just switched
// off.
void PlayerController::startEndFall() {
    eng::Tweens* t = tweens();
    if (!t) return;
    Node& self = node();
    eng::TweenBuilder fall = t->moveY(self, self.position().y - kEndFallDrop, kEndFallSeconds)
                                 .ease(eng::Ease::InQuad)
                                 .owner(eng::ObjectRef(this));
    if (playerMode == PlayerMode::LivePlayer)
        fall.onComplete([this] { OnPlayerDied(PlayerDiedReason::FellOffEndSequence); });
    else
        fall.onComplete([this] { node().setActive(false); });
}

// The dance gives way to Idle after 0.5 s and the turn ends after 1 s, so both are over before the
// earliest win at 2 s. ResetForNewLevel turns the heading back.
void PlayerController::settleAndFaceTheCamera() {
    eng::Tweens* t = tweens();
    if (!t) return;
    // Completion calls are not cancelled by a later state: the celebration always settles.
    t->after(0.5f, [this] { setAnimation(PlayerAnimation::Idle); }).owner(eng::ObjectRef(this));
    if (Node* heading = yRotation.get())
        t->rotateLocal(*heading, eng::Vec3(0, 180, 0), 1).ease(eng::Ease::InOutQuad);
}

// Decides how running resumes after a jump or an incline. With stop-on-release enabled and the
// pointer up, the runner stands still; in the other cases, a missing manager included, it runs.
void PlayerController::resumeAfterManoeuvre() {
    bool stopOnRelease = gameManager && gameManager->config.enableStopOnRelease;
    if (!stopOnRelease || world().pointer().held())
        SetPlayerState(PlayerState::Run);
    else
        SetPlayerState(PlayerState::Idle);
}

void PlayerController::OnPlayerEnteredIncline() {
    SetPlayerState(PlayerState::SlidingOnIncline);
}

void PlayerController::OnPlayerExitedIncline() {
    resumeAfterManoeuvre();
}

// Figures in other modes ignore the landing. The runner is put back on the track before the next
// state is chosen.
void PlayerController::OnJumpComplete() {
    if (playerMode != PlayerMode::LivePlayer) return;
    settleOnTrack();
    resumeAfterManoeuvre();
}

// Brings a used figure back to the start of a level. The mode is set to LivePlayer before
// SetPlayerState is called, because display modes would ignore the Idle state and the meta modes
// would bypass the track table.
void PlayerController::ResetForNewLevel() {
    GetUpgrades();
    playerMode = PlayerMode::LivePlayer;
    collectibleState = CollectibleState::Default;
    // Keeps InitPlayer refusing this figure, so its meta units are not scaled again.
    initialized = true;
    isDead = false;
    setShown(mainCollider, true);
    Node& self = node();
    // The figure leaves its parent before it is placed, so whatever carried it in the last level
    // no longer moves it.
    self.setParent(nullptr, true);
    self.setRotation(eng::math::identity());
    self.setPosition(eng::Vec3(0));
    if (Node* heading = yRotation.get()) heading->setRotation(eng::math::identity());
    ResetPlayerToDefaultSize();
    if (SkeletonController* body = skeleton.get()) {
        body->ResetAnimator();
        if (body->anim) body->anim->setSpeed(1);
    }
    // Comes after ResetAnimator, so an animation chosen here is not wiped by that reset.
    SetPlayerState(PlayerState::Idle);
    followingNPCs.clear();
    match.reset();
    currentWaypoint = {};
    waypointIndex = 0;
    playerHasReachedCheckerboard = false;
    // Loading a level kills every tween, the landing of a water jump included: whatever it
    // would have switched back has to be switched back here.
    disableGroundRaycasting = false;
    inWater = false;
    EndBoosters();
    setShown(metaCounterContainer, false);
    allowedDistanceFromCenter = 2.5f;
}

// Height starts from the upgrade alone, width from a default plus its upgrade: 1 with an upgrade
// of 0.3 gives 1.3. A saved size replaces both sums entirely, upgrades included, and takes
// precedence over the height-only default width.
void PlayerController::ResetPlayerToDefaultSize() {
    float height = currentHeightUpgrade;
    float width = defaultWidth + currentWidthUpgrade;
    if (GameManager* manager = gameManager.get()) {
        if (manager->cast.useSavedPlayerSizeForNextLevel) {
            // The saved size is a vector with the height in x and the width in y.
            height = manager->cast.savedPlayerSize.x;
            width = manager->cast.savedPlayerSize.y;
        } else if (manager->config.skeletonControlMode ==
                   GameManager::SkeletonControlMode::HeightOnly) {
            width = defaultWidthForHeightOnlyMode + currentWidthUpgrade;
        }
    }
    SkeletonController* body = skeleton.get();
    currentHeight = height;
    if (body) body->UpdateHeight(height);
    currentWidth = width;
    if (body) body->UpdateSegmentWidths(width);
    if (Node* collider = mainCollider.get()) {
        eng::Vec3 scale = collider->localScale();
        // The collider grows with the height, from scale 1 at height 0 to maxYColliderScale at
        // maxHeight. With a maxHeight of 10 and a maximum scale of 3, a height of 5 is halfway and
        // gives 2. The x and z scales are kept.
        scale.y = eng::math::lerp(1, maxYColliderScale,
                                  eng::math::inverseLerp(0, maxHeight, currentHeight));
        collider->setLocalScale(scale);
    }
}

// Hands the animation rig over to the current level's node, so it must run while the manager still
// has that level. Without a skeleton, manager or level it logs an error and moves nothing.
void PlayerController::CleanupForDestroy() {
    SkeletonController* body = skeleton.get();
    LevelController* level = gameManager ? gameManager->currentLevel.get() : nullptr;
    if (!body || !level) {
        eng::logError("PlayerController: no level to hand the animation rig of " + node().name() +
                      " to");
        return;
    }
    body->ReparentAnimationToLevel(level->node());
}

// Width and height changes are passed on to the manager, and are dropped quietly while none is
// set.
void PlayerController::OnSkeletonWidthChanged() {
    if (GameManager* manager = gameManager.get()) manager->OnPlayerBoneSegmentWidthChanged();
}

void PlayerController::OnSkeletonHeightChanged() {
    if (GameManager* manager = gameManager.get()) manager->OnPlayerSkeletonHeightChanged();
}

// Unlike the two above, this goes to the zip line in use rather than the manager, and does nothing
// when there is no active one.
void PlayerController::OnSkeletonSizeChanged() {
    if (ZipLineController* zip = activeZipLine.get()) zip->OnPlayerSizeChanged();
}
