#pragma once
// The names of the clips the game plays, which the window's sounds are found by: one per
// sound value (RandomPunch picks one of the punches), the punches and glass hits numbered
// from 0 ("Punch0".., "GlassHit0".. from small to large) and the zip-line hum.
#include <string>
#include <vector>

inline constexpr int kPunchSoundCount = 4;
inline constexpr int kGlassHitSoundCount = 5;
inline constexpr const char* kZipLineSoundName = "ZipLine";

std::string punchSoundName(int index);
std::string glassHitSoundName(int index);

// Every clip name the game plays, in the order of the sound values, then the punches, the
// glass hits and the zip line.
std::vector<std::string> gameSoundClipNames();
