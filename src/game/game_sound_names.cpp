/*
 * Builds the list of clip names from the table behind GameSounds::name and from numbered prefixes,
 * so a renamed row there changes the list too.
 */
#include "game/game_sound_names.hpp"

#include "game/game_sounds.hpp"

std::string punchSoundName(int index) {
    return "Punch" + std::to_string(index);
}

std::string glassHitSoundName(int index) {
    return "GlassHit" + std::to_string(index);
}

std::vector<std::string> gameSoundClipNames() {
    std::vector<std::string> names;
    // The loop ends at TargetHitDing, so an enumerator added after it stays out of the list until
    // this bound moves.
    for (int i = 0; i <= static_cast<int>(GameSounds::GameSound::TargetHitDing); ++i) {
        auto sound = static_cast<GameSounds::GameSound>(i);
        if (sound != GameSounds::GameSound::RandomPunch) names.push_back(GameSounds::name(sound));
    }
    for (int i = 0; i < kPunchSoundCount; ++i)
        names.push_back(punchSoundName(i));
    for (int i = 0; i < kGlassHitSoundCount; ++i)
        names.push_back(glassHitSoundName(i));
    names.push_back(kZipLineSoundName);
    return names;
}
