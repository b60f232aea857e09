#pragma once
// The character template every character is copied from (the manager's player template):
// heading and body nodes, the skeleton and its rig, the body collider, follower slots,
// effects and the meta-game size counter, with a PlayerController referring to all of them.
#include "engine/core/world.hpp"
#include "game/content/problems.hpp"
#include "player/rig_templates.hpp"

// Follower slots behind the character: rows of this many, this far apart.
inline constexpr int kFollowerSlotCount = 12;
inline constexpr int kFollowerSlotsPerRow = 3;
inline constexpr float kFollowerSlotSpacing = 0.6f;

// A template node (outside the scene); problems with the rig content are added to
// `problems` and the affected parts keep their defaults.
eng::Node& buildCharacterTemplate(eng::World& world, const RigContent& rig,
                                  content::Problems& problems);
