#include "player/bone_segment_controller.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/gfx/color_tweens.hpp"
#include "engine/physics/collider.hpp"
#include "player/section_tracker_controller.hpp"
#include "player/skeleton_controller.hpp"

using eng::Color;
using eng::Node;
using eng::Vec3;

void BoneSegmentController::InitSegment(SkeletonController* skeletonController,
                                        SectionTrackerController* section, Node* sourceTransform,
                                        Node* targetTransform, bool torso, bool head,
                                        BoneSegmentController* neckSegment) {
    skeleton = skeletonController;
    trackingSection = section;
    referenceSource = sourceTransform;
    referenceTarget = targetTransform;
    isTorso = torso;
    isHead = head;
    // Only a head keeps the neck it is given. Its length is fixed, so it can be set here without
    // waiting for joint positions.
    if (isHead) {
        neck = neckSegment;
        UpdateLength(headLength);
    }
    for (auto& mesh : meshes)
        if (mesh)
            if (eng::Material* material = mesh->material()) material->setRenderQueue(kRenderQueue);
    // Comes after UpdateLength: on a fresh head currentWidth is still 0 there, which flattens the
    // scaler's x and y. UpdateWidth fills them in and leaves z, the length, alone.
    UpdateWidth(defaultWidth);
}

Vec3 BoneSegmentController::scaledPosition(const Node& joint, const SkeletonController* body) {
    Vec3 p = joint.position();
    if (body) p.x *= body->xMultiplier;
    return p;
}

BoneSegmentController::ScratchFrame::ScratchFrame(Node* scratch) : util(scratch) {
    const Node* frame = util ? util->parent() : nullptr;
    if (!frame) return;
    hasParent = true;
    worldToLocal = frame->worldToLocal();
    inverseRotation = glm::inverse(frame->rotation());
}

Node* BoneSegmentController::scratchNode() const {
    if (const SectionTrackerController* section = trackingSection.get()) return section->util.get();
    if (const SkeletonController* body = isTorso ? skeleton.get() : nullptr)
        return body->referenceLocalUtil.get();
    return nullptr;  // the broken halves are placed by the skeleton
}

void BoneSegmentController::UpdatePosition() {
    if (isRigidbodyEnabled || !referenceSource) return;
    if (Node* util = scratchNode()) UpdatePosition(ScratchFrame(util));
}

void BoneSegmentController::UpdatePosition(const ScratchFrame& frame) {
    // Every reference is looked up once: a figure places a dozen bones per frame and
    // dozens of figures run at once.
    Node* sourceJoint = referenceSource.get();
    if (isRigidbodyEnabled || !sourceJoint || !frame.util) return;
    Node* targetJoint = referenceTarget.get();
    const SkeletonController* body = skeleton.get();
    const bool tracked = trackingSection.alive();

    // The bone's pose is worked out in the scratch node's frame and written once. Its turn is
    // normalised twice, as it was when it went through the scratch node first: the head
    // ball, the chest and the kicking foot feed the character's collider, barrier cuts and
    // the boss kick, so the figures stay the same to the bit.
    auto setRotation = [&](Node& self, const eng::Quat& world) {
        self.setLocalRotation(
            glm::normalize(frame.hasParent ? frame.inverseRotation * world : world));
    };
    const Vec3 source = scaledPosition(*sourceJoint, body);
    Node& self = node();
    self.setLocalPosition(frame.hasParent ? Vec3(frame.worldToLocal * eng::Vec4(source, 1))
                                          : source);
    BoneSegmentController* neckSegment = tracked && isHead ? neck.get() : nullptr;
    if (neckSegment) {
        self.setRotation(neckSegment->node().rotation());
    } else if (!targetJoint) {
        setRotation(self, sourceJoint->rotation());
    }
    if (!targetJoint) return;

    // The bone's length is measured once: it is also what the look rotation divides by and
    // what glm::distance(source, target) would give. A bone whose ends meet keeps its turn.
    const Vec3 along = scaledPosition(*targetJoint, body) - source;
    float length = glm::length(along);
    if (!neckSegment && length >= eng::math::kEpsilon)
        setRotation(self, eng::math::lookRotation(along, length));
    if (!tracked) length += body->torsoLengthAdjustment;
    UpdateLength(length);
}

