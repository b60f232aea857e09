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
    // Only what existed when the update began; what callbacks create waits a frame.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        const TweenHandle h = order_[i];
        if (TweenRecord* t = findTween(h)) {
            if (t->live && !t->nested)
                advanceTween(*t, frameTime(t->realTime, t->bornFrame, scaled, real));
        } else if (SequenceRecord* s = findSequence(h)) {
            if (s->live) advanceSequence(*s, frameTime(s->realTime, s->bornFrame, scaled, real));
        } else if (CallRecord* c = findCall(h)) {
            if (c->live) advanceCall(*c, frameTime(c->realTime, c->bornFrame, scaled, real));
        }
    }
    updating_ = false;
    compact();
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
    runCallback(t.onUpdate);
    if (!t.live || !finished) return;
    t.live = false;
    runCallback(t.onComplete);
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
