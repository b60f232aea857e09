/*
 * Turns an integer parameter into a playing clip and writes that clip's pose to joint nodes.
 * evaluate() is the path through it: bind joints on first use, let chooseState() pick a state, let
 * advance() move the clock and the fade, then let writePose() sample, blend and write. A state's
 * joints, written and cursors run parallel to its clip's tracks, so binding has to come before
 * start() or writePose(). Clearing fadeFrom_ is what ends a fade, and a negative current_ means
 * that nothing plays yet.
 */
#include "engine/anim/rig_player.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/animation.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace eng {

RigPlayer::RigPlayer() {
    addInteger(stateParameter_);
}

// Playback fields are left out of the list and keep their defaults, so the copy binds at its first
// evaluate(). The copied index stays right because parameters_ is copied in the same order.
RigPlayer::RigPlayer(const RigPlayer& other)
    : ComponentBase<RigPlayer>(other),
      states_(other.states_),
      parameters_(other.parameters_),
      stateParameter_(other.stateParameter_),
      stateParameterIndex_(other.stateParameterIndex_),
      entry_(other.entry_),
      speed_(other.speed_),
      crossFade_(other.crossFade_) {
    // Joints are found again by path below the copy's own node.
    for (State& s : states_) {
        s.joints.clear();
        s.written.clear();
        s.cursors.clear();
    }
}

void RigPlayer::onCreate() {
    if (Animation* animation = world().system<Animation>()) animation->add(*this);
}

// ---- set-up ----

int RigPlayer::indexOf(int value) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].value == value) return static_cast<int>(i);
    return -1;
}

bool RigPlayer::addState(int value, std::shared_ptr<const RigClip> clip) {
    if (!clip) {
        logError("rig player: state " + std::to_string(value) + " was given no clip");
        return false;
    }
    if (std::string problem = clip->problem(); !problem.empty()) {
        logError("rig player: state " + std::to_string(value) + " refused: " + problem);
        return false;
    }
    State state{value, std::move(clip), {}, {}, {}};
    // Before the first bind the vectors may stay empty, as bind() fills every state later. Once
    // bound_ is set that pass won't run again by itself, and writePose() would index empty
    // vectors.
    if (bound_) bind(state);
    int index = indexOf(value);
    if (index < 0) {
        states_.push_back(std::move(state));
        return true;
    }
    // Replacing in place, like appending above, leaves the other indices alone, so current_ still
    // names the same state.
    states_[index] = std::move(state);
    // The clock and the fade poses belong to the old clip, whose track count may differ.
    if (index == current_) forgetPlayback();
    return true;
}

void RigPlayer::setStateParameter(std::string name) {
    if (!hasInteger(name)) addInteger(name);
    // An index survives the reallocations of parameters_, where a pointer would not. The line
    // above makes sure the lookup finds something.
    stateParameterIndex_ = static_cast<size_t>(parameter(name) - parameters_.data());
    stateParameter_ = std::move(name);
}

RigPlayer::Parameter* RigPlayer::parameter(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const RigPlayer::Parameter* RigPlayer::parameter(std::string_view name) const {
    return const_cast<RigPlayer*>(this)->parameter(name);
}

void RigPlayer::addInteger(std::string name, int defaultValue) {
    if (Parameter* p = parameter(name)) {
        // Only the default changes; the current value stays until rebind() resets it.
        p->defaultValue = defaultValue;
        return;
    }
    parameters_.push_back({std::move(name), defaultValue, defaultValue});
}

bool RigPlayer::hasInteger(std::string_view name) const {
    return parameter(name) != nullptr;
}

void RigPlayer::setInteger(std::string_view name, int value) {
    Parameter* p = parameter(name);
    if (!p) {
        logWarning("rig player: no integer parameter \"" + std::string(name) +
                   "\"; the write is ignored");
        return;
    }
    p->value = value;
    // Set even when the value is unchanged: writing 21 again while state 21 holds its last frame
    // is what replays it. A write made before the clip ends counts too, since only start() and
    // forgetPlayback() clear the flag.
    if (name == stateParameter_) rewritten_ = true;
}

int RigPlayer::integer(std::string_view name) const {
    if (const Parameter* p = parameter(name)) return p->value;
    logWarning("rig player: no integer parameter \"" + std::string(name) + "\"; reading 0");
    return 0;
}

void RigPlayer::setSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0) {
        logWarning("rig player: playback speed must be a finite number >= 0; kept " +
                   std::to_string(speed_));
        return;
    }
    speed_ = speed;
}

// Zero is accepted and makes start() switch without a fade.
void RigPlayer::setCrossFadeSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        logWarning("rig player: cross-fade must be a finite number of seconds >= 0; kept " +
                   std::to_string(crossFade_));
        return;
    }
    crossFade_ = seconds;
}

std::optional<int> RigPlayer::currentState() const {
    if (current_ < 0) return std::nullopt;
    return states_[current_].value;
}

// ---- binding ----

void RigPlayer::bind(State& state) {
    state.joints.clear();
    // Fresh entries are not valid, so holds() fails and the first pose is written.
    state.written.assign(state.clip->tracks.size(), Written{});
    state.cursors.assign(state.clip->tracks.size(), TrackCursor{});
    for (const JointTrack& track : state.clip->tracks) {
        Node* joint = track.joint.empty() ? &node() : node().find(track.joint);
        if (!joint)
            logWarning("rig player on \"" + node().name() + "\": clip \"" + state.clip->name +
                       "\" names joint \"" + track.joint +
                       "\", which is not there; the track is skipped");
        // A missing joint is stored as null rather than left out, which keeps joints aligned with
        // the tracks.
        state.joints.emplace_back(joint);
    }
    // Room to fade from any state's pose, so that a cross-fade allocates nothing.
    if (fadeFrom_.capacity() < state.joints.size()) fadeFrom_.reserve(state.joints.size());
}

