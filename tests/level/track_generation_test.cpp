/*
 * Generates tracks from planner numbers and checks the pieces that come out: straight sections,
 * curves, incline triggers and the distances along them. A test first sets its switches on the
 * manager or the level, then calls the fixture's generate(), which fills in the planner and runs
 * InitLevel. The results are read back from the level's lists and totals, and from its child nodes
 * where a piece is not listed. The order matters because a level that already has its track does
 * not build it again. The last tests use the same route for the end sequence and the skeleton
 * control mode, which InitLevel also settles.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "level/track_fixture.hpp"
#include "support/case_names.hpp"

namespace {

using CurveType = TrackCurvePlotController::CurveType;

// With a radius of 8, 24 steps of 1.25° turn the track by 30° over about 4.19 units.
constexpr float kDefaultCurveLength = 24 * 2 * 8 * 0.0109083f;  // 24 chords of 2r·sin(0.625°)

struct StraightCase {
    float levelLength, startingSpace, endingSpace, startPadding;
    size_t sections;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter when a case fails.
void PrintTo(const StraightCase& c, std::ostream* out) {
    *out << "a level of " << c.levelLength << " with " << c.startingSpace << " space before, "
         << c.endingSpace << " after and " << c.startPadding << " padding: " << c.sections
         << " sections";
}

// "Length100Padding5"
std::string lengthAndPadding(const ::testing::TestParamInfo<StraightCase>& info) {
    // GoogleTest needs unique names within a suite. Two cases that differ only in their starting
    // or ending space would clash here.
    return "Length" + numberName(info.param.levelLength) + "Padding" +
           numberName(info.param.startPadding);
}

class StraightTrack : public TrackFixture, public ::testing::WithParamInterface<StraightCase> {};

// Sections are 5 long and must cover length plus both spaces, rounded up: 100 + 10 + 10 needs 24,
// and 12 needs 3, which reach 15. A planned length of zero still gets one section.
TEST_P(StraightTrack, SectionsCoverTheWholeLengthEndToEnd) {
    const StraightCase& c = GetParam();
    level->levelStartPadding = c.startPadding;
    generate(c.levelLength, c.startingSpace, c.endingSpace);

    ASSERT_EQ(level->trackSections.size(), c.sections);
    EXPECT_FLOAT_EQ(level->totalDistance, 5.0f * static_cast<float>(c.sections));
    EXPECT_TRUE(level->trackCurves.empty());
    EXPECT_FLOAT_EQ(level->curveElevationChange, 0);

    // Walks the chain from the start node: each section must begin where the one before it ended,
    // both in space and in distance, so a gap or overlap shows at the first bad joint.
    eng::Vec3 expectedStart = start->position();
    float expectedDistance = 0;
    for (const auto& ref : level->trackSections) {
        const TrackSectionController& s = *ref;
        EXPECT_EQ(s.node().parent(), &level->node());
        EXPECT_LT(glm::distance(s.node().position(), expectedStart), 1e-4f);
        EXPECT_FLOAT_EQ(s.startDistance, expectedDistance);
        EXPECT_FLOAT_EQ(s.endDistance, expectedDistance + 5);
        expectedStart = s.endPoint->position();
        expectedDistance = s.endDistance;
    }
    EXPECT_EQ(level->lastEndPoint.get(), level->trackSections.back()->endPoint.get());
}

// The start padding only shifts the items; the track ends where the planner says.
INSTANTIATE_TEST_SUITE_P(Planners, StraightTrack,
                         ::testing::Values(StraightCase{100, 10, 10, 5, 24},
                                           StraightCase{100, 10, 10, 50, 24},
                                           StraightCase{12, 0, 0, 5, 3},
                                           StraightCase{0, 0, 0, 5, 1}),
                         lengthAndPadding);

TEST_F(TrackFixture, CurvesAlternateDownThenUpAndLowerTheTrack) {
    generate(100, 10, 10, {20, 60});

    ASSERT_EQ(level->trackCurves.size(), 2u);
    EXPECT_EQ(level->curveCount, 2);
    EXPECT_EQ(level->trackCurves[0]->curveType, CurveType::Down);
    EXPECT_EQ(level->trackCurves[1]->curveType, CurveType::Up);
    // Each curve starts at the first piece boundary at or after its planned distance.
    EXPECT_FLOAT_EQ(level->trackCurves[0]->startDistance, 20);
    EXPECT_NEAR(level->trackCurves[0]->totalLength, kDefaultCurveLength, 1e-3f);
    // The first curve ends near 24.19, so later boundaries lie at 24.19 plus multiples of 5. The
    // one at 59.19 is short of 60, which leaves 64.19, or 60 plus one curve length.
    EXPECT_NEAR(level->trackCurves[1]->startDistance, 60 + kDefaultCurveLength, 1e-3f);
    // The curves shift the piece boundaries off multiples of 5, so the end is only held to at
    // least 100 + 10 + 10.
    EXPECT_GE(level->totalDistance, 120);
    EXPECT_EQ(curvesUnderLevel().size(), 2u);

    // Between the curves the track slopes down by about 29.4°; after them it is level.
    const TrackSectionController* sloped = nullptr;
    // A start beyond 30 is clear of the first curve's end, and the first such section comes well
    // before the second curve.
    for (const auto& ref : level->trackSections)
        if (ref->startDistance > 30 && !sloped) sloped = ref.get();
    ASSERT_NE(sloped, nullptr);
    // The slope is that of the curve's last chord, half a step short of the full turn: 23.5 ×
    // 1.25° = 29.375°. Forward y is then about -0.49, negative for downhill.
    EXPECT_NEAR(sloped->node().forward().y, -std::sin(glm::radians(29.375f)), 1e-3f);
    const TrackSectionController& last = *level->trackSections.back();
    EXPECT_NEAR(last.node().forward().y, 0, 1e-4f);

    const float drop = level->trackSections.front()->node().position().y - last.node().position().y;
    EXPECT_GT(drop, 10);
    // The elevation change is positive for a track that goes down. The last section is level, so
    // its start height stands for the height of the end.
    EXPECT_FLOAT_EQ(level->curveElevationChange, drop);
}

TEST_F(TrackFixture, TwoCurvesBeforeOneBoundaryComeBackToBack) {
    generate(100, 10, 10, {21, 22});

    ASSERT_EQ(level->trackCurves.size(), 2u);
    EXPECT_EQ(level->trackCurves[0]->curveType, CurveType::Down);
    EXPECT_EQ(level->trackCurves[1]->curveType, CurveType::Up);
    // The boundary at 20 comes before both planned distances, so the first curve waits for 25. It
    // ends near 29.19, already past 22, and the second curve follows with no section in between.
    EXPECT_FLOAT_EQ(level->trackCurves[0]->startDistance, 25);
    EXPECT_FLOAT_EQ(level->trackCurves[1]->startDistance, level->trackCurves[0]->endDistance);
}

TEST_F(TrackFixture, AnOddCurveGetsAnUnlistedClosingCurveOfTheSameKind) {
    generate(100, 10, 10, {50});

    ASSERT_EQ(level->trackCurves.size(), 1u);
    EXPECT_EQ(level->curveCount, 1);
    // Searched among the child nodes because the closing curve is missing from trackCurves.
    // Creation order puts it second.
    std::vector<TrackCurvePlotController*> all = curvesUnderLevel();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->curveType, CurveType::Down);
    const float trackEnd = level->trackSections.back()->endDistance;
    EXPECT_FLOAT_EQ(all[1]->startDistance, trackEnd);
    // The total distance does include the closing curve, so it reaches further than the last
    // listed section.
    EXPECT_NEAR(level->totalDistance, trackEnd + kDefaultCurveLength, 1e-3f);
    // Past the last section nothing answers: the closing curve is not listed.
    EXPECT_EQ(level->GetTrackPositionFromDistance(trackEnd + 1), nullptr);
}

TEST_F(TrackFixture, TheFirstPieceIsAStraightSectionEvenWithACurvePlannedAtZero) {
    generate(100, 10, 10, {0, 40});

    ASSERT_FALSE(level->trackSections.empty());
    EXPECT_FLOAT_EQ(level->trackSections.front()->startDistance, 0);
    ASSERT_EQ(level->trackCurves.size(), 2u);
    // The curve planned at 0 has to wait for the end of the first section, at 5.
    EXPECT_FLOAT_EQ(level->trackCurves[0]->startDistance, 5);
}

TEST_F(TrackFixture, EachCurveEndGetsItsInclineTrigger) {
    generate(100, 10, 10, {20, 60});

    std::vector<eng::Node*> triggers;
    for (eng::Node* child : level->node().children())
        if (child->hasTag("EnteringIncline") || child->hasTag("ExitingIncline"))
            triggers.push_back(child);
    // Stops here on a wrong count, since the checks below index both triggers. They stand in child
    // order, the one for the downward curve first.
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_EQ(triggers[0]->tag(), "EnteringIncline");
    EXPECT_EQ(triggers[1]->tag(), "ExitingIncline");
    for (size_t i = 0; i < 2; ++i)
        EXPECT_LT(glm::distance(triggers[i]->position(),
                                level->trackCurves[i]->finalEndpoint->position()),
                  1e-4f);
}

TEST_F(TrackFixture, MissingTemplatesAreReportedNotFollowed) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local list, so it has to be replaced before the test
    // returns. That is done straight after generate(), ahead of the assertion that could leave
    // early.
    eng::setLogSink([&](eng::LogLevel, std::string_view m) { errors.emplace_back(m); });
    manager->track.trackSectionPrefabs.clear();
    generate(100, 10, 10, {20, 60});
    eng::setLogSink({});
    // A single message for the whole run: the missing template is not reported again for each
    // piece or curve.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no track section template"), std::string::npos);
    EXPECT_TRUE(level->trackSections.empty());
    EXPECT_EQ(level->node().childCount(), 0u);
    EXPECT_EQ(level->GetTrackPositionFromDistance(1), nullptr);
}

TEST_F(TrackFixture, AMissingCurveTemplateStopsTheTrackAtTheCurve) {
    manager->track.trackCurvePlotter.reset();
    generate(100, 10, 10, {20});
    // Four sections of 5 reach the planned curve at 20, and nothing is laid after them.
    EXPECT_EQ(level->trackSections.size(), 4u);
    EXPECT_TRUE(level->trackCurves.empty());
}

TEST_F(TrackFixture, ASecondInitLevelLeavesTheTrackAlone) {
    generate(100, 10, 10, {20, 60});
    // The child count also covers what the section list leaves out, such as curves and triggers.
    const size_t children = level->node().childCount();
    const size_t sections = level->trackSections.size();
    const float length = level->totalDistance;
    level->InitLevel(*manager);
    EXPECT_EQ(level->node().childCount(), children);
    EXPECT_EQ(level->trackSections.size(), sections);
    EXPECT_FLOAT_EQ(level->totalDistance, length);
}

// The switches that InitLevel weighs, with the end sequence they should lead to.
struct EndSequenceCase {
    const char* name;
    bool mixed;
    int sequenceCounter;
    bool forcePinata;
    bool gemCollectPinata;
    LevelController::LevelType levelType;
    LevelController::EndSequenceType expected;
};

void PrintTo(const EndSequenceCase& c, std::ostream* out) {
    *out << c.name << " (mixed " << c.mixed << ", counter " << c.sequenceCounter
         << ", force pinata " << c.forcePinata << ", gem collect pinata " << c.gemCollectPinata
         << ", level type " << static_cast<int>(c.levelType) << ")";
}

class EndSequenceOverride : public TrackFixture,
                            public ::testing::WithParamInterface<EndSequenceCase> {};

// The switches are set before generate() because InitLevel makes the choice. The track itself
// plays no part, so a short one will do.
TEST_P(EndSequenceOverride, FollowsTheGameManagerSwitches) {
    const EndSequenceCase& c = GetParam();
    manager->config.enableMixedEndSequences = c.mixed;
    manager->catalogue.levelSequenceCounter = c.sequenceCounter;
    manager->config.forceDefaultEndSequencesToPinata = c.forcePinata;
    manager->config.usePinataEndSequenceForGemCollectBonusLevels = c.gemCollectPinata;
    level->levelType = c.levelType;
    generate(10, 0, 0);
    EXPECT_EQ(level->endSequenceType, c.expected);
}

using LT = LevelController::LevelType;
using ET = LevelController::EndSequenceType;
// Together the rows fix an order of precedence. On a default level the mixed switch decides by the
// counter, 2 giving a pinata and 3 the default, even when the force switch is on. The force switch
// counts only without it. A gem collect level ignores the force switch and follows its own.
INSTANTIATE_TEST_SUITE_P(
    Switches, EndSequenceOverride,
    ::testing::Values(
        EndSequenceCase{"NoSwitches", false, 0, false, false, LT::Default, ET::Default},
        EndSequenceCase{"ForcedToPinata", false, 0, true, false, LT::Default, ET::Pinata},
        EndSequenceCase{"MixedOnAPinataTurn", true, 2, false, false, LT::Default, ET::Pinata},
        EndSequenceCase{"MixedOnADefaultTurnOutranksTheForce", true, 3, true, false, LT::Default,
                        ET::Default},
        EndSequenceCase{"GemCollectIgnoresTheForce", false, 0, true, false, LT::GemCollect,
                        ET::Default},
        EndSequenceCase{"GemCollectWithItsOwnSwitch", false, 0, false, true, LT::GemCollect,
                        ET::Pinata}),
    ByCaseName());

TEST_F(TrackFixture, SkeletonControlModeFollowsTheForceSwitch) {
    manager->config.skeletonControlMode = LevelController::SkeletonControlMode::HeightOnly;
    manager->config.forceAllLevelsToThisSkeletonControlMode = true;
    generate(10, 0, 0);
    EXPECT_EQ(level->skeletonControlMode, LevelController::SkeletonControlMode::HeightOnly);

    // A second controller, because the first has already been through InitLevel.
    LevelController& other = world.createNode("Other").add<LevelController>();
    manager->config.forceAllLevelsToThisSkeletonControlMode = false;
    other.InitLevel(*manager);
    // With the force switch off, InitLevel writes to the manager's config itself: the HeightOnly
    // set above is replaced, so the change reaches beyond this one level.
    EXPECT_EQ(manager->config.skeletonControlMode,
              LevelController::SkeletonControlMode::HeightAndWidth);
}

}  // namespace
