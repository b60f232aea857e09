#pragma once
// The state of one tween, sequence or delayed call, as kept in the facility's pools.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/tween/tracks.hpp"

namespace eng {

enum class LoopMode {
    Restart,      // every loop plays from the start again
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the last one ended
};

namespace tweening {

// Float frame times summed over many frames land a hair short of round numbers.
inline constexpr double kTimeEpsilon = 1e-5;

struct TweenRecord {
    uint32_t generation = 1;
    bool live = false;     // running or waiting; false once finished or killed
    bool nested = false;   // belongs to a sequence, which drives it
    bool touched = false;  // has been stepped at least once
    bool started = false;  // start values captured
    bool realTime = false;
    uint64_t bornFrame = 0;
    float duration = 0, delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: for ever
    LoopMode loopMode = LoopMode::Restart;
    double delayLeft = 0, legTime = 0;
    int leg = 0;
    ObjectRef target, owner;
    Track track;
    std::function<void()> onUpdate, onComplete;

    // Time it takes from its creation to its end; infinite loops count once.
    double length() const { return delay + double(duration) * (loops < 0 ? 1 : loops); }
};

struct SequenceItem {
    double at = 0;
    double length = 0;
    uint32_t tween = 0, generation = 0;  // a tween, or...
    std::function<void()> call;          // ...a callback
    double consumed = 0;
    bool done = false;
};

struct SequenceRecord {
    uint32_t generation = 1;
    bool live = false;
    bool started = false;
    bool realTime = false;
    uint64_t bornFrame = 0;
    double position = 0, duration = 0;
    double lastTweenAt = 0;  // where a tween placed alongside the last one starts
    std::vector<SequenceItem> items;
    ObjectRef owner;
    std::function<void()> onComplete;
};

struct CallRecord {
    uint32_t generation = 1;
    bool live = false;
    bool realTime = true;
    uint64_t bornFrame = 0;
    double remaining = 0;
    ObjectRef owner;
    std::function<void()> fn;
};

}  // namespace tweening
}  // namespace eng
