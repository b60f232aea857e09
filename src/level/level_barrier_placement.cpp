// Barriers on the laid track: road barriers in their lanes, crossbars and rotating bars, and
// the rotating platforms that carry road barriers, gates or gems on their slots.
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/world.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "track_items/crossbar_barrier_controller.hpp"
#include "track_items/gem_controller.hpp"
#include "track_items/multiplier_trigger_controller.hpp"
#include "track_items/road_barrier_controller.hpp"
#include "track_items/rotating_bar_controller.hpp"
#include "track_items/rotating_platform_controller.hpp"

using eng::Node;
using eng::Vec3;
using Item = LevelController::LevelItem;
using Lane = LevelController::TrackXPosition;

namespace {

// The layout's sizes map onto the bars' by value: Full is One, the rest by name. A value
// outside the four places no bar.
template <class Size>
std::optional<Size> barSize(Item::BarrierVerticalSize size) {
    // The raw value is checked before the cast, so 0 to 3 carry over while 4 or -1 gives nullopt.
    const int value = static_cast<int>(size);
    if (value < 0 || value > 3) return std::nullopt;
    return static_cast<Size>(value);
}

// Asked before a template is copied, so that an item with an unknown size leaves no half-set bar
// on the track.
bool isBarSize(Item::BarrierVerticalSize size) {
    return barSize<Item::BarrierVerticalSize>(size).has_value();
}

// Picks one of three x positions, passed in because the kinds of obstacle differ in how far they
// spread. A value other than Left or Right lands on the centre.
float laneX(Lane lane, float left, float centre, float right) {
    switch (lane) {
        case Lane::Left:
            return left;
        case Lane::Right:
            return right;
        default:
            return centre;
    }
}

// What is placed on a platform is parented to this node so that it turns along; without a rotator
// the platform's own node takes that part.
Node& turningPart(RotatingPlatformController& platform) {
    Node* rotator = platform.rotator.get();
    return rotator ? *rotator : platform.node();
}

}  // namespace

// Sorts one layout item by barrier type into the methods below. Road barriers need only a lane;
// the bars also take the item, since size, height and motion come from it. A type with two road
// barriers makes two calls at the same track position, which leaves the third lane free.
void LevelController::InstantiateBarrier(float position, const Item& item) {
    using Type = Item::BarrierType;
    switch (item.barrierType) {
        case Type::RoadBarrierCenter:
            InstantiateRoadBarrier(position, Lane::Center);
            break;
        case Type::RoadBarrierLeft:
            InstantiateRoadBarrier(position, Lane::Left);
            break;
        case Type::RoadBarrierRight:
            InstantiateRoadBarrier(position, Lane::Right);
            break;
        case Type::RoadBarriersBothSides:
            InstantiateRoadBarrier(position, Lane::Left);
            InstantiateRoadBarrier(position, Lane::Right);
            break;
        case Type::RoadBarrierTwoOnLeft:
            InstantiateRoadBarrier(position, Lane::Left);
            InstantiateRoadBarrier(position, Lane::Center);
            break;
        case Type::RoadBarrierTwoOnRight:
            InstantiateRoadBarrier(position, Lane::Center);
            InstantiateRoadBarrier(position, Lane::Right);
            break;
        case Type::Crossbar:
            InstantiateCrossbarBarrier(position, CrossbarType::Full, item);
            break;
        case Type::CrossbarLeft:
            InstantiateCrossbarBarrier(position, CrossbarType::Left, item);
            break;
        case Type::CrossbarRight:
            InstantiateCrossbarBarrier(position, CrossbarType::Right, item);
            break;
        case Type::RotatingBarFullWidth:
            InstantiateRotatingBarFullWidth(position, item);
            break;
        case Type::RotatingBarHalfWidthLeftSide:
            InstantiateRotatingBarHalfWidthCentered(position, Lane::Left, item);
            break;
        case Type::RotatingBarHalfWidthCenter:
            InstantiateRotatingBarHalfWidthCentered(position, Lane::Center, item);
            break;
        case Type::RotatingBarHalfWidthRightSide:
            InstantiateRotatingBarHalfWidthCentered(position, Lane::Right, item);
            break;
        case Type::RotatingBarOneSideLeft:
            InstantiateRotatingBarHalfWidthOneSide(position, Lane::Left, item);
            break;
        case Type::RotatingBarOneSideCenter:
            InstantiateRotatingBarHalfWidthOneSide(position, Lane::Center, item);
            break;
        case Type::RotatingBarOneSideRight:
            InstantiateRotatingBarHalfWidthOneSide(position, Lane::Right, item);
            break;
        case Type::RotatingPlatform1:
        case Type::RotatingPlatform2: {
            RotatingPlatformController* platform = InstantiateRotatingPlatform(position);
            if (!platform) break;
            const auto& slots = item.barrierType == Type::RotatingPlatform1
                                    ? platform->barrierPositions1
                                    : platform->barrierPositions2;
            // Each filled slot gets a barrier; an empty reference is passed over, so a template
            // may leave slots unset.
            for (const eng::Ref<Node>& slot : slots)
                if (const Node* s = slot.get()) InstantiateRoadBarrierOnPlatform(*platform, *s);
            break;
        }
        default:
            reportGenerationError("barrier type " +
                                  std::to_string(static_cast<int>(item.barrierType)) +
                                  " is unknown; item skipped");
            break;
    }
}

