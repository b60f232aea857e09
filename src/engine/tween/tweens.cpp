/*
 * Creates tweens, sequences and delayed calls, lets builders adjust them, and ends and recycles
 * them. A creator takes a record from a pool, marks it live, appends its handle to the shared
 * running order and returns a builder holding that handle. Builders find the record again through
 * the handle for each setting, so one whose record has ended changes nothing. Killing clears the
 * live mark; the record is recycled at once outside an update and later during one, and handles
 * left behind in the order stay until compact() drops them.
 */
#include "engine/tween/tweens.hpp"

#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/log.hpp"

namespace eng {

using tweening::VectorProperty;

namespace {

// Negative and NaN durations and delays count as zero.
float seconds(float s, const char* what) {
    // Infinity is refused along with negatives and NaN: -2, NaN and infinity all give 0 with a
    // warning, while 0 itself passes quietly.
    if (std::isfinite(s) && s >= 0) return s;
    logWarning(std::string("tween ") + what + " must be a finite number of seconds >= 0; using 0");
    return 0;
}

}  // namespace

Tweens& Tweens::install(World& world, TweenCapacity capacity) {
    // A repeated install returns the first facility, so its capacity argument is ignored and
    // update() is not hooked into the phase twice.
    if (Tweens* existing = world.system<Tweens>()) return *existing;
    Tweens& tweens = world.addSystem<Tweens>(world, capacity);
    // The callback holds a reference, so the system must stay at the address addSystem() gave it
    // for as long as the phase runs.
    world.onPhase(Phase::Tweens, [&tweens] { tweens.update(); });
    return tweens;
}

Tweens::Tweens(World& world, TweenCapacity capacity)
    : world_(world),
      tweens_(capacity.tweens),
      sequences_(capacity.sequences),
      calls_(capacity.calls) {
    // One list holds handles of all three kinds, hence the sum: the default capacity reserves room
    // for 500 + 100 + 200 = 800. The ended list gets as much, since everything running could end
    // in the same update.
    order_.reserve(capacity.tweens + capacity.sequences + capacity.calls);
    ended_.reserve(order_.capacity());
}

// ---- creation ----

template <class TrackType>
TweenBuilder Tweens::create(TrackType&& track, float duration, ObjectRef target) {
    // Every tween creator that succeeds ends up here. The handle copies the generation the record
    // has after acquire(), which is what later lookups compare to tell this tween from another
    // user of the same slot.
    uint32_t index = tweens_.acquire();
    TweenRecord& t = tweens_[index];
    t.live = true;
    t.bornFrame = world_.clock().frameCount();
    t.duration = seconds(duration, "duration");
    t.ease = defaultEase_;
    t.target = target;
    // The track is built directly in the record. Decaying the type strips references, so that it
    // names one of the track alternatives whether the caller passed a temporary or a variable.
    t.track.template emplace<std::decay_t<TrackType>>(std::forward<TrackType>(track));
    TweenHandle h{TweenHandle::Kind::Tween, index, t.generation};
    order_.push_back(h);
    return TweenBuilder(this, h);
}

TweenBuilder Tweens::value(float from, float to, float duration,
                           std::function<void(float)> onValue) {
    // There is no object behind a plain value, so killTarget() cannot match it unless the builder
    // is given a target.
    return create(tweening::FloatTrack{from, to, std::move(onValue)}, duration, nullptr);
}

TweenBuilder Tweens::move(Node& node, const Vec3& to, float duration) {
    tweening::VectorTrack track{{&node}, VectorProperty::Position, to};
    return create(std::move(track), duration, &node);
}

TweenBuilder Tweens::moveLocal(Node& node, const Vec3& to, float duration) {
    tweening::VectorTrack track{{&node}, VectorProperty::LocalPosition, to};
    return create(std::move(track), duration, &node);
}

TweenBuilder Tweens::moveAxis(Node& node, int axis, float to, float duration, bool local) {
    tweening::VectorTrack track{{&node},
                                local ? VectorProperty::LocalPosition : VectorProperty::Position};
    // Only the chosen component of the goal is filled in, and the axis is stored beside it to say
    // which one counts. The axis indexes a Vec3, so it must be 0, 1 or 2.
    track.to[axis] = to;
    track.axis = axis;
    return create(std::move(track), duration, &node);
}

TweenBuilder Tweens::scale(Node& node, const Vec3& to, float duration) {
    tweening::VectorTrack track{{&node}, VectorProperty::LocalScale, to};
    return create(std::move(track), duration, &node);
}

TweenBuilder Tweens::createEuler(Node& node, const Vec3& euler, float duration, EulerPath path,
                                 bool world) {
    tweening::EulerTrack track{{&node}, world, euler, path};
    return create(std::move(track), duration, &node);
}

TweenBuilder Tweens::rotate(Node& node, const Vec3& euler, float duration, EulerPath path) {
    return createEuler(node, euler, duration, path, true);
}

TweenBuilder Tweens::rotateLocal(Node& node, const Vec3& euler, float duration, EulerPath path) {
    return createEuler(node, euler, duration, path, false);
}

TweenBuilder Tweens::createOrientation(Node& node, const Quat& to, float duration, bool world) {
    float length = glm::length(to);
    // The goal is brought to unit length, so a quaternion of length 2 is halved. One of almost no
    // length has no direction to keep and would divide by nearly zero, so identity replaces it.
    Quat target = length > math::kEpsilon ? to / length : math::identity();
    tweening::OrientationTrack track{{&node}, world, target};
    return create(std::move(track), duration, &node);
}

TweenBuilder Tweens::rotate(Node& node, const Quat& to, float duration) {
    return createOrientation(node, to, duration, true);
}

TweenBuilder Tweens::rotateLocal(Node& node, const Quat& to, float duration) {
    return createOrientation(node, to, duration, false);
}

TweenBuilder Tweens::rotateBy(Node& node, const Vec3& eulerChange, float duration) {
    tweening::TurnTrack track{{&node}, eulerChange};
    return create(std::move(track), duration, &node);
}

TweenBuilder Tweens::color(ObjectRef target, ColorGetter get, ColorSetter set, const Color& to,
                           float duration) {
    if (!get || !set || !target) {
        logError("colour tween needs a live target, a getter and a setter; none created");
        // An empty builder has no facility and a handle of kind None, so settings chained onto it
        // do nothing and killing its handle has no effect.
        return {};
    }
    tweening::ColorTrack track{.to = to, .get = std::move(get), .set = std::move(set)};
    return create(std::move(track), duration, target);
}

TweenBuilder Tweens::alpha(ObjectRef target, ColorGetter get, ColorSetter set, float to,
                           float duration) {
    if (!get || !set || !target) {
        logError("alpha tween needs a live target, a getter and a setter; none created");
        return {};
    }
    // The three zeros only fill the colour; alphaOnly marks the fourth component as the one that
    // matters.
    tweening::ColorTrack track{
        .to = Color{0, 0, 0, to}, .alphaOnly = true, .get = std::move(get), .set = std::move(set)};
    return create(std::move(track), duration, target);
}

TweenBuilder Tweens::color(ObjectRef target, ColorPlace&& place, const Color& to, float duration) {
    return createColor(target, std::move(place), to, duration, false);
}

TweenBuilder Tweens::alpha(ObjectRef target, ColorPlace&& place, float to, float duration) {
    return createColor(target, std::move(place), Color{0, 0, 0, to}, duration, true);
}

TweenBuilder Tweens::createColor(ObjectRef target, ColorPlace&& place, const Color& to,
                                 float duration, bool alphaOnly) {
    // A slot is required in every case. A place that also supplies a moved pointer must bring both
    // a getter and a setter; one without it, such as a plain member colour, needs the slot alone.
    const bool reachable = place.slot && (!place.moved || (place.get && place.set));
    if (!target || !reachable) {
        logError(std::string(alphaOnly ? "alpha" : "colour") +
                 " tween needs a live target and its colour's place; none created");
        return {};
    }
    tweening::ColorTrack track;
    track.slot = place.slot;
    track.moved = place.moved;
    // Takes the value behind the moved pointer as it stands at creation, or 0 when there is no
    // such pointer.
    track.movedAtStart = place.moved ? *place.moved : 0;
    track.to = to;
    track.alphaOnly = alphaOnly;
    track.get = std::move(place.get);
    track.set = std::move(place.set);
    return create(std::move(track), duration, target);
}

TweenBuilder Tweens::createPunch(Node& node, VectorProperty property, const Vec3& punch,
                                 float duration, int vibrato, float elasticity) {
    // The duration is cleaned before the punch path is built from it, so path and record agree on
    // the length. The same check in create() then lets it through without a second warning.
    duration = seconds(duration, "duration");
    tweening::PunchTrack track{{&node}, property, PunchPath(punch, duration, vibrato, elasticity)};
    return create(std::move(track), duration, &node);
}

TweenBuilder Tweens::punchPosition(Node& node, const Vec3& punch, float duration, int vibrato,
                                   float elasticity) {
    return createPunch(node, VectorProperty::LocalPosition, punch, duration, vibrato, elasticity);
}

TweenBuilder Tweens::punchScale(Node& node, const Vec3& punch, float duration, int vibrato,
                                float elasticity) {
    return createPunch(node, VectorProperty::LocalScale, punch, duration, vibrato, elasticity);
}

SequenceBuilder Tweens::sequence() {
    uint32_t index = sequences_.acquire();
    SequenceRecord& s = sequences_[index];
    s.live = true;
    s.bornFrame = world_.clock().frameCount();
    TweenHandle h{TweenHandle::Kind::Sequence, index, s.generation};
    order_.push_back(h);
    return SequenceBuilder(this, h);
}

CallBuilder Tweens::after(float delay, std::function<void()> fn) {
    uint32_t index = calls_.acquire();
    CallRecord& c = calls_[index];
    c.live = true;
    c.bornFrame = world_.clock().frameCount();
    // The wait is checked like a duration, so a negative delay becomes 0.
    c.remaining = seconds(delay, "delay");
    c.fn = std::move(fn);
    TweenHandle h{TweenHandle::Kind::Call, index, c.generation};
    order_.push_back(h);
    return CallBuilder(this, h);
}

// ---- lookup and killing ----

bool Tweens::isActive(TweenHandle h) const {
    // A handle has one kind, so at most one lookup can succeed. A killed record still awaiting
    // recycling is found but reports false; a stale or empty handle falls through to false.
    if (const TweenRecord* t = findTween(h)) return t->live;
    if (const SequenceRecord* s = findSequence(h)) return s->live;
    if (const CallRecord* c = findCall(h)) return c->live;
    return false;
}

// Outside an update a killed record is recycled at once; during one it waits for the
// end of the update, since a callback of it may still be running.
void Tweens::killTween(TweenRecord& t, uint32_t index) {
    if (!t.live) return;
    t.live = false;
    // Stays set once any kill happens during an update, whatever later kills do.
    killedDuringUpdate_ = killedDuringUpdate_ || updating_;
    // A nested tween is only marked dead here, because its sequence still lists it and releases it
    // with the rest.
    if (!updating_ && !t.nested) releaseTween(index);
}

void Tweens::killSequence(SequenceRecord& s, uint32_t index) {
    if (!s.live) return;
    s.live = false;
    killedDuringUpdate_ = killedDuringUpdate_ || updating_;
    // The tweens are marked dead directly and not through killTween(), since releaseSequence()
    // recycles them together with the sequence. Items that are callbacks have no tween to look up.
    for (auto& item : s.items)
        if (TweenRecord* t = item.call ? nullptr : tweens_.find(item.tween, item.generation))
            t->live = false;
    if (!updating_) releaseSequence(index);
}

void Tweens::kill(TweenHandle h) {
    if (TweenRecord* t = findTween(h)) killTween(*t, h.index);
    if (SequenceRecord* s = findSequence(h)) killSequence(*s, h.index);
    if (CallRecord* c = findCall(h); c && c->live) {
        c->live = false;
        killedDuringUpdate_ = killedDuringUpdate_ || updating_;
        if (!updating_) calls_.release(h.index);
    }
}

int Tweens::killTarget(const Object& target) {
    int killed = 0;
    const SlotId id = target.slotId();
    // Killing never alters the order list, so it can be walked meanwhile; handles already recycled
    // are simply not found. The count covers only tweens this call ended.
    for (TweenHandle h : order_) {
        TweenRecord* t = findTween(h);
        if (!t || !t->live || t->nested || t->target.id() != id) continue;
        killTween(*t, h.index);
        ++killed;
    }
    return killed;
}

void Tweens::killAll() {
    // The order of a sequence and its tweens does not matter. If a tween comes first, it is marked
    // dead and its sequence recycles it; if the sequence comes first, the tween's handle no longer
    // finds anything.
    for (TweenHandle h : order_)
        kill(h);
}

size_t Tweens::activeCount() const {
    size_t count = 0;
    for (TweenHandle h : order_) {
        const TweenRecord* t = findTween(h);
        // Nested tweens keep their handles in the list until compact() runs, so they are skipped
        // here. A new sequence of two tweens puts three handles in the list but counts as 1.
        if (isActive(h) && !(t && t->nested)) ++count;
    }
    return count;
}

void Tweens::releaseTween(uint32_t index) {
    tweens_.release(index);
}

void Tweens::releaseSequence(uint32_t index) {
    // The tweens go first, while the item list naming them still exists. The generation check
    // passes over a slot that has already been recycled.
    for (auto& item : sequences_[index].items)
        if (!item.call && tweens_.find(item.tween, item.generation)) releaseTween(item.tween);
    sequences_.release(index);
}

// Works from the index without checking the generation, so the caller must pass a handle whose
// record has not been released yet.
void Tweens::release(TweenHandle h) {
    switch (h.kind) {
        case TweenHandle::Kind::Tween:
            releaseTween(h.index);
            break;
        case TweenHandle::Kind::Sequence:
            releaseSequence(h.index);
            break;
        case TweenHandle::Kind::Call:
            calls_.release(h.index);
            break;
        case TweenHandle::Kind::None:
            break;
    }
}

// Drops finished and killed things from the running order and recycles their records.
void Tweens::compact() {
    size_t kept = 0;
    for (TweenHandle h : order_) {
        bool keep = false;
        if (TweenRecord* t = findTween(h)) {
            // Dropping only the handle leaves the record alive for the sequence to use.
            if (t->nested) continue;  // its sequence owns it now
            keep = t->live;
            if (!keep) releaseTween(h.index);
        } else if (SequenceRecord* s = findSequence(h)) {
            keep = s->live;
            if (!keep) releaseSequence(h.index);
        } else if (CallRecord* c = findCall(h)) {
            keep = c->live;
            if (!keep) calls_.release(h.index);
        }
        // Survivors slide forward in place and keep their creation order; the write position never
        // passes the read position. With A, dead B and C, A stays at 0, C moves to 1 and the list
        // shrinks to 2.
        if (keep) order_[kept++] = h;
    }
    order_.resize(kept);
}

// ---- builders ----

tweening::TweenRecord* TweenBuilder::record() const {
    tweening::TweenRecord* t = tweens_ ? tweens_->findTween(handle_) : nullptr;
    // A tween killed during an update still has its record for a while, so the live mark is
    // checked as well as the handle.
    return t && t->live ? t : nullptr;
}

TweenBuilder& TweenBuilder::ease(Ease e) {
    if (auto* t = record()) t->ease = e;
    return *this;
}

TweenBuilder& TweenBuilder::delay(float s) {
    // Once it has begun counting, its delay is history.
    if (auto* t = record(); t && !t->touched) {
        // Both the full delay and the remainder are set, so a repeated call replaces the earlier
        // one: delay(1).delay(2) waits 2 seconds, not 3.
        t->delay = seconds(s, "delay");
        t->delayLeft = t->delay;
    }
    return *this;
}

TweenBuilder& TweenBuilder::loop(int count, LoopMode mode) {
    if (auto* t = record()) {
        // Any negative count is stored as -1, for ever, and 0 becomes a single run: -5 gives -1, 0
        // gives 1 and 3 stays 3.
        t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        t->loopMode = mode;
    }
    return *this;
}

TweenBuilder& TweenBuilder::realTime(bool on) {
    if (auto* t = record()) t->realTime = on;
    return *this;
}

TweenBuilder& TweenBuilder::target(ObjectRef target) {
    // Replaces the target given at creation. A node track keeps its own reference, so this does
    // not redirect what the tween writes to.
    if (auto* t = record()) t->target = target;
    return *this;
}

TweenBuilder& TweenBuilder::owner(ObjectRef owner) {
    if (auto* t = record()) t->owner = owner;
    return *this;
}

TweenBuilder& TweenBuilder::onUpdate(std::function<void()> fn) {
    // There is one slot for each kind of callback, so a second call replaces the first.
    if (auto* t = record()) t->onUpdate = std::move(fn);
    return *this;
}

TweenBuilder& TweenBuilder::onComplete(std::function<void()> fn) {
    if (auto* t = record()) t->onComplete = std::move(fn);
    return *this;
}

tweening::CallRecord* CallBuilder::record() const {
    tweening::CallRecord* c = tweens_ ? tweens_->findCall(handle_) : nullptr;
    return c && c->live ? c : nullptr;
}

CallBuilder& CallBuilder::scaled(bool on) {
    // The record stores the opposite flag, so scaled(false) puts the call back on real time.
    if (auto* c = record()) c->realTime = !on;
    return *this;
}

CallBuilder& CallBuilder::owner(ObjectRef owner) {
    if (auto* c = record()) c->owner = owner;
    return *this;
}

}  // namespace eng
