/*
 * Checks the scenery templates that stand around the track: where their pieces lie, how many there
 * are, their colours, their moving parts and how bad JSON is reported. Most tests build the
 * templates from the shipped file or a small JSON text, gather the meshes and compare their
 * world-space boxes with fixed limits. One suite lays a generated track beside the scenery, and
 * another lets it move for ten simulated minutes. The suites that run over the stock looks share
 * one list of names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ambient/rotate_the_object.hpp"
#include "ambient/rotation_controller.hpp"
#include "ambient/ship_controller.hpp"
#include "ambient/ship_lane_controller.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/tween/tweens.hpp"
#include "game/content/json_file.hpp"
#include "level/environment_mesh_controller.hpp"
#include "level/scenery_templates.hpp"
#include "level/track_curve_segment_controller.hpp"
#include "track_fixture.hpp"

namespace {

using nlohmann::json;
using Templates = std::map<std::string, eng::Ref<eng::Node>>;

// The builder must supply all of these even from an empty object. The test that adds a new name
// also compares its total with this list, so a new stock look has to be entered here.
const std::vector<std::string> kStockNames = {
    "sceneryClouds",      "sceneryAmberClouds", "sceneryCity",   "sceneryWarmCity", "sceneryMesas",
    "sceneryPlanets",     "sceneryNebula",      "sceneryOcean",  "sceneryLagoon",   "sceneryForest",
    "sceneryMistyForest", "sceneryGemCrystals", "sceneryStadium"};

std::filesystem::path contentDir() {
    return std::filesystem::path(BONERUN_SOURCE_DIR) / "content";
}

json shippedScenery() {
    content::Problems problems;
    auto scenery = content::readJsonFile(contentDir() / "templates/scenery.json",
                                         "templates/scenery.json", problems);
    // ASSERT cannot be used in a function that returns a value. The failure is recorded and an
    // empty object goes back instead.
    EXPECT_TRUE(scenery) << testing::PrintToString(problems.texts());
    return scenery ? *scenery : json::object();
}

// Starts inside out, with min above max, so the first point added sets both corners. Until then it
// overlaps nothing.
struct Box {
    eng::Vec3 min{std::numeric_limits<float>::max()};
    // lowest() is the most negative float; min() would be the smallest positive one and spoil
    // boxes that lie below zero.
    eng::Vec3 max{std::numeric_limits<float>::lowest()};
    void add(const eng::Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Boxes must cross on all three axes. The comparison is strict, so two that only touch, one
    // ending at x = 4.5 and the other starting there, do not overlap.
    bool overlaps(const Box& o) const {
        return glm::all(glm::lessThan(min, o.max)) && glm::all(glm::lessThan(o.min, max));
    }
};

// The world-space box around a mesh, whatever its rotation.
Box worldBox(const eng::MeshRenderer& renderer) {
    // Turns the eight corners of the mesh's own bounds into world space and boxes them again. For
    // a rotated piece the result can be larger than the mesh: a cube of half size 1 turned 45
    // degrees about y reaches 1.41 along x and z. Clearance checks therefore err on the strict
    // side.
    const eng::Bounds& b = renderer.mesh()->bounds();
    const eng::Mat4& toWorld = renderer.node().localToWorld();
    Box box;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the number choose the sides: corner 5, binary 101, gives (1, -1, 1).
        const eng::Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        box.add(eng::Vec3(toWorld * eng::Vec4(b.center + sign * b.extents, 1)));
    }
    return box;
}

std::vector<eng::MeshRenderer*> meshesOf(const eng::Node& node) {
    std::vector<eng::MeshRenderer*> meshes;
    node.getAllInChildren(meshes, true);
    return meshes;
}

// Every template built once from the shipped file.
class ShippedScenery : public ::testing::TestWithParam<std::string> {
  protected:
    // Runs once for the whole suite, not per test. The tests only read the templates, so sharing
    // them is possible and saves a build for each name.
    static void SetUpTestSuite() {
        world_ = new eng::World;
        content::Problems problems;
        templates_ = new Templates(buildSceneryTemplates(*world_, shippedScenery(), problems));
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
    }
    static void TearDownTestSuite() {
        // The templates refer to nodes of the world, so they are released before it.
        delete templates_;
        delete world_;
    }
    const eng::Node& scenery() const {
        // at() throws for a name that was not built, which fails the test instead of adding an
        // empty entry.
        const eng::Node* node = templates_->at(GetParam()).get();
        EXPECT_NE(node, nullptr);
        return *node;
    }
    // Chooses the height limit: scenery that sinks with the track is measured against the track's
    // lowest point, the rest against a fixed depth.
    bool drops() const {
        return scenery().get<EnvironmentMeshController>()->dropIfLevelContainsCurves;
    }

    static eng::World* world_;
    static Templates* templates_;
};
eng::World* ShippedScenery::world_ = nullptr;
Templates* ShippedScenery::templates_ = nullptr;

// The track runs along x = 0 from y = 0 down to as much as ~30 units lower over its
// curves. Scenery that sinks with it keeps its pieces under the track's lowest point;
// floating scenery keeps what lies under the track below the deepest the track goes.
// The camera looks along it from above, so nothing rises over it either. Pieces far past
// the longest run, its end sequence and the town are free to cross the line.
TEST_P(ShippedScenery, NothingEntersTheTrackCorridorOrTheCameraLine) {
    // The track may fall about 30 units, so -40 leaves some 10 to spare.
    const float floor = drops() ? -2.0f : -40.0f;
    for (const eng::MeshRenderer* mesh : meshesOf(scenery())) {
        const Box box = worldBox(*mesh);
        // Goes by the near edge, so a long piece that begins before 550 is checked even if it runs
        // far past it.
        if (box.min.z > 550) continue;
        // True for any box that reaches into the 9-unit strip, including wide ground that spans
        // it. Only the top is compared, which rules out pieces hanging overhead as well as those
        // standing on the track.
        if (box.max.x > -4.5f && box.min.x < 4.5f) {
            EXPECT_LE(box.max.y, floor) << mesh->node().name() << " at z " << box.min.z;
        }
    }
}

TEST_P(ShippedScenery, OnlyLowPiecesStandNearTheTrack) {
    for (const eng::MeshRenderer* mesh : meshesOf(scenery())) {
        const Box box = worldBox(*mesh);
        // A wider strip than the corridor, 12 units to each side, where pieces may rise to 3.
        // Inside the corridor the stricter limit of the test above holds as well.
        if (box.max.x > -12 && box.min.x < 12 && box.min.z < 550) {
            EXPECT_LE(box.max.y, 3) << mesh->node().name() << " at x " << box.min.x << ".."
                                    << box.max.x << " z " << box.min.z;
        }
    }
}

TEST_P(ShippedScenery, FramesBothSidesOfTheWholeRun) {
    // Starting values are reversed on purpose: a side without any piece keeps them and fails both
    // checks.
    for (int side : {-1, 1}) {
        float first = std::numeric_limits<float>::max(),
              last = std::numeric_limits<float>::lowest();
        for (const eng::MeshRenderer* mesh : meshesOf(scenery())) {
            const Box box = worldBox(*mesh);
            // A piece that crosses x = 0, such as the ground, counts for neither side, so it
            // cannot stand in for missing scenery.
            const bool onSide = side < 0 ? box.max.x < 0 : box.min.x > 0;
            // Half the sum is the centre of the box, so a piece from x = 20 to 60 counts as 40
            // away. Distant background does not count as framing the run.
            if (onSide && std::abs(box.min.x + box.max.x) / 2 < 150) {
                first = std::min(first, box.min.z);
                last = std::max(last, box.max.z);
            }
        }
        EXPECT_LE(first, 0) << "side " << side;
        EXPECT_GE(last, 430) << "side " << side;
    }
}

TEST_P(ShippedScenery, StaysWithinTheMeshBudget) {
    const size_t count = meshesOf(scenery()).size();
    EXPECT_LE(count, kSceneryMeshBudget);
    EXPECT_GE(count, 40u);  // and is more than a token
}

// Separate materials of one colour would look the same but could not be shared between pieces, so
// this compares addresses.
TEST_P(ShippedScenery, SharesOneMaterialPerColour) {
    std::map<std::array<float, 4>, const eng::Material*> byColour;
    for (const eng::MeshRenderer* mesh : meshesOf(scenery())) {
        const eng::Material* material = mesh->sharedMaterial().get();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->shader(), eng::ShaderKind::Toon);
        const eng::Color c = material->color(eng::prop::kBaseColor);
        // try_emplace stores the first material met for a colour and returns that one on later
        // visits. Colours are matched exactly, alpha included.
        auto [it, added] = byColour.try_emplace({c.r, c.g, c.b, c.a}, material);
        EXPECT_EQ(it->second, material) << mesh->node().name();
    }
}

// The names double as test names, which works because they contain letters only.
INSTANTIATE_TEST_SUITE_P(Stock, ShippedScenery, ::testing::ValuesIn(kStockNames),
                         [](const auto& test) { return test.param; });

TEST(SceneryTemplates, EveryEnvironmentOfTheCatalogueHasItsScenery) {
    content::Problems problems;
    auto catalogue =
        content::readJsonFile(contentDir() / "catalogue.json", "catalogue.json", problems);
    ASSERT_TRUE(catalogue);
    // A set, since several environments may use the same scenery.
    std::set<std::string> named;
    for (const json& e : (*catalogue)["environments"])
        named.insert(e["meshPrefab"].get<std::string>());
    // These environments are single records beside the list, so the loop above does not reach
    // them.
    for (const char* single : {"defaultEnvironment", "bonusLevelGemCollectEnvironment",
                               "bonusLevelTeamCollectEnvironment"})
        named.insert((*catalogue)[single]["meshPrefab"].get<std::string>());
    named.erase("");

    eng::World world;
    Templates templates = buildSceneryTemplates(world, shippedScenery(), problems);
    // The list was also handed to the catalogue read, so this covers both files and the build.
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
    for (const std::string& name : named) {
        // Asked before the lookup below, as operator[] would add an empty entry for a missing
        // name.
        ASSERT_TRUE(templates.count(name)) << name;
        ASSERT_TRUE(templates[name]) << name;
        EXPECT_NE(templates[name]->get<EnvironmentMeshController>(), nullptr) << name;
    }
}

struct ControllerCase {
    const char* name;
    // Whether the look must sink with a curving track.
    bool drops;
    // Whether the look has a node to hide where the town goes; if not, hideIfMeta must be null.
    bool hidesForTheTown;
};

void PrintTo(const ControllerCase& c, std::ostream* out) {
    *out << c.name << (c.drops ? " sinks with a curving track" : " stays")
         << (c.hidesForTheTown ? ", hides for the town" : "");
}

class SceneryController : public ::testing::TestWithParam<ControllerCase> {};

// Ground and water sink with a track that curves down; floating scenery stays. What
// stands where the town goes is hidden from the copy placed in a level, not the template.
TEST_P(SceneryController, SinksAndHidesAsItsPlaceNeeds) {
    const ControllerCase& c = GetParam();
    eng::World world;
    content::Problems problems;
    // An empty object, so these flags are checked as the builder sets them by itself, without the
    // shipped file.
    Templates templates = buildSceneryTemplates(world, json::object(), problems);
    const eng::Node& tpl = *templates.at(c.name);
    const auto* controller = tpl.get<EnvironmentMeshController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->dropIfLevelContainsCurves, c.drops);
    ASSERT_EQ(static_cast<bool>(controller->hideIfMeta), c.hidesForTheTown);
    // Nothing is left to check when there is no node to hide.
    if (!c.hidesForTheTown) return;
    EXPECT_TRUE(controller->hideIfMeta->isDescendantOf(tpl));
    // A node without meshes below it would pass the other checks, though hiding it would change
    // nothing on screen.
    EXPECT_FALSE(meshesOf(*controller->hideIfMeta).empty());

    eng::Node& copy = world.instantiate(tpl);
    // Copying has to redirect this reference to the matching node in the copy. If it still led
    // into the template, hiding it would leave the placed scenery visible and alter the template
    // for later copies.
    eng::Node* hidden = copy.get<EnvironmentMeshController>()->hideIfMeta.get();
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isDescendantOf(copy));
}

INSTANTIATE_TEST_SUITE_P(Stock, SceneryController,
                         ::testing::Values(ControllerCase{"sceneryClouds", false, true},
                                           ControllerCase{"sceneryAmberClouds", false, true},
                                           ControllerCase{"sceneryCity", true, true},
                                           ControllerCase{"sceneryWarmCity", true, true},
                                           ControllerCase{"sceneryPlanets", false, true},
                                           ControllerCase{"sceneryNebula", false, true},
                                           ControllerCase{"sceneryMesas", true, false},
                                           ControllerCase{"sceneryOcean", true, false},
                                           ControllerCase{"sceneryLagoon", true, false},
                                           ControllerCase{"sceneryForest", true, false},
                                           ControllerCase{"sceneryMistyForest", true, false},
                                           ControllerCase{"sceneryGemCrystals", false, false},
                                           ControllerCase{"sceneryStadium", true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A level with two dips, laid by the real track generation and dressed by the game
// manager: no piece of scenery reaches the space over any track piece.
class SceneryBesideARealTrack : public TrackFixture,
                                public ::testing::WithParamInterface<std::string> {};

TEST_P(SceneryBesideARealTrack, KeepsClearOfEveryTrackPiece) {
    Templates templates = buildSceneryTemplates(world, shippedScenery(), problems);
    generate(200, 10, 10, {60, 90, 150, 180});
    // Makes sure that the track really falls by more than 20 units; on a flat one the test would
    // prove little.
    ASSERT_GT(level->curveElevationChange, 20);
    // The manager has to know the level first, because ApplyEnvironment puts the scenery copy
    // under it.
    manager->currentLevel = *level;
    GameplayConfig::EnvironmentProperties environment;
    environment.meshPrefab = templates.at(GetParam());
    manager->ApplyEnvironment(environment);

    std::vector<Box> corridor;
    for (eng::Node* piece : level->node().children()) {
        const auto* section = piece->get<TrackSectionController>();
        const auto* segment = piece->get<TrackCurveSegmentController>();
        // The level has other children too, the scenery among them; only straight sections and
        // curve segments form the corridor.
        if (!section && !segment) continue;
        // The piece's own space: z along it, its surface at y = 0, scaled by its length.
        const float length = section ? section->length : 1;
        // Reaches 4.5 to each side, from 1 below the surface to 3 above it. Each corner goes
        // through the piece's transform, so slope and turn are included, and the upright box
        // around a sloping piece is somewhat larger than the piece.
        Box box;
        for (int corner = 0; corner < 8; ++corner)
            box.add(piece->transformPoint(eng::Vec3(
                corner & 1 ? 4.5f : -4.5f, corner & 2 ? 3.0f : -1.0f, corner & 4 ? length : 0.0f)));
        corridor.push_back(box);
    }
    // Without enough track boxes the overlap loop would pass while checking next to nothing.
    ASSERT_GT(corridor.size(), 30u);

    // Found by its component, as ApplyEnvironment's result is not used here.
    const eng::Node* scenery = nullptr;
    for (eng::Node* child : level->node().children())
        if (child->get<EnvironmentMeshController>()) scenery = child;
    ASSERT_NE(scenery, nullptr);
    for (const eng::MeshRenderer* mesh : meshesOf(*scenery)) {
        const Box box = worldBox(*mesh);
        // Stops at the first overlap, because one misplaced piece could otherwise report against
        // many track boxes.
        for (const Box& space : corridor)
            ASSERT_FALSE(box.overlaps(space))
                << mesh->node().name() << " at " << box.min.x << ", " << box.min.y << ", "
                << box.min.z << " over the track at z " << space.min.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Stock, SceneryBesideARealTrack, ::testing::ValuesIn(kStockNames),
                         [](const auto& test) { return test.param; });

struct BadValueCase {
    const char* name;
    const char* text;
    // The record with the fault; a ship's settings are a nested record, written as
    // sceneryOcean.ship.
    const char* path;
    // The faulty entry in that record, down to the element for lists.
    const char* field;
};

void PrintTo(const BadValueCase& c, std::ostream* out) {
    *out << c.name << ": " << c.text;
}

class BadSceneryJson : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(BadSceneryJson, IsReportedWithFileAndFieldAndEveryTemplateStillBuilds) {
    const BadValueCase& c = GetParam();
    eng::World world;
    content::Problems problems;
    Templates templates = buildSceneryTemplates(world, json::parse(c.text), problems);

    // Exactly one report for one fault; the first entry is read next, so any other count ends the
    // test.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems.texts());
    const content::Problem& p = problems.all()[0];
    EXPECT_EQ(p.file, "templates/scenery.json");
    EXPECT_EQ(p.path, c.path);
    EXPECT_EQ(p.field, c.field);
    // One bad record must not cost any template, neither its own nor the others. The budget is
    // checked again since a refused spacing has to be replaced by one that fits.
    for (const std::string& name : kStockNames) {
        ASSERT_TRUE(templates.count(name) && templates[name]) << name;
        EXPECT_LE(meshesOf(*templates[name]).size(), kSceneryMeshBudget) << name;
    }
}

// The reported field is exact: colors[1][0] means the first channel of the second colour. Some
// entries are refused for where they stand and not for their value: a spin speed on clouds, where
// nothing turns, or a ship in the city. A new name is accepted only with a style, as there is no
// stock look to fall back on.
INSTANTIATE_TEST_SUITE_P(
    Values, BadSceneryJson,
    ::testing::Values(
        BadValueCase{"NoSpacing", R"({"sceneryCity": {"spacing": 0}})", "sceneryCity", "spacing"},
        BadValueCase{"TooHigh", R"({"sceneryCity": {"height": 9}})", "sceneryCity", "height"},
        BadValueCase{"SeedAsText", R"({"sceneryCity": {"seed": "red"}})", "sceneryCity", "seed"},
        BadValueCase{"NoColours", R"({"sceneryForest": {"colors": []}})", "sceneryForest",
                     "colors"},
        BadValueCase{"ColourOutOfRange", R"({"sceneryForest": {"colors": [[0, 1, 0], [2, 0, 0]]}})",
                     "sceneryForest", "colors[1][0]"},
        BadValueCase{"GroundColourAsText", R"({"sceneryOcean": {"groundColor": "blue"}})",
                     "sceneryOcean", "groundColor"},
        BadValueCase{"UnknownStyle", R"({"sceneryOcean": {"style": "Volcano"}})", "sceneryOcean",
                     "style"},
        BadValueCase{"MisspelledColour", R"({"sceneryOcean": {"colour": [1, 1, 1]}})",
                     "sceneryOcean", "colour"},
        // Dense enough to break the frame budget: the stock spacing is used instead.
        BadValueCase{"TooDenseForTheFrame", R"({"sceneryForest": {"spacing": 6}})", "sceneryForest",
                     "spacing"},
        BadValueCase{"NewNameWithoutAStyle", R"({"sceneryMoon": {"colors": [[1, 1, 1]]}})",
                     "sceneryMoon", "style"},
        BadValueCase{"SpinAsText", R"({"sceneryCity": {"spinSpeed": "fast"}})", "sceneryCity",
                     "spinSpeed"},
        BadValueCase{"SpinTooFast", R"({"sceneryStadium": {"spinSpeed": 400}})", "sceneryStadium",
                     "spinSpeed"},
        BadValueCase{"SpinWhereNothingTurns", R"({"sceneryClouds": {"spinSpeed": 5}})",
                     "sceneryClouds", "spinSpeed"},
        BadValueCase{"ShipRockingTooFar", R"({"sceneryOcean": {"ship": {"rockAngle": 40}}})",
                     "sceneryOcean.ship", "rockAngle"},
        BadValueCase{"ShipWithAnUnknownField", R"({"sceneryLagoon": {"ship": {"speed": 1}}})",
                     "sceneryLagoon.ship", "speed"},
        BadValueCase{"ShipNotAnObject", R"({"sceneryOcean": {"ship": 2}})", "sceneryOcean", "ship"},
        BadValueCase{"ShipsInTheCity", R"({"sceneryCity": {"ship": {"rockAngle": 2}}})",
                     "sceneryCity", "ship"},
        BadValueCase{"SceneryNotAnObject", R"({"sceneryOcean": 3})", "", "sceneryOcean"},
        BadValueCase{"NotAnObject", R"([])", "", ""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(SceneryTemplates, ARecordOfANewNameWithItsStyleAddsATemplate) {
    eng::World world;
    content::Problems problems;
    Templates templates = buildSceneryTemplates(
        world, json::parse(R"({"sceneryDesertNight": {"style": "Mesas", "spacing": 40}})"),
        problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
    ASSERT_TRUE(templates.count("sceneryDesertNight"));
    const eng::Node& added = *templates["sceneryDesertNight"];
    // The record does not mention sinking, so this comes from the Mesas style it names.
    EXPECT_TRUE(added.get<EnvironmentMeshController>()->dropIfLevelContainsCurves);
    // Wider spacing, fewer pieces than the stock mesas.
    EXPECT_LT(meshesOf(added).size(), meshesOf(*templates["sceneryMesas"]).size());
    // A new name adds to the stock looks and replaces none of them.
    EXPECT_EQ(templates.size(), kStockNames.size() + 1);
}

TEST(SceneryTemplates, RecordColoursPaintThePieces) {
    eng::World world;
    content::Problems problems;
    Templates templates = buildSceneryTemplates(
        world, json::parse(R"({"sceneryForest": {"colors": [[1, 0, 0]], "accentColor": [0, 0, 1],
                                          "groundColor": [0, 1, 0]}})"),
        problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
    // A set reduces the many pieces to the different colours in use.
    std::set<std::array<float, 4>> colours;
    for (const eng::MeshRenderer* mesh : meshesOf(*templates["sceneryForest"])) {
        const eng::Color c = mesh->sharedMaterial()->color(eng::prop::kBaseColor);
        colours.insert({c.r, c.g, c.b, c.a});
    }
    // Equality works both ways: no piece has a colour from elsewhere, and all three given colours
    // are used. The records hold three channels, and alpha comes out as 1.
    EXPECT_EQ(colours, (std::set<std::array<float, 4>>{{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}}));
}

// What moves where it suits the look: ships on the water, ringed planets, tumbling rocks
// and crystals, rooftop signs, the stadium's wheel and floodlights; nothing elsewhere.
struct MoverCountCase {
    const char* name;
    // Zero means that there must be none; any other number is the least accepted, so scenery can
    // gain movers without a change here.
    size_t ships, spinning, turning;
};

void PrintTo(const MoverCountCase& c, std::ostream* out) {
    *out << c.name << ": " << c.ships << " ships, " << c.spinning << " spinning, " << c.turning
         << " turning";
}

class SceneryMovers : public ::testing::TestWithParam<MoverCountCase> {};

TEST_P(SceneryMovers, SceneryMovesOnlyWhereItSuitsTheLook) {
    const MoverCountCase& c = GetParam();
    eng::World world;
    content::Problems problems;
    Templates templates = buildSceneryTemplates(world, shippedScenery(), problems);
    const eng::Node& scenery = *templates.at(c.name);
    std::vector<ShipController*> ships;
    std::vector<Rotate_the_object*> spinning;
    std::vector<RotationController*> turning;
    // Looks through the whole template, because movers sit on single pieces and not on the root.
    scenery.getAllInChildren(ships, true);
    scenery.getAllInChildren(spinning, true);
    scenery.getAllInChildren(turning, true);
    // None where none is expected, and at least the count where some are.
    EXPECT_EQ(ships.empty(), c.ships == 0);
    EXPECT_EQ(spinning.empty(), c.spinning == 0);
    EXPECT_EQ(turning.empty(), c.turning == 0);
    EXPECT_GE(ships.size(), c.ships);
    EXPECT_GE(spinning.size(), c.spinning);
    EXPECT_GE(turning.size(), c.turning);
    // Having the component is not enough: with a zero angle or speed a ship would not rock or
    // sail.
    for (const ShipController* ship : ships) {
        EXPECT_GT(ship->rockAngle, 0);
        EXPECT_GT(ship->movementSpeed, 0);
        EXPECT_NE(ship->node().get<ShipLaneController>(), nullptr) << "a ship keeps to a lane";
    }
    // One axis other than zero is enough to spin.
    for (const Rotate_the_object* spin : spinning)
        EXPECT_NE(eng::Vec3(spin->Rotation_X, spin->Rotation_Y, spin->Rotation_Z), eng::Vec3(0));
    // Negative speeds are fine and turn the other way.
    for (const RotationController* turn : turning)
        EXPECT_NE(turn->rotationSpeed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stock, SceneryMovers,
    ::testing::Values(
        MoverCountCase{"sceneryOcean", 6, 0, 0}, MoverCountCase{"sceneryLagoon", 6, 0, 0},
        MoverCountCase{"sceneryPlanets", 0, 40, 0}, MoverCountCase{"sceneryNebula", 0, 40, 0},
        MoverCountCase{"sceneryCity", 0, 0, 4}, MoverCountCase{"sceneryWarmCity", 0, 0, 4},
        MoverCountCase{"sceneryStadium", 0, 2, 8}, MoverCountCase{"sceneryGemCrystals", 0, 20, 0},
        MoverCountCase{"sceneryClouds", 0, 0, 0}, MoverCountCase{"sceneryAmberClouds", 0, 0, 0},
        MoverCountCase{"sceneryMesas", 0, 0, 0}, MoverCountCase{"sceneryForest", 0, 0, 0},
        MoverCountCase{"sceneryMistyForest", 0, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Ten minutes of the scenery left to move, as on a start screen nobody taps: whatever
// turns, tumbles or sails stays out of the track's corridor and the camera's line, and
// every ship stays in its channel over the water.
class MovingScenery : public ::testing::TestWithParam<std::string> {};

TEST_P(MovingScenery, StaysClearOfTheTrackAndShipsStayOnTheirWater) {
    eng::World world;
    // A bare world has its tweens installed here, before the copy is made and anything starts to
    // move.
    eng::Tweens::install(world);
    content::Problems problems;
    Templates templates = buildSceneryTemplates(world, shippedScenery(), problems);
    // A copy is needed, since templates run no hooks and would stand still.
    eng::Node& scenery = world.instantiate(*templates.at(GetParam()));
    // The same limits as for the scenery at rest, because movement must not carry a piece past
    // them.
    const float floor =
        scenery.get<EnvironmentMeshController>()->dropIfLevelContainsCurves ? -2.0f : -40.0f;
    std::vector<ShipController*> ships;
    scenery.getAllInChildren(ships, true);
    const std::vector<eng::MeshRenderer*> meshes = meshesOf(scenery);
    // Remembered so that the distance sailed can be measured later.
    std::vector<float> startZ;
    for (const ShipController* ship : ships)
        startZ.push_back(ship->node().position().z);
    std::vector<float> sailed(ships.size(), 0);
    // 2400 steps of a quarter second make 600 s. Boxes are compared on every eighth step, about
    // every 2 s, which keeps the test quick.
    for (int frame = 0; frame < 4 * 600; ++frame) {
        world.frame(0.25);
        if (frame % 8 != 0) continue;
        for (const eng::MeshRenderer* mesh : meshes) {
            const Box box = worldBox(*mesh);
            if (box.min.z > 550) continue;
            if (box.max.x > -12 && box.min.x < 12) {
                // Joins both limits for still scenery: inside 4.5 units of the middle the top must
                // stay under floor, and from there out to 12 it may reach 3.
                ASSERT_LE(box.max.y, box.max.x > -4.5f && box.min.x < 4.5f ? floor : 3)
                    << mesh->node().name() << " at x " << box.min.x << ".." << box.max.x << " z "
                    << box.min.z << " after " << frame / 4 << " s";
            }
        }
        for (size_t i = 0; i < ships.size(); ++i) {
            const eng::Vec3 at = ships[i]->node().position();
            // Keeps the greatest distance from the start, not the last one, so a ship that has
            // come back near its start still counts as having sailed.
            sailed[i] = std::max(sailed[i], std::abs(at.z - startZ[i]));
            // A channel lies on each side of the track, so the sign of x is left out.
            ASSERT_GE(std::abs(at.x), 15) << "after " << frame / 4 << " s";
            ASSERT_GE(at.z, -160) << "after " << frame / 4 << " s";
            ASSERT_LE(at.z, 660) << "after " << frame / 4 << " s";
            // Half a unit either way allows for small rises and falls around the water height of
            // -8.
            ASSERT_NEAR(at.y, -8, 0.5f);
        }
    }
    // At a speed of 1, a ship must have been over 300 units from its start, half of what 600 s of
    // steady sailing would cover. This catches ships that only rock in place.
    for (size_t i = 0; i < ships.size(); ++i)
        EXPECT_GT(sailed[i], 0.5f * 600 * ships[i]->movementSpeed) << "ship " << i << " sailed";
}

INSTANTIATE_TEST_SUITE_P(Stock, MovingScenery, ::testing::ValuesIn(kStockNames),
                         [](const auto& test) { return test.param; });

TEST(SceneryTemplates, TheFileSetsHowShipsSailAndHowFastThingsTurn) {
    eng::World world;
    content::Problems problems;
    // Only the listed fields are given; the rest of both looks comes from the builder.
    Templates templates = buildSceneryTemplates(
        world, json::parse(R"({"sceneryOcean": {"ship": {"rockDuration": 3, "rockAngle": 6,
                                                         "movementSpeed": 1.25}},
                               "sceneryCity": {"spinSpeed": -15}})"),
        problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems.texts());
    std::vector<ShipController*> ships;
    templates["sceneryOcean"]->getAllInChildren(ships, true);
    // Without ships the loop below would check nothing and still pass.
    ASSERT_FALSE(ships.empty());
    for (const ShipController* ship : ships) {
        EXPECT_EQ(ship->rockDuration, 3);
        EXPECT_EQ(ship->rockAngle, 6);
        // 1.25 has an exact float value, so a plain comparison works.
        EXPECT_EQ(ship->movementSpeed, 1.25f);
    }
    std::vector<RotationController*> signs;
    templates["sceneryCity"]->getAllInChildren(signs, true);
    ASSERT_FALSE(signs.empty());
    // The file gives -15, but signs may turn either way, so only the size of the speed is
    // compared.
    for (const RotationController* sign : signs)
        EXPECT_EQ(std::abs(sign->rotationSpeed), 15);
}

}  // namespace
