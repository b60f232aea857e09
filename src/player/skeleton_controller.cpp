/*
 * Turns the pose of an animated reference rig into a visible figure of bone segments. InitSkeleton
 * must succeed first: it checks the wiring, takes the rig out of the character's hierarchy and
 * fills boneSegments, the list that posing, width, skins and visibility all work through. From
 * then on onFrame places the upper body, then the segments, then stretches the torso between them,
 * and that order matters because each step reads what the one before it placed. Width and height
 * calls feed that pose and notify the host, while animation calls only write the rig's "mode"
 * number.
 */
#include "player/skeleton_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

using eng::Node;
using eng::Vec3;

// The numbers are the rig controller's own and differ from the enum's: Sprint is 2 in the enum but
// writes mode 8. An empty result makes SetAnimationState leave the current mode alone.
std::optional<int> SkeletonController::modeFor(PlayerAnimation animation) {
    switch (animation) {
        case PlayerAnimation::Idle:
            return 1;
        case PlayerAnimation::Run:
            return 2;
        case PlayerAnimation::Sprint:
            return 8;
        case PlayerAnimation::Walk:
            return 3;
        case PlayerAnimation::Jump:
            return 4;
        case PlayerAnimation::Slide:
            return 5;
        case PlayerAnimation::Dance:
            return 6;
        case PlayerAnimation::Sad:
            return 7;
        case PlayerAnimation::Fall:
            return 9;
        case PlayerAnimation::FlyingKick:
            return 10;
        case PlayerAnimation::WaitingToFight:
            return 20;
        case PlayerAnimation::ZipLineHanging:
            return 50;
        case PlayerAnimation::Fighting:
            break;  // the match picks the fight clips itself
    }
    return std::nullopt;
}

// An empty string means the wiring is complete. upperBodyRoot, kickingFootTransform and
// headTransform are not checked, since InitSkeleton fills them in itself.
std::string SkeletonController::missingPart() const {
    if (!anim) return "anim";
    if (!referenceTorsoStart) return "referenceTorsoStart";
    if (!referenceTorsoEnd) return "referenceTorsoEnd";
    if (!referenceLocalUtil) return "referenceLocalUtil";
    if (!upperBodyParent) return "upperBodyParent";
    if (!lowerBodyParent) return "lowerBodyParent";
    if (!torsoSegment) return "torsoSegment";
    if (!brokenTorsoTop) return "brokenTorsoTop";
    if (!brokenTorsoBottom) return "brokenTorsoBottom";
    if (!yAdjustment) return "yAdjustment";
    if (!sectionTrackerPrefab || !sectionTrackerPrefab->get<SectionTrackerController>() ||
        !sectionTrackerPrefab->get<SectionTrackerController>()->util)
        return "sectionTrackerPrefab (a SectionTrackerController with its util node)";
    // The index is tested against both ends before it is used, and only the chosen prefab has to
    // be valid; other entries in the list may be empty.
    if (useBoneSegmentPrefabId < 0 ||
        useBoneSegmentPrefabId >= static_cast<int>(boneSegmentPrefabs.size()) ||
        !boneSegmentPrefabs[useBoneSegmentPrefabId] ||
        !boneSegmentPrefabs[useBoneSegmentPrefabId]->get<BoneSegmentController>())
        return "boneSegmentPrefabs[useBoneSegmentPrefabId]";
    for (size_t s = 0; s < trackingSections.size(); ++s) {
        const SkeletonSection& section = trackingSections[s];
        const std::string where = "trackingSections[" + std::to_string(s) + "]";
        if (!section.parentTransform) return where + ".parentTransform";
        if (section.chains.empty()) return where + ".chains (empty)";
        for (size_t c = 0; c < section.chains.size(); ++c) {
            if (section.chains[c].chain.empty())
                return where + ".chains[" + std::to_string(c) + "] (empty)";
            // One empty joint is enough to refuse the build, and the message gives its full path,
            // such as trackingSections[1].chains[0].chain[2].transform.
            for (size_t k = 0; k < section.chains[c].chain.size(); ++k)
                if (!section.chains[c].chain[k].transform)
                    return where + ".chains[" + std::to_string(c) + "].chain[" + std::to_string(k) +
                           "].transform";
        }
    }
    return {};
}

