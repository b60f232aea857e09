#pragma once
// Plays animation clips on a rig of joint nodes, the clip chosen by an integer parameter.
//
//   RigPlayer& anim = rigRoot.add<RigPlayer>();
//   anim.addState(1, idle);   // looping clips
//   anim.addState(2, run);
//   anim.addState(21, jab);   // a one-shot clip
//   anim.setEntryState(1);
//   anim.setInteger("mode", 2);  // read at the next update
//
// How it behaves:
// - The state parameter ("mode" unless changed) is read only when the player updates, so of
//   several writes between updates only the last counts. A value with no state changes nothing.
// - A looping state follows the parameter at once, cross-fading from the pose last shown
//   (0.1 s unless set). A one-shot state plays to its end first and holds its last frame;
//   there it follows the parameter, and plays again only if its own value was written again
//   after it began.
// - A fresh or rebound player starts without a fade in the state of the parameter's value,
//   or failing that in the entry state (the first state added unless set).
// - Time is the scaled clock times the playback speed; cross-fades run on the same time.
// - It writes the local rotations of the joints its clips name, and their local positions
//   where a track has them. Joints are found by path below the player's node when it first
//   updates or is rebound; missing ones are skipped. The node needs no parent.
// - A disabled player, or one on a hidden node, is not updated: the rig keeps its pose.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/rig_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

namespace eng {

class RigPlayer final : public ComponentBase<RigPlayer> {
  public:
    RigPlayer();
    // A copy has the same states, settings and parameter values and starts afresh.
    RigPlayer(const RigPlayer& other);

    // The state for a parameter value; a clip that cannot be played is refused (logged).
    // Replacing the clip of the state playing restarts it at the next update.
    bool addState(int value, std::shared_ptr<const RigClip> clip);
    bool hasState(int value) const { return indexOf(value) >= 0; }
    void setEntryState(int value) { entry_ = value; }
    // The integer parameter that picks the state; it is created (at 0) if it does not exist.
    void setStateParameter(std::string name);
    const std::string& stateParameter() const { return stateParameter_; }

    // Integer parameters. Writing or reading one that was never added is refused (logged),
    // so a misspelt name cannot pass for a working one.
    void addInteger(std::string name, int defaultValue = 0);
    bool hasInteger(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int integer(std::string_view name) const;

    float speed() const { return speed_; }
    // Negative and non-finite speeds are refused.
    void setSpeed(float speed);
    float crossFadeSeconds() const { return crossFade_; }
    void setCrossFadeSeconds(float seconds);

    // Finds the joints again, puts the parameters back to their defaults and forgets the
    // state playing; the rig is posed at the next evaluate.
    void rebind();
    // Moves the player on by `seconds` (scaled by the playback speed) and poses the rig;
    // evaluate(0) poses it at once without moving on.
    void evaluate(float seconds);

    // The parameter value of the state playing; empty before the first update.
    std::optional<int> currentState() const;
    // Seconds into the current clip (wrapped for loops, held at the end for one-shots).
    float stateTime() const { return time_; }
    bool isFading() const { return !fadeFrom_.empty(); }

    void onCreate() override;

  private:
    // What a track last wrote to its joint: the sampled rotation and the rotation the
    // joint kept from it. A joint still showing that pose for the same sample is left
    // alone, so a held pose leaves its rig's transforms as they were.
    struct Written {
        bool valid = false;
        Quat sampled{1, 0, 0, 0};
        Quat kept{1, 0, 0, 0};
        bool holds(const Node& joint, const JointPose& pose, bool withPosition) const;
    };
    struct State {
        int value;
        std::shared_ptr<const RigClip> clip;
        std::vector<Ref<Node>> joints;     // one per track; empty until bound
        std::vector<Written> written;      // one per track, sized with the joints
        std::vector<TrackCursor> cursors;  // one per track, sized with the joints
    };
    struct Parameter {
        std::string name;
        int defaultValue;
        int value;
    };

    int indexOf(int value) const;
    Parameter* parameter(std::string_view name);
    const Parameter* parameter(std::string_view name) const;
    void bind();
    void bind(State& state);
    void chooseState();
    void start(int index, bool fade);
    void advance(float seconds);
    void writePose();
    void forgetPlayback();

    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::string stateParameter_ = "mode";
    // Where the state parameter sits in parameters_ (which only grows), so an update reads
    // it without comparing names.
    size_t stateParameterIndex_ = 0;
    std::optional<int> entry_;
    float speed_ = 1;
    float crossFade_ = 0.1f;

    // Playback; not copied.
    bool bound_ = false;
    int current_ = -1;  // index into states_
    float time_ = 0;
    bool rewritten_ = false;  // the state parameter was written since the current state began
    std::vector<JointPose> fadeFrom_;  // one per track of the current clip while fading
    float fadeElapsed_ = 0;
};

}  // namespace eng
