// The hats: eight templates built from primitives around the head ball, two of them with a
// part that spins on the game's clock, and their content read strictly.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "player/bone_segment_controller.hpp"
#include "player/head_mounted_skin_controller.hpp"
#include "player/head_skin_spin_controller.hpp"
#include "player/head_skin_templates.hpp"

using nlohmann::json;

namespace {

// The length of this list is also the expected number of templates, so a new hat must be added
// here as well.
const char* const kHatNames[] = {"Cap",   "Crown", "TopHat", "Cowboy",
                                 "Horns", "Bunny", "Halo",   "Propeller"};

// Hats listed here must have an animation node carrying a spin controller; for the others the
// marker's animation must be empty.
bool spins(const std::string& hat) {
    return hat == "Halo" || hat == "Propeller";
}

TEST(HeadSkinTemplates, EveryHatIsANodeOfItsNameMarkedAsAHeadSkin) {
    eng::World world;
    content::Problems problems;
    // An empty object is valid content: each hat falls back to its defaults and nothing is
    // reported.
    HeadSkinTemplates hats = buildHeadSkinTemplates(world, json::object(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(hats.byName.size(), std::size(kHatNames));
    EXPECT_EQ(hats.find("Fez"), nullptr);
    for (const std::string name : kHatNames) {
        SCOPED_TRACE(name);
        eng::Node* hat = hats.find(name);
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(hat->name(), name);
        auto* marker = hat->get<HeadMountedSkinController>();
        ASSERT_NE(marker, nullptr);
        ASSERT_TRUE(marker->skinObject);
        EXPECT_EQ(marker->skinObject->parent(), hat);
        EXPECT_EQ(static_cast<bool>(marker->animation), spins(name));
        if (marker->animation) {
            EXPECT_NE(marker->animation->get<HeadSkinSpinController>(), nullptr);
        }

        std::vector<eng::MeshRenderer*> parts;
        hat->getAllInChildren(parts, true);
        EXPECT_GE(parts.size(), 3u);
        for (eng::MeshRenderer* part : parts) {
            ASSERT_NE(part->sharedMaterial(), nullptr);
            EXPECT_EQ(part->sharedMaterial()->renderQueue(), BoneSegmentController::kRenderQueue);
            // Upright on the head: every part in the model's upper half, around the ball.
            const eng::Vec3 p = glm::inverse(marker->skinObject->localRotation()) *
                                (part->node().position() - hat->position());
            // The offset has skinObject's own rotation undone first, so y means the model's up
            // even when the model is mounted at an angle.
            EXPECT_GT(p.y, 0.1f) << part->node().name();
            EXPECT_LT(glm::length(p), 0.8f) << part->node().name();
        }
    }
}

// Sixty frames of 1/60 s at time scale 0.5 give half a second of game time, and 90 degrees per
// second then turns the ring 45 degrees. A spin running on real time would reach 90.
TEST(HeadSkinTemplates, TheHaloTurnsWithTheGamesClock) {
    eng::World world;
    content::Problems problems;
    HeadSkinTemplates hats =
        buildHeadSkinTemplates(world, json::parse(R"({"Halo": {"spinSpeed": 90}})"), problems);
    eng::Node& halo = world.instantiate(*hats.find("Halo"));
    eng::Node& ring = *halo.get<HeadMountedSkinController>()->animation;
    // The z axis is perpendicular to the spin axis, so the angle between the two samples is the
    // whole turn. A vector along the axis would not move at all.
    const eng::Vec3 before = ring.localRotation() * eng::Vec3(0, 0, 1);
    world.clock().setTimeScale(0.5f);
    for (int i = 0; i < 60; ++i)
        world.frame(1.0 / 60);
    // The dot product is clamped below because rounding can push it just past 1, where acos
    // returns NaN.
    const eng::Vec3 after = ring.localRotation() * eng::Vec3(0, 0, 1);
    // A second of real time at half speed: 45 degrees about its own up axis.
    EXPECT_NEAR(glm::degrees(std::acos(std::clamp(glm::dot(before, after), -1.0f, 1.0f))), 45, 1);
}

// One faulty piece of content and the text its single report must contain.
struct BadHats {
    const char* name;
    const char* content;
    const char* problem;  // in a line naming the file, the hat and the field
};

// GoogleTest calls this to show a failing row by its name.
void PrintTo(const BadHats& c, std::ostream* os) {
    *os << c.name;
}

class BadHatContent : public testing::TestWithParam<BadHats> {};

// A fault must give exactly one report and must not cost any hat, not even the one it concerns.
TEST_P(BadHatContent, IsNamedAndEveryHatIsStillBuilt) {
    const BadHats& c = GetParam();
    eng::World world;
    content::Problems problems;
    HeadSkinTemplates hats = buildHeadSkinTemplates(world, json::parse(c.content), problems);
    const std::vector<std::string> lines = problems.texts();
    // This has to be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines.front().find(c.problem), std::string::npos) << lines.front();
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the file name.
    EXPECT_EQ(lines.front().rfind("templates/head_skins.json", 0), 0u) << lines.front();
    for (const char* name : kHatNames)
        EXPECT_NE(hats.find(name), nullptr) << name;
}

// SpinOnAStillHat uses a field that the Halo accepts, so fields are checked per hat. NotAnObject
// expects no hat name because the whole content has the wrong type.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadHatContent,
    testing::Values(
        BadHats{"UnknownHat", R"({"Fez": {}})", "Fez: unknown template"},
        BadHats{"HatNotARecord", R"({"Cap": 3})", "Cap: expected an object, got a number"},
        BadHats{"ColourOutOfRange", R"({"Crown": {"color": [2, 0, 0]}})", "Crown: color"},
        BadHats{"UnknownField", R"({"TopHat": {"shine": 1}})", "TopHat: shine"},
        BadHats{"SpinTooFast", R"({"Halo": {"spinSpeed": 99999}})", "Halo: spinSpeed"},
        BadHats{"SpinOnAStillHat", R"({"Cowboy": {"spinSpeed": 10}})", "Cowboy: spinSpeed"},
        BadHats{"NotAnObject", R"([])", "expected an object"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
