#pragma once
// How many threads may help the calling one with start-up work (painting sprites,
// synthesising sounds), at most `most` - 1. A browser build without threads has none, and
// hardware_concurrency() may not know (0): then the caller works alone.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace eng {

inline unsigned helperThreads(unsigned most) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)most;
    return 0;
#else
    return std::clamp(std::thread::hardware_concurrency(), 1u, most) - 1;
#endif
}

// Runs `work(i)` for every i below `count`, on the calling thread and up to `most` - 1
// helpers, each taking the next index as it finishes one. `work` must only touch what
// belongs to its index.
template <class Work>
void forEachOnHelpers(size_t count, unsigned most, Work&& work) {
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    const unsigned helpers = helperThreads(most);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers && i + 1 < count; ++i)
        threads.emplace_back(run);
    run();
    for (std::thread& t : threads)
        t.join();
}

}  // namespace eng
