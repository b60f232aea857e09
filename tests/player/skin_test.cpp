// Characters wearing skins: a body skin on every bone segment and as the colours flashes
// fade back to, a head skin as an object on the head, and the looks of team-mates and
// opponents.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/character_fixture.hpp"
#include "player/head_mounted_skin_controller.hpp"
#include "player/skeleton_fixture.hpp"
#include "support/case_names.hpp"

using eng::Color;
using eng::Node;
using Config = ShopSkin::ShaderColorConfig;

namespace {

// The live player's own body colour before any skin. The other three dress characters and differ
// from it, so a skin that failed to apply shows up.
constexpr Color kOrange{1, 0.55f, 0.15f, 1};
constexpr Color kBlue{0.1f, 0.3f, 0.9f, 1};
constexpr Color kNavy{0.05f, 0.1f, 0.4f, 1};
constexpr Color kGold{1, 0.8f, 0.3f, 1};

// Sets both colours of a toon look. The shared pointer lets a test keep hold of the material and
// check later that dressing a character left it unchanged.
std::shared_ptr<eng::Material> toonMaterial(const char* name, Color base, Color shadow) {
    auto m = std::make_shared<eng::Material>(name, eng::ShaderKind::Toon);
    m->setColor(eng::prop::kBaseColor, base);
    m->setColor(eng::prop::kShadowColor, shadow);
    return m;
}

std::shared_ptr<eng::Material> matcapMaterial(const char* name, Color color) {
    auto m = std::make_shared<eng::Material>(name, eng::ShaderKind::Matcap);
    m->setColor(eng::prop::kColor, color);
    return m;
}

// Leaves usesMaterial and the shader config at their defaults. The segments then stay on their
// toon material and only its colours change.
ShopSkin colourSkin(const char* name, Color base, Color shadow) {
    ShopSkin skin;
    skin.name = name;
    skin.usesMaterialColor = true;
    skin.materialColor = base;
    skin.materialShadowColor = shadow;
    return skin;
}

// Sets no skin colours, so the player has to take its resting colours from the material. The
// config passed in has to suit the material's shader: Toony for toon, Matcap for matcap.
ShopSkin materialSkin(const char* name, std::shared_ptr<eng::Material> material, Config config) {
    ShopSkin skin;
    skin.name = name;
    skin.usesMaterial = true;
    skin.material = std::move(material);
    skin.shaderColorConfig = config;
    return skin;
}

// A null hat gives a head skin without a prefab, which bares the head when applied. The Ref turns
// false once its node is destroyed, so the hat template has to exist for as long as the skin is in
// use.
ShopSkin headSkin(const char* name, Node* hat) {
    ShopSkin skin;
    skin.name = name;
    skin.skinType = ShopSkin::SkinType::Head;
    skin.usesHeadMountedPrefab = hat != nullptr;
    if (hat) skin.headPrefab = eng::Ref<Node>(*hat);
    return skin;
}

// Every mesh of every segment of the figure: the chain, the torso, the upper-body root and
// both halves of a broken torso.
std::vector<eng::MeshRenderer*> bodyMeshes(const PlayerController& player) {
    std::vector<eng::MeshRenderer*> meshes;
    for (const auto& segment : player.skeleton->boneSegments)
        for (const auto& mesh : segment->meshes)
            meshes.push_back(mesh.get());
    return meshes;
}

// Faded colours land on their target up to rounding.
void expectColourNear(Color actual, Color expected) {
    // The tolerance covers float error in the blend but not a fade that stopped short of its
    // target.
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Stands for the whole figure where one mesh is enough to watch a flash. It needs at least one
// segment with at least one mesh, since front() on an empty list is undefined.
eng::Material& firstMaterial(const PlayerController& player) {
    return *player.skeleton->boneSegments.front()->meshes.front()->material();
}

// A body skin together with the look it should leave on the meshes and the resting colours it
// should leave on the player. Only one property is compared on the meshes, so the toon material
// case checks the shadow there and the base through `restingBase`.
struct BodySkinCase {
    const char* name;
    // Made inside the test: a material made at registration would outlive the engine.
    ShopSkin (*skin)();
    const char* materialName;  // the mesh's material afterwards
    eng::ShaderKind shader;
    std::string_view colourProperty;
    Color colour;                        // on every mesh, in `colourProperty`
    Color restingBase;                   // what flashes fade back to
    std::optional<Color> restingShadow;  // none: the template's stays
};

// GoogleTest finds this by overload and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const BodySkinCase& c, std::ostream* os) {
    *os << c.name;
}

class BodySkin : public CharacterTest, public ::testing::WithParamInterface<BodySkinCase> {};

TEST_P(BodySkin, DressesEverySegmentAndBecomesTheRestingColours) {
    const BodySkinCase& c = GetParam();
    const ShopSkin skin = c.skin();
    PlayerController& player = create(Mode::LivePlayer);
    // Read before dressing, because a skin that brings no shadow must leave this value in place.
    const Color templateShadow = player.defaultShadowColor;
    const auto& parts = *player.skeleton;

    player.ApplySkin(skin);

    ASSERT_TRUE(player.currentBodySkin);
    EXPECT_EQ(player.currentBodySkin->name, skin.name);
    // These four are also held under their own names. Checking the pointers first makes a lost one
    // fail here, and currentSkin shows that each was dressed itself.
    for (const BoneSegmentController* named :
         {parts.torsoSegment.get(), parts.upperBodyRoot.get(), parts.brokenTorsoTop.get(),
          parts.brokenTorsoBottom.get()}) {
        ASSERT_NE(named, nullptr);
        EXPECT_TRUE(named->currentSkin) << named->node().name();
    }
    for (eng::MeshRenderer* mesh : bodyMeshes(player)) {
        eng::Material* m = mesh->material();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name(), c.materialName);
        EXPECT_EQ(m->shader(), c.shader);
        EXPECT_EQ(m->color(c.colourProperty), c.colour);
        EXPECT_EQ(m->renderQueue(), BoneSegmentController::kRenderQueue);
    }
    // The resting base comes from whichever property the look uses: for the gold matcap it is
    // kColor, so flashes return to kGold.
    EXPECT_EQ(player.defaultBaseColor, c.restingBase);
    // A matcap material has no shadow of its own: the resting shadow stays.
    EXPECT_EQ(player.defaultShadowColor, c.restingShadow.value_or(templateShadow));
    if (skin.material) {
        EXPECT_EQ(skin.material->renderQueue(), eng::queue::kGeometry)
            << "the skin's own material is not changed";
    }
}

