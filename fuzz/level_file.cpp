// A level file read and its layout checked, as the content checker does.
#include <nlohmann/json.hpp>

#include "fuzz_input.hpp"
#include "game/content/json_file.hpp"
#include "level/level_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    content::Problems problems;
    auto json = content::parseJson(fuzz::text(data, size), "levels/fuzz.json", problems);
    if (!json) return 0;
    LevelController level;
    if (readLevel(*json, "levels/fuzz.json", level, problems))
        checkLevelLayout(level, "levels/fuzz.json", problems);
    return 0;
}
