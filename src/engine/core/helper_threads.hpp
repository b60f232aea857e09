#pragma once
// How many threads may help the calling one with start-up work (painting sprites,
// synthesising sounds), at most `most` - 1. A browser build without threads has none, and
// hardware_concurrency() may not know (0): then the caller works alone.
#include <algorithm>
#include <thread>

namespace eng {

inline unsigned helperThreads(unsigned most) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)most;
    return 0;
#else
    return std::clamp(std::thread::hardware_concurrency(), 1u, most) - 1;
#endif
}

}  // namespace eng