void RigPlayer::bind() {
    for (State& s : states_)
        bind(s);
    bound_ = true;
}

void RigPlayer::forgetPlayback() {
    current_ = -1;
    time_ = 0;
    rewritten_ = false;
    fadeFrom_.clear();
    fadeElapsed_ = 0;
}

void RigPlayer::rebind() {
    for (Parameter& p : parameters_)
        p.value = p.defaultValue;
    forgetPlayback();
    bind();
}

// ---- playback ----

void RigPlayer::evaluate(float seconds) {
    if (!bound_) bind();
    chooseState();
    if (current_ < 0) return;
    // A negative or non-finite step counts as 0, yet the pose is still written. The scaled step
    // drives the fade as well, so at speed 2 a 0.1 s fade takes 0.05 s.
    advance(std::isfinite(seconds) && seconds > 0 ? seconds * speed_ : 0);
    writePose();
}

void RigPlayer::chooseState() {
    int wanted = indexOf(parameters_[stateParameterIndex_].value);
    if (current_ < 0) {
        int entry = entry_ ? indexOf(*entry_) : -1;
        // Falls back from the parameter's state to the entry state, then to index 0. With states
        // 1, 2 and 21, entry 2 and parameter 0, wanted is -1 and entry is 1, so index 1 starts.
        // With no states, the range check below rejects 0.
        int first = wanted >= 0 ? wanted : std::max(entry, 0);
        if (first >= 0 && first < static_cast<int>(states_.size())) start(first, false);
        return;
    }
    const RigClip& clip = *states_[current_].clip;
    if (!clip.loop) {
        // A one-shot plays to its end, then holds there until there is somewhere to go.
        if (time_ < clip.length || wanted < 0) return;
        if (wanted != current_ || rewritten_) start(wanted, true);
        return;
    }
    // Writing a looping state's own value again does not restart it; only another state does.
    if (wanted >= 0 && wanted != current_) start(wanted, true);
}

// Runs before advance() and writePose() in the same update, so the joints still show the previous
// pose when it is captured here.
void RigPlayer::start(int index, bool fade) {
    current_ = index;
    time_ = 0;
    rewritten_ = false;
    fadeFrom_.clear();
    fadeElapsed_ = 0;
    if (!fade || crossFade_ <= 0) return;
    // Fade from what the joints show now, which also covers a change in mid-fade.
    for (const Ref<Node>& joint : states_[index].joints) {
        Node* j = joint.get();
        // A null joint gets a placeholder, because writePose() looks up fadeFrom_ by track index.
        fadeFrom_.push_back(j ? JointPose{j->localRotation(), j->localPosition()} : JointPose{});
    }
}

void RigPlayer::advance(float seconds) {
    const RigClip& clip = *states_[current_].clip;
    // For a one-shot, localTime() clamps to exactly the clip's length, which chooseState() tests
    // to know that it has ended.
    time_ = clip.localTime(time_ + seconds);
    if (fadeFrom_.empty()) return;
    // A fade begun in this update already counts this step: with a 0.1 s fade and a 0.016 s step,
    // the first pose is written at weight 0.16.
    fadeElapsed_ += seconds;
    if (fadeElapsed_ >= crossFade_) fadeFrom_.clear();
}

bool RigPlayer::Written::holds(const Node& joint, const JointPose& pose, bool withPosition) const {
    // Compared bit for bit: a rotation equal only as a number (a signed zero) may still
    // normalise to other bits.
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Quat current = joint.localRotation();
    const Vec3 position = joint.localPosition();
    // The joint is compared with what it kept, not with what was sampled, as the two may differ in
    // bits. If something else has turned the joint, the match fails and the pose is written again.
    return valid && same(sampled, pose.rotation) && same(kept, current) &&
           (!withPosition || same(position, pose.position));
}

void RigPlayer::writePose() {
    State& state = states_[current_];
    const RigClip& clip = *state.clip;
    float weight = fadeFrom_.empty() || crossFade_ <= 0 ? 1.0f : fadeElapsed_ / crossFade_;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        Node* joint = state.joints[i].get();
        if (!joint) continue;
        const JointTrack& track = clip.tracks[i];
        JointPose pose = clip.sample(track, time_, state.cursors[i]);
        if (!fadeFrom_.empty()) {
            // Blends from the pose captured at the start, not from the last frame's result, so the
            // weight alone decides how far the fade has come.
            pose.rotation = math::nlerp(fadeFrom_[i].rotation, pose.rotation, weight);
            pose.position = math::lerp(fadeFrom_[i].position, pose.position, weight);
        }
        Written& written = state.written[i];
        if (written.holds(*joint, pose, track.hasPosition)) continue;
        joint->setLocalRotation(pose.rotation);
        if (track.hasPosition) joint->setLocalPosition(pose.position);
        // Read back after the write, so that the next holds() compares against the bits the node
        // really stores.
        written = {true, pose.rotation, joint->localRotation()};
    }
}

}  // namespace eng
