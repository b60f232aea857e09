#include "player/character_template.hpp"

#include <string>

#include "engine/gfx/material.hpp"
#include "engine/gfx/mesh.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/gfx/particle_effect.hpp"
#include "engine/gfx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "player/health_bar_controller.hpp"
#include "player/player_controller.hpp"

using eng::Node;
using eng::Vec3;

namespace {

Node& child(eng::World& world, Node& parent, std::string name) {
    return world.createTemplateNode(std::move(name), &parent);
}

// Effects start hidden; showing one plays it from the start.
Node& effect(eng::World& world, Node& parent, std::string name, bool looping) {
    Node& node = child(world, parent, std::move(name));
    auto& particles = node.add<eng::ParticleEffect>();
    particles.looping = looping;
    node.setActive(false);
    return node;
}

// A flat, unshaded box: the health bar reads the same from any side and in any light.
Node& flatBox(eng::World& world, Node& parent, std::string name, const Vec3& at, const Vec3& size,
              eng::Color color) {
    Node& node = child(world, parent, name);
    node.setLocalPosition(at);
    node.setLocalScale(size);
    auto material = std::make_shared<eng::Material>(std::move(name), eng::ShaderKind::Unlit);
    material->setColor(eng::prop::kColor, color);
    node.add<eng::MeshRenderer>(eng::Mesh::primitive(eng::MeshKind::Box), std::move(material));
    return node;
}

// Hidden until its character fights; the fill sits a little in front of the frame.
void healthBar(eng::World& world, Node& root, PlayerController& player,
               const HealthBarTuning& look) {
    auto& controller = root.add<HealthBarController>();
    Node& bar = child(world, root, "healthBar");
    constexpr float kThin = 0.02f;
    flatBox(world, bar, "healthBarFrame", Vec3(0), Vec3(look.width, look.height, kThin),
            look.frameColor);
    Node& fill = child(world, bar, "healthBarFill");
    fill.setLocalPosition(Vec3(-look.width / 2, 0, -kThin));
    const Vec3 inner(look.width, look.height * 0.7f, kThin);
    Node& member =
        flatBox(world, fill, "memberFill", Vec3(look.width / 2, 0, 0), inner, look.memberColor);
    Node& opponent =
        flatBox(world, fill, "opponentFill", Vec3(look.width / 2, 0, 0), inner, look.opponentColor);
    bar.setActive(false);
    controller.character = player;
    controller.bar = bar;
    controller.fill = fill;
    controller.memberFill = member;
    controller.opponentFill = opponent;
    controller.aboveHead = look.aboveHead;
}

}  // namespace

Node& buildCharacterTemplate(eng::World& world, const RigContent& rig,
                             content::Problems& problems) {
    Node& root = world.createTemplateNode("Player");
    Node& yRotation = child(world, root, "yRotation");
    Node& zRotation = child(world, yRotation, "zRotation");
    Node& yAdjustment = child(world, zRotation, "yAdjustment");

    RigTemplates parts = buildRigTemplates(world, rig.tuning.segment);
    buildSkeleton(world, root, yAdjustment, parts, rig, problems);

    // The body collider hangs two levels below the character, so whatever it touches
    // finds the character as the collider's grandparent. The container is aimed at the
    // head each frame; the collider is turned so that its own y (the axis stretched by
    // the head distance) runs along the container's forward axis.
    Node& colliderContainer = child(world, root, "mainColliderContainer");
    Node& collider = child(world, colliderContainer, "mainCollider");
    collider.setLocalEulerAngles(Vec3(90, 0, 0));
    auto& capsule = collider.add<eng::CapsuleCollider>(0.25f, 2.0f, eng::Axis::Y, Vec3(0, 1, 0));
    capsule.setTrigger(true);
    // A kinematic body on the character itself: it is moved by code, and its triggers
    // report to the character's components.
    auto& body = root.add<eng::RigidBody>();
    body.setKinematic(true);
    body.setUseGravity(false);

    Node& util = child(world, root, "utilTransform");

    Node& slots = child(world, yRotation, "followingPositions");
    std::vector<eng::Ref<Node>> followingPositions;
    for (int i = 0; i < kFollowerSlotCount; ++i) {
        Node& slot = child(world, slots, "followingPosition" + std::to_string(i));
        int row = i / kFollowerSlotsPerRow;
        int column = i % kFollowerSlotsPerRow - kFollowerSlotsPerRow / 2;
        slot.setLocalPosition(Vec3(static_cast<float>(column) * kFollowerSlotSpacing, 0,
                                   -static_cast<float>(row + 1) * kFollowerSlotSpacing));
        followingPositions.emplace_back(slot);
    }

    Node& slideParticles = effect(world, yRotation, "slideParticles", true);
    Node& speedFx = effect(world, root, "upgradeFxSpeed", false);
    Node& tallerFx = effect(world, root, "upgradeFxTaller", false);
    Node& widerFx = effect(world, root, "upgradeFxWider", false);

    Node& counter = child(world, root, "metaCounterContainer");
    counter.setLocalPosition(Vec3(0, 2.5f, 0));
    Node& counterText = child(world, counter, "metaCounterText");
    auto& label = counterText.add<eng::TextLabel>("0");
    counter.setActive(false);

    auto& player = root.add<PlayerController>();
    player.skeleton = root.get<SkeletonController>();
    player.yRotation = yRotation;
    player.zRotation = zRotation;
    player.mainColliderContainer = colliderContainer;
    player.mainCollider = collider;
    player.utilTransform = util;
    player.slideParticles = slideParticles;
    player.followingPositions = std::move(followingPositions);
    player.upgradeFx = {eng::Ref<Node>(speedFx), eng::Ref<Node>(tallerFx), eng::Ref<Node>(widerFx)};
    player.metaCounterContainer = counter;
    player.metaCounterText = label;
    const CharacterTuning& look = rig.character;
    player.defaultBaseColor = look.defaultBaseColor;
    player.defaultShadowColor = look.defaultShadowColor;
    player.damageBaseColor = look.damageBaseColor;
    player.damageShadowColor = look.damageShadowColor;
    player.powerupBaseColor = look.powerupBaseColor;
    player.powerupShadowColor = look.powerupShadowColor;
    player.shieldBoosterColors = look.shieldBoosterColors;
    player.shieldBoosterShadowColors = look.shieldBoosterShadowColors;
    player.metaWaitDurationBeforeThrowingResources = look.metaWaitDurationBeforeThrowingResources;
    healthBar(world, root, player, look.healthBar);
    return root;
}
