// Animation clips from text.
#include "engine/anim/clip_loader.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::ClipLoad load = eng::parseRigClips(fuzz::text(data, size));
    // A failed load must hold no clips; a good one must find each clip by its name.
    if (!load.ok() && !load.clips.empty()) __builtin_trap();
    for (const auto& clip : load.clips)
        if (!load.find(clip->name)) __builtin_trap();
    return 0;
}
