#pragma once
// The end-sequence templates, built from content/templates/end_sequence.json and the boss's
// clips (content/clips/boss.json): the three stages (Default with its staircase and boss,
// Pinata, TeamCollection), the two step kinds, the boss, the pinata and an enemy figure.
// Every stage is modelled with its origin where the last track section ends, facing +z,
// its ground at y = 0; only the volumes the contact handler recognises by the stage's
// component sit on the stage's root.
//
//   EndSequenceDefault             EndSequenceController, trampoline sphere + bonus finish box
//     FinishLine / FinishTrigger   checkerboard, "PlayerReachedCheckerBoard"
//     Confetti                     two cannons, hidden until the finish line
//     Ground, Trampoline           the run-up and the pad (z 0-10)
//     JumpPivot / JumpEndPoint     the flip's half turn (pivot at z 14, tip 6 behind it)
//     CarrierParent / Carrier      what the runner rides through the flip
//     FallVolume                   "EndSequenceFall" over the pit (z 10-19.5)
//     LandingPlatform              z 19.5-24, LandingPoint at z 20
//     EndPoint                     where the first step starts (z 24)
//     CameraWaypoint               the fly-over's stop over the staircase
#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/clip_loader.hpp"
#include "engine/core/world.hpp"
#include "game/content/problems.hpp"

struct EndSequenceTemplates {
    // In the order of the catalogue's endSequencePrefabs names.
    eng::Ref<eng::Node> endSequenceDefault, endSequencePinata, endSequenceTeamCollection;
    eng::Ref<eng::Node> multiStepPrefab;        // the Default staircase's step
    eng::Ref<eng::Node> pinataMultiStepPrefab;  // the flat, plain step under the pinatas
    eng::Ref<eng::Node> bossPrefab;
    eng::Ref<eng::Node> pinataPrefab;
    eng::Ref<eng::Node> enemyPrefab;

    // The stage template of a catalogue name, or null.
    eng::Ref<eng::Node> named(const std::string& name) const;
};

// A missing record keeps the built-in look; a bad value is reported with the file, the
// template and the field and keeps its default. Boss and enemy states whose clip is
// missing from `clips` are reported and left out.
EndSequenceTemplates buildEndSequenceTemplates(eng::World& world, const nlohmann::json& json,
                                               const eng::ClipLoad& clips,
                                               content::Problems& problems);

// clips/boss.json below the content folder; a problem with it is reported.
eng::ClipLoad loadEndSequenceClips(const std::filesystem::path& contentDir,
                                   content::Problems& problems);
