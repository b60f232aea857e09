/*
 * Builds the track templates from JSON text and checks both sides of the result: the values that
 * reach the controllers and the problems collected on the way. Bad input is run as a table of
 * cases, each expecting one problem at a given place and templates that are still usable with
 * their defaults. Good input is checked down to the nodes and colliders derived from it, for the
 * section, the curve plotter and the zip line. The content file in the source tree goes through
 * the same builder and must raise no problem.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/content/json_file.hpp"
#include "level/bad_template_case.hpp"
#include "level/curve_controller.hpp"
#include "level/track_curve_plot_controller.hpp"
#include "level/track_section_controller.hpp"
#include "level/track_templates.hpp"
#include "level/zip_line_controller.hpp"

namespace {

using nlohmann::json;

using BadValueCase = BadTemplateCase;

class BadTrackJson : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(BadTrackJson, IsReportedWithFileAndFieldAndKeepsDefaults) {
    const BadValueCase& c = GetParam();
    eng::World world;
    content::Problems problems;
    TrackTemplates t = buildTrackTemplates(world, json::parse(c.text), problems);

    expectOneProblemAt(problems, "templates/track.json", c);
    ASSERT_TRUE(t.trackSection);
    ASSERT_TRUE(t.trackCurvePlotter);
    // These are the defaults. All three templates are checked in each case, so a bad value in one
    // entry must neither be taken over nor stop the others from being built: a section length of 0
    // leaves 5, and the plotter still has its 24 segments.
    EXPECT_FLOAT_EQ(t.trackSection->get<TrackSectionController>()->length, 5);
    EXPECT_EQ(t.trackCurvePlotter->get<TrackCurvePlotController>()->segmentCount, 24);
    ASSERT_TRUE(t.zipLine);
    EXPECT_FLOAT_EQ(t.zipLine->get<ZipLineController>()->carrierSpeed, 0.2f);
}

// The last two strings of a case say where the problem is reported: the dotted path of the
// enclosing object, then the field, with an index for an array element such as color[0]. An entry
// that is wrong as a whole, or has an unknown name, is itself the field. Misspelled fields are
// expected to be reported, not skipped. The case name becomes part of the test name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, BadTrackJson,
    ::testing::Values(
        BadValueCase{"NoSectionLength", R"({"trackSection": {"length": 0}})", "trackSection",
                     "length"},
        BadValueCase{"WidthAsText", R"({"trackSection": {"width": "wide"}})", "trackSection",
                     "width"},
        BadValueCase{"ColourOutOfRange", R"({"trackSection": {"color": [2, 0, 0]}})",
                     "trackSection", "color[0]"},
        BadValueCase{"NoCurveSegments", R"({"trackCurvePlotter": {"segmentCount": 0}})",
                     "trackCurvePlotter", "segmentCount"},
        BadValueCase{"NegativeRadius", R"({"trackCurvePlotter": {"radius": -8}})",
                     "trackCurvePlotter", "radius"},
        BadValueCase{"MisspelledColour", R"({"trackCurvePlotter": {"colour": [1, 1, 1]}})",
                     "trackCurvePlotter", "colour"},
        BadValueCase{"PlotterNotAnObject", R"({"trackCurvePlotter": 3})", "", "trackCurvePlotter"},
        BadValueCase{"UnknownTemplate", R"({"trackRamp": {}})", "", "trackRamp"},
        BadValueCase{"ZipLineStandingStill", R"({"zipLine": {"carrierSpeed": 0}})", "zipLine",
                     "carrierSpeed"},
        BadValueCase{"ZipLineCableRadiusAsText", R"({"zipLine": {"cable": {"radius": "long"}}})",
                     "zipLine.cable", "radius"},
        BadValueCase{"ZipLineLandingTooSteep",
                     R"({"zipLine": {"landingCurve": {"pivotDegrees": 120}}})",
                     "zipLine.landingCurve", "pivotDegrees"},
        BadValueCase{"ZipLineMisspelledField", R"({"zipLine": {"carrierSped": 1}})", "zipLine",
                     "carrierSped"},
        BadValueCase{"ZipLineNotAnObject", R"({"zipLine": []})", "", "zipLine"},
        BadValueCase{"NotAnObject", R"([])", "", ""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(TrackTemplates, TuningValuesReachTheTemplates) {
    eng::World world;
    content::Problems problems;
    TrackTemplates t = buildTrackTemplates(
        world, json::parse(R"({"trackSection": {"length": 8, "width": 4, "thickness": 0.2},
                        "trackCurvePlotter": {"radius": 12, "curveDegrees": 20,
                                              "segmentCount": 10}})"),
        problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());

    auto* section = t.trackSection->get<TrackSectionController>();
    EXPECT_FLOAT_EQ(section->length, 8);
    // The end point has to follow the length, because the next piece of track is joined there.
    EXPECT_FLOAT_EQ(section->endPoint->localPosition().z, 8);
    auto* box = t.trackSection->get<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The box is width by thickness by length, so the single length of 8 must show up here as well
    // as in the end point.
    EXPECT_EQ(box->size(), eng::Vec3(4, 0.2f, 8));
    EXPECT_EQ(t.trackSection->layer(), world.layer("Track"));

    auto* curve = t.trackCurvePlotter->get<TrackCurvePlotController>();
    EXPECT_FLOAT_EQ(curve->radius, 12);
    EXPECT_FLOAT_EQ(curve->curveDegrees, 20);
    EXPECT_EQ(curve->segmentCount, 10);
    ASSERT_TRUE(curve->segmentPrefab);
    EXPECT_EQ(curve->segmentPrefab->node().layer(), world.layer("Track"));
    // A curve segment is one unit long whatever the section's length; the 8 given above must not
    // leak into it.
    EXPECT_FLOAT_EQ(curve->segmentPrefab->endPoint->localPosition().z, 1);
    // The size is asserted because the next lines index into the list. Their order counts too: the
    // entering trigger comes first.
    ASSERT_EQ(curve->inclineTriggers.size(), 2u);
    EXPECT_EQ(curve->inclineTriggers[0]->tag(), "EnteringIncline");
    EXPECT_EQ(curve->inclineTriggers[1]->tag(), "ExitingIncline");
    EXPECT_TRUE(curve->inclineTriggers[0]->get<eng::BoxCollider>()->isTrigger());
}

TEST(TrackTemplates, TheShippedFileReadsClean) {
    content::Problems problems;
    // One problem list serves both reading and building, so a complaint from either step fails the
    // test at the end.
    auto track = content::readJsonFile(
        std::filesystem::path(BONERUN_SOURCE_DIR) / "content/templates/track.json",
        "templates/track.json", problems);
    // Stops here when nothing could be read, as the result is dereferenced below.
    ASSERT_TRUE(track);
    eng::World world;
    buildTrackTemplates(world, *track, problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
}

}  // namespace

namespace {

TEST(ZipLineTemplate, TuningValuesReachTheRideAndItsArcs) {
    eng::World world;
    content::Problems problems;
    // The nested cable object tunes the zip line's middle arc, while the two outer values go to
    // the ride itself.
    TrackTemplates t = buildTrackTemplates(
        world, nlohmann::json::parse(R"({"zipLine": {"carrierSpeed": 0.3, "movementMultiplier": 5,
                        "cable": {"radius": 250, "curveDegrees": 12, "pivotDegrees": 6}}})"),
        problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
    auto* zip = t.zipLine->get<ZipLineController>();
    EXPECT_FLOAT_EQ(zip->carrierSpeed, 0.3f);
    EXPECT_FLOAT_EQ(zip->movementMultiplier, 5);
    EXPECT_FLOAT_EQ(zip->zipLineCurve->radius, 250);
    EXPECT_FLOAT_EQ(zip->zipLineCurve->curveDegrees, 12);
    EXPECT_FLOAT_EQ(zip->zipLineCurve->pivotDegrees, 6);
    // The start trigger's grandparent carries the zip line, as the runner's contact needs.
    const eng::Node* trigger = nullptr;
    std::vector<eng::Collider*> colliders;
    t.zipLine->getAllInChildren(colliders, true);
    // Each match overwrites the one before, so the last collider tagged ZipLine is the one whose
    // ancestors are checked.
    for (eng::Collider* c : colliders)
        if (c->node().hasTag("ZipLine")) trigger = &c->node();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->parent()->parent(), t.zipLine.get());
}

}  // namespace