// Carries a material and colours that disagree with it. The skin's gold must win over the chrome's
// grey, and its navy must become the resting shadow although the material brings none.
ShopSkin matcapWithColour() {
    ShopSkin skin = materialSkin("chromeTinted", matcapMaterial("chrome", {0.8f, 0.8f, 0.85f, 1}),
                                 Config::Matcap);
    skin.usesMaterialColor = true;
    skin.materialColor = kGold;
    skin.materialShadowColor = kNavy;
    return skin;
}

// Lambdas without captures convert to the plain function pointer in BodySkinCase, so no material
// is made until a test body calls them. The case names contain spaces, which GoogleTest does not
// accept in test names, hence camelName.
INSTANTIATE_TEST_SUITE_P(
    Skins, BodySkin,
    ::testing::Values(
        BodySkinCase{"colours only", [] { return colourSkin("blue", kBlue, kNavy); }, "boneSegment",
                     eng::ShaderKind::Toon, eng::prop::kBaseColor, kBlue, kBlue, kNavy},
        BodySkinCase{
            "toon material",
            [] { return materialSkin("team", toonMaterial("team", kBlue, kNavy), Config::Toony); },
            "team", eng::ShaderKind::Toon, eng::prop::kShadowColor, kNavy, kBlue, kNavy},
        BodySkinCase{
            "matcap material",
            [] { return materialSkin("gold", matcapMaterial("gold", kGold), Config::Matcap); },
            "gold", eng::ShaderKind::Matcap, eng::prop::kColor, kGold, kGold, std::nullopt},
        BodySkinCase{"matcap material with its own colour", matcapWithColour, "chrome",
                     eng::ShaderKind::Matcap, eng::prop::kColor, kGold, kGold, kNavy}),
    [](const auto& param) { return camelName(param.param.name); });

