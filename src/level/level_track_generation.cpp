// Laying a level's track: straight sections end to end with vertical curves and zip lines
// at the planned distances, and answering where the track is at any distance.
#include <algorithm>

#include "end_sequence/boss_sequence_controller.hpp"
#include "end_sequence/end_sequence_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tweens.hpp"
#include "game/game_manager.hpp"
#include "level/curve_controller.hpp"
#include "level/level_controller.hpp"
#include "level/track_curve_plot_controller.hpp"
#include "level/track_section_controller.hpp"
#include "level/zip_line_controller.hpp"
#include "meta/meta_game_controller.hpp"
#include "player/player_controller.hpp"

// Settles the level's control mode and end sequence, then lays the track piece by piece, places
// the items and adds the end sequence. While laying, totalDistance is the distance where the next
// piece starts and lastEndPoint the node it starts from; each helper that lays a piece moves both
// on. Straight sections and planned curves are kept in lists that later answer distance queries. A
// piece that cannot be laid ends generation at once, leaving the earlier pieces but no items or
// end sequence. The last methods clear characters and track away before the meta game.
void LevelController::InitLevel(GameManager& manager) {
    if (!trackSections.empty() || !trackCurves.empty()) {
        eng::logError("LevelController::InitLevel: the level is already generated; ignored");
        return;
    }
    gameManager = manager;
    manager.WriteToDebugText("InitLevel - Start");

    // The mode is copied one way or the other, so the level and the config agree after either
    // branch.
    if (manager.config.forceAllLevelsToThisSkeletonControlMode)
        skeletonControlMode = manager.config.skeletonControlMode;
    else
        manager.config.skeletonControlMode = skeletonControlMode;

    // With mixed sequences on, the counter decides alone: 4 gives a pinata, 5 does not, and
    // forceDefaultEndSequencesToPinata is not consulted.
    const bool pinataInstead = manager.config.enableMixedEndSequences
                                   ? manager.catalogue.levelSequenceCounter % 2 == 0
                                   : manager.config.forceDefaultEndSequencesToPinata;
    if (pinataInstead && levelType == LevelType::Default &&
        endSequenceType == EndSequenceType::Default)
        endSequenceType = EndSequenceType::Pinata;
    // Unlike the test above, this one replaces even an end sequence the level chose itself. Both
    // must come before GenerateTrack, which picks the end template by this type.
    if (manager.config.usePinataEndSequenceForGemCollectBonusLevels &&
        levelType == LevelType::GemCollect)
        endSequenceType = EndSequenceType::Pinata;

    GenerateTrack();
    manager.ApplyLevelEnvironment(*this);
}

