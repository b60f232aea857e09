#pragma once
// Tweens: values that move over time along an easing curve, sequences of them, and
// delayed calls. One facility per world, stepped after the components every frame.
//
//   Tweens& tweens = Tweens::install(world);
//   TweenHandle bob = tweens.moveY(node, 2, 0.5f).ease(Ease::InOutQuad).loop(-1, LoopMode::Yoyo);
//   tweens.scale(node, 0, 0.3f).delay(1).onComplete([] { ... });
//   tweens.value(0, 100, 1.5f, [](float v) { ... });      // every update, the last included
//   tweens.after(4, [] { ... }).owner(node);               // real time unless scaled()
//   tweens.sequence().wait(1.5f).then(tweens.moveY(node, 3, 0.5f))
//         .with(tweens.rotate(node, {0, 180, 0}, 0.5f)).thenCall([] { ... });
//   tweens.kill(bob);  tweens.killTarget(node);  tweens.killAll();
//
// How they behave:
// - Tweens run on the scaled clock (freezing at time scale 0) unless realTime(); delayed
//   calls run on real time unless scaled(). Time starts counting at the first update
//   after creation; something created part-way through a frame does not get that frame.
// - A tween takes its start value when it actually starts: at its first update after its
//   delay. A zero-length tween jumps to its end and completes at its first update; a
//   zero-delay call fires at the next update. Start delays count once, not per loop.
// - Updates run in creation order. Killing or creating tweens from inside any callback is
//   safe; what is created during an update first runs at the next one.
// - A float tween's value callback sees every update, the last included, then completion
//   runs. Killing never runs completion.
// - A tween whose target or owner is gone is dropped silently before it touches anything
//   (so a colour setter may hold a raw pointer to its target). Tweens on hidden nodes run.
// - Kill by target matches the exact target only and does not reach into sequences.
// - Handles carry a generation: once their tween is over, killing them does nothing, even
//   after the record has been reused.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/world.hpp"
#include "engine/tween/pool.hpp"
#include "engine/tween/records.hpp"

namespace eng {

class Tweens;

// Names a tween, sequence or delayed call; safe to keep after it has finished.
struct TweenHandle {
    enum class Kind : uint8_t { None, Tween, Sequence, Call };
    Kind kind = Kind::None;
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const TweenHandle&) const = default;
    // Refers to something (which may have finished since; ask Tweens::isActive).
    explicit operator bool() const { return kind != Kind::None; }
};

// Sets up a tween just created. Settings on a tween that is already over are ignored.
class TweenBuilder {
  public:
    TweenBuilder() = default;
    TweenBuilder& ease(Ease ease);
    // Scaled seconds (real ones with realTime()) before it starts, counted once.
    TweenBuilder& delay(float seconds);
    // Plays `count` times in all (-1: for ever); a loop is one run of the duration.
    TweenBuilder& loop(int count, LoopMode mode = LoopMode::Restart);
    TweenBuilder& realTime(bool on = true);
    // What killTarget() matches; the tween is dropped once it is destroyed. Node tweens
    // target their node already.
    TweenBuilder& target(ObjectRef target);
    // Dropped once the owner is destroyed, for callbacks that touch it.
    TweenBuilder& owner(ObjectRef owner);
    // After the value is written on every update.
    TweenBuilder& onUpdate(std::function<void()> fn);
    TweenBuilder& onComplete(std::function<void()> fn);

    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

  private:
    friend class Tweens;
    TweenBuilder(Tweens* tweens, TweenHandle handle) : tweens_(tweens), handle_(handle) {}
    tweening::TweenRecord* record() const;
    Tweens* tweens_ = nullptr;
    TweenHandle handle_;
};

// Builds a timeline of tweens and callbacks. Tweens join a sequence before they have run
// and are then driven by it alone; the timeline is fixed once the sequence starts.
class SequenceBuilder {
  public:
    SequenceBuilder() = default;
    // After everything placed so far.
    SequenceBuilder& then(TweenHandle tween);
    // At the same time as the last tween placed (at 0 if none).
    SequenceBuilder& with(TweenHandle tween);
    // At `seconds` from the start of the sequence.
    SequenceBuilder& at(float seconds, TweenHandle tween);
    // A pause after everything placed so far.
    SequenceBuilder& wait(float seconds);
    SequenceBuilder& thenCall(std::function<void()> fn);
    SequenceBuilder& callAt(float seconds, std::function<void()> fn);
    SequenceBuilder& realTime(bool on = true);
    SequenceBuilder& owner(ObjectRef owner);
    SequenceBuilder& onComplete(std::function<void()> fn);
    // Length of the timeline so far.
    float duration() const;

    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