TEST_F(CharacterTest, AColourSkinAfterAMetalOneBringsTheToonLookBack) {
    PlayerController& player = create(Mode::LivePlayer);
    player.ApplySkin(materialSkin("gold", matcapMaterial("gold", kGold), Config::Matcap));
    // This skin brings no material, so the segments have to give up the gold matcap by themselves.
    // Painting blue onto it would leave the shader wrong.
    player.ApplySkin(colourSkin("blue", kBlue, kNavy));
    for (eng::MeshRenderer* mesh : bodyMeshes(player)) {
        eng::Material* m = mesh->material();
        EXPECT_EQ(m->shader(), eng::ShaderKind::Toon);
        EXPECT_EQ(m->color(eng::prop::kBaseColor), kBlue);
        EXPECT_EQ(m->renderQueue(), BoneSegmentController::kRenderQueue);
    }
}

TEST_F(CharacterTest, FlashesFadeBackToTheSkinsColours) {
    PlayerController& player = create(Mode::LivePlayer);
    player.ApplySkin(colourSkin("blue", kBlue, kNavy));
    player.ChangeWidth(0.5f);  // growing flashes the power-up colours
    // After 0.05 seconds the flash is still visible; the further half second is enough for it to
    // fade out.
    seconds(0.05);
    EXPECT_NE(firstMaterial(player).color(eng::prop::kBaseColor), kBlue);
    seconds(0.5);
    expectColourNear(firstMaterial(player).color(eng::prop::kBaseColor), kBlue);
    expectColourNear(firstMaterial(player).color(eng::prop::kShadowColor), kNavy);

    // The shield cycles through its colours and, once off, returns to the skin's.
    player.boosterShieldEnabled = true;
    player.DoShieldBoosterColorCycle();
    seconds(0.5);
    EXPECT_NE(firstMaterial(player).color(eng::prop::kBaseColor), kBlue);
    player.boosterShieldEnabled = false;
    seconds(1);
    expectColourNear(firstMaterial(player).color(eng::prop::kBaseColor), kBlue);
    expectColourNear(firstMaterial(player).color(eng::prop::kShadowColor), kNavy);
}

TEST_F(CharacterTest, AFlashOnOneTeamMateLeavesAnotherWearingTheSameMaterialAlone) {
    // Set before the characters are made, because a collectible is dressed during creation. Both
    // team-mates start from this one material.
    manager->cast.collectibleDefaultMaterial = toonMaterial("teamMateWaiting", kBlue, kNavy);
    PlayerController& flashed = create(Mode::Collectible);
    PlayerController& other = create(Mode::Collectible);
    flashed.ChangeHeight(2);
    seconds(0.1);
    EXPECT_NE(firstMaterial(flashed).color(eng::prop::kBaseColor), kBlue);
    // If the meshes painted the shared material itself, the flash would show here and on the
    // manager's look as well.
    for (eng::MeshRenderer* mesh : bodyMeshes(other))
        EXPECT_EQ(mesh->material()->color(eng::prop::kBaseColor), kBlue);
    EXPECT_EQ(manager->cast.collectibleDefaultMaterial->color(eng::prop::kBaseColor), kBlue);
    seconds(0.5);
    expectColourNear(firstMaterial(flashed).color(eng::prop::kBaseColor), kBlue);
}

// Which of the manager's looks a character wears, by what it is.
struct LookCase {
    const char* name;
    PlayerController::PlayerMode mode;
    // Whether a leader picks the character up before its look is checked.
    bool collected;
    // Expected as the name of both the material on the meshes and the body skin.
    const char* material;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class CollectibleLook : public CharacterTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CollectibleLook, WearsTheMaterialOfItsPlace) {
    const LookCase& c = GetParam();
    // All three looks are set and named differently in every case, so wearing the wrong one fails
    // on the name.
    manager->cast.collectibleDefaultMaterial =
        toonMaterial("waiting", {0.6f, 0.7f, 0.8f, 1}, kNavy);
    manager->cast.collectibleFollowingMaterial = toonMaterial("following", kBlue, kNavy);
    manager->cast.collectibleMatchMaterial = toonMaterial("opponent", {0.9f, 0.1f, 0.1f, 1}, kNavy);
    PlayerController& character = create(c.mode);
    if (c.collected) {
        manager->sounds.enableHaptics = false;  // no outside services in this world
        PlayerController& leader = create(Mode::LivePlayer);
        // Joining is what changes the look: the same kind of character wears "waiting" without
        // this call and "following" after it. The leader must have at least one following position
        // for front() to be valid.
        character.CollectNPC(leader, leader.followingPositions.front().get());
    }
    for (eng::MeshRenderer* mesh : bodyMeshes(character)) {
        EXPECT_EQ(mesh->material()->name(), c.material);
        EXPECT_EQ(mesh->material()->renderQueue(), BoneSegmentController::kRenderQueue);
    }
    ASSERT_TRUE(character.currentBodySkin);
    // The manager's material is worn as a skin that takes the material's name, so currentBodySkin
    // is set although the test applied no skin.
    EXPECT_EQ(character.currentBodySkin->name, c.material);
    // The resting base has to change along with the look, or the next flash would fade back to the
    // colour of the previous one.
    EXPECT_EQ(character.defaultBaseColor, firstMaterial(character).color(eng::prop::kBaseColor));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, CollectibleLook,
    ::testing::Values(LookCase{"team mate waiting", PlayerController::PlayerMode::Collectible,
                               false, "waiting"},
                      LookCase{"team mate collected", PlayerController::PlayerMode::Collectible,
                               true, "following"},
                      LookCase{"arena opponent", PlayerController::PlayerMode::CollectibleMatch,
                               false, "opponent"}),
    [](const auto& param) { return camelName(param.param.name); });

