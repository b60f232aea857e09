// Town building looks: every shipped building goes up from its own parts, lands in its
// built pose inside its plot, and a bad look record is reported where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "bad_template_case.hpp"
#include "engine/engine.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "game/game_manager.hpp"
#include "meta/building_looks.hpp"
#include "meta/building_templates.hpp"
#include "meta/meta_buildable_item_controller.hpp"
#include "platform/local_services.hpp"
#include "services/ads_controller.hpp"
#include "support/shipped_content.hpp"

namespace {

using Building = MetaBuildableItemController;

// Each building a shipped block names, by its template.
const char* const kShippedLooks[] = {
    "Fountain", "Newsstand", "Bench",      "House",  "Shop",  "Garage", "Office", "Statue",
    "Cafe",     "Warehouse", "Lighthouse", "Market", "Tower", "Bank",   "Hotel",  "Billboard"};

// Each building name runs as a test case of its own, with a fresh engine, services and templates,
// so nothing one building leaves in the world can reach the next.
class BuildingLooks : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        engine = std::make_unique<eng::Engine>(store, eng::EngineOptions{});
        services = std::make_unique<platform::LocalServices>(*engine);
        templates = buildBuildingTemplates(engine->world(), loadContent("templates/buildings.json"),
                                           problems);
        // A failed ASSERT in SetUp also skips the test body. The message indexes the first
        // problem, which works because the streamed part is evaluated only when the list is not
        // empty.
        ASSERT_TRUE(problems.empty()) << problems.texts()[0];
        manager = &engine->world().createTemplateNode("GameManager").add<GameManager>();
        manager->ads.controller = engine->world().createNode("Ads").add<AdsController>();
    }
    void TearDown() override {
        // The services were built over the engine by reference, so they go first.
        services.reset();
        engine.reset();
    }
    // Sets the price and the manager before InitBuildableItem runs. The cost of 2 is what the test
    // later pays in full with a single AddResources(2).
    Building& spawn(const std::string& name) {
        const eng::Node* prefab = templates.find(name);
        EXPECT_NE(prefab, nullptr) << name;
        Building* b = engine->world().instantiate(*prefab).get<Building>();
        b->cost = 2;
        b->gameManager = *manager;
        b->InitBuildableItem(nullptr, 0);
        return *b;
    }
    // Runs whole frames of 1/60 second. Adding 0.5 before the cast rounds to the nearest frame, so
    // a product that lands a hair under a whole number does not lose a frame: 0.5 s gives 30.5,
    // cut to 30 frames.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i)
            engine->frame(1.0 / 60);
    }

    eng::KeyValueStore store;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<platform::LocalServices> services;
    content::Problems problems;
    BuildingTemplates templates;
    GameManager* manager = nullptr;
};

// The corners of a renderer's mesh bounds, in the building's own space.
std::vector<eng::Vec3> cornersIn(const eng::Node& building, const eng::MeshRenderer& r) {
    const eng::Bounds& b = r.mesh()->bounds();
    // Goes from the part's mesh space to the world and then back into the building's space, so the
    // result does not depend on where the building stands or how it is turned.
    const eng::Mat4 m = glm::inverse(building.localToWorld()) * r.node().localToWorld();
    std::vector<eng::Vec3> out;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on x, y and z, so 0 to 7 covers the eight corners.
        // For i = 5 (binary 101) x and z take the plus side and y the minus side.
        const eng::Vec3 local =
            b.center + b.extents * eng::Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        out.push_back(eng::Vec3(m * eng::Vec4(local, 1)));
    }
    return out;
}

