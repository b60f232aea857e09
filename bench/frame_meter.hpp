#pragma once
// Times each measured frame on its own and counts what it allocates, so a frame benchmark
// reports the mean and the 99th-percentile frame (the one a player sees stutter), the
// allocations per frame and the share of frames that allocate at all. Include
// counted_allocations.hpp once in the program before this.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

// Counts what each frame allocates, with no clock: cheap enough to wrap every frame of a
// level played whole.
class AllocationMeter {
  public:
    AllocationMeter() { readAllocationTraceSetting(); }

    // One frame: `frame` runs once with its allocations counted; returns how many it made.
    template <typename Frame>
    long count(Frame&& frame) {
        const long before = allocationsSoFar();
        armAllocationTrace();
        frame();
        disarmAllocationTrace();
        const long allocated = allocationsSoFar() - before;
        ++frames_;
        allocations_ += allocated;
        if (allocated > 0) ++allocatingFrames_;
        return allocated;
    }

    // Sets allocs/frame and allocFrames% on the benchmark.
    void report(benchmark::State& state) const {
        if (frames_ == 0) return;
        const double all = static_cast<double>(frames_);
        state.counters["allocs/frame"] = static_cast<double>(allocations_) / all;
        state.counters["allocFrames%"] = 100.0 * static_cast<double>(allocatingFrames_) / all;
    }

  private:
    long frames_ = 0;
    long allocations_ = 0;
    long allocatingFrames_ = 0;
};

class FrameMeter {
  public:
    // Room for every frame up front, so the meter allocates nothing while it measures.
    explicit FrameMeter(size_t frames) {
        micros_.reserve(frames);
        readAllocationTraceSetting();
    }

    // One frame: `frame` runs once, timed and with its allocations counted.
    template <typename Frame>
    void measure(Frame&& frame) {
        const long before = allocationsSoFar();
        armAllocationTrace();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        disarmAllocationTrace();
        const long allocated = allocationsSoFar() - before;
        ++measured_;
        allocations_ += allocated;
        if (allocated > 0) ++allocatingFrames_;
        last_ = std::chrono::duration<double, std::micro>(end - start).count();
        if (micros_.size() < micros_.capacity()) micros_.push_back(last_);
    }

    // The time of the last measured frame, in seconds (for a benchmark on manual time).
    double lastSeconds() const { return last_ * 1e-6; }

    size_t frames() const { return micros_.size(); }

    // Sets mean_us, p99_us, max_us, allocs/frame and allocFrames% on the benchmark.
    void report(benchmark::State& state) {
        if (micros_.empty()) return;
        const double n = static_cast<double>(micros_.size());
        double sum = 0;
        for (double m : micros_)
            sum += m;
        std::vector<double> sorted = micros_;
        std::sort(sorted.begin(), sorted.end());
        const size_t p99 = std::min(sorted.size() - 1, static_cast<size_t>(0.99 * n));
        state.counters["mean_us"] = sum / n;
        state.counters["p99_us"] = sorted[p99];
        state.counters["max_us"] = sorted.back();
        const double all = static_cast<double>(measured_);
        state.counters["allocs/frame"] = static_cast<double>(allocations_) / all;
        state.counters["allocFrames%"] = 100.0 * static_cast<double>(allocatingFrames_) / all;
    }

  private:
    std::vector<double> micros_;
    double last_ = 0;
    long measured_ = 0;
    long allocations_ = 0;
    long allocatingFrames_ = 0;
};

}  // namespace bench