void LevelController::GenerateTrack() {
    GameManager* manager = gameManager.get();
    if (!manager) {
        eng::logError("LevelController::GenerateTrack: no game manager; call InitLevel");
        return;
    }
    totalDistance = 0;
    manager->WriteToDebugText("GenerateTrack - Start");

    const eng::Node* sectionTemplate = manager->track.trackSectionPrefabs.empty()
                                           ? nullptr
                                           : manager->track.trackSectionPrefabs[0].get();
    const TrackSectionController* sectionShape =
        sectionTemplate ? sectionTemplate->get<TrackSectionController>() : nullptr;
    const eng::Node* trackStart = manager->cast.trackStartPosition.get();
    if (!sectionShape || !trackStart) {
        reportGenerationError("no track section template or track start; no track laid");
        return;
    }
    // A section that adds no distance would never reach the end.
    if (!(sectionShape->length > 0)) {
        // The test is written as a negation so that a NaN length is refused too.
        reportGenerationError("track section length must be above 0; no track laid");
        return;
    }

    // The layout's gaps are relative: they are stretched to fill the level's length.
    float gaps = 0;
    // This booster test must match the one in the placing loop, or the items would no longer fill
    // levelLength. Gaps of 2, 3 and 5 add up to 10; a levelLength of 200 makes each unit 20, so
    // the items fall 0, 40 and 100 past the first one's place and the last gap ends at 200.
    for (const LevelItem& item : levelPlanner.items)
        if (item.itemType != LevelItem::ItemType::Booster || manager->config.enableBoosters)
            gaps += item.spaceAfer;
    // A layout without gaps places its items at one point; nothing to stretch.
    const float zPosConversion = gaps > 0 ? levelPlanner.levelLength / gaps : 1.0f;

    // Pieces are laid whole, so the track may run past the target: sections of 50 with a target of
    // 220 end at 250.
    const float target =
        levelPlanner.levelLength + levelPlanner.startingSpace + levelPlanner.endingSpace;
    do {
        // Null until the first piece is down. Testing it before the two checks matters, because a
        // check that succeeds also uses up its planned entry.
        const eng::Node* last = lastEndPoint.get();
        // Only a straight section can start at the track start, so the first piece is
        // one even when a curve is planned at distance 0.
        if (last && CheckPositionForCurveInsert()) {
            ++curveCount;
            TrackCurvePlotController* curve = manager->track.trackCurvePlotter
                                                  ? plotCurve(*manager->track.trackCurvePlotter)
                                                  : nullptr;
            if (!curve) return;
            trackCurves.emplace_back(curve);
        } else if (last && CheckPositionForZipLineInsert()) {
            // Raised before the call, since layZipLine reads the plan at zipLineCount - 1: the
            // first zip line takes entry 0.
            ++zipLineCount;
            if (!manager->track.zipLinePrefab || !layZipLine(*manager->track.zipLinePrefab)) return;
        } else {
            if (!laySection(*sectionTemplate, last ? *last : *trackStart)) return;
        }
    } while (totalDistance < target);

    // An odd number of curves would leave the track on the slope: one more curve of the
    // same kind follows. No distance query reaches it.
    if (curveCount % 2 == 1) {
        // nextCurveUp flips only in CheckPositionForCurveInsert, so calling plotCurve directly
        // repeats the last direction. The curve is not added to trackCurves, the list distance
        // queries search.
        if (!manager->track.trackCurvePlotter || !plotCurve(*manager->track.trackCurvePlotter))
            return;
    }

    // The items, each at its distance; boosters only while they are enabled.
    float position = levelPlanner.startingSpace + levelStartPadding;
    for (size_t i = 0; i < levelPlanner.items.size(); ++i) {
        const LevelItem& item = levelPlanner.items[i];
        if (item.itemType == LevelItem::ItemType::Booster && !manager->config.enableBoosters)
            continue;
        // This is the index in the planner's whole list, so skipped boosters still count.
        currentLevelPlannerItemElementID = static_cast<int>(i);
        GenerateLevelItem(position, item, zPosConversion);
        position += zPosConversion * item.spaceAfer;
    }
    PairTargetDroppers();

    // The end sequence, with its finish line, where the last straight section ends.
    if (!trackSections.empty()) {
        // Taken from the section rather than lastEndPoint, which may belong to a curve or zip line
        // laid after it. laySection keeps no section without an end point, so this one was set
        // when it was laid.
        const eng::Node& end = *trackSections.back()->endPoint;
        const eng::Node* endTemplate = manager->GetEndSequencePrefab(endSequenceType);
        if (!endTemplate || !endTemplate->get<EndSequenceController>()) {
            reportGenerationError("no end-sequence template for this level's end sequence type");
        } else {
            eng::Node& endNode =
                world().instantiate(*endTemplate, end.position(), end.rotation(), &node());
            auto* sequence = endNode.get<EndSequenceController>();
            endSequence = *sequence;
            // The step settings go only to the default sequence, and before InitEndSequence runs.
            if (endSequenceType == EndSequenceType::Default) {
                sequence->numberOfSteps = endSequenceStepCount;
                sequence->stepValueIncrement = stepValueIncrement;
            }
            sequence->InitEndSequence(*this);
        }
    }

    if (trackSections.empty()) return;
    const TrackSectionController* first = trackSections.front().get();
    const TrackSectionController* lastSection = trackSections.back().get();
    // Positive when the track has dropped: a first section at y 0 and a last one at y -30 give 30.
    // Both heights are those of the section nodes, not their end points.
    if (first && lastSection)
        curveElevationChange = first->node().position().y - lastSection->node().position().y;
}