// Joining re-dresses the team-mate in the copies its meshes already wear, so nothing is
// made mid-run: the same copies, now with the following look, and neither of the
// manager's looks changed by it or by a flash afterwards.
TEST_F(CharacterTest, ATeamMateJoiningTakesTheFollowingLookIntoItsOwnCopies) {
    const Color grey{0.6f, 0.7f, 0.8f, 1};
    manager->cast.collectibleDefaultMaterial = toonMaterial("waiting", grey, kNavy);
    manager->cast.collectibleFollowingMaterial =
        toonMaterial("teamMateFollowingWithALongName", kBlue, kNavy);
    manager->sounds.enableHaptics = false;  // no outside services in this world
    PlayerController& mate = create(Mode::Collectible);
    PlayerController& leader = create(Mode::LivePlayer);
    // Kept only to compare addresses after joining; nothing is read through these pointers.
    std::vector<const eng::Material*> copies;
    for (eng::MeshRenderer* mesh : bodyMeshes(mate))
        copies.push_back(mesh->sharedMaterial().get());

    mate.CollectNPC(leader, leader.followingPositions.front().get());
    const std::vector<eng::MeshRenderer*> meshes = bodyMeshes(mate);
    // The two lists are matched by index, so joining must keep both the number and the order of
    // the meshes.
    ASSERT_EQ(meshes.size(), copies.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        EXPECT_EQ(meshes[i]->sharedMaterial().get(), copies[i]);
        EXPECT_EQ(meshes[i]->sharedMaterial()->name(), "teamMateFollowingWithALongName");
        EXPECT_EQ(meshes[i]->sharedMaterial()->color(eng::prop::kBaseColor), kBlue);
        EXPECT_EQ(meshes[i]->sharedMaterial()->renderQueue(), BoneSegmentController::kRenderQueue);
    }
    // A flash after joining has to fade back to the following blue and not to the waiting grey,
    // which shows that the resting colours moved with the look.
    mate.ChangeHeight(2);
    seconds(0.1);
    EXPECT_NE(firstMaterial(mate).color(eng::prop::kBaseColor), kBlue);
    seconds(0.5);
    expectColourNear(firstMaterial(mate).color(eng::prop::kBaseColor), kBlue);
    EXPECT_EQ(manager->cast.collectibleDefaultMaterial->color(eng::prop::kBaseColor), grey);
    EXPECT_EQ(manager->cast.collectibleDefaultMaterial->name(), "waiting");
    EXPECT_EQ(manager->cast.collectibleFollowingMaterial->color(eng::prop::kBaseColor), kBlue);
}

TEST_F(CharacterTest, TheLivePlayerKeepsItsOwnLook) {
    // A collectible look is on offer, so the test would notice if the live player were dressed in
    // it too.
    manager->cast.collectibleDefaultMaterial = toonMaterial("waiting", kBlue, kNavy);
    PlayerController& player = create(Mode::LivePlayer);
    EXPECT_FALSE(player.currentBodySkin);
    EXPECT_EQ(firstMaterial(player).name(), "boneSegment");
    EXPECT_EQ(firstMaterial(player).color(eng::prop::kBaseColor), kOrange);
}