// The lane positions are kept by the barrier's own component, so a copy has to be placed at the
// track point before its lane position can be worked out and handed to InitBarrier.
void LevelController::InstantiateRoadBarrier(float position, Lane lane) {
    Node* pose = trackPoseAt(position);
    if (!pose) return;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gameManager->track.roadBarrierPrefab, track);
    auto* barrier = copy ? copy->get<RoadBarrierController>() : nullptr;
    if (!barrier) return;
    copy->setRotation(pose->rotation());
    const float x = laneX(lane, barrier->leftRoadXPosition, barrier->centerRoadXPosition,
                          barrier->rightRoadXPosition);
    // Only x depends on the lane; y and z are those of the track at this distance.
    barrier->InitBarrier(this, {x, track.y, track.z}, false);
}

void LevelController::InstantiateRoadBarrierOnPlatform(RotatingPlatformController& platform,
                                                       const Node& slot) {
    Node* copy = placeCopy(gameManager->track.roadBarrierPrefab, slot.position());
    auto* barrier = copy ? copy->get<RoadBarrierController>() : nullptr;
    if (!barrier) return;
    copy->setRotation(slot.rotation());
    barrier->InitBarrier(this, slot.position(), false);
    // Parented last, once the barrier has its pose from the slot; from here on it is carried by
    // the turning part.
    copy->setParent(&turningPart(platform));
}

// Left, right and full crossbars differ in template, not in position: each is placed at x 0 with
// the track's y and z.
void LevelController::InstantiateCrossbarBarrier(float position, CrossbarType type,
                                                 const Item& item) {
    auto size = barSize<CrossbarBarrierController::BarrierVerticalSize>(item.barrierVerticalSize);
    Node* pose = trackPoseAt(position);
    // Both checks come before placeCopy, so an unknown size or a distance without a pose places
    // nothing.
    if (!size || !pose) return;
    GameManager& gm = *gameManager;
    const eng::Ref<Node>& prefab = type == CrossbarType::Left ? gm.track.crossbarBarrierLeftPrefab
                                   : type == CrossbarType::Right
                                       ? gm.track.crossbarBarrierRightPrefab
                                       : gm.track.crossbarBarrierPrefab;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(prefab, {0, track.y, track.z});
    if (auto* bar = copy ? copy->get<CrossbarBarrierController>() : nullptr)
        bar->InitBarrier(this, *size, item.height, item.oscillate, item.reverseOscillation);
}

namespace {

// Shared last step of the rotating bars. It accepts the result of placeCopy as it is, null
// included, and takes the spin direction apart from the item because the one-sided bar may flip
// it.
void initRotatingBar(Node* copy, LevelController* level, const Item& item, bool reverseRotation) {
    auto size = barSize<RotatingBarController::BarrierVerticalSize>(item.barrierVerticalSize);
    auto* bar = copy ? copy->get<RotatingBarController>() : nullptr;
    if (!bar || !size) return;
    bar->InitBarrier(level, *size, item.height, item.oscillate, item.reverseOscillation,
                     item.rotating, item.startingRotation, reverseRotation);
}

}  // namespace

void LevelController::InstantiateRotatingBarFullWidth(float position, const Item& item) {
    Node* pose = trackPoseAt(position);
    if (!pose || !isBarSize(item.barrierVerticalSize)) return;
    const Vec3 track = pose->position();
    initRotatingBar(placeCopy(gameManager->track.rotatingBarFullWidthPrefab, {0, track.y, track.z}),
                    this, item, item.reverseRotation);
}