bool LevelController::laySection(const eng::Node& sectionTemplate, const eng::Node& start) {
    eng::Node& sectionNode =
        world().instantiate(sectionTemplate, start.position(), start.rotation(), &node());
    // GenerateTrack has already found this component on the template, so the pointer is not
    // tested.
    auto* section = sectionNode.get<TrackSectionController>();
    if (!section->endPoint) {
        reportGenerationError("track section template has no end point; track stops here");
        return false;
    }
    // The range is set before the total moves on: a section of 50 laid at 100 covers 100 to 150.
    section->SetDistances(totalDistance, totalDistance + section->length);
    totalDistance += section->length;
    lastEndPoint = section->endPoint;
    trackSections.emplace_back(section);
    return true;
}

// Needs lastEndPoint set, so a piece must already be down. The total and the end point move on
// only after InitCurve has produced a finalEndpoint; a null one counts as failure.
TrackCurvePlotController* LevelController::plotCurve(const eng::Node& curveTemplate) {
    if (!curveTemplate.get<TrackCurvePlotController>()) {
        reportGenerationError("curve template has no TrackCurvePlotController; track stops here");
        return nullptr;
    }
    const eng::Node& start = *lastEndPoint;
    eng::Node& curveNode = world().instantiate(curveTemplate, &node());
    auto* curve = curveNode.get<TrackCurvePlotController>();
    curve->InitCurve(*this, start.position(), start.rotation(),
                     nextCurveUp ? TrackCurvePlotController::CurveType::Up
                                 : TrackCurvePlotController::CurveType::Down,
                     totalDistance);
    if (!curve->finalEndpoint) {
        reportGenerationError("curve could not be plotted; track stops here");
        return nullptr;
    }
    lastEndPoint = curve->finalEndpoint;
    totalDistance += curve->totalLength;
    return curve;
}

bool LevelController::layZipLine(const eng::Node& zipLineTemplate) {
    if (!zipLineTemplate.get<ZipLineController>()) {
        reportGenerationError("zip-line template has no ZipLineController; track stops here");
        return false;
    }
    // The plan's values, extras included, go onto the copy before InitZipLine. An extra of zero or
    // less leaves the template's own value.
    const ZipLineProperties& plan = levelPlanner.zipLines[static_cast<size_t>(zipLineCount - 1)];
    eng::Node& zipNode = world().instantiate(zipLineTemplate, &node());
    auto* zip = zipNode.get<ZipLineController>();
    zip->itemCount = plan.itemCount;
    zip->itemStartingRotation = plan.itemStartingRotation;
    zip->itemRotationCurveCount = plan.itemCurveCount;
    zip->itemStartingDistance = plan.startingItemDistance;
    zip->itemEndingDistance = plan.endingItemDistance;
    zip->enableMovement = plan.enableMovement;
    zip->itemTypeCounts = plan.itemTypes;
    // Lifting the cable means tighter arcs up to it and down from it.
    if (plan.extraHeight > 0) {
        for (CurveController* arc : {zip->jumpCurve.get(), zip->landingCurve.get()})
            if (arc) arc->radius -= plan.extraHeight;
    }
    // The extra length goes onto the cable's radius: 40 with 10 extra becomes 50.
    if (plan.extraLength > 0)
        if (CurveController* cable = zip->zipLineCurve.get()) cable->radius += plan.extraLength;
    if (plan.extraSpeed > 0) zip->carrierSpeed += plan.extraSpeed;
    // Only the position is taken over from the track, not the rotation as for a straight section.
    zipNode.setPosition(lastEndPoint->position());
    zip->InitZipLine(*this, totalDistance);
    // A zip line without length would add no distance and bring the laying loop no nearer its
    // target.
    if (!zip->endPoint || zip->totalLength <= 0) {
        reportGenerationError("zip line could not be laid; track stops here");
        return false;
    }
    totalDistance += zip->totalLength;
    lastEndPoint = zip->endPoint;
    return true;
}