  private:
    friend class Tweens;
    SequenceBuilder(Tweens* tweens, TweenHandle handle) : tweens_(tweens), handle_(handle) {}
    tweening::SequenceRecord* record(const char* operation) const;
    void place(double at, TweenHandle tween, const char* operation);
    void placeCall(double at, std::function<void()> fn, const char* operation);
    Tweens* tweens_ = nullptr;
    TweenHandle handle_;
};

class CallBuilder {
  public:
    CallBuilder() = default;
    // Counts scaled seconds instead of real ones.
    CallBuilder& scaled(bool on = true);
    // The call is dropped if the owner is destroyed before it fires.
    CallBuilder& owner(ObjectRef owner);

    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

  private:
    friend class Tweens;
    CallBuilder(Tweens* tweens, TweenHandle handle) : tweens_(tweens), handle_(handle) {}
    tweening::CallRecord* record() const;
    Tweens* tweens_ = nullptr;
    TweenHandle handle_;
};

// Records made up front; more are made as needed.
struct TweenCapacity {
    size_t tweens = 500;
    size_t sequences = 100;
    size_t calls = 200;
};

class Tweens final : public System {
  public:
    // The world's tween facility, created and hooked into the frame on first use.
    static Tweens& install(World& world, TweenCapacity capacity = {});
    Tweens(World& world, TweenCapacity capacity);
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The ease of tweens created from now on that are not given one (OutQuad at first).
    Ease defaultEase() const { return defaultEase_; }
    void setDefaultEase(Ease ease) { defaultEase_ = ease; }

    // A float from `from` to `to`; `onValue` gets the value at every update.
    TweenBuilder value(float from, float to, float seconds, std::function<void(float)> onValue);

    // World position, whole or one axis.
    TweenBuilder move(Node& node, const Vec3& to, float seconds);
    TweenBuilder moveX(Node& node, float to, float seconds) {
        return moveAxis(node, 0, to, seconds, false);
    }
    TweenBuilder moveY(Node& node, float to, float seconds) {
        return moveAxis(node, 1, to, seconds, false);
    }
    TweenBuilder moveZ(Node& node, float to, float seconds) {
        return moveAxis(node, 2, to, seconds, false);
    }
    // Local position, whole or one axis.
    TweenBuilder moveLocal(Node& node, const Vec3& to, float seconds);
    TweenBuilder moveLocalX(Node& node, float to, float seconds) {
        return moveAxis(node, 0, to, seconds, true);
    }
    TweenBuilder moveLocalY(Node& node, float to, float seconds) {
        return moveAxis(node, 1, to, seconds, true);
    }
    TweenBuilder moveLocalZ(Node& node, float to, float seconds) {
        return moveAxis(node, 2, to, seconds, true);
    }

    // World or local rotation towards Euler angles (degrees), from the angles read back
    // at the start; see EulerPath. Incremental loops add the same change every loop.
    TweenBuilder rotate(Node& node, const Vec3& euler, float seconds,
                        EulerPath path = EulerPath::Shortest);
    TweenBuilder rotateLocal(Node& node, const Vec3& euler, float seconds,
                             EulerPath path = EulerPath::Shortest);
    // World or local rotation towards an orientation, the shorter way.
    TweenBuilder rotate(Node& node, const Quat& to, float seconds);
    TweenBuilder rotateLocal(Node& node, const Quat& to, float seconds);
    // Turns by Euler angles about the node's own axes: local rotation = start * Euler(change).
    TweenBuilder rotateBy(Node& node, const Vec3& eulerChange, float seconds);

    // Local scale.
    TweenBuilder scale(Node& node, const Vec3& to, float seconds);
    TweenBuilder scale(Node& node, float to, float seconds) {
        return scale(node, Vec3(to), seconds);
    }

    // A colour, or only its alpha, of anything that has one (a material, an image, a
    // label). The getter and setter are only called while `target` is alive.
    TweenBuilder color(ObjectRef target, ColorGetter get, ColorSetter set, const Color& to,
                       float seconds);
    TweenBuilder alpha(ObjectRef target, ColorGetter get, ColorSetter set, float to, float seconds);
    // The same for a colour with a place of its own while `target` lives: read and
    // written in place, with no call per update (see ColorPlace).
    TweenBuilder color(ObjectRef target, ColorPlace&& place, const Color& to, float seconds);
    TweenBuilder alpha(ObjectRef target, ColorPlace&& place, float to, float seconds);
    // A colour that never moves while `target` lives (a member of it).
    TweenBuilder color(ObjectRef target, Color& color, const Color& to, float seconds) {
        return this->color(target, ColorPlace{&color, nullptr, {}, {}}, to, seconds);
    }
    TweenBuilder alpha(ObjectRef target, Color& color, float to, float seconds) {
        return alpha(target, ColorPlace{&color, nullptr, {}, {}}, to, seconds);
    }

