// Sequences: a timeline of tweens and callbacks driven by one clock.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/tween/callbacks.hpp"
#include "engine/tween/tweens.hpp"

namespace eng {

using tweening::kTimeEpsilon;
using tweening::runCallback;
using tweening::SequenceItem;
using tweening::SequenceRecord;
using tweening::TweenRecord;

namespace {

// Negative, infinite and NaN times count as 0, without a warning.
double atLeastZero(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
}

}  // namespace

// ---- building ----

// The sequence, if it is alive; for operations on the timeline (named by `operation`),
// only while it has not started.
SequenceRecord* SequenceBuilder::record(const char* operation) const {
    SequenceRecord* s = tweens_ ? tweens_->findSequence(handle_) : nullptr;
    if (!s || !s->live) return nullptr;
    // A null operation skips this test, which lets realTime(), owner(), onComplete() and
    // duration() work on a sequence that is already playing.
    if (operation && s->started) {
        logError(std::string("sequence is already playing; ") + operation + " ignored");
        return nullptr;
    }
    return s;
}

void SequenceBuilder::place(double at, TweenHandle tween, const char* operation) {
    SequenceRecord* s = record(operation);
    if (!s) return;
    TweenRecord* t = tweens_->findTween(tween);
    if (!t || !t->live) {
        logError(std::string("sequence ") + operation + ": not a live tween; ignored");
        return;
    }
    // The first step sets touched even while a delay is still counting down, so a tween waiting
    // out its delay is refused here too.
    if (t->nested || t->touched) {
        logError(std::string("sequence ") + operation +
                 ": the tween is already in a sequence or playing; ignored");
        return;
    }
    // advanceLegs() does not end a tween with negative loops, while length() counts its loop once,
    // so the sequence would end with the tween unfinished.
    if (t->loops < 0) {
        logWarning("a tween looping for ever plays its loop once inside a sequence");
        t->loops = 1;
    }
    // From here on Tweens::update() skips the tween and compact() drops its handle from the
    // running order; the item below is what leads to its record.
    t->nested = true;
    SequenceItem item;
    item.at = at;
    // Measured once, so delay and loops have to be set before the tween is placed. A delay of 0.5
    // and two loops of 1 second give 2.5; placed at 1, it stretches the timeline to at least 3.5.
    item.length = t->length();
    item.tween = tween.index;
    item.generation = tween.generation;
    s->items.push_back(std::move(item));
    s->lastTweenAt = at;
    s->duration = std::max(s->duration, at + s->items.back().length);
}

void SequenceBuilder::placeCall(double at, std::function<void()> fn, const char* operation) {
    SequenceRecord* s = record(operation);
    if (!s) return;
    if (!fn) {
        logError(std::string("sequence ") + operation + ": empty callback; ignored");
        return;
    }
    SequenceItem item;
    item.at = at;
    // The item keeps length 0 and lastTweenAt stays put, so with() after a callback still lines up
    // with the last tween.
    item.call = std::move(fn);
    s->items.push_back(std::move(item));
    s->duration = std::max(s->duration, at);
}

SequenceBuilder& SequenceBuilder::then(TweenHandle tween) {
    if (SequenceRecord* s = record("then")) place(s->duration, tween, "then");
    return *this;
}

SequenceBuilder& SequenceBuilder::with(TweenHandle tween) {
    // lastTweenAt begins at 0, so with() on an empty sequence places its tween at the start.
    if (SequenceRecord* s = record("with")) place(s->lastTweenAt, tween, "with");
    return *this;
}

SequenceBuilder& SequenceBuilder::at(float seconds, TweenHandle tween) {
    place(atLeastZero(seconds), tween, "at");
    return *this;
}

SequenceBuilder& SequenceBuilder::wait(float seconds) {
    // Moves the end alone: with a duration of 2, wait(0.5) makes the next then() start at 2.5, and
    // a wait at the very end holds back onComplete.
    if (SequenceRecord* s = record("wait")) s->duration += atLeastZero(seconds);
    return *this;
}

SequenceBuilder& SequenceBuilder::thenCall(std::function<void()> fn) {
    if (SequenceRecord* s = record("thenCall")) placeCall(s->duration, std::move(fn), "thenCall");
    return *this;
}

SequenceBuilder& SequenceBuilder::callAt(float seconds, std::function<void()> fn) {
    placeCall(atLeastZero(seconds), std::move(fn), "callAt");
    return *this;
}

SequenceBuilder& SequenceBuilder::realTime(bool on) {
    if (SequenceRecord* s = record(nullptr)) s->realTime = on;
    return *this;
}

SequenceBuilder& SequenceBuilder::owner(ObjectRef owner) {
    if (SequenceRecord* s = record(nullptr)) s->owner = owner;
    return *this;
}

SequenceBuilder& SequenceBuilder::onComplete(std::function<void()> fn) {
    if (SequenceRecord* s = record(nullptr)) s->onComplete = std::move(fn);
    return *this;
}

float SequenceBuilder::duration() const {
    SequenceRecord* s = record(nullptr);
    return s ? static_cast<float>(s->duration) : 0.0f;
}

// ---- playing ----

void Tweens::advanceSequence(SequenceRecord& s, double dt) {
    // Once the owner is gone the sequence ends with no callback run. Its tweens are just marked
    // here; compact() frees them later, together with the sequence.
    if (s.owner.id() && !s.owner.alive()) {
        s.live = false;
        for (auto& item : s.items)
            if (TweenRecord* t = item.call ? nullptr : tweens_.find(item.tween, item.generation))
                t->live = false;
        return;
    }
    if (!s.started) {
        s.started = true;
        // Things placed at the same time keep the order they were placed in.
        std::stable_sort(s.items.begin(), s.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; });
    }
    s.position = std::min(s.position + dt, s.duration);
    const bool ending = s.position + kTimeEpsilon >= s.duration;

    // The timeline cannot change while playing, so items stay put during callbacks.
    for (SequenceItem& item : s.items) {
        if (item.done || s.position + kTimeEpsilon < item.at) continue;
        if (item.call) {
            item.done = true;
            runCallback(item.call);
        } else {
            // Each tween gets the part of the frame that falls within its own span; at the
            // end every tween is carried to its own end.
            double local = ending ? item.length : std::min(s.position - item.at, item.length);
            // For a tween at 1 lasting 2, with 0.2 consumed, position 1.5 gives a local time of
            // 0.5 and a delta of 0.3. The extra epsilon at the end keeps rounding from leaving a
            // last loop unfinished.
            double delta = std::max(0.0, local - item.consumed) + (ending ? kTimeEpsilon : 0.0);
            item.consumed = std::max(item.consumed, local);
            TweenRecord* t = tweens_.find(item.tween, item.generation);
            if (t && t->live) advanceTween(*t, delta);
            if (!t || !t->live) item.done = true;
        }
        if (!s.live) return;  // killed from a callback
    }
    if (!ending) return;
    // Cleared before the callback, so inside onComplete the sequence already counts as finished
    // and killing it there does nothing.
    s.live = false;
    runCallback(s.onComplete);
}

}  // namespace eng