// The new segment hangs under the tracker's localParent, so InitSkeleton has to set that field
// before it calls this.
BoneSegmentController* SkeletonController::createSegment(const SectionTrackerController& tracker) {
    Node& segmentNode =
        world().instantiate(*boneSegmentPrefabs[useBoneSegmentPrefabId], tracker.localParent.get());
    return segmentNode.get<BoneSegmentController>();
}

bool SkeletonController::InitSkeleton(SkeletonHost* host) {
    // A second run would append another set of trackers and segments to the lists, so it is
    // refused.
    if (setup_.initialised) {
        eng::logError("SkeletonController: the figure is already built");
        return false;
    }
    // A broken template is reported rather than half built.
    if (std::string missing = missingPart(); !missing.empty()) {
        eng::logError("SkeletonController: cannot build the figure, missing " + missing);
        return false;
    }
    setup_.host = host;
    // From here the rig is no longer a child of the character, so its end has to be arranged
    // separately, through DestroyAnimation or ReparentAnimationToLevel.
    anim->node().setParent(nullptr, true);

    torsoSegment->node().setActive(true);
    torsoSegment->InitSegment(this, nullptr, referenceTorsoStart.get(), referenceTorsoEnd.get(),
                              true, false, nullptr);
    boneSegments.push_back(torsoSegment);
    // The halves get no section and no joints. placeBones therefore passes over them, and they
    // stay hidden until DoBarrierTorsoHit gives them a length.
    for (BoneSegmentController* half : {brokenTorsoTop.get(), brokenTorsoBottom.get()}) {
        half->SetMeshVisibility(false);
        half->InitSegment(this, nullptr, nullptr, nullptr, false, false, nullptr);
        boneSegments.push_back(half);
    }

    for (const SkeletonSection& section : trackingSections) {
        Node& trackerNode =
            world().instantiate(*sectionTrackerPrefab, section.parentTransform.get());
        // With no offset or turn of its own, the tracker shares the parent joint's frame exactly.
        trackerNode.setLocalPosition(Vec3(0));
        trackerNode.setLocalRotation(eng::math::identity());
        auto& tracker = *trackerNode.get<SectionTrackerController>();
        tracker.trackFromParent = section.parentTransform;
        // placeUpperBody moves upperBodyParent, so sections hung there rise when the torso
        // lengthens, while those under lowerBodyParent stay where they are.
        tracker.localParent = section.isUpperBody ? upperBodyParent : lowerBodyParent;
        sectionTrackers.push_back(tracker);

        for (const SectionChain& chain : section.chains) {
            // Each segment joins a joint to the next, so four joints give three segments. A last
            // joint marked isHead adds a fourth, which has no joint to reach for.
            for (size_t k = 0; k < chain.chain.size(); ++k) {
                const ChainItem& joint = chain.chain[k];
                const bool last = k + 1 == chain.chain.size();
                if (!last) {
                    BoneSegmentController* segment = createSegment(tracker);
                    segment->InitSegment(this, &tracker, joint.transform.get(),
                                         chain.chain[k + 1].transform.get(), false, false, nullptr);
                    // onFrame stretches the torso up to this segment's start; with no joint
                    // flagged, that step is skipped. Both flags here are read only on joints that
                    // have a successor.
                    if (joint.isUpperBodyRoot) upperBodyRoot = segment;
                    // The flag belongs on the joint before the foot, because what is kept is the
                    // far end of the segment starting there.
                    if (joint.isKickingFoot) kickingFootTransform = segment->targetSphereContainer;
                    boneSegments.push_back(segment);
                } else if (joint.isHead) {
                    // The neck is the segment pushed on the previous pass, so a head chain needs
                    // at least two joints for this to be the right one.
                    BoneSegmentController* neck = boneSegments.back().get();
                    BoneSegmentController* segment = createSegment(tracker);
                    segment->InitSegment(this, &tracker, joint.transform.get(), nullptr, false,
                                         true, neck);
                    boneSegments.push_back(segment);
                    Node* ball = segment->targetSphereContainer.get();
                    if (ball && ball->childCount() > 0) headTransform = ball->child(0);
                }
            }
        }
    }
    // Set before the updates below, because the width update calls the host, which may ask
    // isInitialised.
    setup_.initialised = true;

    // Width goes first because it sets xMultiplier and every segment's thickness; the upper body
    // must then be in place before the segments are posed.
    UpdateSegmentWidths(segmentWidth);
    UpdateParentPositions();
    UpdateBoneSegments();
    return true;
}