// The lanes map to x -1.5, 0 and 1.5, and the item's spin direction is passed on unchanged in each
// of them.
void LevelController::InstantiateRotatingBarHalfWidthCentered(float position, Lane lane,
                                                              const Item& item) {
    Node* pose = trackPoseAt(position);
    if (!pose || !isBarSize(item.barrierVerticalSize)) return;
    const Vec3 track = pose->position();
    initRotatingBar(placeCopy(gameManager->track.rotationBarHalfWidthCenterPrefab,
                              {laneX(lane, -1.5f, 0, 1.5f), track.y, track.z}),
                    this, item, item.reverseRotation);
}

void LevelController::InstantiateRotatingBarHalfWidthOneSide(float position, Lane lane,
                                                             const Item& item) {
    Node* pose = trackPoseAt(position);
    if (!pose || !isBarSize(item.barrierVerticalSize)) return;
    const Vec3 track = pose->position();
    // Seen from the other edge of the track, the same spin runs the other way.
    const bool reverse = lane == Lane::Right ? !item.reverseRotation : item.reverseRotation;
    // In the right lane an item with reverseRotation false is placed at x 3.25 and passes true; in
    // the left lane it is placed at -3.25 and keeps false.
    initRotatingBar(placeCopy(gameManager->track.rotationBarHalfWidthOneSidePrefab,
                              {laneX(lane, -3.25f, 0, 3.25f), track.y, track.z}),
                    this, item, reverse);
}

// Lays a bare platform at x 0; the callers fill its slots. It returns null when there is no pose,
// no copy or no platform component, so a caller must check the result before it touches a slot.
RotatingPlatformController* LevelController::InstantiateRotatingPlatform(float position) {
    Node* pose = trackPoseAt(position);
    if (!pose) return nullptr;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gameManager->track.rotatingPlatformPrefab, {0, track.y, track.z});
    auto* platform = copy ? copy->get<RotatingPlatformController>() : nullptr;
    if (copy && !platform) reportGenerationError("the rotating platform template has no platform");
    return platform;
}

// The result has gateCount entries in every case, and an entry stays null where no gate was made,
// so the caller must test each one. The index is the gate's number, not its slot: with two gates,
// gates[1] stands in slot 2.
std::vector<MultiplierTriggerController*> LevelController::InstantiateRotatingMultipliers(
    float position, size_t gateCount) {
    std::vector<MultiplierTriggerController*> gates(gateCount, nullptr);
    RotatingPlatformController* platform = InstantiateRotatingPlatform(position);
    const Node* gateTemplate = gameManager->track.multiplierPrefab.get();
    if (!platform) return gates;
    if (!gateTemplate) {
        reportGenerationError("a placed item has no template; item skipped");
        return gates;
    }
    // Two gates face each other across the platform; four take every slot.
    const size_t slotOf[] = {0, gateCount == 2 ? 2u : 1u, 2, 3};
    Node& rotator = turningPart(*platform);
    // The table knows four slots, so a fifth gate is not placed and its entry stays null.
    for (size_t i = 0; i < gateCount && i < std::size(slotOf); ++i) {
        const size_t s = slotOf[i];
        // A template may hold fewer positions than the table asks for, so the index is checked
        // before the reference is read.
        const Node* slot = s < platform->multiplierPositions.size()
                               ? platform->multiplierPositions[s].get()
                               : nullptr;
        if (!slot) {
            reportGenerationError("the rotating platform has no gate slot " + std::to_string(s));
            continue;
        }
        Node& copy =
            world().instantiate(*gateTemplate, slot->position(), slot->rotation(), &rotator);
        gates[i] = copy.get<MultiplierTriggerController>();
    }
    return gates;
}

// Puts one gem over each filled slot and ties it to the turning part, so the group goes round
// together.
void LevelController::InstantiateRotatingGemGroup(float position, const Item& item) {
    RotatingPlatformController* platform = InstantiateRotatingPlatform(position);
    if (!platform) return;
    Node& rotator = turningPart(*platform);
    for (const eng::Ref<Node>& slot : platform->gemPositions) {
        const Node* s = slot.get();
        if (!s) continue;
        const Vec3 at = s->position();
        // gemHeight is added to the slot's own height: a slot at y 0.5 with gemHeight 1 gives a
        // gem at 1.5.
        Node* gem = placeCopy(gameManager->track.gemPrefab, {at.x, at.y + item.gemHeight, at.z});
        // The slots share this one template, so a failed copy ends the group instead of being
        // tried again for each slot left.
        if (!gem) return;
        gem->setParent(&rotator);
        if (auto* controller = gem->get<GemController>()) controller->InitGem(this);
    }
}
