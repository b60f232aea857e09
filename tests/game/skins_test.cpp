// Skins in the running game: a new skin reaches the runner, the pooled torso pieces and the
// dropped head, and the shop's display figure waits hidden on its stand until the shop
// shows it, turning in front of a camera of its own.
#include <algorithm>
#include <memory>

#include "engine/gfx/camera.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/rendering.hpp"
#include "game/game_fixture.hpp"
#include "player/bone_segment_controller.hpp"
#include "player/camera_rig_controller.hpp"
#include "player/dropped_head_controller.hpp"
#include "player/head_mounted_skin_controller.hpp"

using eng::Color;

namespace {

constexpr Color kMint{0.4f, 1, 0.8f, 1};
constexpr Color kDeepMint{0.1f, 0.5f, 0.4f, 1};

// Sets colours only and leaves skinType at its default. The tests below rely on that default being
// taken as a body skin, since they look for this one in currentBodySkin.
ShopSkin mintSkin() {
    ShopSkin skin;
    skin.name = "skinBody-mint";
    skin.usesMaterialColor = true;
    skin.materialColor = kMint;
    skin.materialShadowColor = kDeepMint;
    return skin;
}

// A body skin that brings a whole material instead of two colours. The material's name and its
// Matcap shader are what the tests use to tell it from the toon look.
ShopSkin goldSkin() {
    ShopSkin skin;
    skin.name = "skinBody-gold";
    skin.usesMaterial = true;
    skin.shaderColorConfig = ShopSkin::ShaderColorConfig::Matcap;
    skin.material = std::make_shared<eng::Material>("gold", eng::ShaderKind::Matcap);
    skin.material->setColor(eng::prop::kColor, {1, 0.8f, 0.3f, 1});
    return skin;
}

// The hat must not be null, because it is dereferenced here. The skin refers to the template node
// itself, so what the runner wears has to be checked through currentHeadMountedSkin.
ShopSkin hatSkin(eng::Node* hat) {
    ShopSkin skin;
    skin.name = "skinHead-TopHat";
    skin.skinType = ShopSkin::SkinType::Head;
    skin.usesHeadMountedPrefab = true;
    skin.headPrefab = eng::Ref<eng::Node>(*hat);
    return skin;
}

class Skins : public GameTest {
  protected:
    // Flattens the pool into one list of every mesh of every segment, whether or not the piece is
    // in use. The pointers are borrowed from the segments, and the tests gather them again after a
    // change of skin.
    std::vector<eng::MeshRenderer*> pooledMeshes() {
        std::vector<eng::MeshRenderer*> meshes;
        for (const auto& segment : gm().pools.boneSegmentPool().entries)
            for (const auto& mesh : segment->meshes)
                meshes.push_back(mesh.get());
        return meshes;
    }
    // Dereferences the pool's head, so the game must have been booted first, as with the other
    // helpers here.
    eng::MeshRenderer& droppedHeadMesh() { return *gm().pools.droppedHead->headMesh; }
    eng::Node& rigCamera() { return *gm().cast.camRig->camera; }
    eng::Node& stand() { return *gm().cast.playerParentTransform; }
    // Looked up on each call, because the answer changes when the shop swaps the rig's camera for
    // its own.
    eng::Camera* mainCamera() { return engine->rendering().mainCamera(); }
};

TEST_F(Skins, ABodySkinReachesTheRunnerEveryPooledPieceAndTheDroppedHead) {
    bootToStart();
    // Without this check an empty pool would let the loops below pass having compared nothing.
    ASSERT_FALSE(pooledMeshes().empty());
    gm().OnSkinChanged(mintSkin());

    PlayerController& runner = *gm().cast.player;
    ASSERT_TRUE(runner.currentBodySkin);
    EXPECT_EQ(runner.currentBodySkin->name, "skinBody-mint");
    EXPECT_EQ(runner.defaultBaseColor, kMint);
    std::vector<eng::MeshRenderer*> meshes = pooledMeshes();
    meshes.push_back(&droppedHeadMesh());
    for (eng::MeshRenderer* mesh : meshes) {
        const eng::Material& m = *mesh->sharedMaterial();
        EXPECT_EQ(m.color(eng::prop::kBaseColor), kMint) << mesh->node().name();
        EXPECT_EQ(m.color(eng::prop::kShadowColor), kDeepMint) << mesh->node().name();
        // The pieces' own render queue has to survive the change of skin. A new material that
        // brought its own queue along would fail here.
        EXPECT_EQ(m.renderQueue(), BoneSegmentController::kRenderQueue);
    }

    gm().OnSkinChanged(goldSkin());
    meshes = pooledMeshes();
    meshes.push_back(&droppedHeadMesh());
    // The same meshes that were just mint must now show the gold material, so a skin replaces the
    // previous one's look completely. The queue is checked again because this time the material
    // comes from the skin.
    for (eng::MeshRenderer* mesh : meshes) {
        const eng::Material& m = *mesh->sharedMaterial();
        EXPECT_EQ(m.name(), "gold");
        EXPECT_EQ(m.shader(), eng::ShaderKind::Matcap);
        EXPECT_EQ(m.renderQueue(), BoneSegmentController::kRenderQueue);
    }

    // Back to a colour skin: the metal gives way to the toon look again.
    gm().OnSkinChanged(mintSkin());
    EXPECT_EQ(droppedHeadMesh().sharedMaterial()->shader(), eng::ShaderKind::Toon);
    EXPECT_EQ(droppedHeadMesh().sharedMaterial()->color(eng::prop::kBaseColor), kMint);
}

// Body and head skins are kept side by side. The hat goes on after the mint skin, and the test
// then looks for any trace of it on the body, the pool or the dropped head.
TEST_F(Skins, AHeadSkinChangesOnlyWhatTheRunnerWearsOnItsHead) {
    bootToStart();
    gm().OnSkinChanged(mintSkin());
    eng::Node* topHat = app->headSkinTemplates().find("TopHat");
    // hatSkin dereferences the template, so a missing one has to stop the test here.
    ASSERT_NE(topHat, nullptr);
    gm().OnSkinChanged(hatSkin(topHat));

    PlayerController& runner = *gm().cast.player;
    ASSERT_TRUE(runner.currentHeadMountedSkin);
    EXPECT_EQ(runner.currentHeadMountedSkin->node().name(), "TopHat");
    // The hat hangs from the head's transform, which is how it follows the head as the runner
    // moves.
    EXPECT_EQ(runner.currentHeadMountedSkin->node().parent(), runner.headTransform.get());
    ASSERT_TRUE(runner.currentBodySkin);
    EXPECT_EQ(runner.currentBodySkin->name, "skinBody-mint");
    for (eng::MeshRenderer* mesh : pooledMeshes())
        EXPECT_EQ(mesh->sharedMaterial()->color(eng::prop::kBaseColor), kMint);
    EXPECT_EQ(droppedHeadMesh().sharedMaterial()->color(eng::prop::kBaseColor), kMint);
}

// Follows one hat through two deaths. The first must leave the runner's own hat alone and put a
// copy on the dropped head, and the second must replace that copy.
TEST_F(Skins, TheDroppedHeadWearsTheBodySkinAndACopyOfTheHat) {
    bootToStart();
    gm().OnSkinChanged(mintSkin());
    gm().OnSkinChanged(hatSkin(app->headSkinTemplates().find("TopHat")));
    gm().OnPlayerTappedStart();
    frames(30);
    PlayerController& runner = *gm().cast.player;
    // Held as a Ref rather than a pointer so the test can ask after the death whether the node
    // still exists.
    eng::Ref<eng::Node> worn(runner.currentHeadMountedSkin->node());
    // Taken while the runner is alive and at its starting size, since the copy is compared with it
    // after the width has gone to zero.
    const eng::Vec3 wornScale = worn->lossyScale();

    // A width of zero kills the runner, and that death is what drops the head.
    runner.ChangeWidth(0);
    seconds(0.4);
    DroppedHeadController& head = *gm().pools.droppedHead;
    ASSERT_TRUE(head.node().activeSelf());
    EXPECT_EQ(head.headMesh->sharedMaterial()->color(eng::prop::kBaseColor), kMint);
    ASSERT_TRUE(head.headSkin);
    eng::Ref<eng::Node> copy(*head.headSkin);
    EXPECT_NE(copy.get(), worn.get()) << "the runner keeps its own hat";
    EXPECT_TRUE(worn);
    EXPECT_EQ(copy->name(), "TopHat");
    EXPECT_EQ(copy->parent(), &head.node());
    // World scales are compared because the copy hangs from a different parent. An equal local
    // scale could still show a hat of the wrong size.
    EXPECT_NEAR(copy->lossyScale().x, wornScale.x, 1e-4f);

    // The next death's head drops the last one's hat.
    runner.Revive();
    frames(30);
    runner.ChangeWidth(0);
    seconds(0.4);
    // The Ref turns false once its node is destroyed, so this shows that the first copy was
    // removed and not merely hidden or detached.
    EXPECT_FALSE(copy);
    ASSERT_TRUE(head.headSkin);
    EXPECT_EQ(head.headSkin->parent(), &head.node());
}

TEST_F(Skins, TheShopFigureWaitsHiddenAndTurnsOnlyWhileTheShopShowsIt) {
    bootToStart();
    PlayerController* demo = gm().cast.shopDemoPlayer.get();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->playerMode, PlayerController::PlayerMode::shopDemo);
    EXPECT_NE(demo, gm().cast.player.get());
    EXPECT_EQ(demo->node().parent(), &stand());
    EXPECT_EQ(demo->node().localPosition(), eng::Vec3(0));
    EXPECT_FALSE(gm().cast.shopDemoContainer->activeSelf());
    EXPECT_FALSE(demo->skeleton->anim->node().activeInHierarchy()) << "its rig rests too";
    // The figure's container holds a camera too, so the rig's must still be the main one while the
    // shop is closed.
    EXPECT_EQ(mainCamera(), rigCamera().get<eng::Camera>());