void SkeletonController::onFrame() {
    if (!setup_.initialised || isDisabled) return;
    // The rig's scratch node stays under the rig's root all frame: its frame is taken once
    // for the upper body's placement and the torso's.
    const BoneSegmentController::ScratchFrame rigFrame(referenceLocalUtil.get());
    placeUpperBody(rigFrame);
    placeBones(rigFrame);
    if (BoneSegmentController* root = upperBodyRoot.get()) {
        // The torso always spans from the hips to wherever the upper body now sits. Turning
        // the torso leaves where it starts alone, so it is read once (what lookAt reads).
        BoneSegmentController& torsoBone = *torsoSegment;
        Node& torso = torsoBone.node();
        const Vec3 top = root->node().position();
        const Vec3 along = top - torso.position();
        const float length = glm::length(along);
        // Hips and upper body at the same point give no direction to face, so the torso keeps its
        // last rotation and only its length is updated.
        if (length >= eng::math::kEpsilon)
            torso.setRotation(eng::math::lookRotation(along, length));
        torsoBone.UpdateLength(length);
    }
    // Runs last because the halves are placed from the torso's far end, which UpdateLength has
    // just settled.
    if (isBackBroken) UpdateBrokenTorsoPositions();
}

void SkeletonController::UpdateSegmentWidths(float width) {
    if (!isDisabled) {
        xMultiplier = eng::math::lerp(1, 4, width);
        if (yAdjustment)
            yAdjustment->setLocalPosition(Vec3(0, eng::math::lerp(-0.15f, 0.35f, width), 0));
        for (auto& segment : boneSegments)
            if (segment) segment->UpdateWidth(width);
        if (setup_.host) setup_.host->OnSkeletonWidthChanged();
    }
    if (setup_.host) setup_.host->OnSkeletonSizeChanged();
}

// The value is the extra length past the rig's own chest, so 0 keeps the rig's proportions. It is
// only stored here and shows once the upper body is next placed.
void SkeletonController::UpdateHeight(float newHeight) {
    if (!isDisabled) {
        torsoLengthAdjustment = newHeight;
        if (setup_.host) setup_.host->OnSkeletonHeightChanged();
    }
    if (setup_.host) setup_.host->OnSkeletonSizeChanged();
}

void SkeletonController::UpdateParentPositions() {
    if (referenceLocalUtil)
        placeUpperBody(BoneSegmentController::ScratchFrame(referenceLocalUtil.get()));
}