void BoneSegmentController::UpdateLength(float length) {
    if (isHead)
        length = headLength;
    else
        currentLength = length;
    Node* scaler = lengthScalerContainer.get();
    const Vec3 scale(currentWidth, currentWidth, length);
    if (scaler) scaler->setLocalScale(scale);
    Node* sphere = targetSphereContainer.get();
    if (!sphere) return;
    Node* extent = lengthExtent.get();
    if (!extent) return;
    // In the usual layout (sphere and scaler side by side, the extent under the scaler) the
    // end point follows from local poses alone, without composing world matrices.
    if (scaler && sphere->parent() == scaler->parent() && extent->parent() == scaler)
        sphere->setLocalPosition(scaler->localPosition() +
                                 scaler->localRotation() * (scale * extent->localPosition()));
    else
        sphere->setPosition(extent->position());
}

// With a headScale of 0.6, a width of 0.1 gives a head 0.1 neck parts and a 0.6 ball; a width of
// 0.9 is held to 0.6 for both. The clamp needs headScale to be at least 0.
void BoneSegmentController::UpdateWidth(float newWidth) {
    currentWidth = newWidth;
    // The head's neck parts never get thicker than its ball; the ball keeps its size.
    const float sphere = isHead ? std::clamp(newWidth, 0.0f, headScale) : newWidth;
    const float end = isHead ? headScale : newWidth;
    if (sourceSphereContainer) sourceSphereContainer->setLocalScale(sphere);
    if (lengthScalerContainer) {
        // z carries the length set by UpdateLength and must survive a change of width.
        const float z = lengthScalerContainer->localScale().z;
        lengthScalerContainer->setLocalScale(Vec3(sphere, sphere, z));
    }
    if (targetSphereContainer) targetSphereContainer->setLocalScale(end);
}

void BoneSegmentController::killColorTweens() {
    if (auto* tweens = world().system<eng::Tweens>()) tweens->kill(flashTween_);
    flashTween_ = {};
    flashColors_.clear();
}

void BoneSegmentController::applyFlash(float t) {
    // Each colour takes its start when the fade starts, as a tween of its own would.
    const bool starting = !flashStarted_;
    flashStarted_ = true;
    const float eased = eng::evaluate(flashEase_, t);
    for (FlashColor& color : flashColors_) {
        if (!color.material) continue;  // a material gone drops its colours untouched
        if (starting) color.track.begin();
        color.track.applyEased(eased);
    }
}

void BoneSegmentController::setColors(eng::Material& material, const SegmentSkin& skin, Color base,
                                      Color shadow) const {
    setSkinColors(material, skin.shaderColorConfig, base, shadow);
}

void BoneSegmentController::TweenSegmentColor(Color newBaseColor, Color fadeBackToBaseColor,
                                              Color newShadowColor, Color fadeBackToShadowColor,
                                              float tweenDuration, eng::Ease tweenEase) {
    if (!currentSkin) return;
    auto* tweens = world().system<eng::Tweens>();
    killColorTweens();
    const bool toony = currentSkin->shaderColorConfig == ShaderColorConfig::Toony;
    for (auto& mesh : meshes) {
        eng::Material* material = mesh ? mesh->material() : nullptr;
        if (!material) continue;
        setColors(*material, *currentSkin, newBaseColor, newShadowColor);
        if (!tweens) continue;
        const eng::ObjectRef ref(material);
        if (toony) {
            flashColors_.push_back(
                {ref, eng::colorTrack(*material, eng::prop::kBaseColor, fadeBackToBaseColor)});
            flashColors_.push_back(
                {ref, eng::colorTrack(*material, eng::prop::kShadowColor, fadeBackToShadowColor)});
        } else {
            flashColors_.push_back(
                {ref, eng::colorTrack(*material, eng::prop::kColor, fadeBackToBaseColor)});
        }
    }
    if (!tweens || flashColors_.empty()) return;
    flashEase_ = tweenEase;
    flashStarted_ = false;
    // Runs on the scaled clock, as the colour tweens did; dropped with the segment, so
    // `this` alone is safe to capture and fits in the closure's own storage.
    flashTween_ = tweens->value(0, 1, tweenDuration, [this](float t) { applyFlash(t); })
                      .ease(eng::Ease::Linear)
                      .owner(eng::ObjectRef(this));
}

