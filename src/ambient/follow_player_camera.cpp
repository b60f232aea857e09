/*
 * Copies the followed object's x and z each frame, adding the sideways offset to x; with nobody to
 * follow, the camera stays put.
 */
#include "ambient/follow_player_camera.hpp"

#include "engine/core/log.hpp"
#include "engine/core/number_text.hpp"

void FollowPlayerCamera::onFrame() {
    const eng::Node* followed = Player.get();
    if (!followed) return;
    const eng::Vec3 p = followed->position();
    if (eng::logListens(eng::LogLevel::Debug)) {
        char text[32];
        eng::logDebug(eng::writeNumber(text, p.x));
    }
    node().setPosition({p.x + cameraDistance, cameraHeight, p.z});
}
