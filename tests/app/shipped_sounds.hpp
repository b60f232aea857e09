#pragma once
// The game's sounds from the shipped content's sounds.json: the recipes, and the library
// rendered from them once for every test of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/audio_library.hpp"
#include "engine/audio/sound_synth.hpp"
#include "game/content/sound_file.hpp"

inline const std::vector<eng::SoundRecipe>& shippedSoundRecipes() {
    static const std::vector<eng::SoundRecipe> recipes = [] {
        content::Problems problems;
        std::vector<eng::SoundRecipe> read = content::loadGameSounds(BONERUN_CONTENT_DIR, problems);
        for (const std::string& line : problems.texts())
            ADD_FAILURE() << line;
        return read;
    }();
    return recipes;
}

inline const app::SoundLibrary& shippedSounds() {
    static const app::SoundLibrary library = app::SoundLibrary::build(shippedSoundRecipes());
    return library;
}