void BoneSegmentController::SetSegmentColor(Color baseColor, Color shadowColor) {
    killColorTweens();
    if (!currentSkin) return;
    for (auto& mesh : meshes)
        if (eng::Material* material = mesh ? mesh->material() : nullptr)
            setColors(*material, *currentSkin, baseColor, shadowColor);
}

void BoneSegmentController::ApplySkin(const SegmentSkin& skin) {
    currentSkin = skin;
    // The look each mesh had before its first skin: a colour skin after a metal one
    // brings it back.
    if (ownMaterials.size() != meshes.size()) {
        ownMaterials.clear();
        for (auto& mesh : meshes)
            ownMaterials.push_back(mesh ? mesh->sharedMaterial() : nullptr);
    }
    // A flash still fading on the old look would paint over the new one. Room for a
    // flash's colours is made here, so that no flash of a run allocates.
    killColorTweens();
    flashColors_.reserve(2 * meshes.size());
    auto* tweens = world().system<eng::Tweens>();
    for (size_t i = 0; i < meshes.size(); ++i)
        if (eng::MeshRenderer* mesh = meshes[i].get())
            dressMesh(*mesh, skin, ownMaterials[i], kRenderQueue, tweens);
}

void BoneSegmentController::SetUpRigidbody() {
    if (isRigidbodyEnabled) return;  // a second set-up would stack colliders
    auto firstChild = [](const eng::Ref<Node>& container) -> Node* {
        return container && container->childCount() > 0 ? container->child(0) : nullptr;
    };
    // Each collider goes on the container's first child; a container that is missing or has no
    // children gets none, but the body is added regardless.
    if (Node* sphere = firstChild(sourceSphereContainer)) sphere->add<eng::SphereCollider>(0.5f);
    if (Node* sphere = firstChild(targetSphereContainer)) sphere->add<eng::SphereCollider>(0.5f);
    // The cylinder mesh is a unit-diameter, two-unit primitive along its own y.
    if (Node* cylinder = firstChild(lengthScalerContainer))
        cylinder->add<eng::CapsuleCollider>(0.5f, 2.0f, eng::Axis::Y);
    eng::RigidBody& body = node().add<eng::RigidBody>();
    body.setMaxAngularVelocity(15);
    rb = body;
    isRigidbodyEnabled = true;
}

// Switches only the renderers; the node stays active and can still be posed.
void BoneSegmentController::SetMeshVisibility(bool visible) {
    for (auto& mesh : meshes)
        if (mesh) mesh->setEnabled(visible);
}

void BoneSegmentController::DisableAfterSeconds(float seconds) {
    auto* tweens = world().system<eng::Tweens>();
    if (!tweens) return;
    // A new call restarts the wait: 3 seconds asked for again after 2 puts the end at 5, not 3.
    tweens->kill(disableTween);
    // The call may fire after the node is gone, so it holds a reference that it can test instead
    // of a plain pointer.
    eng::Ref<Node> self(node());
    // Delayed calls count real seconds, so a slowed game does not keep the piece longer.
    disableTween = tweens
                       ->after(seconds,
                               [self] {
                                   if (self) self->setActive(false);
                               })
                       .owner(self);
}