    // Knocks the local position or scale by `punch` and lets it swing back to rest (see
    // PunchPath). Each swing eases OutQuad; the tween's own ease is not used.
    TweenBuilder punchPosition(Node& node, const Vec3& punch, float seconds, int vibrato = 10,
                               float elasticity = 1);
    TweenBuilder punchScale(Node& node, const Vec3& punch, float seconds, int vibrato = 10,
                            float elasticity = 1);

    SequenceBuilder sequence();

    // Calls `fn` once after `seconds` of real time (or scaled, see CallBuilder).
    CallBuilder after(float seconds, std::function<void()> fn);

    // Running or waiting to run.
    bool isActive(TweenHandle handle) const;
    // Stops it without completing it; a sequence takes its tweens with it. A handle of
    // something already over is ignored.
    void kill(TweenHandle handle);
    // Kills the tweens whose target is exactly this object (not those inside sequences).
    int killTarget(const Object& target);
    // Kills every tween, sequence and delayed call.
    void killAll();

    // Tweens, sequences and calls running or waiting, not counting tweens in sequences.
    size_t activeCount() const;
    size_t tweenCapacity() const { return tweens_.capacity(); }
    size_t sequenceCapacity() const { return sequences_.capacity(); }

    // The per-frame step (run in Phase::Tweens by install).
    void update();

  private:
    friend class TweenBuilder;
    friend class SequenceBuilder;
    friend class CallBuilder;
    using TweenRecord = tweening::TweenRecord;
    using SequenceRecord = tweening::SequenceRecord;
    using CallRecord = tweening::CallRecord;

    // Made in place in a record (TrackType is one of the types of tweening::Track).
    template <class TrackType>
    TweenBuilder create(TrackType&& track, float seconds, ObjectRef target);
    TweenBuilder moveAxis(Node& node, int axis, float to, float seconds, bool local);
    TweenBuilder createEuler(Node& node, const Vec3& euler, float seconds, EulerPath path,
                             bool world);
    TweenBuilder createOrientation(Node& node, const Quat& to, float seconds, bool world);
    TweenBuilder createColor(ObjectRef target, ColorPlace&& place, const Color& to, float seconds,
                             bool alphaOnly);
    TweenBuilder createPunch(Node& node, tweening::VectorProperty property, const Vec3& punch,
                             float seconds, int vibrato, float elasticity);

    // Inline: the update asks these of everything running, every frame.
    const TweenRecord* findTween(TweenHandle h) const {
        return h.kind == TweenHandle::Kind::Tween ? tweens_.find(h.index, h.generation) : nullptr;
    }
    const SequenceRecord* findSequence(TweenHandle h) const {
        return h.kind == TweenHandle::Kind::Sequence ? sequences_.find(h.index, h.generation)
                                                     : nullptr;
    }
    const CallRecord* findCall(TweenHandle h) const {
        return h.kind == TweenHandle::Kind::Call ? calls_.find(h.index, h.generation) : nullptr;
    }
    TweenRecord* findTween(TweenHandle h) {
        return const_cast<TweenRecord*>(std::as_const(*this).findTween(h));
    }
    SequenceRecord* findSequence(TweenHandle h) {
        return const_cast<SequenceRecord*>(std::as_const(*this).findSequence(h));
    }
    CallRecord* findCall(TweenHandle h) {
        return const_cast<CallRecord*>(std::as_const(*this).findCall(h));
    }

    // Stepping, in step.cpp and sequence.cpp.
    double frameTime(bool realTime, uint64_t bornFrame, double scaled, double real) const;
    void advanceTween(TweenRecord& t, double dt);
    void advanceSequence(SequenceRecord& s, double dt);
    void advanceCall(CallRecord& c, double dt);

    void killTween(TweenRecord& t, uint32_t index);
    void killSequence(SequenceRecord& s, uint32_t index);
    void releaseTween(uint32_t index);
    void releaseSequence(uint32_t index);
    void release(TweenHandle h);
    void compact();

    World& world_;
    tweening::Pool<TweenRecord> tweens_;
    tweening::Pool<SequenceRecord> sequences_;
    tweening::Pool<CallRecord> calls_;
    std::vector<TweenHandle> order_;  // top-level things in creation order
    std::vector<TweenHandle> ended_;  // what ended during the update, recycled after it
    Ease defaultEase_ = Ease::OutQuad;
    bool updating_ = false;
    bool killedDuringUpdate_ = false;
};

}  // namespace eng