// Succeeds once the track has reached a planned position, and uses that entry up. The index moves
// on by one whichever entry matched, so positions must be in ascending order. With 100 and 110
// planned and the track at 120, the first is laid now and the second at a later piece.
bool LevelController::CheckPositionForZipLineInsert() {
    const std::vector<ZipLineProperties>& zipLines = levelPlanner.zipLines;
    for (size_t i = static_cast<size_t>(std::max(nextZipLineIndex, 0)); i < zipLines.size(); ++i) {
        if (zipLines[i].position <= totalDistance) {
            ++nextZipLineIndex;
            return true;
        }
    }
    return false;
}

bool LevelController::CheckPositionForCurveInsert() {
    const std::vector<float>& positions = levelPlanner.curvePositions;
    for (size_t i = static_cast<size_t>(std::max(nextCurveIndex, 0)); i < positions.size(); ++i) {
        if (positions[i] <= totalDistance) {
            ++nextCurveIndex;
            // Flipped before plotCurve reads it, so planned curves alternate between up and down.
            nextCurveUp = !nextCurveUp;
            return true;
        }
    }
    return false;
}

// Both ends of a range count, so a shared distance goes to the first match: with sections 0 to 50
// and 50 to 100, 50 belongs to the first. Sections are searched before curves. Zip lines are in
// neither list, so a distance inside one gives null, as does one off the track.
eng::Node* LevelController::GetTrackPositionFromDistance(float distance) const {
    for (const eng::Ref<TrackSectionController>& ref : trackSections) {
        TrackSectionController* section = ref.get();
        if (section && section->startDistance <= distance && distance <= section->endDistance)
            return section->GetPositionFromGlobalDistance(distance);
    }
    for (const eng::Ref<TrackCurvePlotController>& ref : trackCurves) {
        TrackCurvePlotController* curve = ref.get();
        if (curve && curve->startDistance <= distance && distance <= curve->endDistance)
            return curve->GetPositionFromDistance(distance);
    }
    return nullptr;
}

void LevelController::reportGenerationError(const std::string& message) {
    eng::logError("LevelController::GenerateTrack: " + message);
    if (GameManager* manager = gameManager.get())
        manager->WriteToDebugText("GenerateTrack - " + message);
}

// Zip lines are kept in no list; layZipLine puts them directly under the level's node, which is
// why its children are searched.
void LevelController::DestroyNpcs() {
    // A rider hangs under its zip line, which goes with the level.
    for (eng::Node* child : node().children())
        if (auto* zip = child->get<ZipLineController>()) zip->ReleasePlayer();
    for (auto& npc : npcs)
        if (PlayerController* character = npc.get()) character->CleanupForDestroy();
    if (EndSequenceController* sequence = endSequence.get()) sequence->DestroyNpcs();
}

void LevelController::PrepareLevelForMetaGame() {
    // Nothing of the run may finish on top of the town.
    if (auto* tweens = world().system<eng::Tweens>()) tweens->killAll();
    // The characters' rigs come under the level first, so they go with it.
    DestroyNpcs();
    // The children are gathered first because destroying them inside the loop could change the
    // list being walked. Those carrying a boss sequence or the meta game itself stay.
    std::vector<eng::Node*> doomed;
    for (eng::Node* child : node().children())
        if (!child->get<BossSequenceController>() && !child->get<MetaGameController>())
            doomed.push_back(child);
    for (eng::Node* child : doomed)
        world().destroy(*child);
}
