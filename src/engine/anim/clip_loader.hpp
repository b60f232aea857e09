#pragma once
// Animation clips from JSON text. A document is one clip, an array of clips, or an object
// {"clips": [...]}. A clip:
//
//   {"name": "Run", "length": 0.6, "loop": true,
//    "tracks": [{"joint": "hips/hip.L",
//                "keys": [{"time": 0, "rotation": [10, 0, 0], "position": [0, 0.95, 0]}]}]}
//
// Rotations are local Euler degrees (x, y, z); positions are local and optional, but a track
// gives them on every key or on none. "loop" defaults to false. Unknown fields are errors, so
// a misspelt field cannot be dropped unnoticed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/rig_clip.hpp"

namespace eng {

struct ClipLoad {
    std::vector<std::shared_ptr<const RigClip>> clips;
    // Names the clip, track, key and field at fault; when set, `clips` is empty.
    std::string error;
    bool ok() const { return error.empty(); }
    // The clip of that name, or null.
    std::shared_ptr<const RigClip> find(std::string_view name) const;
};

ClipLoad parseRigClips(std::string_view json);
ClipLoad loadRigClipFile(const std::string& path);

}  // namespace eng