TEST_P(BuildingLooks, GoesUpFromItsPartsIntoItsBuiltPoseInsideItsPlot) {
    Building& b = spawn(GetParam());
    size_t scaffolding = 0;
    // The flag adds as 0 or 1, which leaves the lasting parts as the total less the scaffolding.
    for (const auto& p : b.parts)
        scaffolding += p->onlyVisibleDuringAnimation;
    EXPECT_GE(b.parts.size() - scaffolding, 6u);
    EXPECT_LE(b.parts.size() - scaffolding, 15u);
    EXPECT_GE(scaffolding, 1u);
    EXPECT_LE(scaffolding, 2u);
    EXPECT_FALSE(b.targetPoints.empty());
    // Before anything is paid, the parts must all be hidden.
    for (const auto& p : b.parts)
        EXPECT_FALSE(p->node().activeSelf()) << p->node().name();

    b.AddResources(2);
    // Waits for the whole build, then one more part's animation and half a second to spare, so the
    // last part has settled before its pose is compared.
    seconds(b.fullAnimationDuration + b.buildingPartAnimationDuration + 0.5);
    ASSERT_TRUE(b.complete);
    // The plot's x scale serves as its full width, and the same half is used for x and z, so the
    // plot is taken to be square and centred on the building.
    const float half = b.footprintContainer->find("Plot")->localScale().x / 2;
    for (const auto& p : b.parts) {
        const eng::Node& n = p->node();
        // Scaffolding must be gone again at the end, while the other parts stay shown.
        EXPECT_EQ(n.activeSelf(), !p->onlyVisibleDuringAnimation) << n.name();
        EXPECT_NEAR(glm::length(n.localPosition() - p->builtLocalPosition), 0, 1e-3f) << n.name();
        EXPECT_NEAR(glm::length(n.localScale() - p->builtScale), 0, 1e-3f) << n.name();
        const eng::Quat built = eng::math::euler(p->builtLocalRotation);
        // A quaternion and its negative are the same rotation, so a dot product of -1 is as good a
        // match as 1.
        EXPECT_NEAR(std::abs(glm::dot(n.localRotation(), built)), 1, 1e-3f) << n.name();
        // Nothing reaches past the plot onto the paths and props beside it, nor above the
        // town camera's view.
        for (const eng::Vec3& c : cornersIn(b.node(), *n.get<eng::MeshRenderer>())) {
            EXPECT_LE(std::abs(c.x), half + 1e-3f) << n.name();
            EXPECT_LE(std::abs(c.z), half + 1e-3f) << n.name();
            EXPECT_GE(c.y, -1e-3f) << n.name();
            EXPECT_LE(c.y, kTallestBuilding + 1e-3f) << n.name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, BuildingLooks, ::testing::ValuesIn(kShippedLooks),
                         [](const auto& c) { return std::string(c.param); });

// The parts' names, in order: two looks alike would build the same list.
std::vector<std::string> partNames(const eng::Node& prefab) {
    std::vector<std::string> names;
    // Children without a part controller are left out, so an extra helper node cannot make two
    // equal looks seem different.
    for (const eng::Node* child : prefab.get<Building>()->buildingContainer->children())
        if (child->get<MetaBuildingPartController>()) names.push_back(child->name());
    return names;
}

TEST(BuildingLookFile, EveryBuildingABlockNamesHasALookOfItsOwn) {
    eng::World world;
    content::Problems problems;
    BuildingTemplates t =
        buildBuildingTemplates(world, loadContent("templates/buildings.json"), problems);
    ASSERT_TRUE(problems.empty()) << problems.texts()[0];
    std::set<std::string> used;
    const nlohmann::json blocks = loadContent("templates/blocks.json");
    for (const auto& block : blocks["blocks"])
        for (const auto& building : block["buildings"])
            used.insert(building["template"].get<std::string>());
    // Comparing whole sets fails both ways: for a building the blocks use but the list lacks, and
    // for a listed one that no block uses.
    EXPECT_EQ(used, std::set<std::string>(std::begin(kShippedLooks), std::end(kShippedLooks)));
    std::set<std::vector<std::string>> looks;
    for (const std::string& name : used) {
        ASSERT_NE(t.find(name), nullptr) << name;
        // The insert reports false when an equal list of names is already in the set. Order
        // counts, as the lists are vectors.
        EXPECT_TRUE(looks.insert(partNames(*t.find(name))).second) << name << " looks like another";
    }
}

class BadBuildingLook : public ::testing::TestWithParam<BadTemplateCase> {};

TEST_P(BadBuildingLook, IsReportedAndTheBuildingStillStands) {
    eng::World world;
    content::Problems problems;
    BuildingTemplates t =
        buildBuildingTemplates(world, nlohmann::json::parse(GetParam().text), problems);
    expectOneProblemAt(problems, "templates/buildings.json", GetParam());
    // The record keeps its default look and is still built.
    ASSERT_EQ(t.buildings.size(), 1u);
    // Seven is also the least a shipped look may have in parts, six lasting ones and one scaffold,
    // so a bare or half-built fallback fails here.
    EXPECT_GE(t.buildings[0]->get<Building>()->buildingContainer->children().size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadBuildingLook,
    ::testing::Values(BadTemplateCase{"UnknownLook", R"({"buildings": [{"look": "Castle"}]})",
                                      "buildings[0]", "look"},
                      BadTemplateCase{"LookNumberOutOfRange", R"({"buildings": [{"look": 99}]})",
                                      "buildings[0]", "look"},
                      BadTemplateCase{"TrimColourTooShort",
                                      R"({"buildings": [{"trimColor": [1, 0.5]}]})", "buildings[0]",
                                      "trimColor"},
                      BadTemplateCase{"GlassColourInWords",
                                      R"({"buildings": [{"glassColor": "blue"}]})", "buildings[0]",
                                      "glassColor"},
                      BadTemplateCase{"ScaffoldColourTooBright",
                                      R"({"buildings": [{"scaffoldColor": [2, 0.8, 0.2, 1]}]})",
                                      "buildings[0]", "scaffoldColor[0]"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