// Works out the pose on the scratch node, then copies its local values to upperBodyParent, which
// carries the pose from the rig's space into the character's. The frame stays valid throughout
// because the scratch node's parent is never moved.
void SkeletonController::placeUpperBody(const BoneSegmentController::ScratchFrame& frame) {
    if (!frame.util || !referenceTorsoStart || !referenceTorsoEnd || !upperBodyParent) return;
    Node& util = *frame.util;
    // The scratch node is written in world terms several times over, all in its parent's
    // frame (the same figures setPosition would reach).
    auto setPosition = [&](const Vec3& p) {
        util.setLocalPosition(frame.hasParent ? Vec3(frame.worldToLocal * eng::Vec4(p, 1)) : p);
    };
    auto setRotation = [&](const eng::Quat& q) {
        util.setLocalRotation(frame.hasParent ? frame.inverseRotation * q : q);
    };
    Node& torsoEnd = *referenceTorsoEnd;
    const Vec3 chest = torsoEnd.position();
    if (torsoLengthAdjustment != 0) {
        // Carry on past the chest along the hips-to-chest line.
        setPosition(referenceTorsoStart->position());
        const Vec3 along = chest - util.position();
        if (glm::length(along) >= eng::math::kEpsilon) setRotation(eng::math::lookRotation(along));
        setPosition(chest);
        // With the hips at height 1, the chest straight above at 1.5 and an adjustment of 0.4, the
        // upper body ends up at 1.9.
        setPosition(util.position() +
                    util.rotation() * (eng::math::kForward * torsoLengthAdjustment));
    } else {
        setPosition(chest);
    }
    // Replaces the rotation used above to aim along the spine: the upper body faces as the chest
    // joint does, whatever the adjustment.
    setRotation(torsoEnd.rotation());
    Node& upperBody = *upperBodyParent;
    upperBody.setLocalPosition(util.localPosition());
    upperBody.setLocalRotation(util.localRotation());
}

void SkeletonController::UpdateBoneSegments() {
    placeBones(BoneSegmentController::ScratchFrame(referenceLocalUtil.get()));
}

void SkeletonController::placeBones(const BoneSegmentController::ScratchFrame& rigFrame) {
    // Segments of one section come one after another and share its scratch node; placing
    // them moves neither that node's parent nor the rig, so its frame is taken once. The
    // torso is placed through the rig's own scratch node; the broken halves are placed
    // apart (UpdateBrokenTorsoPositions).
    const SectionTrackerController* section = nullptr;
    BoneSegmentController::ScratchFrame frame;
    for (auto& ref : boneSegments) {
        BoneSegmentController* segment = ref.get();
        if (!segment) continue;
        const SectionTrackerController* tracker = segment->trackingSection.get();
        if (!tracker) {
            if (!segment->isTorso) continue;
            if (segment->skeleton.get() == this)
                segment->UpdatePosition(rigFrame);
            else
                segment->UpdatePosition();  // placed through its own skeleton's rig
            continue;
        }
        // The first tracked segment always gets here, as section starts null. Segments out of
        // section order would still be placed correctly, with the frame taken more often.
        if (tracker != section) {
            section = tracker;
            frame = BoneSegmentController::ScratchFrame(tracker->util.get());
        }
        segment->UpdatePosition(frame);
    }
}

void SkeletonController::setMode(int mode) {
    if (anim) anim->setInteger("mode", mode);
}

void SkeletonController::SetAnimationState(PlayerAnimation animation) {
    if (std::optional<int> mode = modeFor(animation)) setMode(*mode);
}

// Mode 1 is Idle. It is written last so that it stands whatever the rebind does to the rig's
// parameters.
void SkeletonController::ResetAnimator() {
    if (!anim) return;
    anim->rebind();
    anim->evaluate(0);
    setMode(1);
}

void SkeletonController::setRandomMode(const std::vector<int>& modes) {
    if (modes.empty()) return;
    // The upper bound is exclusive, so four modes draw an index from 0 to 3. The same mode can
    // come up twice running.
    setMode(modes[world().random().range(0, static_cast<int>(modes.size()))]);
}

void SkeletonController::SetNextRandomPunchAnimation() {
    setRandomMode(punchingAnimModes);
}

void SkeletonController::SetNextRandomKickAnimation() {
    setRandomMode(kickingAnimModes);
}

