// Jump pads and brick walls on the laid track. A pad stands in its lane and keeps its
// template's facing; a wall spans the track and turns with it.
#include "engine/core/world.hpp"
#include "game/game_manager.hpp"
#include "level/level_controller.hpp"
#include "track_items/brick_wall_controller.hpp"
#include "track_items/jump_pad_controller.hpp"

using eng::Node;
using eng::Vec3;
using Item = LevelController::LevelItem;

// Each method looks up the track's pose at a distance, places a copy of its template there, fills
// in the controller on that copy and calls its init method last. Where the track has no pose,
// nothing is placed.
void LevelController::InstantiateJumpPad(float position, const Item& item, float zPosConversion) {
    Node* pose = trackPoseAt(position);
    if (!pose) return;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gameManager->track.jumpPadPrefab, track);
    auto* pad = copy ? copy->get<JumpPadController>() : nullptr;
    if (!pad) return;
    float x = 0;
    // The lane is an x measured from 0, not from the track's own x: an offset of 3 gives -3, 0 or
    // 3.
    if (item.padPosition == Item::JumpPadPosition::Left) x = -pad->sidePositionOffset;
    if (item.padPosition == Item::JumpPadPosition::Right) x = pad->sidePositionOffset;
    copy->setPosition({x, track.y, track.z});
    // The jump length takes the same stretch as the gaps between items: a distance of 10 at a
    // conversion of 1.5 becomes 15.
    pad->InitJumpPad(this, item.jumpDistance * zPosConversion, item.jumpGemCount,
                     item.gemVerticalOffset, item.jumpAltObjectTypes);
}

void LevelController::InstantiateBrickWall(float position, const Item& item) {
    Node* pose = trackPoseAt(position);
    if (!pose) return;
    const Vec3 track = pose->position();
    Node* copy = placeCopy(gameManager->track.brickWallPrefab, {0, track.y, track.z});
    auto* wall = copy ? copy->get<BrickWallController>() : nullptr;
    if (!wall) return;
    copy->setRotation(pose->rotation());
    // The item's values are copied in before InitBrickWall, so they are in place when it runs.
    wall->animationDuration = item.brickWallAnimationDuration;
    wall->wallHeight = item.brickWallHeight;
    wall->jumpPadXOffset = item.brickWallJumpPadXOffset;
    wall->gemCount = item.brickWallGemCount;
    wall->gemDistance = item.brickWallGemDistance;
    wall->InitBrickWall(this);
}
