/*
 * Generates a track through the fixture, asks the level where a distance along it lies, and holds
 * the answer against the geometry of the sections and curves. Most queries go through a helper
 * that copies position and heading out of the answered node; the level is asked directly where it
 * matters which node answers, or that none does. The checks go from single points on flat sections
 * and the two ends of the track to a fine walk through two curves, ending with rays cast down onto
 * the surface at the answered positions.
 */
#include <optional>

#include <glm/geometric.hpp>

#include <nlohmann/json.hpp>

#include "level/track_fixture.hpp"

namespace {

struct Pose {
    eng::Vec3 position;
    eng::Vec3 forward;
};

class TrackPosition : public TrackFixture {
  protected:
    // Read at once: the answer is a scratch node the next query may move.
    std::optional<Pose> poseAt(float distance) const {
        eng::Node* n = level->GetTrackPositionFromDistance(distance);
        if (!n) return std::nullopt;
        return Pose{n->position(), n->forward()};
    }
    // Needs a generated track, since back() on an empty list is undefined.
    float trackEnd() const { return level->trackSections.back()->endDistance; }
};

TEST_F(TrackPosition, SectionStartsAndMiddlesFollowTheSection) {
    generate(100, 10, 10);
    const TrackSectionController& s = *level->trackSections[2];
    std::optional<Pose> startPose = poseAt(10);
    ASSERT_TRUE(startPose);
    EXPECT_LT(glm::distance(startPose->position, s.node().position()), 1e-4f);
    // Sections are 5 long here, so the one at index 2 covers 10 to 15 and 12.5 lies 2.5 past its
    // start.
    std::optional<Pose> middle = poseAt(12.5f);
    ASSERT_TRUE(middle);
    EXPECT_LT(glm::distance(middle->position, s.node().position() + eng::Vec3(0, 0, 2.5f)), 1e-4f);
    // A shared boundary is answered by the earlier section, through its own scratch node.
    EXPECT_EQ(level->GetTrackPositionFromDistance(15), level->trackSections[2]->util.get());
    EXPECT_EQ(level->GetTrackPositionFromDistance(0), level->trackSections[0]->util.get());

    // Asked directly outside its range, a section hands back its scratch node unmoved.
    TrackSectionController& third = *level->trackSections[2];
    // The query at 11 parks the scratch node inside the section; 40 is far past its end at 15, so
    // an equal position shows that the node stayed put.
    const eng::Vec3 before = third.GetPositionFromGlobalDistance(11)->position();
    EXPECT_EQ(third.GetPositionFromGlobalDistance(40)->position(), before);
}

TEST_F(TrackPosition, NothingAnswersOutsideTheTrack) {
    generate(100, 10, 10);
    EXPECT_EQ(level->GetTrackPositionFromDistance(-0.01f), nullptr);
    // 100 + 10 + 10 puts the end at 120, which still belongs to the track.
    EXPECT_NE(level->GetTrackPositionFromDistance(120), nullptr);
    EXPECT_EQ(level->GetTrackPositionFromDistance(120.01f), nullptr);
}

TEST_F(TrackPosition, IsContinuousAndFacesAlongTheSlopeThroughCurves) {
    generate(100, 10, 10, {20, 60});
    const float step = 0.05f;
    std::optional<Pose> previous = poseAt(0);
    ASSERT_TRUE(previous);
    bool sawSlope = false;
    for (float d = step; d <= trackEnd(); d += step) {
        std::optional<Pose> pose = poseAt(d);
        ASSERT_TRUE(pose) << "no answer at " << d;
        const eng::Vec3 travel = pose->position - previous->position;
        ASSERT_NEAR(glm::length(travel), step, 2e-3f) << "jump at " << d;
        // A dot product of 0.999 allows about 2.5 degrees between the step taken and the heading.
        ASSERT_GT(glm::dot(glm::normalize(travel), pose->forward), 0.999f) << "at " << d;
        ASSERT_NEAR(pose->position.x, 0, 1e-4f);
        // Below -0.4 means more than 23 degrees downhill. Without this flag a track with no curves
        // would pass the whole walk.
        sawSlope = sawSlope || pose->forward.y < -0.4f;
        previous = pose;
    }
    EXPECT_TRUE(sawSlope);
}

TEST_F(TrackPosition, InsideACurveTheAnswerLiesOnTheArc) {
    generate(100, 10, 10, {20, 60});
    const TrackCurvePlotController& curve = *level->trackCurves[0];
    // Chord ends lie on the circle of the curve's radius about its centre.
    const eng::Vec3 centre = curve.node().position() + eng::Vec3(0, -curve.radius, 0);
    for (const auto& segment : curve.segments) {
        std::optional<Pose> pose = poseAt(segment->startDistance);
        ASSERT_TRUE(pose);
        EXPECT_NEAR(glm::distance(pose->position, centre), curve.radius, 1e-3f);
    }
    // The expected node comes from the first segment whose range holds the distance, so a tie at a
    // boundary goes to the earlier one, as it does for sections.
    EXPECT_EQ(level->GetTrackPositionFromDistance(curve.startDistance + 1), [&] {
        for (const auto& s : curve.segments)
            if (s->startDistance <= curve.startDistance + 1 &&
                curve.startDistance + 1 <= s->endDistance)
                return s->util.get();
        return static_cast<eng::Node*>(nullptr);
    }());
}

TEST_F(TrackPosition, ARayStraightDownHitsTheTrackSurfaceEverywhere) {
    generate(100, 10, 10, {20, 60});
    const uint32_t trackMask = world.layerMask({"Track"});
    for (float d = 0; d <= trackEnd(); d += 0.1f) {
        std::optional<Pose> pose = poseAt(d);
        ASSERT_TRUE(pose);
        for (float x : {-3.0f, 0.0f, 3.0f}) {
            const eng::Vec3 surface = pose->position + eng::Vec3(x, 0, 0);
            // The ray starts half a unit above the surface and reaches half a unit below it; the
            // mask keeps other layers from answering.
            auto hit = physics->rayCast(eng::Ray{surface + eng::Vec3(0, 0.5f, 0), {0, -1, 0}}, 1.0f,
                                        trackMask);
            ASSERT_TRUE(hit) << "no track under distance " << d << ", x " << x;
            ASSERT_NEAR(hit->point.y, surface.y, 0.01f) << "distance " << d << ", x " << x;
        }
    }
}

}  // namespace