void SkeletonController::SetNextRandomFightAnimation() {
    // Draws 21 to 29, which covers the default punch and kick lists together; editing those lists
    // does not change this draw.
    setMode(world().random().range(21, 30));
}

// Gives the container of the head's ball, whereas headTransform is the first child inside it. Null
// when no segment is a head.
Node* SkeletonController::GetHeadSphereTransform() const {
    for (auto it = boneSegments.rbegin(); it != boneSegments.rend(); ++it)
        if (*it && (*it)->isHead) return (*it)->targetSphereContainer.get();
    return nullptr;
}

void SkeletonController::setSegmentsShown(bool shown) {
    for (auto& segment : boneSegments)
        if (segment) segment->node().setActive(shown);
}

// Width and height updates that arrived while disabled were not stored, so a caller that needs
// them has to send them again.
void SkeletonController::EnableSkeleton() {
    isDisabled = false;
    setSegmentsShown(true);
}

// Besides hiding the segments, the flag stops onFrame, so the figure holds its last pose.
void SkeletonController::DisableSkeleton() {
    isDisabled = true;
    setSegmentsShown(false);
}

void SkeletonController::DoBarrierTorsoHit(const Vec3& barrierTopPosition,
                                           const Vec3& barrierBottomPosition) {
    if (!setup_.initialised) return;
    isBackBroken = true;
    torsoSegment->SetMeshVisibility(false);
    // The halves must sit at chest and hips before their lengths are measured from those
    // positions. With the chest at 1.6, the hips at 0.9 and a barrier from 1.1 to 1.3, the top
    // half gets 0.3 and the bottom half 0.2. The lengths are set once per hit, while onFrame keeps
    // moving the halves with the body.
    UpdateBrokenTorsoPositions();
    // A barrier edge beyond the torso's end leaves that half at nothing rather than
    // turning it inside out.
    brokenTorsoTop->UpdateLength(
        std::max(0.0f, brokenTorsoTop->node().position().y - barrierTopPosition.y));
    brokenTorsoBottom->UpdateLength(
        std::max(0.0f, barrierBottomPosition.y - brokenTorsoBottom->node().position().y));
    brokenTorsoTop->SetMeshVisibility(true);
    brokenTorsoBottom->SetMeshVisibility(true);
}

// Each half starts at its own end of the torso and faces the other end, so the two grow towards
// each other and leave the gap between them.
void SkeletonController::UpdateBrokenTorsoPositions() {
    if (!torsoSegment || !torsoSegment->targetSphereContainer || !brokenTorsoTop ||
        !brokenTorsoBottom)
        return;
    const Vec3 hips = torsoSegment->node().position();
    const Vec3 chest = torsoSegment->targetSphereContainer->position();
    brokenTorsoTop->node().setPosition(chest);
    brokenTorsoTop->node().lookAt(hips);
    brokenTorsoBottom->node().setPosition(hips);
    brokenTorsoBottom->node().lookAt(chest);
}

// Clearing the flag also stops onFrame from moving the halves. Their lengths stay as they were
// until the next hit sets new ones.
void SkeletonController::OnBrokenTorsoComplete() {
    isBackBroken = false;
    if (torsoSegment) torsoSegment->SetMeshVisibility(true);
    if (brokenTorsoTop) brokenTorsoTop->SetMeshVisibility(false);
    if (brokenTorsoBottom) brokenTorsoBottom->SetMeshVisibility(false);
}

void SkeletonController::DestroyAnimation() {
    if (anim) world().destroy(anim->node());
}

// The hidden torso halves are in the list too, so they already wear the skin when a barrier hit
// shows them.
void SkeletonController::ApplySkin(const SegmentSkin& skin) {
    for (auto& segment : boneSegments)
        if (segment) segment->ApplySkin(skin);
}

void SkeletonController::ReparentAnimationToLevel(Node& levelNode) {
    if (anim) anim->node().setParent(&levelNode, true);
}