class HeadSkin : public CharacterTest {
  protected:
    // A hat template: a node with the marker component and a visible part.
    Node& hat(const char* name) {
        Node& tpl = world.createTemplateNode(name);
        Node& brim = world.createTemplateNode("brim", &tpl);
        auto& marker = tpl.add<HeadMountedSkinController>();
        // The marker points at the template's own brim. When the hat is instantiated, this
        // reference has to be carried over to the copy's brim, otherwise the worn hat would refer
        // to a part that is not on the head.
        marker.skinObject = eng::Ref<Node>(brim);
        return tpl;
    }
};

TEST_F(HeadSkin, IsWornOnTheHeadAndReplacedByTheNext) {
    PlayerController& player = create(Mode::LivePlayer);
    ASSERT_TRUE(player.headTransform);
    player.ApplySkin(headSkin("crown", &hat("Crown")));

    HeadMountedSkinController* worn = player.currentHeadMountedSkin.get();
    ASSERT_NE(worn, nullptr);
    Node& crown = worn->node();
    EXPECT_EQ(crown.parent(), player.headTransform.get());
    ASSERT_TRUE(worn->skinObject);
    EXPECT_EQ(worn->skinObject->parent(), &crown) << "its own part, not the template's";
    expectNear(crown.localPosition(), eng::Vec3(0));
    // The dot product of two equal unit quaternions is 1, so this compares the whole rotation in
    // one number.
    EXPECT_NEAR(glm::dot(crown.localRotation(), eng::math::identity()), 1, 1e-6f);
    expectNear(crown.localScale(), eng::Vec3(player.headSkinScale));
    EXPECT_EQ(player.headSkinScale, 1.5f);
    ASSERT_TRUE(player.currentWearableSkin);
    EXPECT_EQ(player.currentWearableSkin->name, "crown");

    // A Ref can still be asked about the crown once it is destroyed; `worn` and `crown` must not
    // be used after the next ApplySkin.
    eng::Ref<Node> oldCrown(crown);
    player.ApplySkin(headSkin("cap", &hat("Cap")));
    // One frame passes before the check, so the test also holds if the old hat is only destroyed
    // at the end of a frame.
    seconds(1.0 / 60);
    EXPECT_FALSE(oldCrown) << "the crown is gone";
    ASSERT_TRUE(player.currentHeadMountedSkin);
    EXPECT_EQ(player.currentHeadMountedSkin->node().parent(), player.headTransform.get());
    // Exactly one child: a crown dropped from currentHeadMountedSkin but left on the head would
    // make two.
    EXPECT_EQ(player.headTransform->childCount(), 1u);
}

TEST_F(HeadSkin, ASkinWithoutAHatLeavesTheHeadBare) {
    PlayerController& player = create(Mode::LivePlayer);
    player.ApplySkin(headSkin("crown", &hat("Crown")));
    eng::Ref<Node> crown(player.currentHeadMountedSkin->node());
    const Color before = firstMaterial(player).color(eng::prop::kBaseColor);

    player.ApplySkin(headSkin("none", nullptr));
    seconds(1.0 / 60);
    EXPECT_FALSE(crown);
    EXPECT_FALSE(player.currentHeadMountedSkin);
    EXPECT_EQ(player.headTransform->childCount(), 0u);
    // The hatless skin is still recorded as the one worn, even though no object goes with it.
    ASSERT_TRUE(player.currentWearableSkin);
    EXPECT_EQ(player.currentWearableSkin->name, "none");
    EXPECT_EQ(firstMaterial(player).color(eng::prop::kBaseColor), before)
        << "a head skin leaves the body alone";
    // Head and body skins are kept in separate fields, so wearing one must not fill the other.
    EXPECT_FALSE(player.currentBodySkin);
}

TEST_F(HeadSkin, ATemplateWithoutItsMarkerIsRefusedAndNothingIsWorn) {
    PlayerController& player = create(Mode::LivePlayer);
    // Unlike the nodes made by hat(), this one has no HeadMountedSkinController.
    Node& bare = world.createTemplateNode("NotAHat");
    player.ApplySkin(headSkin("odd", &bare));
    EXPECT_FALSE(player.currentHeadMountedSkin);
    // An empty reference alone would not be enough: the refused copy must not stay behind as a
    // child of the head.
    EXPECT_EQ(player.headTransform->childCount(), 0u);
}

}  // namespace