    // Compared exactly, without a tolerance: a closed shop must not turn the stand even slightly.
    const eng::Vec3 resting = stand().forward();
    seconds(1);
    EXPECT_EQ(stand().forward(), resting) << "no turning while the shop is closed";

    gm().EnableShopDemo();
    EXPECT_TRUE(gm().cast.shopDemoContainer->activeInHierarchy());
    // The rig's camera is switched off while the shop is open, which leaves the shop's own to be
    // found as the main camera.
    EXPECT_FALSE(rigCamera().activeSelf());
    EXPECT_EQ(demo->skeleton->anim->integer("mode"), 2);
    EXPECT_NEAR(stand().forward().z, -1, 1e-5f) << "it starts facing its camera";
    eng::Camera* shopCamera = mainCamera();
    ASSERT_NE(shopCamera, nullptr);
    EXPECT_EQ(shopCamera->node().name(), "ShopDemoCamera");

    // It runs on the spot: its limbs move within the figure.
    const BoneSegmentController& limb = *demo->skeleton->boneSegments.back();
    // A local position leaves out the turning of the stand, so any change measured here comes from
    // the run animation.
    const eng::Vec3 stride = limb.node().localPosition();
    seconds(1);
    EXPECT_GT(glm::distance(limb.node().localPosition(), stride), 0.01f);
    // 50 degrees a second about the stand's own up axis.
    const float turned = glm::degrees(std::acos(std::clamp(stand().forward().z * -1, -1.0f, 1.0f)));
    // The stand starts facing -z, so minus forward.z is the cosine of the angle turned: after 50
    // degrees it is about 0.643, and acos gives 50 back. The clamp keeps a rounding error just
    // past 1 from making acos return NaN.
    EXPECT_NEAR(turned, 50, 2);
    // A forward vector that stays level shows that the turn has no tilt in it.
    EXPECT_NEAR(stand().forward().y, 0, 1e-5f);

