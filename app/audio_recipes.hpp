#pragma once
// The recipe of every sound of the game. Single sounds are named as the game's sound
// values ("UITap", "GemHit", ...); the punch and glass-hit sets are numbered from 0
// ("Punch0".., "GlassHit0".. from small to large); the zip-line hum loops.
#include <string>
#include <vector>

#include "engine/audio/sound_synth.hpp"

namespace app {

inline constexpr int kPunchCount = 4;
inline constexpr int kGlassHitCount = 5;
inline constexpr const char* kZipLineSound = "ZipLine";

std::string punchSoundName(int index);
std::string glassHitSoundName(int index);

const std::vector<eng::SoundRecipe>& gameSoundRecipes();

}  // namespace app
