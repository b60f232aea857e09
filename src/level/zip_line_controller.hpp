#pragma once
// The zip line: a track piece the runner rides instead of running. At its start the runner
// grabs a handle and is carried up to a cable, along it and down again onto the track; on
// the cable the finger rolls the hanging runner around the cable to collect the items that
// hang from it. The carrier follows three arc paths chained into one path by distance.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/tween/ease.hpp"
#include "level/zip_line_item_controller.hpp"

class CurveController;
class LevelController;
class PlayerController;

class ZipLineController final : public eng::ComponentBase<ZipLineController> {
  public:
    enum class ZipLineState { JumpingToZipLine = 0, OnZipLine = 1, JumpingOffZipLine = 2 };

    // How many items of one kind hang along the line.
    struct ItemTypeCount {
        ZipLineItemController::ItemType itemType = ZipLineItemController::ItemType::Gem;
        int count = 0;
        bool operator==(const ItemTypeCount&) const = default;
    };
    // One of the three arcs with the stretch of the carrier's path it covers.
    struct CurvePositionRange {
        eng::Ref<CurveController> curve;
        float startPosition = 0;
        float endPosition = 0;
    };

    ZipLineState state = ZipLineState::JumpingToZipLine;
    eng::Ref<CurveController> jumpCurve, zipLineCurve, landingCurve;
    eng::Ref<eng::Node> landingPoint;
    eng::Ref<eng::Node> endPoint;  // where the next track piece starts
    eng::Ref<eng::Node> startBar, endBar;
    eng::Ref<eng::Node> handleBar;
    eng::Ref<eng::Node> carrier;
    eng::Ref<eng::Node> rotator;       // child of the carrier; rolls the rider
    eng::Ref<eng::Node> rotatorGuide;  // turned by the finger; the rotator follows it
    eng::Ref<eng::Node> heightAdjust;
    eng::Ref<eng::Node> camRigTargetHeightAdjust;
    eng::Ref<eng::Node> playerPositionAdjust;  // the rider's parent
    float carrierSpeed = 10;                   // path distance per frame
    float currentCarrierPosition = 0;
    bool zipLineActive = false;
    float playerHeightOffset = 0.3f;
    float playerPositionCenterDuration = 1;
    eng::Ease playerPositionCenterEase = eng::Ease::InOutQuad;
    eng::Ref<ZipLineItemController> itemPrefab;
    float itemPrepaddingPercent = 10;
    int itemCount = 30;
    float itemStartingRotation = 35;
    float itemStartingDistance = 2;
    float itemEndingDistance = 2;
    int itemRotationCurveCount = 1;
    std::vector<ItemTypeCount> itemTypeCounts;
    bool enableMovement = false;
    float totalLength = 0;
    float startingTrackPosition = 0;
    eng::Ref<LevelController> level;
    eng::Ref<PlayerController> player;
    std::vector<CurvePositionRange> curvePositionRanges;
    int activeCurveRange = 0;
    float rotatorLerp = 0.1f;
    float movementMultiplier = 0.1f;
    float touchStartPosX = 0;
    std::vector<ZipLineItemController::ItemType> itemTypeList;

    // Plots the three arcs end to end, puts the bars, handle and carrier in place and hangs
    // the items. Once per zip line.
    void InitZipLine(LevelController& owner, float trackPosition);
    void InitItems();
    // The carrier's pose at that path distance (track distance when global); passing into
    // the next arc moves the ride on, and past the end the ride is over.
    eng::Node* GetPositionFromDistance(float distance, bool useGlobalDistance);

    void OnPlayerHitZipLineStartTrigger(PlayerController& rider);
    void OnPlayerEnteredZipLine();
    void OnPlayerJumpingOffZipLine();
    void OnPlayerHasLeftZipLine();
    void OnPlayerSizeChanged();
    void OnPlayerDied();
    // A rider revived where it died on the line rides on from there.
    void OnPlayerRevived();
    float GetPlayerAdjustedHeight() const;
    // Hands the rider back to its own parent, for a level going away under it.
    void ReleasePlayer();

    void onFrame() override;

  private:
    void appendRange(CurveController& curve);
    eng::Ref<eng::Node> riderParent;  // the rider's parent before the ride
};