    gm().DisableShopDemo();
    EXPECT_FALSE(gm().cast.shopDemoContainer->activeSelf());
    EXPECT_TRUE(rigCamera().activeSelf());
    EXPECT_EQ(mainCamera(), rigCamera().get<eng::Camera>());
    const eng::Vec3 stopped = stand().forward();
    seconds(0.5);
    EXPECT_EQ(stand().forward(), stopped);
}

TEST_F(Skins, TheShopCameraShowsTheWholeFigureAndItsHatInTheUpperThird) {
    bootToStart();
    PlayerController& demo = *gm().cast.shopDemoPlayer;
    demo.ApplySkin(hatSkin(app->headSkinTemplates().find("TopHat")));
    gm().EnableShopDemo();
    const eng::Vec2 screen = engine->world().screenSize();
    // At 50 degrees a second, 0.9 s turns the figure by about 45 degrees, so eight looks go once
    // round and catch the limbs and the hat from all sides.
    for (int step = 0; step < 8; ++step) {
        seconds(0.9);  // a quarter turn and more between looks, through the run cycle
        std::vector<eng::MeshRenderer*> parts;
        demo.node().getAllInChildren(parts);
        // Guards against a nearly empty figure, for which the loop below would prove little.
        ASSERT_GT(parts.size(), 40u);
        for (eng::MeshRenderer* part : parts) {
            // Projects each part's node position, not the edges of its mesh. The limits therefore
            // leave a margin at the top and at both sides.
            const eng::Vec3 p = mainCamera()->worldToScreenPoint(part->node().position());
            EXPECT_GT(p.y, screen.y * 0.67f) << part->node().name();
            EXPECT_LT(p.y, screen.y * 0.96f) << part->node().name();
            EXPECT_GT(p.x, screen.x * 0.1f) << part->node().name();
            EXPECT_LT(p.x, screen.x * 0.9f) << part->node().name();
        }
    }
}

}  // namespace
