// The barrier templates from their content file: wiring, slot counts and refused values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "level/bad_template_case.hpp"
#include "track_items/barrier_templates.hpp"
#include "track_items/crossbar_barrier_controller.hpp"
#include "track_items/road_barrier_controller.hpp"
#include "track_items/rotating_bar_controller.hpp"
#include "track_items/rotating_platform_controller.hpp"

namespace {

using nlohmann::json;

// Builds from an empty object, so the values checked here are the built-in defaults and no content
// file is involved.
TEST(BarrierTemplates, EveryBarHasFourVariantsWithHitZonesThatNameTheirBar) {
    eng::World world;
    content::Problems problems;
    BarrierTemplates t = buildBarrierTemplates(world, json::object(), problems);
    ASSERT_TRUE(problems.empty()) << problems.texts().front();
    const float thickness[] = {1.0f, 0.75f, 0.5f, 0.25f};
    // Serves crossbars and rotating bars alike: both controllers convert to BarBarrier, and
    // parentOf picks the reference a zone keeps for that kind of bar. A failing ASSERT leaves only
    // the lambda, so the next prefab is still checked.
    auto check = [&](const eng::Ref<eng::Node>& prefab, const BarBarrier& bar, auto parentOf) {
        ASSERT_EQ(bar.barriers.size(), 4u) << prefab->name();
        EXPECT_TRUE(bar.yPosition && bar.topTrim && bar.barrierThrowDirection);
        for (size_t i = 0; i < 4; ++i) {
            auto* zone = bar.barriers[i]->getInChildren<BarricadeTriggerController>(true);
            ASSERT_NE(zone, nullptr);
            EXPECT_EQ(parentOf(*zone), &bar);
            EXPECT_TRUE(zone->node().get<eng::Collider>()->isTrigger());
            // The two marks span the thickness while the top stays fixed: the quarter size ends
            // 0.25 below the bar's top, the full size 1.0 below it.
            EXPECT_NEAR(zone->topPosition->position().y - zone->bottomPosition->position().y,
                        thickness[i], 1e-5f);
            // Every size hangs from the bar's top.
            EXPECT_NEAR(zone->topPosition->position().y, bar.yPosition->position().y, 1e-5f);
        }
    };
    for (const auto* prefab :
         {&t.crossbarBarrierPrefab, &t.crossbarBarrierLeftPrefab, &t.crossbarBarrierRightPrefab})
        check(*prefab, *(*prefab)->get<CrossbarBarrierController>(),
              [](const BarricadeTriggerController& z) -> const BarBarrier* {
                  return z.parentCrossBarBarrierController.get();
              });
    for (const auto* prefab : {&t.rotatingBarFullWidthPrefab, &t.rotationBarHalfWidthCenterPrefab,
                               &t.rotationBarHalfWidthOneSidePrefab})
        check(*prefab, *(*prefab)->get<RotatingBarController>(),
              [](const BarricadeTriggerController& z) -> const BarBarrier* {
                  return z.parentRotatingBarController.get();
              });
    auto& road = *t.roadBarrierPrefab->get<RoadBarrierController>();
    EXPECT_TRUE(road.collider && road.collider->isTrigger());
    EXPECT_TRUE(road.util);
    auto& platform = *t.rotatingPlatformPrefab->get<RotatingPlatformController>();
    EXPECT_EQ(platform.multiplierPositions.size(), 4u);
    EXPECT_EQ(platform.bombPositions1.size(), 10u);
    EXPECT_EQ(platform.bombPositions2.size(), 5u);
    // With the rotator as parent, a slot's world position follows the platform as it turns.
    EXPECT_EQ(platform.multiplierPositions[0]->parent(), platform.rotator.get());
}

TEST(BarrierTemplates, HalfBarsCoverTheirHalfAndTheOneSideBarPointsFromItsPole) {
    eng::World world;
    content::Problems problems;
    BarrierTemplates t = buildBarrierTemplates(world, json::object(), problems);
    auto span = [](const eng::Ref<eng::Node>& prefab) {
        auto* zone = prefab->getInChildren<BarricadeTriggerController>(true);
        auto* box = zone->node().get<eng::BoxCollider>();
        const float x = zone->node().position().x;
        // Takes half the box's width on either side of its node's x. This equals the covered space
        // only for a box that is centred on its node and neither turned nor scaled.
        return std::pair{x - box->size().x / 2, x + box->size().x / 2};
    };
    EXPECT_EQ(span(t.crossbarBarrierPrefab), (std::pair{-3.25f, 3.25f}));
    // A span from -3.25 to 0 means a box 3.25 wide around x -1.625. The left and right halves meet
    // at 0 and together cover the full crossbar.
    EXPECT_EQ(span(t.crossbarBarrierLeftPrefab), (std::pair{-3.25f, 0.0f}));
    EXPECT_EQ(span(t.crossbarBarrierRightPrefab), (std::pair{0.0f, 3.25f}));
    EXPECT_EQ(span(t.rotationBarHalfWidthCenterPrefab), (std::pair{-1.5f, 1.5f}));
    // This bar begins at x 0 and reaches 3.25 along positive x, unlike the half-width centre bar,
    // which extends 1.5 to both sides.
    EXPECT_EQ(span(t.rotationBarHalfWidthOneSidePrefab), (std::pair{0.0f, 3.25f}));
}

using BadCase = BadTemplateCase;

class BadBarrierJson : public ::testing::TestWithParam<BadCase> {};

// A refused value is recorded as one problem and the build goes on, so the caller gets usable
// templates even from a bad file.
TEST_P(BadBarrierJson, IsReportedAndTheTemplatesStillBuild) {
    eng::World world;
    content::Problems problems;
    BarrierTemplates t = buildBarrierTemplates(world, json::parse(GetParam().text), problems);
    expectOneProblemAt(problems, "templates/barriers.json", GetParam());
    // The defaults stay.
    EXPECT_EQ(t.crossbarBarrierPrefab->get<CrossbarBarrierController>()->barriers.size(), 4u);
    // In the case that gives 5 bomb positions, this shows that the template does not end up with
    // the short list.
    EXPECT_EQ(t.rotatingPlatformPrefab->get<RotatingPlatformController>()->bombPositions1.size(),
              10u);
}

// Each case holds one mistake. A list that is too short is reported at the list itself, such as
// bombPositions1, while a bad entry is reported with its index, as in multiplierPositions[0]. Some
// limits depend on a second field: footHeight 1 is refused against height 0.9.
// NegativeBarThickness actually holds a 0, so a thickness of zero is refused.
INSTANTIATE_TEST_SUITE_P(
    Values, BadBarrierJson,
    ::testing::Values(
        BadCase{"TooFewCrossbarThicknesses",
                R"({"crossbarBarrierPrefab": {"thicknesses": [1, 0.5]}})", "crossbarBarrierPrefab",
                "thicknesses"},
        BadCase{"NegativeBarThickness",
                R"({"rotatingBarFullWidthPrefab": {"thicknesses": [1, 0.5, 0, 0.25]}})",
                "rotatingBarFullWidthPrefab", "thicknesses"},
        BadCase{"TooFewBombPositions",
                R"({"rotatingPlatformPrefab": {"bombPositions1": [{"count": 5}]}})",
                "rotatingPlatformPrefab", "bombPositions1"},
        BadCase{"NoMultiplierPositions",
                R"({"rotatingPlatformPrefab": {"multiplierPositions": [{"count": 0}]}})",
                "rotatingPlatformPrefab.multiplierPositions[0]", "count"},
        BadCase{"FootAboveTheTop", R"({"roadBarrierPrefab": {"footHeight": 1, "height": 0.9}})",
                "roadBarrierPrefab", "footHeight"},
        BadCase{"ThrowFasterThanAllowed", R"({"roadBarrierPrefab": {"minThrowVelocity": 20}})",
                "roadBarrierPrefab", "minThrowVelocity"},
        BadCase{"MisspelledColour", R"({"crossbarBarrierLeftPrefab": {"colour": [1, 0, 0]}})",
                "crossbarBarrierLeftPrefab", "colour"},
        BadCase{"UnknownTemplate", R"({"crossbarPrefab": {}})", "", "crossbarPrefab"},
        BadCase{"TemplateNotAnObject", R"({"roadBarrierPrefab": 3})", "", "roadBarrierPrefab"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
