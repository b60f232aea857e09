#pragma once
// One bone of the stick figure: a sphere at the start joint, a cylinder stretched along the
// node's +z to the next joint, and a sphere at the end. It follows two joints of the animated
// reference rig, takes the character's width as its thickness and carries the skin's look.
// Loose segments (flying torso pieces) get a rigid body and leave the figure for good.
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"
#include "player/segment_skin.hpp"

class SkeletonController;
class SectionTrackerController;

class BoneSegmentController final : public eng::ComponentBase<BoneSegmentController> {
  public:
    // Every material of a segment draws in this queue, just before ordinary geometry.
    static constexpr int kRenderQueue = 1998;

    // Template parts.
    eng::Ref<eng::Node> sourceSphereContainer;
    eng::Ref<eng::Node> targetSphereContainer;
    eng::Ref<eng::Node> lengthScalerContainer;
    eng::Ref<eng::Node> lengthExtent;
    std::vector<eng::Ref<eng::MeshRenderer>> meshes;

    eng::Ref<SectionTrackerController> trackingSection;
    eng::Ref<eng::Node> referenceSource, referenceTarget;
    bool isTorso = false, isHead = false;
    bool isBrokenTorsoTop = false, isBrokenTorsoBottom = false;
    float defaultWidth = 0.1f;
    float currentWidth = 0;
    float currentLength = 0;
    float headLength = 0.3f;
    float headScale = 0.6f;
    eng::Ref<eng::RigidBody> rb;
    bool isRigidbodyEnabled = false;
    eng::Ref<BoneSegmentController> neck;
    eng::Ref<SkeletonController> skeleton;
    eng::TweenHandle disableTween;
    std::optional<SegmentSkin> currentSkin;
    // Each mesh's material before its first skin (filled by the first ApplySkin).
    std::vector<std::shared_ptr<eng::Material>> ownMaterials;

    // The frame of a scratch node (its parent's world-to-local matrix and inverse world
    // rotation), in which a bone's local pose is worked out from the joints' world poses.
    // Segments that share a scratch node share its frame, so a skeleton takes it once per
    // section and update rather than once per bone.
    struct ScratchFrame {
        eng::Node* util = nullptr;
        bool hasParent = false;
        eng::Mat4 worldToLocal{1};
        eng::Quat inverseRotation{1, 0, 0, 0};
        ScratchFrame() = default;
        explicit ScratchFrame(eng::Node* util);
    };

    void InitSegment(SkeletonController* skeleton, SectionTrackerController* section,
                     eng::Node* sourceTransform, eng::Node* targetTransform, bool isTorso,
                     bool isHead, BoneSegmentController* neck);
    void UpdatePosition();
    // The same, in a frame taken earlier for this segment's scratch node (see scratchNode).
    void UpdatePosition(const ScratchFrame& frame);
    // The node whose frame this segment is posed in; null when the skeleton places it.
    eng::Node* scratchNode() const;
    void UpdateLength(float length);
    void UpdateWidth(float newWidth);
    void TweenSegmentColor(eng::Color newBaseColor, eng::Color fadeBackToBaseColor,
                           eng::Color newShadowColor, eng::Color fadeBackToShadowColor,
                           float tweenDuration, eng::Ease tweenEase);
    void SetSegmentColor(eng::Color baseColor, eng::Color shadowColor);
    void ApplySkin(const SegmentSkin& skin);
    void SetUpRigidbody();
    void SetMeshVisibility(bool visible);
    void DisableAfterSeconds(float seconds);

  private:
    // A joint's world position with x spread by the skeleton's multiplier.
    static eng::Vec3 scaledPosition(const eng::Node& joint, const SkeletonController* body);
    void setColors(eng::Material& material, const SegmentSkin& skin, eng::Color base,
                   eng::Color shadow) const;
    // Stops the flash still fading on this segment's meshes.
    void killColorTweens();
    // The flash's one tween, at `t` of the way (linear): every colour moves along the ease.
    void applyFlash(float t);

    // A flash fades every colour of every mesh back with one tween rather than one per
    // colour: in a team arena dozens of fighters flash at every blow. Each colour keeps its
    // material and track, exactly as its own tween would, in storage kept between flashes.
    struct FlashColor {
        eng::ObjectRef material;  // the colour is left alone once this is gone
        eng::tweening::ColorTrack track;
    };
    std::vector<FlashColor> flashColors_;
    eng::TweenHandle flashTween_;
    eng::Ease flashEase_ = eng::Ease::Linear;
    bool flashStarted_ = false;
};
