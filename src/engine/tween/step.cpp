// Stepping tweens and delayed calls through a frame.
#include <algorithm>

#include "engine/tween/callbacks.hpp"
#include "engine/tween/tweens.hpp"

namespace eng {

using tweening::kTimeEpsilon;
using tweening::runCallback;
using tweening::TweenRecord;

namespace {

bool aliveOrUnset(const ObjectRef& ref) {
    return !ref.id() || ref.alive();
}

bool targetsAlive(const TweenRecord& t) {
    return aliveOrUnset(t.target) && aliveOrUnset(t.owner) &&
           std::visit([](const auto& track) { return track.alive(); }, t.track);
}

void nextLeg(TweenRecord& t) {
    ++t.leg;
    if (t.loopMode == LoopMode::Incremental)
        std::visit([](auto& track) { track.nextLoop(); }, t.track);
}

// Moves the tween's clock on by dt; true when its last loop has ended.
bool advanceLegs(TweenRecord& t, double dt) {
    const bool forever = t.loops < 0;
    if (t.duration <= kTimeEpsilon) {
        // Nothing to wait for: run through every loop at once (one, if for ever).
        const int last = forever ? 0 : t.loops - 1;
        while (t.leg < last)
            nextLeg(t);
        return true;
    }
    t.legTime += dt;
    while (t.legTime + kTimeEpsilon >= t.duration) {
        if (!forever && t.leg >= t.loops - 1) return true;
        t.legTime = std::max(0.0, t.legTime - t.duration);
        nextLeg(t);
    }
    return false;
}

}  // namespace

double Tweens::frameTime(bool realTime, uint64_t bornFrame, double scaled, double real) const {
    // Something created during this frame did not live through the time the frame reports.
    if (bornFrame == world_.clock().frameCount()) return 0;
    return realTime ? real : scaled;
}

void Tweens::update() {
    if (updating_) return;
    const double scaled = world_.clock().deltaTime();
    const double real = world_.clock().unscaledDeltaTime();
    updating_ = true;
    killedDuringUpdate_ = false;
    if (ended_.capacity() < order_.capacity()) ended_.reserve(order_.capacity());
    // Only what existed when the update began; what callbacks create waits a frame. The
    // running order closes up behind the loop as things end, and their records are
    // recycled once every callback of the update has run.
    const size_t count = order_.size();
    size_t kept = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        const TweenHandle h = order_[i];
        const bool step = i < count;
        bool live = false;
        if (TweenRecord* t = findTween(h)) {
            if (t->nested) continue;  // its sequence owns it now
            if (step && t->live)
                advanceTween(*t, frameTime(t->realTime, t->bornFrame, scaled, real));
            live = t->live;
        } else if (SequenceRecord* s = findSequence(h)) {
            if (step && s->live)
                advanceSequence(*s, frameTime(s->realTime, s->bornFrame, scaled, real));
            live = s->live;
        } else if (CallRecord* c = findCall(h)) {
            if (step && c->live)
                advanceCall(*c, frameTime(c->realTime, c->bornFrame, scaled, real));
            live = c->live;
        } else {
            continue;  // recycled by a kill between updates
        }
        if (live)
            order_[kept++] = h;
        else
            ended_.push_back(h);
    }
    order_.resize(kept);
    updating_ = false;
    for (TweenHandle h : ended_)
        release(h);
    ended_.clear();
    // A callback killed something the loop may already have passed.
    if (killedDuringUpdate_) compact();
}

void Tweens::advanceTween(TweenRecord& t, double dt) {
    if (!targetsAlive(t)) {
        t.live = false;  // dropped without a word, before touching anything
        return;
    }
    t.touched = true;
    if (t.delayLeft > 0) {
        t.delayLeft -= dt;
        if (t.delayLeft > kTimeEpsilon) return;
        dt = std::max(0.0, -t.delayLeft);  // the rest of the frame goes to playing
        t.delayLeft = 0;
    }
    if (!t.started) {
        t.started = true;
        if (!runCallback([&t] { std::visit([](auto& track) { track.begin(); }, t.track); })) {
            t.live = false;
            return;
        }
    }

    const bool finished = advanceLegs(t, dt);
    const float fraction = finished ? 1.0f : static_cast<float>(t.legTime / t.duration);
    const bool backwards = t.loopMode == LoopMode::Yoyo && t.leg % 2 == 1;
    const float progress = backwards ? 1 - fraction : fraction;
    const Ease ease = t.ease;
    if (!runCallback([&t, progress, ease] {
            std::visit([&](auto& track) { track.apply(progress, ease); }, t.track);
        })) {
        t.live = false;
        return;
    }
    if (!t.live) return;  // killed by its own value callback
    if (t.onUpdate) runCallback(t.onUpdate);
    if (!t.live || !finished) return;
    t.live = false;
    if (t.onComplete) runCallback(t.onComplete);
}

void Tweens::advanceCall(CallRecord& c, double dt) {
    if (!aliveOrUnset(c.owner)) {
        c.live = false;
        return;
    }
    c.remaining -= dt;
    if (c.remaining > kTimeEpsilon) return;
    c.live = false;
    runCallback(c.fn);
}

}  // namespace eng
