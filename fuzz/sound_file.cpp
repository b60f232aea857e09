// The sounds file read into recipes and checked against the clips the game plays.
#include "game/content/sound_file.hpp"
#include "fuzz_input.hpp"
#include "game/content/json_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    content::Problems problems;
    auto json = content::parseJson(fuzz::text(data, size), "sounds.json", problems);
    if (!json) return 0;
    std::vector<eng::SoundRecipe> recipes;
    content::readSoundRecipes(*json, "sounds.json", recipes, problems);
    content::checkGameSounds(*json, "sounds.json", problems);
    return 0;
}
